#pragma once

#include "core/FileSystemName.h"

#include <QLineEdit>
#include <QString>

// What a field holds: its text as typed where a file or folder exists at exactly that path (a
// name may begin or end with a blank), else without the blanks around it; a missing field holds
// nothing.
inline QString fieldText(const QLineEdit* edit)
{
    return edit ? enteredPath(edit->text()) : QString();
}
