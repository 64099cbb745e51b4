#include "disktools/engine/SameContentFiles.h"

#include "disktools/engine/BackgroundDigest.h"
#include "disktools/engine/ContentHash.h"
#include "disktools/engine/DigestsAhead.h"
#include "folder/BlockReader.h"
#include "folder/FileDigest.h"
#include "folder/FileDigestPool.h"
#include "folder/StreamHash.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <fcntl.h>

namespace {

// The search lists files themselves, never links (one would pair a file with its own target): a
// listed name that has become a link since is not read.
constexpr int kListedFileOnly = O_NOFOLLOW;

// Files of one group compared side by side at once: a thread keeps no more files open than this.
constexpr std::size_t kFilesReadTogether = 16;

// One file of a group: the group's index and the path's.
struct FileAt {
    std::size_t group = 0;
    qsizetype index = 0;
};

// Calls `step(i)` for every i below `count` on the digest threads, in order, while the run is
// not cancelled.
void forEachOnThreads(std::size_t count, ContentSearchRun* run, const std::function<void(std::size_t)>& step)
{
    std::atomic<std::size_t> next{0};
    runDigestThreads(count, [&](bool reports) {
        for (;;) {
            const std::size_t at = next.fetch_add(1);
            if (at >= count || run->cancelled())
                return;
            step(at);
            if (reports)
                run->report();
        }
    });
}

// Every file of the groups, the largest first so that the longest reads start while the small
// files keep the other threads busy; `wanted` picks the groups whose files are read.
std::vector<FileAt> filesLargestFirst(const std::vector<CandidateGroup>& groups,
                                      const std::function<bool(const CandidateGroup&)>& wanted)
{
    std::vector<std::size_t> order;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (wanted(groups[g]))
            order.push_back(g);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&groups](std::size_t a, std::size_t b) { return groups[a].size > groups[b].size; });
    std::vector<FileAt> files;
    for (std::size_t g : order) {
        for (qsizetype i = 0; i < groups[g].paths.size(); ++i)
            files.push_back({g, i});
    }
    return files;
}

// Splits each group by the keys of its files (none: the file is left out), keeping groups of two
// or more in the order their files came; the files left alone are settled.
std::vector<CandidateGroup> splitByKeys(const std::vector<CandidateGroup>& groups,
                                        const std::vector<std::vector<std::optional<ContentKey>>>& keys,
                                        ContentSearchRun* run, const std::function<qint64(qint64 size)>& unread)
{
    std::vector<CandidateGroup> split;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const CandidateGroup& group = groups[g];
        std::vector<std::pair<ContentKey, qsizetype>> keyed;
        for (qsizetype i = 0; i < group.paths.size(); ++i) {
            if (keys[g][std::size_t(i)])
                keyed.emplace_back(*keys[g][std::size_t(i)], i);
            else
                run->settle(unread(group.size));
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t first = 0; first < keyed.size();) {
            std::size_t end = first + 1;
            while (end < keyed.size() && keyed[end].first == keyed[first].first)
                ++end;
            if (end - first < 2) {
                run->settle(unread(group.size));
            } else {
                CandidateGroup part{group.size, {}, group.hashed};
                for (std::size_t k = first; k < end; ++k)
                    part.paths << group.paths.at(keyed[k].second);
                split.push_back(std::move(part));
            }
            first = end;
        }
    }
    return split;
}

// Keys for every file of the groups that `wanted` picks, computed on the digest threads; the other
// groups get none.
std::vector<std::vector<std::optional<ContentKey>>>
keysOnThreads(const std::vector<CandidateGroup>& groups, ContentSearchRun* run,
              const std::function<bool(const CandidateGroup&)>& wanted,
              const std::function<std::optional<ContentKey>(const QString& path, qint64 size)>& keyOfFile)
{
    std::vector<std::vector<std::optional<ContentKey>>> keys(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (wanted(groups[g]))
            keys[g].resize(std::size_t(groups[g].paths.size()));
    }
    const std::vector<FileAt> files = filesLargestFirst(groups, wanted);
    forEachOnThreads(files.size(), run, [&](std::size_t at) {
        const FileAt& file = files[at];
        const CandidateGroup& group = groups[file.group];
        keys[file.group][std::size_t(file.index)] = keyOfFile(group.paths.at(file.index), group.size);
    });
    return keys;
}

// Whether the edges of a file of `size` bytes are all of it.
bool edgesCoverAll(qint64 size)
{
    return size <= 2 * kEdgeBlockSize;
}

