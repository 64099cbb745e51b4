#pragma once

// What the benchmarks that time the program from its start to a painted result share: each run
// of ours is a process of its own with a home of its own, which ends at the paint that shows the
// result; its time and peak memory are taken as a peer's are.

#include "BestOf.h"
#include "SpawnedRun.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

// A run of ours that has not shown its result by then has failed.
constexpr int kShownLimitMs = 300000;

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

// Runs the event loop until `viewport` paints while `shown` holds, and then ends the process
// with status 0 at once. A run that has not shown its result within kShownLimitMs returns 3.
inline int runUntilPainted(QWidget* viewport, std::function<bool()> shown)
{
    const ExitOncePainted watch(viewport, std::move(shown));
    QTimer::singleShot(kShownLimitMs, qApp, [] { QCoreApplication::exit(3); });
    return QCoreApplication::exec();
}

// The times of a program's runs and the largest peak resident size among them.
struct SpawnedFigures
{
    QList<double> seconds;
    qint64 peakKiB = 0;
};

// One run of `program` timed, its peak kept; negative seconds when it failed.
inline double timedRun(const QString& program, const QStringList& arguments, SpawnedFigures* figures)
{
    qint64 peak = -1;
    const double seconds = secondsOf([&] {
        peak = peakResidentOfRun(program, arguments);
        return peak >= 0;
    });
    figures->peakKiB = qMax(figures->peakKiB, peak);
    return seconds;
}

// The largest peak of `runs` runs of `program` with these arguments, in KiB.
inline qint64 peakOf(int runs, const QString& program, const QStringList& arguments)
{
    SpawnedFigures figures;
    for (int i = 0; i < runs; ++i)
        timedRun(program, arguments, &figures);
    return figures.peakKiB;
}
