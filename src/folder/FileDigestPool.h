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
// that lists every file below a folder, the threads that read many files at once, and MD5
// digests of many files.

// Calls `visit(entry)` for every file below `root` (all levels, depth first, the first subfolder
// listed first). Hidden entries and entries with the system attribute are left out; links to
// files, to folders and to neither are passed on as they are (entry.isLink, entry.isDir and
// entry.leadsNowhere tell them apart) and a linked folder is not entered, and a folder reached
// twice (a bind mount) is walked once. Folders that cannot be listed, the root included, are added
// to `unreadableFolders`. The flag is polled before every entry. `beforeListing`, when given, is
// called with each folder right before it is listed.
void walkFilesBelow(const QString& root, const CancelFlag* cancel, const std::function<void(const ListedEntry& entry)>& visit,
                    QStringList* unreadableFolders, const std::function<void(const QString& folder)>& beforeListing = {});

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

// Runs `work(reports)` on as many threads as there are jobs, up to the cores a comparison may
// take; the calling thread is one of them and the only one whose `reports` is true.
void runDigestThreads(std::size_t jobCount, const std::function<void(bool reports)>& work);
