#include "folder/FolderEngine.h"

#include "folder/FileCompare.h"
#include "folder/FileOperations.h"
#include "folder/FilePairReads.h"
#include "folder/TreeLister.h"

#include <QMap>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>

namespace {

QString relativeName(const QString& prefix, const QString& name)
{
    // One allocation of the exact size: a tree compare makes a name for every row.
    return prefix.isEmpty() ? name : prefix % QLatin1Char('/') % name;
}

// A walk goes into a folder of its own only: a link to a folder is an entry of its own, so no
// folder is listed twice and no link leads the walk round or out of the tree.
bool entersFolder(const ListedEntry* entry)
{
    return entry && entry->isDir && !entry->isLink;
}

// Whether a pair of entries is told apart by what the entries are, not by contents read: a folder
// holds no contents of its own, and a link that leads nowhere has none to read.
bool toldByKind(const ListedEntry* left, const ListedEntry* right)
{
    return left && right && (left->isDir || right->isDir || left->leadsNowhere || right->leadsNowhere);
}

// Two entries of a pair told by kind: two links are the same entry when they hold the same text,
// whatever they lead to; a link never is a folder, nor is one that leads nowhere a file or a link
// to one. Two folders are Same here and take their status from what lies in them.
FolderItemStatus kindStatus(const ListedEntry& left, const ListedEntry& right)
{
    if (left.isDir != right.isDir || left.isLink != right.isLink || left.leadsNowhere != right.leadsNowhere)
        return FolderItemStatus::Different;
    if (!left.isLink)
        return FolderItemStatus::Same;
    QByteArray leftText;
    QByteArray rightText;
    return readLinkText(left.path, &leftText) && readLinkText(right.path, &rightText) && leftText == rightText
               ? FolderItemStatus::Same
               : FolderItemStatus::Different;
}

// One name of a level with the entry of each side, if any.
struct NamePair {
    QString name;
    const ListedEntry* left = nullptr;
    const ListedEntry* right = nullptr;
};

// The folders a walk is inside on one side, so that it never lists one of them again below
// itself (a link to an ancestor would otherwise be followed round forever).
using FolderChain = QList<FolderIdentity>;

// Lists one folder of a walk; returns the chain when this folder was pushed onto it. A folder
// the walk is already inside lists as empty and is not pushed. `failed` (when given) tells a
// folder that was named but could not be listed from one that is simply absent.
FolderChain* listOnChain(const QString& dir, QList<ListedEntry>* entries, TreeLister* lister,
                         FolderChain* chain, bool* failed = nullptr)
{
    FolderIdentity identity;
    FolderIdentity* wanted = chain ? &identity : nullptr;
    const bool listed = lister ? lister->take(dir, entries, wanted) : listFolder(dir, entries, wanted, OtherLinks::AsLinks);
    if (failed)
        *failed = !listed && !dir.isEmpty();
    if (!listed || !chain)
        return nullptr;
    if (chain->contains(identity)) {
        entries->clear();
        return nullptr;
    }
    chain->append(identity);
    return chain;
}

// Both sides of one folder level, listed and paired. While it lives, its folders are on the
// walk's chains.
class Level
{
public:
    Level(const QString& leftDir, const QString& rightDir, const CompiledAlignOverrides& overrides,
          TreeLister* leftLister = nullptr, TreeLister* rightLister = nullptr, FolderChain* leftChain = nullptr,
          FolderChain* rightChain = nullptr)
        : m_leftChain(listOnChain(leftDir, &m_left, leftLister, leftChain, &failed[Side::Left])),
          m_rightChain(listOnChain(rightDir, &m_right, rightLister, rightChain, &failed[Side::Right]))
    {
        if (overrides.pairs.isEmpty())
            pairByName();
        else
            pairWithOverrides(overrides);
    }
    ~Level()
    {
        if (m_leftChain)
            m_leftChain->removeLast();
        if (m_rightChain)
            m_rightChain->removeLast();
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    QList<NamePair> pairs;
    PerSide<bool> failed{false, false};

private:
    // Exact names: both sides sorted, then merged.
    void pairByName()
    {
        const std::vector<const ListedEntry*> lefts = entriesByName(m_left);
        const std::vector<const ListedEntry*> rights = entriesByName(m_right);
        pairs.reserve(std::max(m_left.size(), m_right.size()));
        auto left = lefts.cbegin();
        auto right = rights.cbegin();
        while (left != lefts.cend() || right != rights.cend()) {
            if (right == rights.cend() || (left != lefts.cend() && (*left)->name < (*right)->name)) {
                pairs.append({(*left)->name, *left, nullptr});
                ++left;
            } else if (left == lefts.cend() || (*right)->name < (*left)->name) {
                pairs.append({(*right)->name, nullptr, *right});
                ++right;
            } else {
                pairs.append({(*left)->name, *left, *right});
                ++left;
                ++right;
            }
        }
    }

    void pairWithOverrides(const CompiledAlignOverrides& overrides)
    {
        QSet<QString> names;
        for (ListedEntry& entry : m_left) {
            names.insert(entry.name);
            m_leftByName.insert(entry.name, std::move(entry));
        }
        for (ListedEntry& entry : m_right) {
            names.insert(entry.name);
            m_rightByName.insert(entry.name, std::move(entry));
        }
        m_left.clear();
        m_right.clear();
        applyAlignOverrides(m_leftByName, m_rightByName, names, overrides, m_displaced);
        QStringList ordered(names.cbegin(), names.cend());
        std::sort(ordered.begin(), ordered.end());
        for (const QString& name : ordered) {
            const auto left = m_leftByName.constFind(name);
            const auto right = m_rightByName.constFind(name);
            const ListedEntry* leftEntry = left == m_leftByName.cend() ? nullptr : &*left;
            const ListedEntry* rightEntry = right == m_rightByName.cend() ? nullptr : &*right;
            if (leftEntry || rightEntry)
                pairs.append({name, leftEntry, rightEntry});
            for (const ListedEntry& entry : std::as_const(m_displaced)) {
                if (entry.name == name)
                    pairs.append({name, nullptr, &entry});
            }
        }
    }

    QList<ListedEntry> m_left;
    QList<ListedEntry> m_right;
    QMap<QString, ListedEntry> m_leftByName;
    QMap<QString, ListedEntry> m_rightByName;
    QList<ListedEntry> m_displaced;
    FolderChain* m_leftChain;
    FolderChain* m_rightChain;
};

using SharedRoots = QExplicitlySharedDataPointer<const FolderRowRoots>;

// The roots the rows of one call share, with the device each lies on.
SharedRoots rowRoots(const QString& leftRoot, const QString& rightRoot)
{
    auto* roots = new FolderRowRoots;
    roots->root = {leftRoot, rightRoot};
    for (Side side : kBothSides) {
        FolderIdentity identity;
        if (!roots->root[side].isEmpty() && entryIdentityAt(roots->root[side], &identity))
            roots->device[side] = identity.device;
    }
    return SharedRoots(roots);
}

// A row with what each present side has. The last `tail` characters of the name are the path
// below the roots.
FolderDiffItem makeRow(const QString& name, qsizetype tail, const ListedEntry* left, const ListedEntry* right,
                       FolderItemStatus status, bool isDir, const SharedRoots& roots)
{
    FolderDiffItem row;
    row.name = name;
    row.shareRoots(roots, tail);
    row.status = status;
    row.isDir = isDir;
    const PerSide<const ListedEntry*> entries{left, right};
    for (Side side : kBothSides) {
        if (const ListedEntry* entry = entries[side]) {
            row.setPath(side, entry->path);
            row.size[side] = entry->size;
            row.modifiedMs[side] = entry->modifiedMs;
            row.isLink[side] = entry->isLink;
            row.setFootprint(side, entry->footprint);
        }
    }
    return row;
}

// What a folder row of a whole tree learns from the rows below it: the status from all of them,
// sizes and times from its direct children (whose own folder rows already carry their totals).
struct Subtree {
    bool empty = true;
    bool allLeftOnly = true;
    bool allRightOnly = true;
    bool anyNotSame = false;
    bool anyUndecided = false;
    PerSide<qint64> size{0, 0};
    // kNoModifiedTime is below every time, so the latest is the largest.
    PerSide<qint64> latest{kNoModifiedTime, kNoModifiedTime};

