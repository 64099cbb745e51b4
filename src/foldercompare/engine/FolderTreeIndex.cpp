#include "foldercompare/engine/FolderTreeIndex.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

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

// A relative name cut into its components, "/" between them whatever the separators were.
struct NameParts {
    QString relative;
    QList<QStringView> parts; // views into `relative`
};

NameParts nameParts(const QString& name)
{
    NameParts cut{QDir::fromNativeSeparators(name), {}};
    cut.parts = QStringView(cut.relative).split(QLatin1Char('/'));
    return cut;
}

// Whether a comes before b: folders before files, then natural order, component by component.
bool partsInOrder(const QList<QStringView>& a, bool aIsDir, const QList<QStringView>& b, bool bIsDir)
{
    const qsizetype shared = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const bool folderA = i != a.size() - 1 || aIsDir;
        const bool folderB = i != b.size() - 1 || bIsDir;
        if (folderA != folderB)
            return folderA;
        // The rows of one folder share everything before their last name.
        if (a.at(i) == b.at(i))
            continue;
        const int order = naturalCompare(a.at(i), b.at(i));
        if (order != 0)
            return order < 0;
    }
    return a.size() < b.size();
}

// Puts the rows of `level` in display order (stable), each name cut into its components once
// rather than at every comparison: a level of 50,000 files takes some 800,000 comparisons.
void sortInTreeOrder(const QList<FolderDiffItem>& rows, QVector<int>* level)
{
    struct Keyed {
        int row;
        bool isDir;
        NameParts name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(level->size()));
    for (const int row : std::as_const(*level))
        keyed.push_back({row, rows.at(row).isDir, nameParts(rows.at(row).name)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return partsInOrder(a.name.parts, a.isDir, b.name.parts, b.isDir);
    });
    for (std::size_t k = 0; k < keyed.size(); ++k)
        (*level)[qsizetype(k)] = keyed[k].row;
}

} // namespace

QString folderParentName(const QString& relative)
{
    const int slash = int(relative.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : relative.left(slash);
}

bool folderTreeOrderLess(const FolderDiffItem& a, const FolderDiffItem& b)
{
    return partsInOrder(nameParts(a.name).parts, a.isDir, nameParts(b.name).parts, b.isDir);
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
    sortInTreeOrder(index.rows, &index.topLevel);
    for (QVector<int>& level : index.children)
        sortInTreeOrder(index.rows, &level);
    return index;
}
