#pragma once

#include "core/Side.h"

#include <QString>
#include <QStringList>

#include <variant>

// One side of a PerSide member of an options record: a stored key that names one side's value
// ("leftEncoding", "rightReadOnly") reaches the record through this.
template <typename Record, typename T>
struct SideField {
    PerSide<T> Record::*member;
    Side side;
};

template <typename Record, typename T>
constexpr SideField<Record, T> sideField(PerSide<T> Record::*member, Side side)
{
    return {member, side};
}

// A field of an options record as a stored key names it: a member of its own, or one side of one.
template <typename Record>
using SettingsField = std::variant<bool Record::*, int Record::*, QString Record::*, QStringList Record::*,
                                   SideField<Record, bool>, SideField<Record, QString>,
                                   SideField<Record, QStringList>>;

template <typename Record, typename T>
T& fieldOf(Record& record, T Record::*member)
{
    return record.*member;
}

template <typename Record, typename T>
const T& fieldOf(const Record& record, T Record::*member)
{
    return record.*member;
}

template <typename Record, typename T>
T& fieldOf(Record& record, const SideField<Record, T>& field)
{
    return (record.*field.member)[field.side];
}

template <typename Record, typename T>
const T& fieldOf(const Record& record, const SideField<Record, T>& field)
{
    return (record.*field.member)[field.side];
}