// The hash of the first and the last block of the file, which must still hold `size` bytes.
std::optional<ContentKey> edgeKey(const QString& path, qint64 size)
{
    BlockReader file;
    if (!file.open(path, kListedFileOnly))
        return std::nullopt;
    char* buffer = BlockReader::threadBuffer(0);
    const qint64 head = std::min(size, kEdgeBlockSize);
    if (file.read(buffer, head) != head)
        return std::nullopt;
    qint64 length = head;
    if (size > head) {
        const qint64 tailFrom = std::max(head, size - kEdgeBlockSize);
        const qint64 tail = size - tailFrom;
        if ((tailFrom != head && !file.seek(tailFrom)) || file.read(buffer + head, tail) != tail)
            return std::nullopt;
        length += tail;
    }
    return keyOf(XXH3_128bits(buffer, std::size_t(length)));
}

// The hash of the file's whole content, which must still be `size` bytes; settles half of what
// it reads, the other half being for the comparison of the bytes.
std::optional<ContentKey> contentKey(const QString& path, qint64 size, ContentSearchRun* run)
{
    const ContentHashState state = startContentHash();
    if (!state)
        return std::nullopt;
    const qint64 read = readFileThrough(
        path, [run] { return run->cancelled(); },
        [&](const char* data, qint64 count) {
            addToContentHash(state.get(), data, count);
            run->settle(count / 2);
        });
    if (read != size)
        return std::nullopt;
    return contentHashResult(state.get());
}

// How one pass of a group over its first file ended.
enum class Pass { Done, LeaderLost, Cancelled };

// Reads `leader` and `others` side by side, block by block. Others whose bytes equal the
// leader's to its end go to `same`, others that part from it to `parted`, unreadable ones nowhere.
// Each byte read counts as settled, half of it when the files were `hashed` whole before.
// With `md5`, the leader's bytes are digested as they go, with `leaderKey` hashed. LeaderLost: the
// leader could not be read whole at its listed size, and every other readable file went to
// `parted`.
Pass compareWithLeader(const QString& leader, const QStringList& others, qint64 size, bool hashed, StreamHash* md5,
                       XXH3_state_t* leaderKey, ContentSearchRun* run, QStringList* same, QStringList* parted)
{
    const auto settle = [run, hashed](qint64 count) { run->settle(hashed ? count / 2 : count); };
    BlockReader leading;
    if (run->cancelled())
        return Pass::Cancelled;
    if (!leading.open(leader, kListedFileOnly)) {
        *parted << others;
        return Pass::LeaderLost;
    }
    QStringList files;
    std::vector<std::unique_ptr<BlockReader>> readers;
    for (const QString& path : others) {
        auto reader = std::make_unique<BlockReader>();
        if (reader->open(path, kListedFileOnly)) {
            files << path;
            readers.push_back(std::move(reader));
        }
    }
    std::optional<BackgroundDigest> digesting;
    if (md5 && size > kFileBlockSize)
        digesting.emplace(md5);
    const auto addToDigest = [&](const char* data, qint64 count) {
        if (digesting)
            digesting->add(data, count);
        else if (md5)
            md5->addData(data, count);
    };
    // The leader's blocks take turns in two buffers, while the digest thread may still read the last.
    char* leadingBlocks[2] = {BlockReader::threadBuffer(0), BlockReader::threadBuffer(1)};
    char* block = BlockReader::threadBuffer(2);
    qint64 at = 0;
    for (int turn = 0;; turn ^= 1) {
        if (run->cancelled())
            return Pass::Cancelled;
        char* leadingBlock = leadingBlocks[turn];
        const qint64 count = leading.read(leadingBlock, kFileBlockSize);
        for (qsizetype k = 0; count >= 0 && k < files.size();) {
            const qint64 otherCount = readers[std::size_t(k)]->read(block, kFileBlockSize);
            if (otherCount == count && std::memcmp(block, leadingBlock, std::size_t(count)) == 0) {
                settle(otherCount);
                ++k;
                continue;
            }
            if (otherCount >= 0)
                *parted << files.at(k);
            files.removeAt(k);
            readers.erase(readers.begin() + k);
        }
        if (digesting)
            digesting->wait();
        // A leader that failed, grew or shrank since it was listed says nothing of the others.
        if (count < 0 || at + count > size || (count == 0 && at != size)) {
            *parted << files;
            return Pass::LeaderLost;
        }
        if (count == 0)
            break;
        settle(count);
        addToDigest(leadingBlock, count);
        if (leaderKey)
            addToContentHash(leaderKey, leadingBlock, count);
        at += count;
    }
    *same << files;
    return Pass::Done;
}

