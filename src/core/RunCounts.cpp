/*
 * Turns figures into a percentage and a status text, and passes them to a callback on a timer.
 * Each run begins with start and ends with finish, which takes one last reading, or with stop,
 * which takes none. The counts are shared with the work, which can keep adding after the watch
 * lets go.
 */
#include "core/CountText.h"
#include "core/RunCounts.h"

#include "core/ByteSizeText.h"
#include "core/Translate.h"

#include <algorithm>
#include <utility>

int runPercent(const RunCounts::Figures& figures)
{
    // Multiplied before the division, which drops fractions: 1 of 3 gives 100 / 3 = 33. The total
    // must not be zero.
    const auto percent = [](qint64 done, qint64 total) { return int(std::clamp<qint64>(done * 100 / total, 0, 100)); };
    if (figures.bytesTotal > 0)
        return percent(figures.bytesDone, figures.bytesTotal);
    return figures.entriesTotal > 0 ? percent(figures.entriesDone, figures.entriesTotal) : 0;
}

QString runFiguresText(const RunCounts::Figures& figures)
{
    // "0 of 1 entry": the noun follows the count it names.
    const bool oneInAll = figures.entriesTotal == 1;
    if (figures.bytesTotal > 0)
        return (oneInAll ? trText("%L1 of %L2 entry, %3 of %4") : trText("%L1 of %L2 entries, %3 of %4"))
            .arg(figures.entriesDone)
            .arg(figures.entriesTotal)
            .arg(formatByteSize(figures.bytesDone, ByteSizeForm::TwoDecimals),
                 formatByteSize(figures.bytesTotal, ByteSizeForm::TwoDecimals));
    if (figures.entriesDone < figures.entriesTotal)
        return (oneInAll ? trText("%L1 of %L2 entry") : trText("%L1 of %L2 entries"))
            .arg(figures.entriesDone)
            .arg(figures.entriesTotal);
    return countText(figures.entriesDone, QT_TRANSLATE_NOOP("Ombrelayne", "%L1 entry"),
                     QT_TRANSLATE_NOOP("Ombrelayne", "%L1 entries"));
}

RunCountsWatch::RunCountsWatch(QObject* context, Show show)
    : m_show(std::move(show))
{
    m_timer.setInterval(kIntervalMs);
    // The connection ends with the timer, a member, so the captured this stays valid; it ends with
    // context too.
    QObject::connect(&m_timer, &QTimer::timeout, context, [this] { showIfChanged(); });
}

std::shared_ptr<RunCounts> RunCountsWatch::start()
{
    m_counts = std::make_shared<RunCounts>();
    // Zeros count as already shown, so a run that counts nothing never reaches the callback.
    m_shown = RunCounts::Figures();
    m_timer.start();
    return m_counts;
}

void RunCountsWatch::finish()
{
    m_timer.stop();
    if (m_counts)
        showIfChanged();
    m_counts.reset();
}

void RunCountsWatch::stop()
{
    m_timer.stop();
    m_counts.reset();
}

void RunCountsWatch::showIfChanged()
{
    const RunCounts::Figures figures = m_counts->figures();
    if (figures == m_shown)
        return;
    m_shown = figures;
    m_show(figures);
}
