#include "core/SliceTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

// Notes when the user last gave input anywhere in the program, for the length of the turns.
class InputWatch : public QObject
{
public:
    InputWatch() { QCoreApplication::instance()->installEventFilter(this); }

    bool userAtWork() const
    {
        return inputSinceTurn || (sinceInput.isValid() && sinceInput.elapsed() < SliceTimer::kInputQuietMs);
    }
    void turnBegins() { inputSinceTurn = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::InputMethod:
            inputSinceTurn = true;
            sinceInput.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer sinceInput;
    bool inputSinceTurn = false;
};

// Made when the first fill is scheduled and kept for the program's life, as a child of the application.
InputWatch* inputWatch()
{
    static InputWatch* watch = nullptr;
    if (!watch) {
        watch = new InputWatch;
        watch->setParent(QCoreApplication::instance());
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { watch = nullptr; });
    }
    return watch;
}

} // namespace

SliceTimer::SliceTimer(std::function<bool()> piece)
    : piece(std::move(piece))
{
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] { runTurn(); });
}

void SliceTimer::schedule()
{
    // Watching from the first fill on, so that input during it shortens its turns.
    inputWatch();
    stopped = false;
    if (!timer.isActive()) {
        // What ran while no fill went on is no repaint of one.
        sinceTurn.invalidate();
        timer.start();
    }
}

void SliceTimer::stop()
{
    stopped = true;
    timer.stop();
}

qint64 SliceTimer::turnMs()
{
    return inputWatch()->userAtWork() ? kSliceMs : kIdleSliceMs;
}

qint64 SliceTimer::piecesMs(qint64 turnMs, qint64 restMs)
{
    return qMax(kLeastSliceMs, turnMs - restMs);
}

bool SliceTimer::pieceFits(qint64 elapsedNs, qint64 lastPieceNs, qint64 piecesMs)
{
    return elapsedNs == 0 || elapsedNs + lastPieceNs <= piecesMs * 1000000;
}

void SliceTimer::runTurn()
{
    stopped = false;
    const qint64 length = piecesMs(turnMs(), sinceTurn.isValid() ? sinceTurn.elapsed() : 0);
    inputWatch()->turnBegins();
    QElapsedTimer turn;
    turn.start();
    qint64 elapsedNs = 0;
    bool more = true;
    while (more && !stopped && pieceFits(elapsedNs, lastPieceNs, length)) {
        more = piece();
        const qint64 now = turn.nsecsElapsed();
        lastPieceNs = now - elapsedNs;
        // Never 0 once a piece ran, which would read as the turn's start.
        elapsedNs = qMax<qint64>(1, now);
    }
    sinceTurn.start();
    if (more && !stopped)
        timer.start();
}
