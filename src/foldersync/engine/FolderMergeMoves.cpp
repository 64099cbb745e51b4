#include "foldersync/engine/FolderMergeMoves.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "core/WholeFile.h"
#include "folder/FolderListing.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// A note on a path one side changed and the other deleted or moved: its text for a change made
// on the left and for one made on the right.
struct SideNote {
    const char* changedOnLeft;
    const char* changedOnRight;
};

const SideNote kChangedAndDeleted{
    QT_TRANSLATE_NOOP("Ombrelayne", "Changed on the left, deleted on the right."),
    QT_TRANSLATE_NOOP("Ombrelayne", "Changed on the right, deleted on the left.")};
const SideNote kChangedAndMoved{
    QT_TRANSLATE_NOOP("Ombrelayne", "Changed on the left, moved to %1 on the right: the left's change is not in the "
                                    "moved file."),
    QT_TRANSLATE_NOOP("Ombrelayne", "Changed on the right, moved to %1 on the left: the right's change is not in the "
                                    "moved file.")};
const SideNote kMovedHere{
    QT_TRANSLATE_NOOP("Ombrelayne", "Moved here on the right from %1, which the left changed: the left's change is "
                                    "not in this file."),
    QT_TRANSLATE_NOOP("Ombrelayne", "Moved here on the left from %1, which the right changed: the right's change is "
                                    "not in this file.")};

// The note for a change made on `changed`, naming `path` where it has a place for one.
QString noteText(const SideNote& note, Side changed, const QString& path = QString())
{
    const QString text = trText(changed == Side::Left ? note.changedOnLeft : note.changedOnRight);
    return path.isEmpty() ? text : text.arg(readableFileSystemName(path));
}

// The name after the last "/".
QStringView fileNameOf(const QString& path)
{
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The lines of `bytes`, without the empty piece after a last line break.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();
    return lines;
}

// Whether the two contents share half their lines or more (counted with repeats).
bool similarLines(const QByteArray& a, const QByteArray& b)
{
    QHash<QByteArray, int> unmatched;
    const QList<QByteArray> linesOfA = linesOf(a);
    for (const QByteArray& line : linesOfA)
        ++unmatched[line];
    const QList<QByteArray> linesOfB = linesOf(b);
    qsizetype common = 0;
    for (const QByteArray& line : linesOfB) {
        auto found = unmatched.find(line);
        if (found != unmatched.end() && *found > 0) {
            --*found;
            ++common;
        }
    }
    return 4 * common >= linesOfA.size() + linesOfB.size();
}

// Whether a file of `size` bytes may be weighed by its lines.
bool weighable(qint64 size)
{
    return size > 0 && size <= kMaxSimilarFileBytes;
}

// The content of the file at `path` when it can be weighed; false when it cannot be read whole.
bool readWeighable(const QString& path, QByteArray* bytes)
{
    return readWholeFile(path, kMaxSimilarFileBytes, bytes).kind == FileRefusal::Kind::None;
}

// The files `deleting` added that hold the base's version of `entry`, or failing those one like
// it; empty where there is none.
QList<qsizetype> movedCopies(const FolderMergeRoots& roots, const QList<FolderMergeEntry>& entries,
                             const FolderMergeEntry& entry, Side deleting, const std::vector<qsizetype>& added,
                             const CancelFlag* cancel)
{
    QList<qsizetype> same;
    for (const qsizetype index : added) {
        const FolderMergeEntry& candidate = entries.at(index);
        if (candidate.md5[deleting] == entry.baseMd5 && candidate.stamp[deleting].kind == entry.baseStamp.kind)
            same << index;
    }
    if (!same.isEmpty() || entry.baseStamp.kind != FolderEntryKind::File || !weighable(entry.baseSize))
        return same;
    std::vector<qsizetype> likely;
    for (const qsizetype index : added) {
        const FolderMergeEntry& candidate = entries.at(index);
        const qint64 size = candidate.size[deleting];
        if (candidate.stamp[deleting].kind == FolderEntryKind::File && weighable(size) && size * 2 >= entry.baseSize
            && size <= entry.baseSize * 2)
            likely.push_back(index);
    }
    const QStringView name = fileNameOf(entry.relativePath);
    std::stable_partition(likely.begin(), likely.end(),
                          [&](qsizetype index) { return fileNameOf(entries.at(index).relativePath) == name; });
    if (likely.size() > std::size_t(kMaxMoveCandidates))
        likely.resize(std::size_t(kMaxMoveCandidates));
    QByteArray base;
    if (likely.empty() || !readWeighable(joinFolderPath(roots.base, entry.relativePath), &base))
        return same;
    const QString folder = roots.branches[deleting];
    for (const qsizetype index : likely) {
        if (isCancelled(cancel))
            break;
        QByteArray bytes;
        if (readWeighable(joinFolderPath(folder, entries.at(index).relativePath), &bytes) && similarLines(base, bytes)) {
            same << index;
            break;
        }
    }
    return same;
}

} // namespace

void noteChangesLostToDeletions(const FolderMergeRoots& roots, QList<FolderMergeEntry>* entries,
                                const CancelFlag* cancel)
{
    PerSide<std::vector<qsizetype>> added;
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const FolderMergeStatus status = entries->at(i).status;
        if (status == FolderMergeStatus::LeftAdded)
            added[Side::Left].push_back(i);
        else if (status == FolderMergeStatus::RightAdded)
            added[Side::Right].push_back(i);
    }
    for (FolderMergeEntry& entry : *entries) {
        if (entry.status != FolderMergeStatus::Conflict || entry.baseSize < 0 || entry.baseMd5.isEmpty())
            continue;
        for (const Side changed : kBothSides) {
            const Side deleting = otherSide(changed);
            if (entry.size[changed] < 0 || entry.size[deleting] >= 0 || entry.stamp[deleting].kind == FolderEntryKind::Folder)
                continue;
            QStringList movedTo;
            for (const qsizetype index : movedCopies(roots, *entries, entry, deleting, added[deleting], cancel)) {
                FolderMergeEntry& moved = (*entries)[index];
                moved.note = noteText(kMovedHere, changed, entry.relativePath);
                movedTo << moved.relativePath;
            }
            entry.note = movedTo.isEmpty() ? noteText(kChangedAndDeleted, changed)
                                           : noteText(kChangedAndMoved, changed, movedTo.join(QLatin1String(", ")));
        }
    }
}
