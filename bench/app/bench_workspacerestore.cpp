// How the window fares while a workspace of many tabs comes back: the time to restore them all,
// the longest the window went without handling its events (painting, a second start), and the
// memory it took.
//
//   bench_workspacerestore [tabs]    (default 1000; QT_QPA_PLATFORM=offscreen without a display)
//
// Runs in a home of its own, so the user's settings are never touched.

#include "LoopWatch.h"
#include "ModalAnswers.h"
#include "ProcessStatus.h"
#include "WindowRuns.h"

#include "app/PallatornCompare.h"
#include "app/WorkspaceFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int tabs = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir home;
    useOwnHome(home);
    QApplication application(argc, argv);

    QJsonArray openTabs;
    for (int i = 0; i < tabs; ++i)
        openTabs.append(QJsonObject{{"type", "binary"}, {"name", QStringLiteral("tab %1").arg(i)}, {"tabIndex", i + 1}});
    const QString path = home.filePath(QStringLiteral("many.sqworkspace"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(QJsonObject{{"version", 2}, {"sessions", QJsonArray{}}, {"openTabs", openTabs}}).toJson());
    file.close();

    PallatornCompare window;
    window.show();
    QApplication::processEvents();
    const qint64 startKiB = statusKiB("VmRSS");
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
    LoopWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    window.workspaceFiles().openFile(path);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QApplication::processEvents();
    std::printf("%d tabs restored in %.1f s; the window went at most %.0f ms without handling its events; "
                "%lld MiB more resident; load %s\n",
                tabs, seconds, watch.longestMs(), (statusKiB("VmRSS") - startKiB) / 1024,
                qPrintable(loadAverage()));
    return 0;
}
