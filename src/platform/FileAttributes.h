#pragma once

#include <QString>

// Whether the entry carries the Windows "system" attribute, the mark of files that belong to the
// operating system. Other systems have no such mark, so there it is never set. False for a path
// that names nothing.
bool hasSystemAttribute(const QString& path);
