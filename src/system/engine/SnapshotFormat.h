#pragma once

#include "system/engine/SnapshotCompare.h"

#include <QString>

// What the snapshot compare tools need of one kind of snapshot: take it from the live system,
// read and write its file, and give the texts its entries are compared by. Each operation
// reports why it failed through its error text; a snapshot that holds nothing counts as none.
template <class Snapshot>
struct SnapshotFormat
{
    bool (*capture)(Snapshot* target, QString* error);
    bool (*load)(const QString& path, Snapshot* target, QString* error);
    bool (*save)(const QString& path, const Snapshot& snapshot, QString* error);
    SnapshotValues (*values)(const Snapshot& snapshot);
};
