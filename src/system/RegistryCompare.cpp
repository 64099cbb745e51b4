#include "system/RegistryCompare.h"

#include "core/Translate.h"


#include <algorithm>
#include <iterator>
#include <vector>

namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// A value of one side by its lower-cased name.
struct NamedValue
{
    QString lower;
    int index;
};

// The values of one side ordered by their lower-cased names; of two names equal when lower-cased,
// the later one stands for both. Keys hold few values, so sorted arrays beat hashing here.
std::vector<NamedValue> byLowerName(const QList<RegistryValue>* values)
{
    std::vector<NamedValue> named;
    if (!values)
        return named;
    named.reserve(size_t(values->size()));
    for (int i = 0; i < values->size(); ++i)
        named.push_back({values->at(i).name.toLower(), i});
    std::stable_sort(named.begin(), named.end(),
                     [](const NamedValue& a, const NamedValue& b) { return a.lower < b.lower; });
    // Of a run of equal names the last, the latest in the key, is kept.
    auto kept = named.begin();
    for (auto each = named.begin(); each != named.end(); ++each) {
        if (kept != named.begin() && (kept - 1)->lower == each->lower)
            *(kept - 1) = std::move(*each);
        else
            *kept++ = std::move(*each);
    }
    named.erase(kept, named.end());
    return named;
}

// Value names are taken in the order of their lower-cased forms, which is the case-insensitive
// order for every name whose letters fold to their lower case.
void compareKey(const QString& path, const QList<RegistryValue>* left, const QList<RegistryValue>* right,
                RegistryCompareResult* result)
{
    const std::vector<NamedValue> leftNames = byLowerName(left);
    // Most keys hold the same names in the same order on both sides: the left order serves both.
    const bool sameNames = left && right && left->size() == right->size()
                           && std::equal(left->cbegin(), left->cend(), right->cbegin(),
                                         [](const RegistryValue& a, const RegistryValue& b) { return a.name == b.name; });
    const std::vector<NamedValue> rightNames = sameNames ? leftNames : byLowerName(right);
    RegistryKeyDiff key;
    key.keyPath = path;
    key.valueRows.reserve(qsizetype(qMax(leftNames.size(), rightNames.size())));
    bool changed = !left || !right;
    auto l = leftNames.cbegin();
    auto r = rightNames.cbegin();
    while (l != leftNames.cend() || r != rightNames.cend()) {
        const bool takeLeft = l != leftNames.cend() && (r == rightNames.cend() || l->lower <= r->lower);
        const bool takeRight = r != rightNames.cend() && (l == leftNames.cend() || r->lower <= l->lower);
        RegistryValueDiff row;
        row.keyPath = path;
        if (takeLeft) {
            const RegistryValue& value = left->at((l++)->index);
            row.valueName = value.name;
            row.leftPresent = true;
            row.leftType = value.type;
            row.leftData = value.data;
        }
        if (takeRight) {
            const RegistryValue& value = right->at((r++)->index);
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
    qsizetype leftCount = 0;
    qsizetype rightCount = 0;
    for (const QList<RegistryValue>& values : left)
        leftCount += values.size();
    for (const QList<RegistryValue>& values : right)
        rightCount += values.size();
    // At least one row per value of the larger side; seldom many more.
    result->values.reserve(qMax(leftCount, rightCount));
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
