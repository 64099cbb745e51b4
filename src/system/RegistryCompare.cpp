#include "system/RegistryCompare.h"

#include "core/Translate.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Lower-cased value name to its position; of two names equal but for case, the later one wins.
QHash<QString, int> valueIndex(const QList<RegistryValue>& values)
{
    QHash<QString, int> index;
    index.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        index.insert(values.at(i).name.toLower(), i);
    return index;
}

void compareKey(const QString& path, const QList<RegistryValue>* left, const QList<RegistryValue>* right,
                RegistryCompareResult* result)
{
    const QHash<QString, int> leftIndex = left ? valueIndex(*left) : QHash<QString, int>();
    const QHash<QString, int> rightIndex = right ? valueIndex(*right) : QHash<QString, int>();
    QStringList names = leftIndex.keys();
    for (auto it = rightIndex.cbegin(); it != rightIndex.cend(); ++it) {
        if (!leftIndex.contains(it.key()))
            names.append(it.key());
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);

    RegistryKeyDiff key;
    key.keyPath = path;
    key.valueRows.reserve(names.size());
    bool changed = !left || !right;
    for (const QString& name : names) {
        RegistryValueDiff row;
        row.keyPath = path;
        if (const auto found = leftIndex.constFind(name); found != leftIndex.cend()) {
            const RegistryValue& value = left->at(*found);
            row.valueName = value.name;
            row.leftPresent = true;
            row.leftType = value.type;
            row.leftData = value.data;
        }
        if (const auto found = rightIndex.constFind(name); found != rightIndex.cend()) {
            const RegistryValue& value = right->at(*found);
            if (!row.leftPresent)
                row.valueName = value.name;
            row.rightPresent = true;
            row.rightType = value.type;
            row.rightData = value.data;
        }
        if (!row.rightPresent) {
            row.status = RegistryDiffStatus::LeftOnly;
            ++result->leftOnlyCount;
            changed = true;
        } else if (!row.leftPresent) {
            row.status = RegistryDiffStatus::RightOnly;
            ++result->rightOnlyCount;
            changed = true;
        } else if (row.leftType == row.rightType && row.leftData == row.rightData) {
            row.status = RegistryDiffStatus::Same;
            ++result->sameCount;
        } else {
            row.status = RegistryDiffStatus::Different;
            ++result->differentCount;
            changed = true;
        }
        key.valueRows.append(int(result->values.size()));
        result->values.append(std::move(row));
    }
    key.status = !left    ? RegistryDiffStatus::RightOnly
                 : !right ? RegistryDiffStatus::LeftOnly
                 : changed ? RegistryDiffStatus::Different
                           : RegistryDiffStatus::Same;
    result->keys.append(std::move(key));
}

} // namespace

void compareRegistryTrees(const RegistryTree& left, const RegistryTree& right, RegistryCompareResult* result)
{
    // Both maps are ordered by exact path: their union is a merge, then a stable case-insensitive
    // sort puts each parent before its subkeys and keeps paths equal but for case apart.
    QStringList paths;
    paths.reserve(qMax(left.size(), right.size()));
    const QStringList leftPaths = left.keys();
    const QStringList rightPaths = right.keys();
    std::set_union(leftPaths.cbegin(), leftPaths.cend(), rightPaths.cbegin(), rightPaths.cend(),
                   std::back_inserter(paths));
    std::stable_sort(paths.begin(), paths.end(), lessIgnoringCase);

    result->keys.reserve(paths.size());
    for (const QString& path : paths) {
        const auto leftKey = left.constFind(path);
        const auto rightKey = right.constFind(path);
        compareKey(path, leftKey == left.cend() ? nullptr : &*leftKey,
                   rightKey == right.cend() ? nullptr : &*rightKey, result);
    }
}

RegistryCompareResult registryCompareWorker(const QString& leftText, const QString& rightText,
                                            const CancelFlag* cancel)
{
    RegistryCompareResult result;
    RegistryKey leftRoot = kNoRegistryKey;
    RegistryKey rightRoot = kNoRegistryKey;
    QString leftSubkey;
    QString rightSubkey;
    QString error;
    // The hives go into the result at once, so that every way out hands them on.
    if (!openRegistrySide(leftText, &leftRoot, &leftSubkey, &result.left, &error)) {
        result.error = trText("Left error: %1").arg(error);
        return result;
    }
    if (isCancelled(cancel)) {
        result.error = trText("Compare cancelled");
        return result;
    }
    if (!openRegistrySide(rightText, &rightRoot, &rightSubkey, &result.right, &error)) {
        result.error = trText("Right error: %1").arg(error);
        return result;
    }
    if (isCancelled(cancel)) {
        result.error = trText("Compare cancelled");
        return result;
    }
    RegistryTree leftTree;
    if (!readRegistryTree(leftRoot, leftSubkey, &leftTree, cancel)) {
        result.error = trText("Failed to read left side or cancelled");
        return result;
    }
    RegistryTree rightTree;
    if (!readRegistryTree(rightRoot, rightSubkey, &rightTree, cancel)) {
        result.error = trText("Failed to read right side or cancelled");
        return result;
    }
    compareRegistryTrees(leftTree, rightTree, &result);
    result.ok = true;
    return result;
}
