#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Two groups of copies and one file alone: "alpha" in a1, sub/a2 and a3, "bravo!" in b1 and
// sub/b2, "omega" in other.
inline bool makeGroups(const QTemporaryDir& dir)
{
    return QDir(dir.path()).mkpath("sub") && !writeTestFile(dir, "a1", "alpha").isEmpty()
           && !writeTestFile(dir, "sub/a2", "alpha").isEmpty() && !writeTestFile(dir, "a3", "alpha").isEmpty()
           && !writeTestFile(dir, "other", "omega").isEmpty() && !writeTestFile(dir, "b1", "bravo!").isEmpty()
           && !writeTestFile(dir, "sub/b2", "bravo!").isEmpty();
}

// `size` bytes of `fill`, with an 'X' at `markAt` when it is given: files that share a size and
// differ, if at all, at a chosen place.
inline QByteArray filled(qint64 size, char fill, qint64 markAt = -1)
{
    QByteArray bytes(int(size), fill);
    if (markAt >= 0)
        bytes[int(markAt)] = 'X';
    return bytes;
}
