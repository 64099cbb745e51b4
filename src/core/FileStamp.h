#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// What a file was like when it was read or written: its size and the time of its last change.
// Taken again later, it tells whether another program has written the file in between, so that
// a save does not throw that away without a word.
struct FileStamp
{
    QDateTime modified;
    qint64 size = -1; // -1: no regular file there

    static FileStamp of(const QString& path);
    bool operator==(const FileStamp& other) const { return size == other.size && modified == other.modified; }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
