#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"
#include "folder/FolderListing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the tools that digest whole trees (the duplicate finder, the folder merge) share: a walk
// that lists every file below a folder, and MD5 digests of many files at once.

// Calls `visit(entry, relativePath)` for every file below `root` (all levels, depth first, the
// first subfolder listed first), relativePath with "/" separators. Hidden entries and entries
// with the system attribute are left out; links to files and to folders are passed on as they
// are (entry.isLink and entry.isDir tell them apart) and a linked folder is not entered, and a
// folder reached twice (a bind mount) is walked once. Folders that cannot be listed, the root included, are added to `unreadableFolders`. The
// flag is polled before every entry.
void walkFilesBelow(const QString& root, const CancelFlag* cancel,
                    const std::function<void(const ListedEntry& entry, const QString& relativePath)>& visit,
                    QStringList* unreadableFolders);

// One file to read and, once read, its MD5: empty when it could not be opened or read whole, or
// when the run was cancelled.
struct DigestJob {
    qint64 size = 0;
    QString path;
    QByteArray digest;
};

// Computes the MD5 of every job on a few threads (a digest cannot be split, but several files keep
// a fast disk and the cores busy), each file read once in blocks of kFileBlockSize. Progress is
// the bytes read of `totalBytes`, told after each file.
void digestFiles(std::vector<DigestJob>* jobs, qint64 totalBytes, const CancelFlag* cancel, RunProgress* progress);

// Computes the MD5 of the jobs as digestFiles does, for jobs that are neighbours when they share a
// size, where only files of equal content matter: a file whose first block (kFileBlockSize bytes)
// no other file of its size shares cannot have a copy, so the rest of it is never read and its
// digest stays empty. Every other byte is read once: the first block's state of the digest is kept
// and continued from there, and files whose first blocks are equal are read side by side under one
// digest while their blocks stay equal (a file that parts from them goes on with a copy of it), so
// a digest is the one of the file's whole content all the same. Larger files go first, so that the
// longest digests start while the small files keep the other threads busy; each thread keeps at
// most a few files open. Progress is the bytes read or known to need no reading, of `totalBytes`.
void digestSameSizeFiles(std::vector<DigestJob>* jobs, qint64 totalBytes, const CancelFlag* cancel,
                         RunProgress* progress);
