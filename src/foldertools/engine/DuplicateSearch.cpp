#include "foldertools/engine/DuplicateSearch.h"

#include "foldertools/engine/FileDigestPool.h"

#include <QHash>
#include <QSet>

#include <map>
#include <vector>

namespace {

// The paths of the files met, by size: only sizes met twice are ever read.
using FilesBySize = std::map<qint64, QStringList>;

// Lists every file below `root` into `bySize`, and what the listing showed of it into `listed`.
// Links to files are left out too: one would pair a file with its own target.
void walkFiles(const QString& root, const CancelFlag* cancel, FilesBySize* bySize,
               QHash<QString, ListedCopy>* listed, DuplicateSearchResult* result)
{
    walkFilesBelow(
        root, cancel,
        [&](const ListedEntry& entry, const QString&) {
            if (entry.isLink || entry.size <= 0)
                return;
            ++result->fileCount;
            (*bySize)[entry.size].append(entry.path);
            listed->insert(entry.path, ListedCopy{entry.modifiedMs, entry.footprint.hardLinked});
        },
        &result->unreadableFolders);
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

} // namespace

DuplicateSearchResult findDuplicates(const QString& folder, const CancelFlag* cancel, RunProgress* progress)
{
    DuplicateSearchResult result;
    FilesBySize bySize;
    QHash<QString, ListedCopy> listed;
    walkFiles(folder, cancel, &bySize, &listed, &result);

    std::vector<DigestJob> jobs;
    qint64 totalToRead = 0;
    for (auto& [size, paths] : bySize) {
        if (paths.size() > 1)
            result.fileCount -= dropSecondPaths(&paths);
        if (paths.size() < 2)
            continue;
        for (const QString& path : std::as_const(paths))
            jobs.push_back(DigestJob{size, path, {}});
        totalToRead += size * paths.size();
    }
    digestSameSizeFiles(&jobs, totalToRead, cancel, progress);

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
            if (copies.size() < 2)
                continue;
            DuplicateFinderGroup group{digest, std::move(copies), jobs[first].size, {}};
            for (const QString& path : std::as_const(group.paths))
                group.listed << listed.value(path);
            result.groups.append(std::move(group));
        }
        first = end;
    }
    result.cancelled = isCancelled(cancel);
    return result;
}
