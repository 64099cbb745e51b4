#pragma once

#include <QString>
#include <QStringList>

// Only regular files are opened for reading. A device may never end (/dev/zero reads zeros for
// ever and reports a size of 0), the open of a named pipe blocks until a writer comes, where no
// cancel flag reaches it, and a socket cannot be read as a file at all. So every tool asks here,
// by path, before it opens anything.
//
// The refusal for a path that names something other than a regular file (a folder, a device, a
// named pipe or a socket), as a translated text that names the path. Empty for a regular file
// (a symbolic link counts as what it points to) and for a path that names nothing: a missing file
// is each caller's own case.
QString nonRegularFileRefusal(const QString& path);
// The refusal of the first of the paths that has one; empty when none has.
QString firstNonRegularFileRefusal(const QStringList& paths);
