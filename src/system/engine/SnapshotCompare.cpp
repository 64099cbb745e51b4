#include "system/engine/SnapshotCompare.h"

#include "core/CaselessOrder.h"

QVector<SnapshotRow> compareSnapshots(const SnapshotValues& left, const SnapshotValues& right)
{
    QStringList keys;
    keys.reserve(left.size() + right.size());
    for (auto entry = left.cbegin(); entry != left.cend(); ++entry)
        keys << entry.key();
    for (auto entry = right.cbegin(); entry != right.cend(); ++entry) {
        if (!left.contains(entry.key()))
            keys << entry.key();
    }
    sortWithoutCase(&keys);

    QVector<SnapshotRow> rows;
    rows.reserve(keys.size());
    for (const QString& key : std::as_const(keys)) {
        const auto onLeft = left.constFind(key);
        const auto onRight = right.constFind(key);
        SnapshotRow row;
        row.key = key;
        if (onLeft == left.cend()) {
            row.status = SnapshotStatus::RightOnly;
            row.values[Side::Right] = *onRight;
        } else if (onRight == right.cend()) {
            row.status = SnapshotStatus::LeftOnly;
            row.values[Side::Left] = *onLeft;
        } else {
            row.values[Side::Left] = *onLeft;
            row.values[Side::Right] = *onRight;
            row.status = row.values[Side::Left] == row.values[Side::Right] ? SnapshotStatus::Same
                                                                          : SnapshotStatus::Changed;
        }
        rows.append(row);
    }
    return rows;
}
