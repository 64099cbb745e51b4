#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Records the longest time between two turns of the event loop: how long the window froze.
struct LoopWatch {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer timer;
    LoopWatch()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        longest = 0;
        timer.start();
    }
    double longestMs() const { return longest / 1e6; }
};
