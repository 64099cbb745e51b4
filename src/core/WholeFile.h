#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The stores, sessions and workspaces the program reads whole come from anywhere: a link to
// /dev/zero reads for ever, the open of a named pipe blocks until a writer comes and a file of
// many gigabytes exhausts the memory. So such a file is looked at before anything opens it and
// is read only when it is a regular file (a link counts as what it points to), readable and no
// larger than the most that kind of file ever holds.

struct FileRefusal
{
    // OtherOwner only for a file the program also writes (a settings store): written through, it
    // would become ours and hold our data where that account reads it.
    // DanglingLink likewise: a link to nothing, where the writer would make a file.
    enum class Kind { None, Missing, Folder, NotRegular, TooLarge, Unreadable, OtherOwner, DanglingLink };
    Kind kind = Kind::None;
    qint64 size = 0;  // TooLarge: the file's size
    qint64 limit = 0; // TooLarge: the most such a file holds
    int error = 0;    // Unreadable, Missing: the system's reason (errno), where it gave one

    // Missing is each caller's own case: a store not yet written, a file the user names wrongly.
    bool refuses() const { return kind != Kind::None && kind != Kind::Missing; }
};

// Why the file at `path` may not be read whole, from what the system says of it; nothing is
// opened.
FileRefusal wholeFileRefusal(const QString& path, qint64 limit);

// Reads the file whole into `bytes` when wholeFileRefusal lets it. The file is opened so that a
// named pipe put in its place meanwhile cannot block, looked at again through what was opened,
// and never read past `limit`: one that grows meanwhile is refused as too large.
FileRefusal readWholeFile(const QString& path, qint64 limit, QByteArray* bytes);

// The reason as part of a sentence about the file: "it is a folder", "it is 1.00 GB, more than
// such a file ever holds (4.00 MB)". Empty for a file that is read.
QString fileRefusalText(const FileRefusal& refusal);
