#pragma once

#include "core/CancelFlag.h"
#include "diff/DiffEngine.h"
#include "diff/DiffLine.h"
#include "diff/DiffRows.h"
#include "diff/LineForms.h"
#include "diff/TextSessionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

// Two sides' lines under the text options into rows. The rows hold the caller's lines (without
// one final carriage return when line endings are ignored) and 1-based positions in the
// caller's lists. Only the importance flags are read, never the derived ignore flags.
// Reentrant: it keeps no state and never changes `settings`.
// `cancel` is looked at between the pipeline's steps, between lines while the unimportant-text
// rules (patterns from anywhere, tried on every line) are applied, while lines are matched and
// while rows are made; a run found cancelled ends with no rows.
QList<DiffLine> computeTextDiff(const LineList& leftLines, const LineList& rightLines,
                                const TextSessionSettings& settings, const CancelFlag* cancel = nullptr);

// computeTextDiff of `comparedLeft` and `comparedRight`, whose rows hold instead the lines of the
// same numbers in `shownLeft` and `shownRight` (such as the user's lines before replacement
// rules changed them), as they are; a side without a line in a row has an empty text there. The
// rows read those texts from the lists, which they share.
DiffRows computeTextDiffShowing(const LineList& comparedLeft, const LineList& comparedRight,
                                const LineList& shownLeft, const LineList& shownRight,
                                const TextSessionSettings& settings, const CancelFlag* cancel = nullptr);

// The parts of computeTextDiff, for callers that run or time them one by one.

// The engine options that the alignment choice and its tuning give.
DiffOptions diffOptionsFor(const TextSessionSettings& settings);
// Whether any option asks for lines to be normalised before matching.
bool needsNormalization(const TextSessionSettings& settings);
// Whether normalising could change a line of these two sides. Line endings left out of the
// compare, as they are by default, change nothing where no line ends in a carriage return: the
// lines are then matched as they are.
bool normalizingChangesLines(const TextSessionSettings& settings, const LineList& leftLines,
                             const LineList& rightLines);
// A line as it is compared: empty when a rule covers it.
QString normalizeLine(const QString& line, const TextSessionSettings& settings);
// The lines that take part in a comparison (blank lines left out when they are ignored) as the
// pipeline holds them while it matches: where each normalised line lies in its line, and a text
// of its own only where normalising changed a line inside. `lines` must outlive the forms. A
// raised `cancel` ends the forms where it is seen (with unimportant-text rules, at that line).
LineForms normalizedForms(const LineList& lines, const TextSessionSettings& settings,
                          const CancelFlag* cancel = nullptr);
// The lines two sides share at their ends under the options, which the aligned match takes as
// they are (equalEnds): their forms need not be made. None where blank lines are left out, as
// forms are then not lines, nor in the unaligned mode, nor for sides short enough for the exact
// table.
EqualEnds equalEndsOf(const LineList& leftLines, const LineList& rightLines, const TextSessionSettings& settings,
                      const CancelFlag* cancel = nullptr);
// The forms of the lines between `ends` only.
LineForms normalizedFormsBetween(const LineList& lines, EqualEnds ends, const TextSessionSettings& settings,
                                 const CancelFlag* cancel = nullptr);
// The forms read the list they were made from: a QStringList would become a list that is gone
// when the call returns.
LineForms normalizedForms(const QStringList& lines, const TextSessionSettings& settings,
                          const CancelFlag* cancel = nullptr) = delete;
LineForms normalizedFormsBetween(const QStringList& lines, EqualEnds ends, const TextSessionSettings& settings,
                                 const CancelFlag* cancel = nullptr) = delete;
// Unmatched lines that a rule covers become Equal rows, unless orphans are always important.
QList<DiffLine> demoteUnimportantOrphans(const TextSessionSettings& settings, QList<DiffLine> rows);