    void addStatus(FolderItemStatus status)
    {
        empty = false;
        allLeftOnly = allLeftOnly && status == FolderItemStatus::LeftOnly;
        allRightOnly = allRightOnly && status == FolderItemStatus::RightOnly;
        anyUndecided = anyUndecided || status == FolderItemStatus::NotCompared;
        anyNotSame = anyNotSame || (status != FolderItemStatus::Same && status != FolderItemStatus::NotCompared);
    }

    void addDirectChild(const FolderDiffItem& row)
    {
        addStatus(row.status);
        for (Side side : kBothSides) {
            size[side] += row.size[side];
            latest[side] = std::max(latest[side], row.modifiedMs[side]);
        }
    }

    void addDeeperRows(const Subtree& below)
    {
        empty = empty && below.empty;
        allLeftOnly = allLeftOnly && below.allLeftOnly;
        allRightOnly = allRightOnly && below.allRightOnly;
        anyNotSame = anyNotSame || below.anyNotSame;
        anyUndecided = anyUndecided || below.anyUndecided;
    }

    FolderItemStatus status() const
    {
        if (empty)
            return FolderItemStatus::Same;
        if (allLeftOnly)
            return FolderItemStatus::LeftOnly;
        if (allRightOnly)
            return FolderItemStatus::RightOnly;
        if (anyNotSame)
            return FolderItemStatus::Different;
        return anyUndecided ? FolderItemStatus::NotCompared : FolderItemStatus::Same;
    }

