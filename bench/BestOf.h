#pragma once

#include "ProcessStatus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

// The fastest of `runs` runs, in milliseconds: the figure least disturbed by whatever else the
// machine was doing.
inline qint64 bestOfMs(int runs, const std::function<void()>& run)
{
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        const qint64 ms = clock.elapsed();
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// The count given by "--runs N" among `args`, which loses the two; `fallback` without one.
inline int takeRunsOption(QStringList* args, int fallback)
{
    const qsizetype at = args->indexOf(QStringLiteral("--runs"));
    if (at < 0 || at + 1 >= args->size())
        return fallback;
    const int runs = std::max(1, args->at(at + 1).toInt());
    args->remove(at, 2);
    return runs;
}

// The fewest runs of each side a comparison with a peer takes: a best and a median of fewer
// say little on a shared machine.
constexpr int kLeastTurns = 3;

// Seconds `run` takes; a run that says it failed (returns false) gives -1.
inline double secondsOf(const std::function<bool()>& run)
{
    QElapsedTimer clock;
    clock.start();
    const bool ran = run();
    return ran ? clock.nsecsElapsed() / 1e9 : -1;
}

// Seconds a shell command line takes (a peer's pipeline, say); -1 when the shell does not end by
// itself or the command fails.
inline double shellSeconds(const QString& command)
{
    return secondsOf([&command] {
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    });
}

// Writes what is cached for the file system that holds `path` to its disk and waits for it:
// the flush both sides of a comparison that writes take after each run, so that neither leaves
// its writes for the other to pay. The whole machine's disks (sync) would make each side wait
// for whatever the other users of the machine wrote.
inline bool syncFileSystemOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

// Seconds of ours and of a peer, each run in turns with the other.
struct TurnTimes {
    QList<double> ours;
    QList<double> peer;

    static double best(const QList<double>& seconds)
    {
        return seconds.isEmpty() ? -1 : *std::min_element(seconds.cbegin(), seconds.cend());
    }
    static double median(QList<double> seconds)
    {
        if (seconds.isEmpty())
            return -1;
        std::sort(seconds.begin(), seconds.end());
        const qsizetype middle = seconds.size() / 2;
        return seconds.size() % 2 ? seconds.at(middle) : (seconds.at(middle - 1) + seconds.at(middle)) / 2;
    }
};

// Runs the steps in turns, `runs` times each (at least kLeastTurns): first, second, ..., first,
// second..., on the same data, so that whatever else the machine does weighs on all alike. Each
// step gives its own seconds (negative when it could not run: such a step, a peer that is not
// installed, is not asked again). `between`, when given, runs after every run of any step,
// untimed: the same flush or reset for all. Each step's seconds, in the order of the steps.
inline QList<QList<double>> timeEachInTurns(int runs, const QList<std::function<double()>>& steps,
                                            const std::function<void()>& between = {})
{
    QList<QList<double>> seconds(steps.size());
    QList<bool> runsOn(steps.size(), true);
    for (int i = 0; i < std::max(runs, kLeastTurns); ++i) {
        for (qsizetype step = 0; step < steps.size(); ++step) {
            if (!runsOn.at(step))
                continue;
            const double taken = steps.at(step)();
            runsOn[step] = taken >= 0;
            if (runsOn.at(step))
                seconds[step] << taken;
            if (between)
                between();
        }
    }
    return seconds;
}

// Ours and one peer in turns: ours, peer, ours, peer... (timeEachInTurns).
inline TurnTimes timeInTurns(int runs, const std::function<double()>& ours, const std::function<double()>& peer,
                             const std::function<void()>& between = {})
{
    const QList<QList<double>> seconds = timeEachInTurns(runs, {ours, peer}, between);
    return TurnTimes{seconds.at(0), seconds.at(1)};
}

// "best 1.234 s, median 1.300 s" of a step's seconds; "did not run" without any.
inline QString bestAndMedian(const QList<double>& seconds)
{
    if (seconds.isEmpty())
        return QStringLiteral("did not run");
    return QStringLiteral("best %1 s, median %2 s")
        .arg(TurnTimes::best(seconds), 0, 'f', 3)
        .arg(TurnTimes::median(seconds), 0, 'f', 3);
}

// One line of figures: best and median of ours and of the peer, their ratios, the number of
// runs and the load average at the end, e.g.
//   "tar.gz listing: ours best 0.12 s, median 0.13 s; bsdtar -tvf best 0.30 s, median 0.31 s;
//    ours/peer 0.40x best, 0.42x median (3 runs each, in turns; load average 12.1 11.0 9.8)"
inline void printTurns(const char* what, const char* peerName, const TurnTimes& times)
{
    const double oursBest = TurnTimes::best(times.ours);
    const double oursMedian = TurnTimes::median(times.ours);
    if (times.peer.isEmpty()) {
        std::printf("%s: ours best %.3f s, median %.3f s; %s did not run (%lld runs of ours; load average %s)\n",
                    what, oursBest, oursMedian, peerName, qint64(times.ours.size()), qPrintable(loadAverage()));
        return;
    }
    const double peerBest = TurnTimes::best(times.peer);
    const double peerMedian = TurnTimes::median(times.peer);
    std::printf("%s: ours best %.3f s, median %.3f s; %s best %.3f s, median %.3f s; ours/peer %.2fx best, "
                "%.2fx median (%lld runs each, in turns; load average %s)\n",
                what, oursBest, oursMedian, peerName, peerBest, peerMedian, oursBest / std::max(peerBest, 1e-9),
                oursMedian / std::max(peerMedian, 1e-9), qint64(times.ours.size()), qPrintable(loadAverage()));
}
