#pragma once

#include "core/CancelFlag.h"
#include "core/Concurrently.h"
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
//
// Long sides have their two ends looked for on two threads.
template <typename SameForms>
EqualEnds equalEnds(const LineList& left, const LineList& right, const SameForms& sameForms, const CancelFlag* cancel)
{
    constexpr qsizetype kLinesPerCancelLook = qsizetype(1) << 14;
    // From this many lines on the shorter side, a thread of its own costs less than it saves.
    constexpr qsizetype kConcurrentLines = qsizetype(1) << 14;
    const qsizetype shorter = std::min(left.size(), right.size());
    // Each thread counts in a local of its own: two counters on one cache line would pass it
    // to and fro on every line.
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    bool prefixCancelled = false;
    bool suffixCancelled = false;
    const auto findPrefix = [&] {
        qsizetype k = 0;
        while (k < shorter) {
            if (k % kLinesPerCancelLook == 0 && isCancelled(cancel))
                break;
            if (left.view(k) != right.view(k)) {
                // A rule may take a long while on a line: the flag is read before every such test.
                if (isCancelled(cancel) || !sameForms(k))
                    break;
            }
            ++k;
        }
        prefix = k;
        prefixCancelled = isCancelled(cancel);
    };
    // The end is found at the same time, as far as the shorter side goes; it is then cut back
    // to where the start ends.
    const auto findSuffix = [&] {
        const qsizetype leftLast = left.size() - 1;
        const qsizetype rightLast = right.size() - 1;
        qsizetype k = 0;
        while (k < shorter && left.view(leftLast - k) == right.view(rightLast - k)) {
            if (k % kLinesPerCancelLook == 0 && isCancelled(cancel))
                break;
            ++k;
        }
        suffix = k;
        suffixCancelled = isCancelled(cancel);
    };
    runConcurrently(shorter >= kConcurrentLines, findSuffix, findPrefix);
    if (prefixCancelled || suffixCancelled)
        return {};
    return EqualEnds{prefix, std::min(suffix, shorter - prefix)};
}
