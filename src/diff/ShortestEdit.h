#pragma once

#include "core/CancelFlag.h"

#include <QList>
#include <QPair>

#include <vector>

// A common subsequence of two id sequences from a shortest edit script: Myers' search from both
// ends at once in linear space, as GNU diff runs it. Below a cost bound (a few thousand edits in
// one stretch) it is a longest one. A stretch that costs more is cut at the elements that occur
// once on each side of it and keep their order (as patience diffs anchor), or else where the
// search got furthest (as GNU diff does); the result is then near, not at, the longest.
//
// Common ends are taken first, and elements whose id does not occur on the other side are set
// aside as changed before the search: they can never match, and real files have many of them.
//
// The sequences are taken by value and worked on in place: a caller that moves them in holds no
// second copy while the search runs. The pairs come ascending in both. `cancel` is looked at
// between the stretches the search is split into; a cancelled search returns no pairs.
QList<QPair<int, int>> matchByShortestEdit(std::vector<int> a, std::vector<int> b,
                                           const CancelFlag* cancel = nullptr);
