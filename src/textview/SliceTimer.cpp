#include "textview/SliceTimer.h"

#include <QElapsedTimer>

SliceTimer::SliceTimer(std::function<bool()> piece)
    : piece(std::move(piece))
{
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] { runTurn(); });
}

void SliceTimer::schedule()
{
    stopped = false;
    if (!timer.isActive())
        timer.start();
}

void SliceTimer::stop()
{
    stopped = true;
    timer.stop();
}

void SliceTimer::runTurn()
{
    stopped = false;
    QElapsedTimer turn;
    turn.start();
    bool more = true;
    while (more && !stopped && turn.elapsed() < kSliceMs)
        more = piece();
    if (more && !stopped)
        timer.start();
}
