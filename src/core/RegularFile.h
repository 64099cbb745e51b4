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
// is each caller's own case. The kind is asked through the name's bytes, whatever they are.
QString nonRegularFileRefusal(const QString& path);
// The refusal of the first of the paths that has one; empty when none has.
QString firstNonRegularFileRefusal(const QStringList& paths);

struct stat;
// What was asked before may have been replaced since by a named pipe or a device: every read of a
// file a listing found opens it here. The open never waits (a pipe is opened without a writer),
// and what it opened is kept only when it is a regular file; its reads then wait as usual, unless
// `flags` holds O_NONBLOCK: the file then stays so, and a read may fail with EAGAIN where a file
// system honours the flag for regular files (most never do), for the caller to wait itself. Returns
// the descriptor, or -1 with errno set: EISDIR for a folder, EINVAL for any other kind of file, the
// system's reason otherwise. `flags` adds to read-only opening (O_NOFOLLOW, for one); `info`, when
// given, receives what the open file is (its device and inode are those of the bytes read). Names
// go to the system as their bytes. Unix only.
int openRegularFile(const QString& path, int flags = 0, struct stat* info = nullptr);
