#pragma once

#include <QLineEdit>
#include <QString>

// What a path field holds for a session: its text without the blanks around it; a missing field
// holds nothing.
inline QString trimmedText(const QLineEdit* edit)
{
    return edit ? edit->text().trimmed() : QString();
}
