#pragma once

#include <QString>

// A file name proposed from a text the user sees (a session's name such as "L <--> R") must be
// one every system accepts, since the file may be opened on another: the characters Windows
// forbids (< > : " / \ | ? * and the control characters) become "_", trailing dots and blanks go,
// and a name Windows reserves for a device (CON, NUL, COM1...) gets a "_" after it.
QString portableFileName(const QString& name);