    void aggregateInto(FolderDiffItem& row) const
    {
        for (Side side : kBothSides) {
            row.size[side] += size[side];
            row.modifiedMs[side] = std::max(row.modifiedMs[side], latest[side]);
        }
    }
};

// One recursive run over both trees, appending its rows to one list so that no subtree is copied
// on its way up.
class Walk
{
public:
    // Both roots are listed ahead from the start, each on a thread of its own.
    // Row names start with `relPrefix` + "/", which is not part of their paths.
    Walk(const CancelFlag* cancel, const QList<AlignOverride>& overrides, const QString& leftRoot,
         const QString& rightRoot, RunCounts* counts = nullptr, const QString& relPrefix = QString())
        : m_cancel(cancel), m_counts(counts), m_overrides(overrides), m_roots(rowRoots(leftRoot, rightRoot)),
          m_prefixLength(relPrefix.isEmpty() ? 0 : relPrefix.size() + 1), m_leftLister(leftRoot, cancel),
          m_rightLister(rightRoot, cancel)
    {
    }

    QList<FolderDiffItem> rows;

    // A pair of files gets what its sizes and times tell (listedPairStatus); a file meeting a
    // folder differs already. A folder pair takes its status from the rows below it, as tree()
    // does.
    Subtree scan(const QString& leftDir, const QString& rightDir, const QString& prefix, CompareMethod method,
                 int toleranceSec, int folderSlot = -1)
    {
        Subtree here;
        Level level(leftDir, rightDir, m_overrides, &m_leftLister, &m_rightLister, &m_leftChain, &m_rightChain);
        if (markUnreadable(level, leftDir, rightDir, folderSlot)) {
            here.addStatus(FolderItemStatus::Different);
            return here;
        }
        for (const NamePair& pair : std::as_const(level.pairs)) {
            if (isCancelled(m_cancel))
                return here;
            const QString rel = relativeName(prefix, pair.name);
            const bool leftDirEntry = entersFolder(pair.left);
            const bool rightDirEntry = entersFolder(pair.right);
            const bool isDir = (pair.left && pair.left->isDir) || (pair.right && pair.right->isDir);
            FolderItemStatus status = !pair.left ? FolderItemStatus::RightOnly : !pair.right ? FolderItemStatus::LeftOnly : FolderItemStatus::Different;
            if (toldByKind(pair.left, pair.right))
                status = kindStatus(*pair.left, *pair.right);
            else if (pair.left && pair.right)
                status = listedPairStatus(*pair.left, *pair.right, method, toleranceSec);
            const int slot = int(rows.size());
            rows.append(makeRow(rel, rel.size() - m_prefixLength, pair.left, pair.right, status, isDir, m_roots));
            countEntries(m_counts, 1, 1);
            if (leftDirEntry || rightDirEntry) {
                // A file side of a file meeting a folder has nothing to list.
                const Subtree below =
                    scan(leftDirEntry ? pair.left->path : pair.left ? QString() : joinFolderPath(leftDir, pair.name),
                         rightDirEntry ? pair.right->path : pair.right ? QString() : joinFolderPath(rightDir, pair.name),
                         rel, method, toleranceSec, slot);
                FolderDiffItem& row = rows[slot];
                if (leftDirEntry && rightDirEntry && !row.hasListingError())
                    row.status = below.status();
                here.addDeeperRows(below);
            }
            here.addStatus(rows.at(slot).status);
        }
        return here;
    }

