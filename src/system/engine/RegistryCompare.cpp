#include "system/engine/RegistryCompare.h"

#include "core/Translate.h"
#include "platform/RegistryBackend.h"
#include "system/engine/RegistryPaths.h"

#include <algorithm>
#include <vector>

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Compares with the ASCII letters folded to lower case. For two names that are ASCII, or that
// are already lower-cased, this is the order of their lower-cased forms, without making them.
int compareFolded(const QString& a, const QString& b)
{
    const qsizetype common = qMin(a.size(), b.size());
    const char16_t* x = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.utf16());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t fx = foldAscii(x[i]);
        const char16_t fy = foldAscii(y[i]);
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A value of one side with the form its name is ordered by: the name itself when it is ASCII,
// else its lower-cased form (compareFolded puts both in the order of the lower-cased names).
struct NamedValue
{
    QString order;
    int index;
};

// The values of one side in the order of their lower-cased names; of two names equal when
// lower-cased, the later one stands for both. Keys hold few values, so sorted arrays beat hashing
// here. `named` is scratch space reused from key to key.
void byLowerName(const QList<RegistryValue>* values, std::vector<NamedValue>* named)
{
    named->clear();
    if (!values)
        return;
    named->reserve(size_t(values->size()));
    for (int i = 0; i < values->size(); ++i) {
        const QString& name = values->at(i).name;
        named->push_back({QtPrivate::isAscii(name) ? name : name.toLower(), i});
    }
    const auto less = [](const NamedValue& a, const NamedValue& b) { return compareFolded(a.order, b.order) < 0; };
    if (!std::is_sorted(named->begin(), named->end(), less))
        std::stable_sort(named->begin(), named->end(), less);
    // Of a run of equal names the last, the latest in the key, is kept.
    auto kept = named->begin();
    for (auto each = named->begin(); each != named->end(); ++each) {
        if (kept != named->begin() && compareFolded((kept - 1)->order, each->order) == 0)
            *(kept - 1) = std::move(*each);
        else
            *kept++ = std::move(*each);
    }
    named->erase(kept, named->end());
}

// Scratch space of one compare, reused for every key.
struct KeyScratch
{
    PerSide<std::vector<NamedValue>> names;
};

void takeValue(RegistryValueDiff* row, Side side, const RegistryValue& value)
{
    row->present[side] = true;
    row->type[side] = value.type;
    row->data[side] = value.data;
}

