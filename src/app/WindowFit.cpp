#include "app/WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// How often, and for how long, the frame is looked for after the window first shows; a window
// manager answers within a few hundred milliseconds, and without one it never comes.
constexpr int kFrameCheckMs = 50;
constexpr int kFrameChecks = 60;

QMargins frameMarginsOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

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
        fit();
        checksLeft = kFrameChecks;
        frameWatch.start();
    }
    return QObject::eventFilter(watched, event);
}

// Once the frame is known the window is fitted with it, and again until the window manager has
// placed it where that fit asked (it may answer an earlier request after the new one). From then
// on the window is the user's to move and size, and a maximised one the window manager's.
void WindowFit::checkFrame()
{
    if (--checksLeft <= 0 || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        frameWatch.stop();
        return;
    }
    const QMargins margins = frameMarginsOf(window);
    if (margins.isNull())
        return;
    if (fittedWithFrame && window->geometry().marginsAdded(margins) == fittedFrame) {
        frameWatch.stop();
        return;
    }
    fit();
}

void WindowFit::fit()
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // On a screen smaller than the usual size the window takes what the screen offers, never
    // more: a status bar below the screen's edge would hide most of the feedback.
    const QMargins margins = frameMarginsOf(window);
    const QSize frameExtra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize room = area.size() - frameExtra;
    window->setMinimumSize(minimum.boundedTo(room));
    const QSize size = usual.boundedTo(room).expandedTo(window->minimumSize());
    fittedWithFrame = !margins.isNull();
    const QSize frameSize = size + frameExtra;
    const int x = area.left() + qMax(0, (area.width() - frameSize.width()) / 2);
    const int y = area.top() + qMax(0, (area.height() - frameSize.height()) / 2);
    fittedFrame = QRect(QPoint(x, y), frameSize);
    window->resize(size);
    window->move(x, y);
}
