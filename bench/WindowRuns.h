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

// The settings of a run go into a home of its own, so that the user's are never touched.
inline void useOwnHome(const QTemporaryDir& home)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(variable)));
}

// Runs the event loop until `viewport` paints while `shown` holds, and then ends the process
// with status 0 at once: the time measured ends there, and the teardown is no part of it. A run
// that has not shown its result within kShownLimitMs returns 3.
inline int runUntilPainted(QWidget* viewport, std::function<bool()> shown)
{
    struct PaintWatch : QObject
    {
        std::function<bool()> shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && shown())
                QTimer::singleShot(0, qApp, [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                });
            return QObject::eventFilter(watched, event);
        }
    } watch;
    watch.shown = std::move(shown);
    viewport->installEventFilter(&watch);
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
