#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

// The benchmarks that time the window from the program's start: each run is a process of its
// own, which ends the moment what it waits for is painted.

// The settings of a run go into a home of its own, so that the user's are never touched, and its
// window listens on a channel of its own, so that no window the user has open takes its start.
inline void useOwnHome(const QTemporaryDir& home)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(variable)));
}

// Ends the process with status 0 once `widget` has painted while `shown` holds. The end comes
// from the event loop after the paint, so that the whole frame is drawn; the teardown is no part
// of the time measured.
class ExitOncePainted : public QObject
{
public:
    ExitOncePainted(QWidget* widget, std::function<bool()> shown) : shown(std::move(shown))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && shown())
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> shown;
};
