#include "foldercompare/engine/FolderTreeIndex.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

const QCollator& treeCollator()
{
    // One per thread: the listing's worker sorts while the window may sort a lazy level.
    thread_local const QCollator collator = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

// Digit runs compare by value ("file2" before "file10"), the rest through the collator. Done here
// because a collator's numeric mode needs a library that not every build of Qt has.
int naturalCompare(QStringView a, QStringView b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit();
        const bool digitB = b.at(j).isDigit();
        int endA = i;
        while (endA < a.size() && a.at(endA).isDigit() == digitA)
            ++endA;
        int endB = j;
        while (endB < b.size() && b.at(endB).isDigit() == digitB)
            ++endB;
        const QStringView runA = a.mid(i, endA - i);
        const QStringView runB = b.mid(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            QStringView trimmedA = runA;
            QStringView trimmedB = runB;
            while (trimmedA.size() > 1 && trimmedA.front() == QLatin1Char('0'))
                trimmedA = trimmedA.mid(1);
            while (trimmedB.size() > 1 && trimmedB.front() == QLatin1Char('0'))
                trimmedB = trimmedB.mid(1);
            order = trimmedA.size() != trimmedB.size() ? (trimmedA.size() < trimmedB.size() ? -1 : 1)
                                                       : trimmedA.compare(trimmedB);
        } else if (runA != runB) {
            // Names of one folder often share their first runs, which need no collator.
            order = treeCollator().compare(runA, runB);
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    return (a.size() - i) - (b.size() - j) < 0 ? -1 : (a.size() - i) == (b.size() - j) ? 0 : 1;
}

// The rows of one folder share everything before their last name: folders first, then that name
// in natural order, each name cut out once rather than at every comparison.
void sortSiblings(const QList<FolderDiffItem>& rows, QVector<int>* level)
{
    struct Sibling {
        int row;
        bool isDir;
        QString relative; // shares the row's name where it has no native separators
        qsizetype nameStart;
    };
    std::vector<Sibling> siblings;
    siblings.reserve(std::size_t(level->size()));
    for (const int row : std::as_const(*level)) {
        QString relative = QDir::fromNativeSeparators(rows.at(row).name);
        const qsizetype nameStart = relative.lastIndexOf(QLatin1Char('/')) + 1;
        siblings.push_back({row, rows.at(row).isDir, std::move(relative), nameStart});
    }
    std::stable_sort(siblings.begin(), siblings.end(), [](const Sibling& a, const Sibling& b) {
        if (a.isDir != b.isDir)
            return a.isDir;
        return naturalCompare(QStringView(a.relative).sliced(a.nameStart), QStringView(b.relative).sliced(b.nameStart)) < 0;
    });
    for (std::size_t k = 0; k < siblings.size(); ++k)
        (*level)[qsizetype(k)] = siblings[k].row;
}

} // namespace

QString folderParentName(const QString& relative)
{
    const int slash = int(relative.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : relative.left(slash);
}

bool folderTreeOrderLess(const FolderDiffItem& a, const FolderDiffItem& b)
{
    const QStringList partsA = QDir::fromNativeSeparators(a.name).split(QLatin1Char('/'));
    const QStringList partsB = QDir::fromNativeSeparators(b.name).split(QLatin1Char('/'));
    const int shared = int(std::min(partsA.size(), partsB.size()));
    for (int i = 0; i < shared; ++i) {
        const bool folderA = i != partsA.size() - 1 || a.isDir;
        const bool folderB = i != partsB.size() - 1 || b.isDir;
        if (folderA != folderB)
            return folderA;
        const int order = naturalCompare(partsA.at(i), partsB.at(i));
        if (order != 0)
            return order < 0;
    }
    return partsA.size() < partsB.size();
}

FolderTreeIndex indexFolderRows(QList<FolderDiffItem> rows)
{
    // The engine gives every folder row before the rows below it, so grouping by parent keeps
    // that rule; each folder's own rows are then put in display order on their own, which costs
    // far less than ordering the whole tree by full names.
    FolderTreeIndex index;
    index.rows = std::move(rows);
    QSet<QString> folders;
    for (int i = 0; i < index.rows.size(); ++i) {
        const FolderDiffItem& row = index.rows.at(i);
        const QString relative = QDir::fromNativeSeparators(row.name);
        const QString parent = folderParentName(relative);
        if (parent.isEmpty() || !folders.contains(parent)) {
            index.topLevel.append(i);
        } else {
            index.children[parent].append(i);
            ++index.nested;
        }
        if (row.isDir) {
            folders.insert(relative);
            ++index.folders;
        }
        if (row.status == FolderItemStatus::Same && !row.isDir) {
            for (QString up = parent; !up.isEmpty() && !index.identicalBelow.contains(up); up = folderParentName(up))
                index.identicalBelow.insert(up);
        }
    }
    const auto inOrder = [&index](int a, int b) { return folderTreeOrderLess(index.rows.at(a), index.rows.at(b)); };
    std::stable_sort(index.topLevel.begin(), index.topLevel.end(), inOrder);
    for (QVector<int>& level : index.children)
        sortSiblings(index.rows, &level);
    return index;
}