// Finds the sets of equal files in one group and adds them to `found`.
void confirmGroup(CandidateGroup group, ContentSearchRun* run, DigestsAhead* ahead, std::vector<EqualFiles>* found,
                  std::mutex* foundLock)
{
    QStringList& paths = group.paths;
    ContentHashState leaderKey(nullptr, &XXH3_freeState);
    while (paths.size() >= 2) {
        const QString leader = paths.takeFirst();
        // A digest being taken ahead is waited for only once the comparison is done: both read
        // the leader at once.
        const bool digestAhead = ahead && ahead->claim(leader) && (leaderKey = startContentHash());
        QStringList copies{leader};
        QStringList parted;
        StreamHash md5(QCryptographicHash::Md5);
        Pass pass = Pass::Done;
        for (qsizetype first = 0; first < paths.size() && pass == Pass::Done;) {
            const qsizetype count = std::min<qsizetype>(paths.size() - first, qsizetype(kFilesReadTogether) - 1);
            // The leader is digested once, on its first pass; the others only confirm it.
            const bool firstPass = first == 0;
            pass = compareWithLeader(leader, paths.mid(first, count), group.size, group.hashed,
                                     firstPass && !digestAhead ? &md5 : nullptr,
                                     firstPass && digestAhead ? leaderKey.get() : nullptr, run, &copies, &parted);
            first += count;
            if (pass == Pass::LeaderLost)
                parted << paths.mid(first);
        }
        if (pass == Pass::Cancelled)
            return;
        const bool compared = pass == Pass::Done;
        const std::optional<DigestsAhead::Digest> taken = compared && digestAhead ? ahead->take(leader) : std::nullopt;
        if (compared && digestAhead && !(taken && contentHashResult(leaderKey.get()) == taken->key)) {
            // The leader changed between its digest and its comparison, or could not be digested
            // whole: compared again, digested as read.
            paths = QStringList{leader} + paths;
            continue;
        }
        if (pass == Pass::LeaderLost) {
            // Files found equal to a leader that then changed are compared again among themselves.
            parted = copies.mid(1) + parted;
        } else if (copies.size() >= 2) {
            const std::lock_guard<std::mutex> lock(*foundLock);
            found->push_back(EqualFiles{group.size, copies, digestAhead ? taken->md5 : md5.result()});
        }
        paths = parted;
    }
}

} // namespace

qint64 readFileThrough(const QString& path, const std::function<bool()>& stopped,
                       const std::function<void(const char* data, qint64 count)>& take)
{
    qint64 read = 0;
    int error = 0;
    const ReadEnd end = readFileBlocks(
        path, stopped, nullptr, &error,
        [&](const char* data, qint64 count) {
            take(data, count);
            read += count;
        },
        kListedFileOnly);
    return end == ReadEnd::Finished ? read : -1;
}

std::vector<CandidateGroup> splitByEdges(std::vector<CandidateGroup> groups, ContentSearchRun* run)
{
    const auto keys = keysOnThreads(groups, run, [](const CandidateGroup&) { return true; }, edgeKey);
    if (run->cancelled())
        return {};
    return splitByKeys(groups, keys, run, [](qint64 size) { return size; });
}

std::vector<CandidateGroup> splitByContentHash(std::vector<CandidateGroup> groups, ContentSearchRun* run)
{
    const auto needsHash = [](const CandidateGroup& group) {
        return !edgesCoverAll(group.size) && group.paths.size() > kComparedWithoutHash;
    };
    const auto keys = keysOnThreads(groups, run, needsHash, [run](const QString& path, qint64 size) {
        return contentKey(path, size, run);
    });
    if (run->cancelled())
        return {};
    std::vector<CandidateGroup> covered;
    std::vector<CandidateGroup> hashed;
    std::vector<std::vector<std::optional<ContentKey>>> hashedKeys;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (needsHash(groups[g])) {
            hashed.push_back(std::move(groups[g]));
            hashedKeys.push_back(keys[g]);
        } else {
            covered.push_back(std::move(groups[g]));
        }
    }
    for (CandidateGroup& group : hashed)
        group.hashed = true;
    std::vector<CandidateGroup> split =
        splitByKeys(hashed, hashedKeys, run, [](qint64 size) { return size - size / 2; });
    split.insert(split.end(), std::make_move_iterator(covered.begin()), std::make_move_iterator(covered.end()));
    return split;
}

std::vector<EqualFiles> confirmByBytes(std::vector<CandidateGroup> groups, ContentSearchRun* run, DigestsAhead* ahead)
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CandidateGroup& a, const CandidateGroup& b) { return a.size > b.size; });
    std::vector<EqualFiles> found;
    // Most groups are one set of copies: grown one by one, the sets would be moved many times and
    // held twice while they are.
    found.reserve(groups.size());
    std::mutex foundLock;
    forEachOnThreads(groups.size(), run,
                     [&](std::size_t at) { confirmGroup(std::move(groups[at]), run, ahead, &found, &foundLock); });
    return found;
}
