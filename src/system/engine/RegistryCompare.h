#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "system/engine/HiveHandle.h"
#include "system/engine/RegistryTree.h"

#include <QList>
#include <QString>

// The status of a compared key or value.
enum class RegistryDiffStatus : int { Same = 0, Different = 1, LeftOnly = 2, RightOnly = 3 };

// One compared value. Its name is the left side's spelling when the left side has it.
struct RegistryValueDiff
{
    QString keyPath;
    QString valueName;
    PerSide<bool> present{false, false};
    PerSide<quint32> type{0, 0};
    PerSide<QByteArray> data;
    RegistryDiffStatus status = RegistryDiffStatus::Same;
};

// One compared key, with the positions of its values in the result's value list.
struct RegistryKeyDiff
{
    QString keyPath;
    RegistryDiffStatus status = RegistryDiffStatus::Same;
    QList<int> valueRows;
};

// The outcome of one run: the compared keys and values with their counts, or the reason it
// failed; either way it owns the snapshot hives it loaded, which close when it is destroyed
// wherever that happens, so no temporary copy outlives it.
struct RegistryCompareResult
{
    RegistryCompareResult() = default;
    RegistryCompareResult(RegistryCompareResult&&) noexcept = default;
    RegistryCompareResult& operator=(RegistryCompareResult&&) noexcept = default;
    RegistryCompareResult(const RegistryCompareResult&) = delete;
    RegistryCompareResult& operator=(const RegistryCompareResult&) = delete;

    bool ok = false;
    QString error;
    // What the user must read though the compare ran (a live store that is damaged).
    QString notice;
    QList<RegistryKeyDiff> keys;
    QList<RegistryValueDiff> values;
    int differentCount = 0;
    int sameCount = 0;
    int leftOnlyCount = 0;
    int rightOnlyCount = 0;
    PerSide<HiveHandle> hives;
};

// Matches two walks: keys by their exact path, in case-insensitive order; values of a key by
// their name without regard to case; a value is Same when type and bytes are equal. Fills the
// lists and the counts of `result`.
void compareRegistryTrees(const RegistryTree& left, const RegistryTree& right, RegistryCompareResult* result);

// One whole run, on a worker thread: opens both (trimmed) sides, walks them and compares them.
// The flag is looked at between the steps and for every key of the walks; once both walks are
// done the compare always runs to its end.
RegistryCompareResult registryCompareWorker(const QString& leftText, const QString& rightText,
                                            const CancelFlag* cancel);
