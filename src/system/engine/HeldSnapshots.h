#pragma once

#include "core/Side.h"
#include "system/engine/SnapshotFormat.h"

#include <QString>

// The snapshot each side of a snapshot compare holds, whatever its kind. A side that holds an
// empty snapshot holds none.
class SnapshotStore
{
public:
    virtual ~SnapshotStore() = default;

    virtual bool holds(Side side) const = 0;
    virtual int count(Side side) const = 0;
    virtual void dropAll() = 0;
    // The side then holds a fresh capture; after a failure it holds none.
    virtual bool capture(Side side, QString* error) = 0;
    // After a failure the side holds what it held before.
    virtual bool load(Side side, const QString& path, QString* error) = 0;
    virtual bool save(Side side, const QString& path, QString* error) const = 0;
    // What a compare sees of a side: what it holds, else a capture made now for this compare
    // alone when `path` is empty, else the file's content.
    virtual bool resolve(Side side, const QString& path, SnapshotValues* values, QString* error) const = 0;
};

template <class Snapshot>
class HeldSnapshots final : public SnapshotStore
{
public:
    explicit HeldSnapshots(SnapshotFormat<Snapshot> format) : format(format) { }

    bool holds(Side side) const override { return !held[side].isEmpty(); }
    int count(Side side) const override { return int(held[side].size()); }
    void dropAll() override
    {
        for (const Side side : kBothSides)
            held[side].clear();
    }
    bool capture(Side side, QString* error) override
    {
        if (format.capture(&held[side], error))
            return true;
        held[side].clear();
        return false;
    }
    bool load(Side side, const QString& path, QString* error) override
    {
        return format.load(path, &held[side], error);
    }
    bool save(Side side, const QString& path, QString* error) const override
    {
        return format.save(path, held[side], error);
    }
    bool resolve(Side side, const QString& path, SnapshotValues* values, QString* error) const override
    {
        if (holds(side)) {
            *values = format.values(held[side]);
            return true;
        }
        Snapshot now;
        if (!(path.isEmpty() ? format.capture(&now, error) : format.load(path, &now, error)))
            return false;
        *values = format.values(now);
        return true;
    }

private:
    SnapshotFormat<Snapshot> format;
    PerSide<Snapshot> held;
};
