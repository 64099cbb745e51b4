#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The stored values of the file-type and encoding options and the items of their choosers.
// Stored options may hold the Chinese names of an earlier version; they read as the English ones.

// One item of an encoding combo box: its text and its encoding id (the item's user data).
struct EncodingChoice {
    QString text;
    QString id;
};

// The encoding combo's items: every encoding detection can answer and a few more, "Auto detect"
// (id "auto") last.
QList<EncodingChoice> encodingChoices();
// The text of the item whose id is `id`; the id itself for one the combo does not offer.
QString encodingChoiceText(const QString& id);
// What a message calls the converter `codecName`: the text of the item that reads with it, as
// the user chose or saw it ("CP949 (UHC)" for "windows-949"); the name itself for one no item
// reads with. ASCII is read with Latin-1, which is no name for what a save writes.
QString encodingNameOfCodec(const QString& codecName);

// Maps the Chinese names of file types and of automatic detection to the English ones; any
// other name is returned as it is.
QString canonicalFileTypeName(const QString& name);

// The encoding-override chooser of the options dialog.
QStringList encodingOverrideItems();
QString encodingOverrideText(const QString& value);
QString encodingFromOverrideText(const QString& text);

// The file-type chooser of the options dialog.
QStringList fileTypeItems();
QString fileTypeComboText(const QString& value);
QString fileTypeFromComboText(const QString& text);
