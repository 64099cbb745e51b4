#pragma once

#include "core/Side.h"
#include "folder/FolderListing.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>

// A pair of wildcard masks by which a folder comparison pairs differently named entries: a left
// entry matching the left mask meets a right entry matching the right mask.
struct AlignOverride {
    PerSide<QString> mask;
    bool operator==(const AlignOverride& other) const { return mask == other.mask; }
};

// The anchored, case-insensitive expression of a wildcard mask: "*" any run, "?" one character,
// everything else literal.
QRegularExpression alignMaskToRegex(const QString& mask);

// The overrides with their masks turned into expressions once per comparison, not once per folder.
struct CompiledAlignOverrides {
    QList<QPair<QRegularExpression, QRegularExpression>> pairs;
    explicit CompiledAlignOverrides(const QList<AlignOverride>& overrides);
};

// Re-keys right entries under the names of the left entries they are aligned with. For each
// override in order, the matching names of both sides are sorted without regard to case and
// paired by index; a right entry moves under its left partner's name. A name stays in `names`
// while either map still holds it, and a right entry displaced from under a left name goes back
// under its own name when that is free, else into `displaced`, to be listed as a one-sided row
// beside the row that took its name; no entry is dropped.
void applyAlignOverrides(QMap<QString, ListedEntry>& left, QMap<QString, ListedEntry>& right,
                         QSet<QString>& names, const QList<AlignOverride>& overrides,
                         QList<ListedEntry>& displaced);
void applyAlignOverrides(QMap<QString, ListedEntry>& left, QMap<QString, ListedEntry>& right,
                         QSet<QString>& names, const CompiledAlignOverrides& overrides,
                         QList<ListedEntry>& displaced);
