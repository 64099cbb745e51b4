#include "foldertools/DuplicateSearch.h"

#include "core/Concurrently.h"
#include "folder/FileDigest.h"
#include "folder/FolderListing.h"
#include "platform/FileAttributes.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

// The paths of the files met, by size: only sizes met twice are ever read.
using FilesBySize = std::map<qint64, QStringList>;

// Lists every file below `root` into `bySize`, depth first. Links are not followed (a link to a
// folder could lead back up the tree, a link to a file would pair it with its target) and a folder
// reached twice (a bind mount) is walked once.
void walkFiles(const QString& root, const CancelFlag* cancel, FilesBySize* bySize, DuplicateSearchResult* result)
{
    QSet<FolderIdentity> walked;
    std::vector<QString> pending{root};
    QList<ListedEntry> entries;
    while (!pending.empty()) {
        if (isCancelled(cancel))
            return;
        const QString folder = std::move(pending.back());
        pending.pop_back();
        FolderIdentity identity;
        if (!listFolder(folder, &entries, &identity)) {
            result->unreadableFolders << folder;
            continue;
        }
        if (walked.contains(identity))
            continue;
        walked.insert(identity);
        const std::size_t firstSubfolder = pending.size();
        for (const ListedEntry& entry : entries) {
            if (isCancelled(cancel))
                return;
            if (entry.isLink || hasSystemAttribute(entry.path))
                continue;
            if (entry.isDir) {
                pending.push_back(entry.path);
            } else if (entry.size > 0) {
                ++result->fileCount;
                (*bySize)[entry.size].append(entry.path);
            }
        }
        // The first subfolder listed is walked first.
        std::reverse(pending.begin() + std::ptrdiff_t(firstSubfolder), pending.end());
    }
}

// Keeps the first path to each file: a hard link or a second mount of it is the same bytes, and
// deleting it as a copy would delete the only one. Paths that no longer lead anywhere go too.
// Returns the number of paths that were another path's file.
int dropSecondPaths(QStringList* paths)
{
    QSet<FolderIdentity> seen;
    QStringList kept;
    int sameFile = 0;
    for (const QString& path : std::as_const(*paths)) {
        FolderIdentity identity;
        if (!entryIdentityAt(path, &identity))
            continue;
        if (seen.contains(identity)) {
            ++sameFile;
            continue;
        }
        seen.insert(identity);
        kept << path;
    }
    *paths = kept;
    return sameFile;
}

// One file to read and, once read, its digest (empty when it could not be read or the search
// was cancelled).
struct HashJob {
    qint64 size;
    QString path;
    QByteArray digest;
};

// Computes the digests of all jobs on a few threads (a digest cannot be split, but several files
// keep a fast disk and the cores busy), each file read by one of them once. Progress is told by
// the calling thread, after each file it finishes.
void hashAll(std::vector<HashJob>* jobs, qint64 totalToRead, const CancelFlag* cancel, RunProgress* progress)
{
    std::atomic<std::size_t> next{0};
    std::atomic<qint64> read{0};
    const auto work = [&](bool reports) {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= jobs->size() || isCancelled(cancel))
                return;
            HashJob& job = (*jobs)[index];
            bool readFailed = false;
            const QByteArray digest = hashOfFile(job.path, QCryptographicHash::Md5, nullptr, &readFailed, cancel);
            // A digest of the bytes before a read error is not the file's.
            if (!readFailed)
                job.digest = digest;
            read += job.size;
            if (reports)
                reportProgress(progress, read.load(), totalToRead);
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threadCount = std::min({jobs->size(), kMaxPieces, cores});
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < threadCount; ++i) {
        std::thread helper;
        if (startThread(helper, [&work] { work(false); }))
            helpers.push_back(std::move(helper));
    }
    work(true);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

DuplicateSearchResult findDuplicates(const QString& folder, const CancelFlag* cancel, RunProgress* progress)
{
    DuplicateSearchResult result;
    FilesBySize bySize;
    walkFiles(folder, cancel, &bySize, &result);

    std::vector<HashJob> jobs;
    qint64 totalToRead = 0;
    for (auto& [size, paths] : bySize) {
        if (paths.size() > 1)
            result.fileCount -= dropSecondPaths(&paths);
        if (paths.size() < 2)
            continue;
        for (const QString& path : std::as_const(paths))
            jobs.push_back(HashJob{size, path, {}});
        totalToRead += size * paths.size();
    }
    hashAll(&jobs, totalToRead, cancel, progress);

    // Jobs of one size are neighbours; keyed by digest within one size, since equal digests of
    // different sizes are not equal files.
    for (std::size_t first = 0; first < jobs.size();) {
        std::size_t end = first;
        std::map<QByteArray, QStringList> byDigest;
        for (; end < jobs.size() && jobs[end].size == jobs[first].size; ++end) {
            if (!jobs[end].digest.isEmpty())
                byDigest[jobs[end].digest].append(jobs[end].path);
        }
        for (auto& [digest, copies] : byDigest) {
            if (copies.size() > 1)
                result.groups.append(DuplicateFinderGroup{digest, std::move(copies)});
        }
        first = end;
    }
    result.cancelled = isCancelled(cancel);
    return result;
}
