#pragma once

#include "diff/DiffEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

// One conflict in a merged text: where its marker lines stand and what each section holds.
struct ConflictBlock {
    int startLine = 0;  // 0-based index of the "<<<<<<< LEFT" line
    int endLine = 0;    // 0-based index of the ">>>>>>> RIGHT" line that closes the block
    QStringList base;
    QStringList left;
    QStringList right;
};

enum ConflictSide : int { TakeLeft = 0, TakeBase = 1, TakeRight = 2 };

extern const QLatin1String kConflictLeftMarker;
extern const QLatin1String kConflictBaseMarker;
extern const QLatin1String kConflictSeparator;
extern const QLatin1String kConflictRightMarker;

// The line diff options of every merge, fixed so that a merge does not depend on the user's
// text options; the merge tab aligns its branch panes with them too, so that they show each
// branch as the merge saw it.
DiffOptions threeWayMergeDiffOptions();

// Merges two branches of a common base, line by line, keyed by the base's lines. A change made
// by one branch wins over the base; the same change on both sides is taken once; different
// changes to the same base line, a change against a deletion of the line, and different
// insertions at the same place, become a conflict
// block in the marker layout, recorded in `conflicts` (cleared first) in text order. Lines that
// only a branch added are kept, so no change made on one side is dropped; a line that one side
// rewrote (deleted and replaced by dissimilar lines) and the other changed conflicts too.
QStringList mergeThreeWay(const QStringList& base, const QStringList& left, const QStringList& right,
                          QList<ConflictBlock>* conflicts);

// Reads the conflict blocks back from a merged text (lines split at line feeds). On a marker that
// does not fit, `out` is left empty, `error` says what and where, and the result is false.
bool parseConflictMarkers(const QString& text, QList<ConflictBlock>* out, QString* error);

// The lines that replace a block when the user takes one of its sections.
const QStringList& conflictSection(const ConflictBlock& block, int side);

// What a line of a merged text is, for colouring; a marker switches the section wherever it
// stands, so that a half-edited block is still coloured as the user reads it.
enum MergeLineState : int {
    LeftMarker = 0,
    LeftText = 1,
    BaseMarker = 2,
    BaseText = 3,
    Separator = 4,
    RightText = 5,
    RightMarker = 6,
    Outside = 7,
};

// One state per line of `text` split at line feeds.
QList<int> mergeLineStates(const QString& text);
