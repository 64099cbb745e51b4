#include "app/WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// How often, and for how long, the frame is looked for after the window first shows; a window
// manager answers within a few hundred milliseconds, and without one it never comes.
constexpr int kFrameCheckMs = 50;
constexpr int kFrameChecks = 60;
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
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(usual);
        fit();
        checksLeft = kFrameChecks;
        frameWatch.start();
    }
    return QObject::eventFilter(watched, event);
}

void WindowFit::checkFrame()
{
    if (--checksLeft <= 0)
        frameWatch.stop();
    if (window->frameGeometry() == window->geometry())
        return;
    frameWatch.stop();
    window->resize(usual);
    fit();
}

void WindowFit::fit()
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // On a screen smaller than the usual size the window takes what the screen offers, never
    // more: a status bar below the screen's edge would hide most of the feedback.
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const QSize room = area.size() - frameExtra;
    window->setMinimumSize(minimum.boundedTo(room));
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QRect frame = window->frameGeometry();
    const int x = frame.width() <= area.width() ? area.left() + (area.width() - frame.width()) / 2 : area.left();
    const int y = frame.height() <= area.height() ? area.top() + (area.height() - frame.height()) / 2 : area.top();
    window->move(x, y);
}
