#pragma once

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
