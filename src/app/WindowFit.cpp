#include "app/WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// How often, and for how long, the frame is looked for after the window first shows; a window
// manager answers within a few hundred milliseconds, seconds on a busy machine, and without one
// it never comes.
constexpr int kFrameCheckMs = 50;
constexpr qint64 kFrameWatchMs = 15000;
// How long the window must stand where the fit with its frame put it before it is left alone.
constexpr qint64 kFitSettleMs = 1500;

QRect availableArea(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

WindowFit::WindowFit(QWidget* window, QSize usual, QSize minimum)
    : QObject(window), window(window), usual(usual), minimum(minimum)
{
    window->setMinimumSize(minimum);
    window->resize(usual);
    frameWatch.setInterval(kFrameCheckMs);
    connect(&frameWatch, &QTimer::timeout, this, &WindowFit::checkFrame);
    window->installEventFilter(this);
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window && event->type() == QEvent::Show && !shown) {
        shown = true;
        fit(SizeRequest::IfChanged);
        sinceShown.start();
        frameWatch.start();
    }
    return QObject::eventFilter(watched, event);
}

// Once the frame is known the window is fitted with it, and again until the window manager has
// kept it for a moment where that fit asked (a busy one may answer an earlier request after the
// new one, even after placing the window as asked). From then on the window is the user's to move
// and size, and a maximised one the window manager's.
void WindowFit::checkFrame()
{
    if (sinceShown.elapsed() > kFrameWatchMs || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        frameWatch.stop();
        return;
    }
    const QMargins margins = frameMargins();
    if (margins.isNull())
        return;
    if (fittedWithFrame && window->geometry().marginsAdded(margins) == fittedFrame) {
        if (!sinceFitHeld.isValid())
            sinceFitHeld.start();
        else if (sinceFitHeld.elapsed() >= kFitSettleMs)
            frameWatch.stop();
        return;
    }
    sinceFitHeld.invalidate();
    // Once fitted with its frame, the window stands elsewhere because the window manager answered
    // an earlier request after that fit, whose size the window may have taken too, while Qt goes on
    // counting the size it last asked for as the window's and sends none it thinks it has.
    fit(fittedWithFrame ? SizeRequest::Resent : SizeRequest::IfChanged);
}

QMargins WindowFit::frameMargins()
{
    // Qt works the margins out of where the window stands among the server's windows: before the
    // window manager has framed it, that can give margins below nothing, and a fit to those asks
    // for a place the window manager may apply after the right one. Only margins that make sense
    // count, and the last of them hold.
    const QWindow* handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    if (!margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0)
        knownMargins = margins;
    return knownMargins;
}

void WindowFit::fit(SizeRequest sizeRequest)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // On a screen smaller than the usual size the window takes what the screen offers, never
    // more: a status bar below the screen's edge would hide most of the feedback.
    const QMargins margins = frameMargins();
    const QSize frameExtra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize room = area.size() - frameExtra;
    window->setMinimumSize(minimum.boundedTo(room));
    const QSize size = usual.boundedTo(room).expandedTo(window->minimumSize());
    fittedWithFrame = !margins.isNull();
    const QSize frameSize = size + frameExtra;
    const int x = area.left() + qMax(0, (area.width() - frameSize.width()) / 2);
    const int y = area.top() + qMax(0, (area.height() - frameSize.height()) / 2);
    fittedFrame = QRect(QPoint(x, y), frameSize);
    // Qt sends no request for the size it counts as the window's: a step aside makes it send one.
    if (sizeRequest == SizeRequest::Resent && window->size() == size)
        window->resize(size + QSize(0, 1));
    // Placed by its inside with the margins this fit counts on: a move would place the frame with
    // the margins Qt holds at that moment, which need not be these.
    window->setGeometry(QRect(QPoint(x + margins.left(), y + margins.top()), size));
}
