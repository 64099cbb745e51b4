#pragma once

#include "diff/DiffLine.h"

#include <QList>
#include <QPair>

// A Modified row with a side longer than this gets one change mark from its first to its last
// differing character instead of a character diff, whose work grows with the square of the
// length and which would split the row into thousands of marks.
constexpr int kMaxInlineDiffChars = 10000;

// Whether the row is Modified and too long on a side for a character diff.
bool isInlineDiffCapped(const DiffLine& row);

// The changed characters of one side of a Modified row, as (start, length) in that side's
// stored text: a character diff against the other side, or one span where the row is capped.
QList<QPair<int, int>> inlineChangedRanges(const DiffLine& row, Side side);
