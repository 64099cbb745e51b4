#pragma once

#include <QTimer>

#include <functional>

// Fills a large view a piece at a time, for a few tens of milliseconds per turn of the event loop,
// until the work says it is done. Each turn is a timer of its own, not a queued call: queued calls
// posted one from another all run in the same pass of posted events, and input never gets its turn.
class SliceTimer
{
public:
    // While the user works, a turn puts in pieces for this long: long enough that a large view
    // fills in a few seconds, short enough that a key or a click waits no longer than a user
    // notices.
    static constexpr qint64 kSliceMs = 25;
    // While the user does nothing, turns are fewer and longer: each turn costs a repaint of what
    // it fills, and no one waits on the window meanwhile. Still well within the 100 ms a window
    // may hold.
    static constexpr qint64 kIdleSliceMs = 50;
    // Input this recent, or any since the last turn began, means the user is at work.
    static constexpr qint64 kInputQuietMs = 500;

    // `piece` puts one piece in and returns whether more is left to do.
    explicit SliceTimer(std::function<bool()> piece);

    // The next turn runs pieces, unless one is already due.
    void schedule();
    // No further piece runs until the next schedule(), also when a piece itself stops the work.
    void stop();

    // How long the next turn may run: short while the user is at work, longer while they are not.
    static qint64 turnMs();

private:
    void runTurn();

    QTimer timer;
    std::function<bool()> piece;
    bool stopped = false;
};
