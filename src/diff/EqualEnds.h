#pragma once

#include "core/CancelFlag.h"
#include "diff/LineList.h"

#include <QtGlobal>

#include <algorithm>

// How many lines two sides share at their start, and then at their end, as the match would take
// them: a long text changed in a few places is mostly these, and the pipeline need neither
// normalise nor give ids to lines it already knows are equal.
struct EqualEnds {
    qsizetype prefix = 0;
    qsizetype suffix = 0;

    bool isEmpty() const { return prefix == 0 && suffix == 0; }
};

// Lines the same as they are compare alike however they are normalised, so most are told equal
// without normalising them. The start goes on through lines that differ as they are but whose
// compared forms `sameForms(k)` (line k of each side) finds equal, up to the first pair of lines
// that the match would not take as equal: the match then starts from the same point as on the
// whole sides. The end is taken from lines the same as they are, and never reaches into the
// start. Both are empty when `cancel` is seen.
template <typename SameForms>
EqualEnds equalEnds(const LineList& left, const LineList& right, const SameForms& sameForms, const CancelFlag* cancel)
{
    constexpr qsizetype kLinesPerCancelLook = qsizetype(1) << 14;
    const qsizetype shorter = std::min(left.size(), right.size());
    EqualEnds ends;
    while (ends.prefix < shorter) {
        if (ends.prefix % kLinesPerCancelLook == 0 && isCancelled(cancel))
            return {};
        if (left.view(ends.prefix) != right.view(ends.prefix)) {
            // A rule may take a long while on a line: the flag is read before every such test.
            if (isCancelled(cancel))
                return {};
            if (!sameForms(ends.prefix))
                break;
        }
        ++ends.prefix;
    }
    const qsizetype leftLast = left.size() - 1;
    const qsizetype rightLast = right.size() - 1;
    while (ends.suffix < shorter - ends.prefix && left.view(leftLast - ends.suffix) == right.view(rightLast - ends.suffix)) {
        if (ends.suffix % kLinesPerCancelLook == 0 && isCancelled(cancel))
            return {};
        ++ends.suffix;
    }
    return ends;
}
