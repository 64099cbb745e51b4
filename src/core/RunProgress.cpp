#include "core/RunProgress.h"

void RunProgress::setStep(qint64 doneBefore, qint64 overallTotal)
{
    m_stepStart = doneBefore;
    m_overallTotal = overallTotal;
}

void RunProgress::report(qint64 done, qint64 total)
{
    if (!m_sink)
        return;
    if (m_overallTotal > 0) {
        done += m_stepStart;
        total = m_overallTotal;
    }
    if (total <= 0)
        return;
    // Even 128 GiB times 100 stays far inside 64 bits.
    const int percent = int(qBound(qint64(0), done * 100 / total, qint64(100)));
    if (percent == m_shown)
        return;
    if (m_sinceShown.isValid() && !m_sinceShown.hasExpired(kMinIntervalMs))
        return;
    m_shown = percent;
    m_sinceShown.start();
    m_sink(percent);
}

RunProgress progressStretch(RunProgress* overall, int fromPercent, int toPercent)
{
    if (!overall)
        return RunProgress();
    // In hundredths of a percent, so that each of the step's percents moves the whole.
    return RunProgress([overall, fromPercent, toPercent](int percent) {
        overall->report(qint64(fromPercent) * 100 + qint64(percent) * (toPercent - fromPercent), 10000);
    });
}
