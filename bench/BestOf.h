#pragma once

#include <QElapsedTimer>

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
