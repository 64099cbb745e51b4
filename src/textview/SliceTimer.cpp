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
    if (!timer.isActive())
        timer.start();
}

void SliceTimer::runTurn()
{
    QElapsedTimer turn;
    turn.start();
    bool more = true;
    while (more && turn.elapsed() < kSliceMs)
        more = piece();
    if (more)
        timer.start();
}
