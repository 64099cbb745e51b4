#pragma once

#include <QList>
#include <QPair>

#include <cstdint>
#include <vector>

// A common subsequence of two id sequences as ascending (left index, right index) pairs.
// Up to `exactCellLimit` table cells (n × m) the longest one is found exactly; above it a
// longest-run recursion finds a common subsequence in far less memory, which may be shorter.
// Ids must be non-negative; equal ids mean equal elements.
QList<QPair<int, int>> matchIdSequences(const std::vector<int>& a, const std::vector<int>& b,
                                        std::int64_t exactCellLimit);
