#pragma once

#include "core/CancelFlag.h"

#include <QList>
#include <QPair>

#include <vector>

// A common subsequence of two id sequences from a shortest edit script: Myers' search from both
// ends at once in linear space, as GNU diff runs it. Where a stretch would cost more than a bound
// (a few thousand edits), it is split at the point that the search got furthest with, so the
// result is then near, not at, the longest; below the bound it is a longest one.
//
// Common ends are taken first, and elements whose id does not occur on the other side are set
// aside as changed before the search: they can never match, and real files have many of them.
//
// The pairs come ascending in both. `cancel` is looked at between the stretches the search is
// split into; a cancelled search returns no pairs.
QList<QPair<int, int>> matchByShortestEdit(const std::vector<int>& a, const std::vector<int>& b,
                                           const CancelFlag* cancel = nullptr);
