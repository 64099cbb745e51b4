#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>

// How far a background run has come, told by its work from the run's own thread. Engines take a
// pointer to one (null: nobody listens) and may report as often as they like: only a change of a
// whole percent is passed on, and at most one per kMinIntervalMs, so a status line is not flooded
// and a tight loop pays a comparison per report.
class RunProgress
{
public:
    static constexpr qint64 kMinIntervalMs = 100;
    using Sink = std::function<void(int percent)>;

    RunProgress() = default;
    explicit RunProgress(Sink sink) : m_sink(std::move(sink)) { }

    // `done` of `total` units of the current step.
    void report(qint64 done, qint64 total);

    // A run of several steps (two files, one after the other) shows one percent for all of them:
    // the next step's reports count from `doneBefore`, out of `overallTotal` units in all.
    void setStep(qint64 doneBefore, qint64 overallTotal);

private:
    Sink m_sink;
    qint64 m_stepStart = 0;
    qint64 m_overallTotal = 0; // 0: each step is the whole run
    int m_shown = -1;
    QElapsedTimer m_sinceShown;
};

// A progress for one step of a run, whose percents fill the stretch from `fromPercent` to
// `toPercent` of `overall` (none when `overall` is null). The step's reports are in its own units;
// the step's object lives on the thread that reports to it.
RunProgress progressStretch(RunProgress* overall, int fromPercent, int toPercent);

inline void reportProgress(RunProgress* progress, qint64 done, qint64 total)
{
    if (progress)
        progress->report(done, total);
}