// Value names are taken in the order of their lower-cased forms, which is the case-insensitive
// order for every name whose letters fold to their lower case.
void compareKey(const QString& path, const QList<RegistryValue>* left, const QList<RegistryValue>* right,
                KeyScratch* scratch, RegistryCompareResult* result)
{
    byLowerName(left, &scratch->names[Side::Left]);
    // Most keys hold the same names in the same order on both sides: the left order serves both.
    const bool sameNames = left && right && left->size() == right->size()
                           && std::equal(left->cbegin(), left->cend(), right->cbegin(),
                                         [](const RegistryValue& a, const RegistryValue& b) { return a.name == b.name; });
    if (!sameNames)
        byLowerName(right, &scratch->names[Side::Right]);
    const std::vector<NamedValue>& leftNames = scratch->names[Side::Left];
    const std::vector<NamedValue>& rightNames = scratch->names[sameNames ? Side::Left : Side::Right];
    RegistryKeyDiff key;
    key.keyPath = path;
    key.valueRows.reserve(qsizetype(qMax(leftNames.size(), rightNames.size())));
    bool changed = !left || !right;
    auto l = leftNames.cbegin();
    auto r = rightNames.cbegin();
    while (l != leftNames.cend() || r != rightNames.cend()) {
        const int order = l == leftNames.cend()    ? 1
                          : r == rightNames.cend() ? -1
                                                   : compareFolded(l->order, r->order);
        RegistryValueDiff row;
        row.keyPath = path;
        if (order <= 0) {
            const RegistryValue& value = left->at((l++)->index);
            row.valueName = value.name;
            takeValue(&row, Side::Left, value);
        }
        if (order >= 0) {
            const RegistryValue& value = right->at((r++)->index);
            if (!row.present[Side::Left])
                row.valueName = value.name;
            takeValue(&row, Side::Right, value);
        }
        if (!row.present[Side::Right]) {
            row.status = RegistryDiffStatus::LeftOnly;
            ++result->leftOnlyCount;
            changed = true;
        } else if (!row.present[Side::Left]) {
            row.status = RegistryDiffStatus::RightOnly;
            ++result->rightOnlyCount;
            changed = true;
        } else if (row.type[Side::Left] == row.type[Side::Right] && row.data[Side::Left] == row.data[Side::Right]) {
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

// One key path of either side, with its values on each.
struct PathPair
{
    const QString* path;
    bool ascii;
    PerSide<const QList<RegistryValue>*> values;
};

bool lessIgnoringCase(const PathPair& a, const PathPair& b)
{
    // For ASCII paths folding the letters is all that ignoring case does.
    if (a.ascii && b.ascii)
        return compareFolded(*a.path, *b.path) < 0;
    return a.path->compare(*b.path, Qt::CaseInsensitive) < 0;
}

} // namespace

void compareRegistryTrees(const RegistryTree& left, const RegistryTree& right, RegistryCompareResult* result)
{
    // Both maps are ordered by exact path: their union is a merge, then a stable case-insensitive
    // sort puts each parent before its subkeys and keeps paths equal but for case apart.
    std::vector<PathPair> paths;
    paths.reserve(size_t(qMax(left.size(), right.size())));
    qsizetype leftCount = 0;
    qsizetype rightCount = 0;
    auto l = left.cbegin();
    auto r = right.cbegin();
    while (l != left.cend() || r != right.cend()) {
        const int order = l == left.cend() ? 1 : r == right.cend() ? -1 : l.key().compare(r.key());
        PathPair pair{order <= 0 ? &l.key() : &r.key(), false, {nullptr, nullptr}};
        pair.ascii = QtPrivate::isAscii(*pair.path);
        if (order <= 0) {
            pair.values[Side::Left] = &l.value();
            leftCount += (l++).value().size();
        }
        if (order >= 0) {
            pair.values[Side::Right] = &r.value();
            rightCount += (r++).value().size();
        }
        paths.push_back(pair);
    }
    std::stable_sort(paths.begin(), paths.end(), lessIgnoringCase);

    result->keys.reserve(qsizetype(paths.size()));
    // At least one row per value of the larger side; seldom many more.
    result->values.reserve(qMax(leftCount, rightCount));
    KeyScratch scratch;
    for (const PathPair& pair : paths)
        compareKey(*pair.path, pair.values[Side::Left], pair.values[Side::Right], &scratch, result);
}

RegistryCompareResult registryCompareWorker(const QString& leftText, const QString& rightText,
                                            const CancelFlag* cancel)
{
    RegistryCompareResult result;
    // A live registry that cannot be read is no empty one: every key would show as one-sided.
    for (const QString& text : {leftText, rightText}) {
        RegistryKey root = kNoRegistryKey;
        QString subkey;
        if (!parseRegistryRoot(text, &root, &subkey))
            continue;
        if (const QString problem = registryBackend().unreadableRegistry(); !problem.isEmpty()) {
            result.error = problem;
            return result;
        }
        if (result.notice.isEmpty())
            result.notice = registryBackend().damagedRegistry();
    }
    const PerSide<QString> texts{leftText, rightText};
    PerSide<RegistryKey> roots{kNoRegistryKey, kNoRegistryKey};
    PerSide<QString> subkeys;
    // The hives go into the result at once, so that every way out hands them on.
    for (const Side side : kBothSides) {
        QString error;
        if (!openRegistrySide(texts[side], &roots[side], &subkeys[side], &result.hives[side], &error)) {
            result.error = (side == Side::Left ? trText("Left error: %1") : trText("Right error: %1")).arg(error);
            return result;
        }
        if (isCancelled(cancel)) {
            result.error = trText("Compare cancelled");
            return result;
        }
    }
    PerSide<RegistryTree> trees;
    for (const Side side : kBothSides) {
        if (!readRegistryTree(roots[side], subkeys[side], &trees[side], cancel)) {
            result.error = side == Side::Left ? trText("Failed to read left side or cancelled")
                                              : trText("Failed to read right side or cancelled");
            return result;
        }
    }
    compareRegistryTrees(trees[Side::Left], trees[Side::Right], &result);
    result.ok = true;
    return result;
}
