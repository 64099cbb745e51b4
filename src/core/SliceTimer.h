#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Fills a large view a piece at a time, for a few tens of milliseconds per turn of the event loop,
// until the work says it is done. Each turn is a timer of its own, not a queued call: queued calls
// posted one from another all run in the same pass of posted events, and input never gets its turn.
//
// A turn of the event loop is the pieces put in and what follows them before the next turn: the
// repaint of what they filled, input, other timers. The pieces get what that rest of the last turn
// left of the turn's length (turnMs), and a piece that would not fit in what is left, by how long
// the last one took, waits for the next turn: on a busy machine a repaint or a piece takes several
// times as long as on a quiet one, and fixed amounts of either would hold the window far longer.
class SliceTimer
{
public:
    // While the user works, a turn of the event loop is this long: long enough that a large view
    // fills in a few seconds, short enough that a key or a click waits no longer than a user
    // notices.
    static constexpr qint64 kSliceMs = 25;
    // While the user does nothing, turns are fewer and longer: each turn costs a repaint of what
    // it fills, and no one waits on the window meanwhile. Still well within the 100 ms a window
    // may hold, with room for a piece or a repaint that takes twice as long as the last.
    static constexpr qint64 kIdleSliceMs = 50;
    // However long the rest of the last turn took, the pieces get at least this: a slow repaint
    // must not starve the fill, which would then take minutes.
    static constexpr qint64 kLeastSliceMs = 10;
    // Input this recent, or any since the last turn began, means the user is at work.
    static constexpr qint64 kInputQuietMs = 500;
    // The line fills (a pane's rows, the merged text) put in this many lines at a time, the first
    // piece at once and the rest in later turns: a piece is a few milliseconds on a quiet machine,
    // so that turns can be packed closely, and fills a screen many times over. Pieces of 500 lines
    // filled a million a fifth slower and held 16 MiB more at the peak.
    static constexpr int kPieceLines = 1000;

    // `piece` puts one piece in and returns whether more is left to do.
    explicit SliceTimer(std::function<bool()> piece);

    // The next turn runs pieces, unless one is already due.
    void schedule();
    // No further piece runs until the next schedule(), also when a piece itself stops the work.
    void stop();

    // How long the next turn of the event loop may be: short while the user is at work, longer
    // while they are not.
    static qint64 turnMs();
    // How long the pieces of a turn may run, when the rest of the last turn (what ran between its
    // pieces and these) took `restMs`.
    static qint64 piecesMs(qint64 turnMs, qint64 restMs);
    // Whether a piece is begun `elapsedNs` into the pieces' `piecesMs`, when the last piece took
    // `lastPieceNs`: a turn always puts one piece in, and no more than fit.
    static bool pieceFits(qint64 elapsedNs, qint64 lastPieceNs, qint64 piecesMs);

private:
    void runTurn();

    QTimer timer;
    std::function<bool()> piece;
    bool stopped = false;
    // Since the last turn's pieces ended; invalid when no turn of this fill ran before.
    QElapsedTimer sinceTurn;
    qint64 lastPieceNs = 0;
};
