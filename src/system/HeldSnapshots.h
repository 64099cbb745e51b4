#pragma once

#include "system/SnapshotFormat.h"

#include <QString>

enum class SnapshotSide { Left, Right };

// The snapshot each side of a snapshot compare holds, whatever its kind. A side that holds an
// empty snapshot holds none.
class SnapshotStore
{
public:
    virtual ~SnapshotStore() = default;

    virtual bool holds(SnapshotSide side) const = 0;
    virtual int count(SnapshotSide side) const = 0;
    virtual void dropAll() = 0;
    // The side then holds a fresh capture; after a failure it holds none.
    virtual bool capture(SnapshotSide side, QString* error) = 0;
    // After a failure the side holds what it held before.
    virtual bool load(SnapshotSide side, const QString& path, QString* error) = 0;
    virtual bool save(SnapshotSide side, const QString& path, QString* error) const = 0;
    // What a compare sees of a side: what it holds, else a capture made now for this compare
    // alone when `path` is empty, else the file's content.
    virtual bool resolve(SnapshotSide side, const QString& path, SnapshotValues* values, QString* error) const = 0;
};

template <class Snapshot>
class HeldSnapshots final : public SnapshotStore
{
public:
    explicit HeldSnapshots(SnapshotFormat<Snapshot> format) : format(format) { }

    bool holds(SnapshotSide side) const override { return !held(side).isEmpty(); }
    int count(SnapshotSide side) const override { return int(held(side).size()); }
    void dropAll() override
    {
        leftSnapshot.clear();
        rightSnapshot.clear();
    }
    bool capture(SnapshotSide side, QString* error) override
    {
        if (format.capture(&held(side), error))
            return true;
        held(side).clear();
        return false;
    }
    bool load(SnapshotSide side, const QString& path, QString* error) override
    {
        return format.load(path, &held(side), error);
    }
    bool save(SnapshotSide side, const QString& path, QString* error) const override
    {
        return format.save(path, held(side), error);
    }
    bool resolve(SnapshotSide side, const QString& path, SnapshotValues* values, QString* error) const override
    {
        if (holds(side)) {
            *values = format.values(held(side));
            return true;
        }
        Snapshot now;
        if (!(path.isEmpty() ? format.capture(&now, error) : format.load(path, &now, error)))
            return false;
        *values = format.values(now);
        return true;
    }

private:
    Snapshot& held(SnapshotSide side) { return side == SnapshotSide::Left ? leftSnapshot : rightSnapshot; }
    const Snapshot& held(SnapshotSide side) const { return side == SnapshotSide::Left ? leftSnapshot : rightSnapshot; }

    SnapshotFormat<Snapshot> format;
    Snapshot leftSnapshot;
    Snapshot rightSnapshot;
};
