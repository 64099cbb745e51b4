#pragma once

#include "core/CancelFlag.h"
#include "diff/DiffLine.h"
#include "diff/DiffRows.h"
#include "diff/EqualEnds.h"
#include "diff/LineForms.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// The options of one line diff run. The defaults are those the text pipeline derives from
// the default text options.
struct DiffOptions {
    double similarityThreshold = 0.35; // least similarity score for pairing two gap lines
    int minWindow = 3;                 // lower bound of the gap search window
    int maxDrift = 2000;               // allowed deviation from the last anchor's offset; caps the window
};

// Matches are (left index, right index) pairs, 0-based, strictly increasing in both.
// Ranges are (start, length) pairs in UTF-16 code units, ascending and disjoint.
// Comparison is exact on UTF-16 code units. Every function is reentrant.

// A common subsequence of two line lists: the longest one while the lists are small; above
// 400000 cells one from a shortest edit script, the longest one too unless thousands of edits
// meet in one stretch, where it is then near the longest.
QList<QPair<int, int>> matchLines(const LineList& left, const LineList& right);

// The same over the code units of two strings (exact up to 200000 cells).
QList<QPair<int, int>> matchChars(const QString& left, const QString& right);

// Aligned rows: matched lines become Equal anchors, the gaps between anchors are filled by
// pairing similar lines (Modified) and the rest (Removed, Added). A cancelled run gets no rows.
QList<DiffLine> diffLines(const LineList& left, const LineList& right, const DiffOptions& options,
                          const CancelFlag* cancel = nullptr);

// Row i against row i, for the unaligned mode.
QList<DiffLine> diffLinesPositional(const LineList& left, const LineList& right);

// For the text pipeline, which takes the rows' texts from the lines the user sees: the kinds of
// the rows diffLines gives, one byte a row, for lines as they are or in the forms they are
// compared in, and those of diffLinesPositional. Every line of each side lands in one row, in
// order, so the kinds alone say which lines each row holds: a caller can let go of the forms
// before rowsOfKinds makes the rows. `cancel` is looked at while the lines are matched and while
// gaps are paired; a cancelled run gets no kinds.
using RowKinds = std::vector<quint8>;
RowKinds alignedRowKinds(const LineForms& left, const LineForms& right, const DiffOptions& options,
                         const CancelFlag* cancel = nullptr);
RowKinds alignedRowKinds(const LineList& left, const LineList& right, const DiffOptions& options,
                         const CancelFlag* cancel = nullptr);
RowKinds positionalRowKinds(const LineForms& left, const LineForms& right);
// alignedRowKinds of two whole sides, given only the forms between their equal ends as
// equalEnds finds them: the rows are those of the whole sides. Only for sides long enough that
// matchTakesEqualEnds.
RowKinds alignedRowKinds(const LineForms& left, const LineForms& right, EqualEnds ends, const DiffOptions& options,
                         const CancelFlag* cancel = nullptr);
// Whether the match of sides of these many lines takes their equal ends as they are and starts
// between them, so that a caller may leave those out (the exact table for short sides does not).
bool matchTakesEqualEnds(qsizetype leftLines, qsizetype rightLines);
// Rows with their kinds and 1-based line numbers, and empty texts.
QList<DiffLine> rowsOfKinds(const RowKinds& kinds);
// The same rows, reading their texts from `leftLines` and `rightLines` by number.
DiffRows rowsOfKinds(const RowKinds& kinds, const LineList& leftLines, const LineList& rightLines);

// The runs of `text` that the character matcher leaves unmatched against `other`.
QList<QPair<int, int>> changedRanges(const QString& other, const QString& text);
