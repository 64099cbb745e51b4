#pragma once

#include "diff/DiffEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One conflict in a merged text: where its marker lines stand and what each section holds.
struct ConflictBlock {
    int startLine = 0;  // 0-based index of the "<<<<<<< LEFT" line
    int endLine = 0;    // 0-based index of the ">>>>>>> RIGHT" line that closes the block
    QStringList base;
    PerSide<QStringList> branches;
    // 0-based index of the first base line the block stands for; -1 for a block read back from a
    // text, which does not say.
    int baseStart = -1;
    // For each section (indexed by ConflictSide), whether its last line ends its file without a
    // break; known for a block the merge made only.
    std::array<bool, 3> endsWithoutBreak{};
};

enum class ConflictSide : int { TakeLeft = 0, TakeBase = 1, TakeRight = 2 };

// Where a line of a merged text stands in the inputs, indexed by ConflictSide: its 0-based line
// in each input that holds it there, -1 in one that does not. A line both branches kept from the
// base stands in all three; a line of one branch's change, or of one section of a conflict, in
// that input only; a marker line in none. The break a line is written with comes from these.
struct MergedLineSource {
    std::array<int, 3> line{-1, -1, -1};
};

extern const QLatin1String kConflictLeftMarker;
extern const QLatin1String kConflictBaseMarker;
extern const QLatin1String kConflictSeparator;
extern const QLatin1String kConflictRightMarker;

// The line diff options of every merge, fixed so that a merge does not depend on the user's
// text options; the merge tab aligns its branch panes with them too, so that they show each
// branch as the merge saw it.
DiffOptions threeWayMergeDiffOptions();

// Merges two branches of a common base as hunks, the way `git merge-file` does: each branch is
// diffed against the base, a region that only one branch changed takes that branch's lines, a
// region both changed alike is taken once, and changes of the two branches that overlap or touch
// (no base line that both keep lies between them) become one conflict block in the marker
// layout spanning both, recorded in `conflicts` (cleared first) in text order. No line of either
// branch is dropped without a conflict. A list that ends with an empty line is a text that ends
// with a line break; as for git, a last line without one differs from the same line with one.
QStringList mergeThreeWay(const QStringList& base, const QStringList& left, const QStringList& right,
                          QList<ConflictBlock>* conflicts);

// A merge with the diffs it was made from: each branch aligned against the base, as the merge
// tab shows them (line by line, the last line also differing where only one of the two texts
// ends with a line break). A cancelled merge stops between its steps and gives an empty result.
struct ThreeWayMergeResult {
    QStringList mergedLines;
    QList<MergedLineSource> sources; // one per merged line
    QList<ConflictBlock> conflicts;
    PerSide<DiffRows> rows;
};
ThreeWayMergeResult mergeThreeWayWithRows(const QStringList& base, const QStringList& left, const QStringList& right,
                                          const CancelFlag* cancel = nullptr);

// Reads the conflict blocks back from a merged text (lines split at line feeds). On a marker that
// does not fit, `out` is left empty, `error` says what and where, and the result is false.
bool parseConflictMarkers(const QString& text, QList<ConflictBlock>* out, QString* error);

// The lines that replace a block when the user takes one of its sections.
const QStringList& conflictSection(const ConflictBlock& block, ConflictSide side);

// What a line of a merged text is, for colouring; a marker switches the section wherever it
// stands, so that a half-edited block is still coloured as the user reads it.
enum class MergeLineState : int {
    LeftMarker = 0,
    LeftText = 1,
    BaseMarker = 2,
    BaseText = 3,
    Separator = 4,
    RightText = 5,
    RightMarker = 6,
    Outside = 7,
};