    // Rows whose files must be read count as Same until `reads` has read them: settle() then
    // gives them their status, and the folders above theirs.
    Subtree tree(const QString& leftDir, const QString& rightDir, const QString& prefix, FilePairReads& reads,
                 int folderSlot = -1)
    {
        Subtree here;
        if (isCancelled(m_cancel))
            return here;
        Level level(leftDir, rightDir, m_overrides, &m_leftLister, &m_rightLister, &m_leftChain, &m_rightChain);
        if (markUnreadable(level, leftDir, rightDir, folderSlot)) {
            here.addStatus(FolderItemStatus::Different);
            return here;
        }
        for (qsizetype k = 0; k < level.pairs.size(); ++k) {
            if (isCancelled(m_cancel))
                break;
            const NamePair& pair = level.pairs.at(k);
            const QString rel = relativeName(prefix, pair.name);
            const ListedEntry* left = pair.left;
            const ListedEntry* right = pair.right;
            const bool folderPair = entersFolder(left) && entersFolder(right);
            const ListedEntry* lone = left && right ? nullptr : left ? left : right;
            // A link to a folder in the place of a folder: the folder's contents are listed, as
            // the link replaces it with all of them; nothing is listed behind the link.
            const bool linkMeetsFolder = left && right && left->isDir && right->isDir && left->isLink != right->isLink;
            if (folderPair || entersFolder(lone) || linkMeetsFolder) {
                // The folder row comes first; its status, sizes and times wait for its subtree.
                const int slot = int(rows.size());
                const FolderItemStatus status = linkMeetsFolder ? FolderItemStatus::Different
                                                : folderPair    ? FolderItemStatus::Same
                                                : left          ? FolderItemStatus::LeftOnly
                                                                : FolderItemStatus::RightOnly;
                appendRow(makeRow(rel, rel.size() - m_prefixLength, left, right, status, true, m_roots), folderSlot);
                const Subtree below =
                    tree(entersFolder(left) ? left->path : left ? QString() : joinFolderPath(leftDir, pair.name),
                         entersFolder(right) ? right->path : right ? QString() : joinFolderPath(rightDir, pair.name),
                         rel, reads, slot);
                FolderDiffItem& row = rows[slot];
                if (folderPair && !row.hasListingError())
                    row.status = below.status();
                below.aggregateInto(row);
                here.addDirectChild(row);
                here.addDeeperRows(below);
                continue;
            }
            FolderItemStatus status = lone ? (left ? FolderItemStatus::LeftOnly : FolderItemStatus::RightOnly) : FolderItemStatus::Different;
            const std::size_t kept = reads.keptPairs();
            const bool isDir = (left && left->isDir) || (right && right->isDir);
            if (toldByKind(left, right))
                status = kindStatus(*left, *right);
            else if (!lone)
                status = reads.compare(int(rows.size()), *left, *right);
            // A pair kept to be read is done once read.
            appendRow(makeRow(rel, rel.size() - m_prefixLength, left, right, status, isDir, m_roots), folderSlot,
                      reads.keptPairs() == kept);
            here.addDirectChild(rows.constLast());
        }
        reads.handOver();
        return here;
    }

