#pragma once

#include <QString>

// The working tree's side of a changed path, read as git reads it: a file by its own bytes, a
// symbolic link by its link text (never what it points to, which may lie outside the
// repository), and nothing beyond a link: a path under a folder that a link replaced is gone
// from the working tree, even where the link leads to a file of that name.

struct GitWorkTreeEntry
{
    enum class Kind {
        Missing, // nothing there, something beyond a link, or what git does not track (a pipe, a device)
        File,
        Link,
        Folder, // a submodule, or a folder that replaced a file
    };
    Kind kind = Kind::Missing;
    QString path; // the root joined with the path
};

// What is at `path` (from the repository root, '/' separators) under the work tree `root`,
// asked by the bytes of each name.
GitWorkTreeEntry gitWorkTreeEntry(const QString& root, const QString& path);

// A file the text compare can open holding what git compares of a file or a link entry: the file
// itself (or a copy, for a name that is not UTF-8), or a new kept file holding the link text.
// Empty when there is none or it cannot be made.
QString gitWorkTreeSideFile(const GitWorkTreeEntry& entry, const QString& namePrefix);
