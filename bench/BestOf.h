#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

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
