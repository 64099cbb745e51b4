#include "text/engine/RuleBudgetCompare.h"

#include "core/Concurrently.h"
#include "diff/TextCompareWorker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How often the watch over the rules looks whether the whole run was cancelled.
constexpr std::chrono::milliseconds kCancelLook(50);

} // namespace

QList<LineEnding> rowLineEndings(const DiffRows& rows, Side side, const TextLines& lines)
{
    QList<LineEnding> endings;
    endings.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const int number = rows.line(row, side);
        endings.append(number >= 1 ? lines.endings.value(number - 1, LineEnding::None) : LineEnding::None);
    }
    return endings;
}

DiffRows compareWithinRuleBudget(const LineList& leftLines, const LineList& rightLines,
                                 const TextSessionSettings& settings, const CancelFlag* cancel, bool* rulesLeftOut,
                                 const PerSide<const TextDecodeReport*>& reports,
                                 const PerSide<const QList<LineEnding>*>& endings)
{
    const auto compare = [&](const TextSessionSettings& options, const CancelFlag* flag) {
        return compareUserLines({{leftLines, rightLines}}, options, settings.replaceFind, settings.replaceWith, flag,
                                reports, endings);
    };
    *rulesLeftOut = false;
    if (settings.unimportantText.isEmpty())
        return compare(settings, cancel);

    // The compare with the rules stops at its own flag, raised when the budget is spent or the
    // whole run is cancelled.
    CancelFlag stop(false);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog;
    const bool watched = startThread(watchdog, [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRuleBudgetMs);
        std::unique_lock<std::mutex> lock(mutex);
        while (!done && !isCancelled(cancel) && std::chrono::steady_clock::now() < deadline)
            finished.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kCancelLook));
        if (!done)
            stop = true;
    });
    if (!watched)
        return compare(settings, cancel);
    DiffRows rows = compare(settings, &stop);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    if (isCancelled(cancel))
        return {};
    // A run that saw the flag has no rows; one that ended before it was raised is whole.
    if (!stop || !rows.isEmpty() || (leftLines.isEmpty() && rightLines.isEmpty()))
        return rows;
    *rulesLeftOut = true;
    TextSessionSettings withoutRules = settings;
    withoutRules.unimportantText.clear();
    return compare(withoutRules, cancel);
}
