// Times the three-way merge tab on large inputs beside `git merge-file -p` on the same files:
// how long until the merge shows (its first lines, then the whole merged text and both branch
// panes), the longest the window stalls meanwhile, and what a keystroke in the merged text then
// costs. Run offscreen on the files that bench_threewaymerge writes:
//   build/bench/diff/bench_threewaymerge 1000000 5000 /tmp/mergebench
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_mergetab /tmp/mergebench
#include "LoopWatch.h"
#include "ProcessStatus.h"
#include "text/ThreeWayMergeWidget.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Seconds `git merge-file -p` takes on the three files, its output thrown away; -1 when git did
// not run.
double gitMergeSeconds(const QString& dir)
{
    QProcess git;
    git.setWorkingDirectory(dir);
    git.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    git.start(QStringLiteral("git"), {QStringLiteral("merge-file"), QStringLiteral("-p"), QStringLiteral("left.txt"),
                                      QStringLiteral("base.txt"), QStringLiteral("right.txt")});
    if (!git.waitForFinished(-1) || git.exitStatus() != QProcess::NormalExit)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

// Turns the event loop until `done`; returns the seconds since `timer` started.
double waitUntil(const QElapsedTimer& timer, const std::function<bool()>& done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mergetab DIR (holding base.txt, left.txt and right.txt)\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    const double git = gitMergeSeconds(dir);
    std::printf("git merge-file -p: %.2f s\n", git);

    ThreeWayMergeWidget tab;
    tab.resize(1400, 800);
    tab.show();
    QApplication::processEvents();
    tab.basePathEdit->setText(dir + QStringLiteral("/base.txt"));
    tab.leftPathEdit->setText(dir + QStringLiteral("/left.txt"));
    tab.rightPathEdit->setText(dir + QStringLiteral("/right.txt"));
    auto* merged = tab.findChild<QPlainTextEdit*>(QStringLiteral("mergedEdit"));
    auto* leftPane = tab.findChild<DiffTextEdit*>(QStringLiteral("leftPane"));
    auto* rightPane = tab.findChild<DiffTextEdit*>(QStringLiteral("rightPane"));
    resetPeakResident();
    LoopWatch watch;
    watch.start();
    QElapsedTimer timer;
    timer.start();
    // When the window stalled, to tell which step held it.
    QStringList stalls;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (sinceTurn.elapsed() > 150)
            stalls << QStringLiteral("%1 ms at %2 s").arg(sinceTurn.elapsed()).arg(timer.nsecsElapsed() / 1e9, 0, 'f', 2);
        sinceTurn.restart();
    });
    turns.start();
    tab.onMerge();
    const double firstShown = waitUntil(timer, [&] { return merged->document()->blockCount() > 1; });
    const double mergedWhole = waitUntil(timer, [&] { return !tab.isMerging(); });
    const double panesWhole =
        waitUntil(timer, [&] { return leftPane->allRowsShown() && rightPane->allRowsShown(); });
    std::printf("merge shown: first lines %.2f s (%.2fx git), merged text whole %.2f s (%.2fx git), branch panes "
                "whole %.2f s; longest stall %.0f ms; peak resident %lld MiB\n",
                firstShown, firstShown / git, mergedWhole, mergedWhole / git, panesWhole, watch.longestMs(),
                statusKiB("VmHWM") / 1024);

    turns.stop();
    std::printf("stalls over 150 ms: %s\n", qPrintable(stalls.join(QStringLiteral(", "))));
    const int lines = merged->document()->blockCount();
    double longest = 0;
    double total = 0;
    const int keys = 20;
    watch.start();
    for (int k = 0; k < keys; ++k) {
        // Typing spread over the text, as a user moving through it would; the move itself is
        // not the keystroke.
        merged->setTextCursor(QTextCursor(merged->document()->findBlockByNumber(k * (lines / keys))));
        QApplication::processEvents();
        timer.restart();
        merged->insertPlainText(QStringLiteral("x"));
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, ms);
        total += ms;
    }
    std::printf("%d merged lines; keystroke with refresh: %.1f ms on average, %.1f ms at most; longest stall %.0f ms\n",
                lines, total / keys, longest, watch.longestMs());
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
