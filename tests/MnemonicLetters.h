#pragma once

// The letters that name the controls of one dialog page: a Qt mnemonic ("&Save") or the letter
// a text shows in brackets ("Read-only (I)", "Include files (I):"). Two controls of one page named
// by one letter leave the user guessing which the letter reaches.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

inline QChar mnemonicLetter(const QString& text)
{
    static const QRegularExpression ampersand(QStringLiteral("(?<!&)&([^&\\s])"));
    static const QRegularExpression bracketed(QStringLiteral("\\((?:&)?([A-Za-z0-9])\\)"));
    if (const QRegularExpressionMatch found = ampersand.match(text); found.hasMatch())
        return found.captured(1).at(0).toUpper();
    if (const QRegularExpressionMatch found = bracketed.match(text); found.hasMatch())
        return found.captured(1).at(0).toUpper();
    return QChar();
}

// Each letter that names more than one of the page's labels, buttons and group boxes, as
// "I: first text | second text"; empty when every letter names one control.
inline QStringList repeatedMnemonics(const QWidget* page)
{
    QMap<QChar, QStringList> named;
    const auto add = [&named](const QString& text) {
        if (const QChar letter = mnemonicLetter(text); !letter.isNull())
            named[letter] << text;
    };
    for (const QLabel* label : page->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : page->findChildren<QAbstractButton*>())
        add(button->text());
    for (const QGroupBox* box : page->findChildren<QGroupBox*>())
        add(box->title());
    QStringList repeated;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (it->size() > 1)
            repeated << QStringLiteral("%1: %2").arg(it.key(), it->join(QStringLiteral(" | ")));
    }
    return repeated;
}