    // A row of tree() whose files were read: its status, and Different for every folder above
    // it that counted it as Same.
    void settle(int row, FolderItemStatus status, const PairReadFailure& failure)
    {
        rows[row].status = status;
        if (failure.failed())
            rows[row].setError(failure.side, failure.reason);
        if (status == FolderItemStatus::Same)
            return;
        for (int folder = m_folderOf[std::size_t(row)]; folder >= 0; folder = m_folderOf[std::size_t(folder)]) {
            if (rows[folder].status != FolderItemStatus::Same)
                break; // and so is every folder above it
            rows[folder].status = FolderItemStatus::Different;
        }
    }

    FolderCounts count(const QString& dir)
    {
        FolderCounts counts;
        QList<ListedEntry> entries;
        if (!listOnChain(dir, &entries, &m_leftLister, &m_leftChain))
            return counts;
        // In name order, the order the tree is listed ahead in.
        for (const ListedEntry* entry : entriesByName(entries)) {
            if (isCancelled(m_cancel))
                break;
            if (entry->isDir && entry->isLink) {
                counts.folders += 1;
            } else if (entry->isDir) {
                const FolderCounts below = count(entry->path);
                counts.folders += 1 + below.folders;
                counts.files += below.files;
                counts.bytes += below.bytes;
            } else {
                counts.files += 1;
                counts.bytes += entry->size;
            }
        }
        m_leftChain.removeLast();
        return counts;
    }

private:
    void appendRow(FolderDiffItem row, int folderSlot, bool done = true)
    {
        rows.append(std::move(row));
        m_folderOf.push_back(folderSlot);
        countEntries(m_counts, done ? 1 : 0, 1);
    }

    // A folder of the row at `folderSlot` that exists but could not be listed: the row says why
    // and cannot be read, as a file pair one of whose files cannot be, and nothing is listed below
    // it, since the other side's contents would otherwise read as one-sided. The folders above it
    // differ. The roots have no row; an unreadable root lists as empty.
    bool markUnreadable(const Level& level, const QString& leftDir, const QString& rightDir, int folderSlot)
    {
        if (folderSlot < 0 || (!level.failed[Side::Left] && !level.failed[Side::Right]))
            return false;
        FolderDiffItem& row = rows[folderSlot];
        const PerSide<QString> dirs{leftDir, rightDir};
        for (Side side : kBothSides) {
            if (level.failed[side] && row.hasEntry(side))
                row.setError(side, folderListingError(dirs[side]));
        }
        if (!row.hasListingError())
            return false;
        row.status = FolderItemStatus::CannotRead;
        return true;
    }

