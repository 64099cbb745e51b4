#include "textview/SliceTimer.h"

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
    if (!timer.isActive())
        timer.start();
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

void SliceTimer::runTurn()
{
    stopped = false;
    const qint64 length = turnMs();
    inputWatch()->turnBegins();
    QElapsedTimer turn;
    turn.start();
    bool more = true;
    while (more && !stopped && turn.elapsed() < length)
        more = piece();
    if (more && !stopped)
        timer.start();
}
