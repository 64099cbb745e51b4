#pragma once

#include "diff/DiffEngine.h"
#include "diff/LongestMatch.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The line and character diff written as plainly as possible, step by step as the engine's
// rules state it, with no concern for speed: the reference the fast engine must agree with on
// every input. Nothing here shares code with the engine.

// The longest run of equal ids inside [alo, ahi) × [blo, bhi): for every pair (i, j) in turn,
// the run ending there is one longer than the run ending at (i - 1, j - 1), or none when the
// ids differ; only a strictly longer run replaces the best.
CommonRun plainLongestMatch(const std::vector<int>& a, int alo, int ahi, const std::vector<int>& b,
                            int blo, int bhi);

// Exact table up to `exactCellLimit` cells, the longest-run recursion above.
QList<QPair<int, int>> plainMatchIds(const std::vector<int>& a, const std::vector<int>& b,
                                     std::int64_t exactCellLimit);

QList<QPair<int, int>> plainMatchLines(const QStringList& left, const QStringList& right);
QList<QPair<int, int>> plainMatchChars(const QString& left, const QString& right);
QList<DiffLine> plainDiffLines(const QStringList& left, const QStringList& right, const DiffOptions& options);

// Past the table's limit lines are matched by a shortest edit script, which may report any of
// the longest common subsequences: what holds of every one of them is checked instead.
// The length of a longest common subsequence, by the table's recurrence two rows at a time.
int plainLcsLength(const std::vector<int>& a, const std::vector<int>& b);
int plainLcsLength(const QStringList& left, const QStringList& right);
// Empty when `pairs` is a common subsequence (ascending in both, equal elements at each pair);
// otherwise the first fault.
QString commonSubsequenceFault(const QList<QPair<int, int>>& pairs, const std::vector<int>& a,
                               const std::vector<int>& b);
QString commonSubsequenceFault(const QList<QPair<int, int>>& pairs, const QStringList& left,
                               const QStringList& right);
// The rows of diffLines for the given anchors: the gaps between them paired as the engine does.
QList<DiffLine> plainDiffLinesAlong(const QStringList& left, const QStringList& right,
                                    const QList<QPair<int, int>>& anchors, const DiffOptions& options);
QList<QPair<int, int>> plainChangedRanges(const QString& other, const QString& text);