    const CancelFlag* m_cancel;
    RunCounts* m_counts;
    CompiledAlignOverrides m_overrides;
    FolderChain m_leftChain;
    FolderChain m_rightChain;
    SharedRoots m_roots;
    qsizetype m_prefixLength;
    std::vector<int> m_folderOf; // the folder row each row of tree() lies in, -1 at the top
    // Declared last, so that their threads stop first.
    TreeLister m_leftLister;
    TreeLister m_rightLister;
};

} // namespace

QList<FolderDiffItem> scanFolderPair(const QString& leftDir, const QString& rightDir, CompareMethod method,
                                     const CancelFlag* cancel, int toleranceSec,
                                     const QList<AlignOverride>& alignOverrides, RunCounts* counts)
{
    const QString leftRoot = absoluteFolderPath(leftDir);
    const QString rightRoot = absoluteFolderPath(rightDir);
    Walk walk(cancel, alignOverrides, leftRoot, rightRoot, counts);
    walk.scan(leftRoot, rightRoot, QString(), method, toleranceSec);
    return std::move(walk.rows);
}

namespace {

// The rows of one level; `decide(row, left, right)` gives each pair of files its status.
template <typename Decide>
QList<FolderDiffItem> levelRows(const QString& leftDir, const QString& rightDir, const CancelFlag* cancel,
                                const QList<AlignOverride>& alignOverrides, Decide decide)
{
    QList<FolderDiffItem> rows;
    const QString leftRoot = absoluteFolderPath(leftDir);
    const QString rightRoot = absoluteFolderPath(rightDir);
    const SharedRoots roots = rowRoots(leftRoot, rightRoot);
    const Level level(leftRoot, rightRoot, CompiledAlignOverrides(alignOverrides));
    for (qsizetype k = 0; k < level.pairs.size(); ++k) {
        if (isCancelled(cancel))
            break;
        const NamePair& pair = level.pairs.at(k);
        const ListedEntry* left = pair.left;
        const ListedEntry* right = pair.right;
        FolderItemStatus status = !left ? FolderItemStatus::RightOnly : !right ? FolderItemStatus::LeftOnly : FolderItemStatus::Different;
        if (toldByKind(left, right))
            status = kindStatus(*left, *right);
        else if (left && right)
            status = decide(int(rows.size()), *left, *right);
        rows.append(makeRow(pair.name, pair.name.size(), left, right, status, left ? left->isDir : right->isDir,
                            roots));
    }
    return rows;
}

} // namespace

QList<FolderDiffItem> compareFolderLevel(const QString& leftDir, const QString& rightDir,
                                         CompareMethod method, const CancelFlag* cancel,
                                         int toleranceSec,
                                         const QList<AlignOverride>& alignOverrides)
{
    FilePairReads reads(method, toleranceSec, cancel);
    QList<FolderDiffItem> rows =
        levelRows(leftDir, rightDir, cancel, alignOverrides,
                  [&reads](int row, const ListedEntry& left, const ListedEntry& right) {
                      return reads.compare(row, left, right);
                  });
    reads.finish([&rows](int row, FolderItemStatus status, const PairReadFailure& failure) {
        rows[row].status = status;
        if (failure.failed())
            rows[row].setError(failure.side, failure.reason);
    });
    return rows;
}

QList<FolderDiffItem> listFolderLevel(const QString& leftDir, const QString& rightDir, CompareMethod method,
                                      int toleranceSec, const QList<AlignOverride>& alignOverrides)
{
    return levelRows(leftDir, rightDir, nullptr, alignOverrides,
                     [method, toleranceSec](int, const ListedEntry& left, const ListedEntry& right) {
                         return listedPairStatus(left, right, method, toleranceSec);
                     });
}

QList<FolderDiffItem> compareFolderTree(const QString& leftDir, const QString& rightDir,
                                        const QString& relPrefix, CompareMethod method,
                                        const CancelFlag* cancel, int toleranceSec,
                                        const QList<AlignOverride>& alignOverrides, RunCounts* counts)
{
    const QString leftRoot = absoluteFolderPath(leftDir);
    const QString rightRoot = absoluteFolderPath(rightDir);
    Walk walk(cancel, alignOverrides, leftRoot, rightRoot, counts, relPrefix);
    FilePairReads reads(method, toleranceSec, cancel, counts);
    walk.tree(leftRoot, rightRoot, relPrefix, reads);
    reads.finish([&walk](int row, FolderItemStatus status, const PairReadFailure& failure) {
        walk.settle(row, status, failure);
    });
    return std::move(walk.rows);
}

FolderCounts countFolderContents(const QString& folder, const CancelFlag* cancel)
{
    const QString root = absoluteFolderPath(folder);
    return Walk(cancel, {}, root, QString()).count(root);
}

FolderItemStatus comparePathPair(const QString& leftPath, const QString& rightPath, CompareMethod method,
                    const CancelFlag* cancel, int toleranceSec, const QList<AlignOverride>& alignOverrides)
{
    ListedEntry left;
    ListedEntry right;
    const bool hasLeft = listedEntryAt(leftPath, &left);
    const bool hasRight = listedEntryAt(rightPath, &right);
    if (!hasLeft || !hasRight)
        return hasLeft ? FolderItemStatus::LeftOnly : hasRight ? FolderItemStatus::RightOnly : FolderItemStatus::Same;
    if (!left.isDir && !right.isDir)
        return fileCompareStatus(left, right, method, cancel, toleranceSec);
    if (const FolderItemStatus status = kindStatus(left, right); status != FolderItemStatus::Same || left.isLink)
        return status;
    const QList<FolderDiffItem> rows =
        compareFolderTree(leftPath, rightPath, QString(), method, cancel, toleranceSec, alignOverrides);
    const bool allSame = std::all_of(rows.cbegin(), rows.cend(),
                                     [](const FolderDiffItem& row) { return row.status == FolderItemStatus::Same; });
    return allSame && !isCancelled(cancel) ? FolderItemStatus::Same : FolderItemStatus::Different;
}
