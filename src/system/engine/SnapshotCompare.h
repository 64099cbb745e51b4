#pragma once

#include "core/Side.h"

#include <QHash>
#include <QString>
#include <QVector>

// What a snapshot holds as far as a compare sees it: each key with the text its value is
// compared by. Keys are case-sensitive.
using SnapshotValues = QHash<QString, QString>;

enum class SnapshotStatus { Same, Changed, LeftOnly, RightOnly };

struct SnapshotRow
{
    SnapshotStatus status = SnapshotStatus::Same;
    QString key;
    PerSide<QString> values; // empty on the side that lacks the key
};

// One row per key of either side, "Same" rows included, sorted by key without regard to case;
// keys that differ only in case are rows of their own, ordered by their exact text.
QVector<SnapshotRow> compareSnapshots(const SnapshotValues& left, const SnapshotValues& right);
