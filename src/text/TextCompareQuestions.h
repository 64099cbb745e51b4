#pragma once

#include "core/Side.h"

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The modal questions of the text compare tab, which keep the user's text from being lost, and
// the file dialogs it opens. While one is open the tab ignores compares asked for meanwhile (a
// path field losing the focus to the question): the question's own answer decides.
class TextCompareQuestions
{
public:
    explicit TextCompareQuestions(QWidget* parent) : m_parent(parent) { }

    bool isOpen() const { return m_open; }
    // Counts another modal dialog of the tab as a question while the returned object lives.
    QScopedValueRollback<bool> holdOpen() { return QScopedValueRollback<bool>(m_open, true); }

    // `names` gives buttons texts of their own.
    QMessageBox::StandardButton
    ask(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton preferred, const QList<QPair<QMessageBox::StandardButton, QString>>& names = {});

    // Files changed on disk since the tab read them: read them again (Yes), keep what the tab
    // shows (No), or no compare (Cancel).
    QMessageBox::StandardButton externalChanges(const PerSide<bool>& changed, const PerSide<QString>& paths);
    // Another program wrote the file since it was read: Save overwrites it, Discard reads it again.
    QMessageBox::StandardButton overwriteChanged(const QString& path);
    // A save would lose `losses`; whether to save anyway.
    bool saveAnyway(Side side, const QStringList& losses);
    // Unsaved edits of the sides marked in `dirty` before they are replaced: Save, Discard or Cancel.
    QMessageBox::StandardButton unsavedEdits(const PerSide<bool>& dirty);

    // The file a side is saved to instead, starting from `proposed`; empty when none was chosen.
    // `chooser` stands in for the standard dialog when it is set.
    using SaveFileChooser =
        std::function<QString(const QString& title, const QString& proposed, const QString& filter)>;
    QString savePath(Side side, const QString& proposed, const SaveFileChooser& chooser);

private:
    QWidget* m_parent;
    bool m_open = false;
};
