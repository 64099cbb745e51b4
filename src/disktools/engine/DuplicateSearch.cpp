#include "disktools/engine/DuplicateSearch.h"

#include "disktools/engine/DigestsAhead.h"
#include "disktools/engine/DuplicateDeletion.h"
#include "disktools/engine/SameContentFiles.h"
#include "folder/FileDigestPool.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace {

// One file as the walk met it.
struct WalkedFile {
    QString path;
    ListedCopy listed;
    // The file's identity as the listing told it (an inode of 0 where the system gives none), kept
    // as two numbers: there is one for every file of the tree.
    quint64 device = 0;
    quint64 inode = 0;
};

// The files met, by size: only sizes met twice are ever read.
using FilesBySize = std::map<qint64, std::vector<WalkedFile>>;

// Lists every file below `root` into `bySize`. Links to files are left out too: one would pair a
// file with its own target. A copy a killed deletion left aside goes back under its name first,
// and is listed where it waits aside when that name has been taken since.
void walkFiles(const QString& root, const CancelFlag* cancel, FilesBySize* bySize, DuplicateSearchResult* result)
{
    const auto add = [&](const ListedEntry& entry) {
        if (entry.isLink || entry.size <= 0)
            return;
        ++result->fileCount;
        const DiskFootprint& footprint = entry.footprint;
        (*bySize)[entry.size].push_back(
            WalkedFile{entry.path, ListedCopy{entry.modifiedMs, footprint.hardLinked}, footprint.device, footprint.inode});
    };
    const auto putBack = [&](const QString& folder) {
        for (const QString& aside : putBackCopiesLeftAside(folder)) {
            ListedEntry entry;
            if (listedEntryAt(aside, &entry) && !entry.isDir)
                add(entry);
        }
    };
    walkFilesBelow(root, cancel, add, &result->unreadableFolders, putBack);
}

// Keeps the first path to each file: a hard link or a second mount of it is the same bytes, and
// deleting it as a copy would delete the only one. The listing told each file's identity; where
// it could not, the system is asked, and paths that no longer lead anywhere go. Returns the
// number of paths that were another path's file.
int dropSecondPaths(std::vector<WalkedFile>* files)
{
    QSet<FolderIdentity> seen;
    std::vector<WalkedFile> kept;
    int sameFile = 0;
    for (WalkedFile& file : *files) {
        FolderIdentity identity{file.device, file.inode, {}};
        if (file.inode == 0 && !entryIdentityAt(file.path, &identity))
            continue;
        if (seen.contains(identity)) {
            ++sameFile;
            continue;
        }
        seen.insert(identity);
        kept.push_back(std::move(file));
    }
    *files = std::move(kept);
    return sameFile;
}

} // namespace

DuplicateSearchResult findDuplicates(const QString& folder, const CancelFlag* cancel, RunProgress* progress)
{
    DuplicateSearchResult result;
    FilesBySize bySize;
    walkFiles(folder, cancel, &bySize, &result);

    std::vector<CandidateGroup> candidates;
    qint64 totalToRead = 0;
    for (auto sameSize = bySize.begin(); sameSize != bySize.end();) {
        const qint64 size = sameSize->first;
        std::vector<WalkedFile>& files = sameSize->second;
        if (files.size() > 1)
            result.fileCount -= dropSecondPaths(&files);
        // A file alone of its size is in no group: nothing of it is kept.
        if (files.size() < 2) {
            sameSize = bySize.erase(sameSize);
            continue;
        }
        CandidateGroup group{size, {}};
        for (const WalkedFile& file : files)
            group.paths << file.path;
        totalToRead += size * qint64(files.size());
        candidates.push_back(std::move(group));
        ++sameSize;
    }
    ContentSearchRun run(cancel, progress, totalToRead);
    // The large files' edges first, so that their digests start while the many small files are
    // still being read.
    const auto small = std::stable_partition(candidates.begin(), candidates.end(), [](const CandidateGroup& group) {
        return group.size >= DigestsAhead::kSmallestAhead;
    });
    std::vector<CandidateGroup> smallFiles(std::make_move_iterator(small), std::make_move_iterator(candidates.end()));
    candidates.erase(small, candidates.end());
    std::vector<CandidateGroup> edged = splitByEdges(std::move(candidates), &run);
    DigestsAhead ahead(edged, &run);
    for (CandidateGroup& group : splitByEdges(std::move(smallFiles), &run))
        edged.push_back(std::move(group));
    std::vector<EqualFiles> found = confirmByBytes(splitByContentHash(std::move(edged), &run), &run, &ahead);
    std::sort(found.begin(), found.end(), [](const EqualFiles& a, const EqualFiles& b) {
        return std::tie(a.size, a.md5) < std::tie(b.size, b.md5);
    });
    // Groups of one size are neighbours: what the listing showed of that size is looked up once,
    // and let go as the groups that show it grow.
    QHash<QString, ListedCopy> listed;
    result.groups.reserve(qsizetype(found.size()));
    for (std::size_t i = 0; i < found.size(); ++i) {
        EqualFiles& copies = found[i];
        if (i == 0 || found[i - 1].size != copies.size) {
            listed.clear();
            const auto sameSize = bySize.find(copies.size);
            for (const WalkedFile& file : sameSize->second)
                listed.insert(file.path, file.listed);
            bySize.erase(sameSize);
        }
        DuplicateFinderGroup group{copies.md5, std::move(copies.paths), copies.size, {}};
        for (const QString& path : std::as_const(group.paths))
            group.listed << listed.value(path);
        result.groups.append(std::move(group));
    }
    result.cancelled = isCancelled(cancel);
    return result;
}
