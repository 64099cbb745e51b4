#pragma once

#include "core/BackgroundRun.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QString>
#include <QTest>

// The status a controller last reported through a signal whose first argument is its text; empty
// before the first.
inline QString lastStatus(const QSignalSpy& status)
{
    return status.isEmpty() ? QString() : status.constLast().at(0).toString();
}

// Waits until the controller's run has ended; false when it is still going after 30 seconds.
template <typename Controller>
bool waitForEnd(const Controller& controller)
{
    return QTest::qWaitFor([&] { return !controller.isRunning(); }, 30000);
}

// Waits until no thread of any background run is going, stale ones included, and what they
// posted has been handed out; false when one is still going after a minute. After it, a result
// that has not arrived never will: a test of what must not arrive checks then, not after a
// fixed time that a loaded machine can outlast.
inline bool waitForEveryRunToEnd()
{
    return QTest::qWaitFor(
        [] {
            if (BackgroundRun::threadsGoing() > 0)
                return false;
            // A result posted just before its thread ended is delivered here; it may start a run.
            QCoreApplication::sendPostedEvents();
            return BackgroundRun::threadsGoing() == 0;
        },
        60000);
}
