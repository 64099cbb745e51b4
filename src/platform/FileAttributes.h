#pragma once

#include <QString>

// Whether the entry carries the Windows "system" attribute, the mark of files that belong to the
// operating system. Other systems have no such mark, so there it is never set. False for a path
// that names nothing.
bool hasSystemAttribute(const QString& path);

// Whether this system marks entries as the operating system's at all: where it does not, no entry
// needs to be asked, and a caller that keeps the answers for many thousand paths keeps none.
bool systemAttributeExists();
