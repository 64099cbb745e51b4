#include "text/PaneRecompare.h"

#include "core/Concurrently.h"
#include "diff/TextCompareWorker.h"
#include "textview/DiffTextEdit.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How often the watch over the rules looks whether the whole run was cancelled.
constexpr std::chrono::milliseconds kCancelLook(50);

} // namespace

QList<LineEnding> rowLineEndings(const DiffRows& rows, bool leftSide, const TextLines& lines)
{
    QList<LineEnding> endings;
    endings.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const int number = rows.line(row, leftSide);
        endings.append(number >= 1 ? lines.endings.value(number - 1, LineEnding::None) : LineEnding::None);
    }
    return endings;
}

TextLines paneLines(const PaneSnapshot& pane, const DiffRows& rows, const TextLines& lines)
{
    TextLines before;
    QStringList beforeShown;
    before.lines.reserve(rows.size());
    beforeShown.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        before.lines.append(rows.text(row, pane.leftSide));
        beforeShown.append(DiffTextEdit::shownText(before.lines.constLast()));
    }
    before.endings = rowLineEndings(rows, pane.leftSide, lines);

    // An empty document still has one block; it holds no line.
    const bool empty = rows.isEmpty() && pane.texts.size() == 1 && pane.texts.constFirst().isEmpty();
    const QStringList shown = empty ? QStringList() : pane.texts;
    const TextLines now = recoverPaneLines(before, beforeShown, shown);
    TextLines kept;
    kept.lines.reserve(now.lines.size());
    kept.endings.reserve(now.lines.size());
    for (qsizetype i = 0; i < now.lines.size(); ++i) {
        if (shown[i].isEmpty() && pane.fillerMarks.value(i))
            continue;
        kept.lines.append(now.lines[i]);
        kept.endings.append(now.endings[i]);
    }
    return kept;
}

DiffRows compareWithinRuleBudget(const LineList& leftLines, const LineList& rightLines,
                                 const TextSessionSettings& settings, const CancelFlag* cancel, bool* rulesLeftOut)
{
    const auto compare = [&](const TextSessionSettings& options, const CancelFlag* flag) {
        return compareUserLines(leftLines, rightLines, options, settings.leftReplaceFind,
                                settings.leftReplaceWith, settings.rightReplaceFind,
                                settings.rightReplaceWith, flag);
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

PaneRecompareResult recomparePanes(const PaneRecompareJob& job, const CancelFlag* cancel)
{
    PaneRecompareResult result;
    result.leftLines = paneLines(job.left.pane, job.rows, job.left.lines);
    result.rightLines = paneLines(job.right.pane, job.rows, job.right.lines);
    if (isCancelled(cancel))
        return result;
    result.rows = compareWithinRuleBudget(result.leftLines.lines, result.rightLines.lines, job.settings,
                                          cancel, &result.rulesLeftOut);
    if (isCancelled(cancel))
        return result;
    const QList<DiffLine> paneRows = result.rows.toList();
    result.leftUpdate = planPaneUpdate(job.left.pane, paneRows);
    result.rightUpdate = planPaneUpdate(job.right.pane, paneRows);
    return result;
}
