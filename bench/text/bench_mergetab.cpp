// Times the three-way merge tab on large inputs beside `git merge-file -p` on the same files:
// how long until the merge shows (its first lines, then the whole merged text and both branch
// panes), the longest the window stalls meanwhile, what a keystroke in the merged text then costs
// and how long a tab closed 0.3 s into a merge takes to go. A fresh tab's merge and git's run in
// turns, as many times each (--runs N, default and least 3), best and median. Run offscreen on
// the files that bench_threewaymerge writes:
//   build/bench/diff/bench_threewaymerge 1000000 5000 /tmp/mergebench
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_mergetab /tmp/mergebench [--runs N] [--steps]
// With --steps, every turn of the event loop over 40 ms during a merge is printed with what ran in
// it: each event delivery of 2 ms or more (receiver's class, event type, depth) and the pieces of
// the merged text put in meanwhile, which names the step that held the window.
// With --default-allocator, the allocator keeps the policy it starts with instead of the one the
// program sets (keepLargeBlocksMapped), to see what that policy gives.
// With --floor after the folder it measures instead what the editable pane itself costs: git's
// merged text put into a bare QPlainTextEdit in the tab's font, in one call and in slices of
// lines as the tab fills it, with the time and the memory each takes. Run it apart: a process
// that has held the tab keeps its memory.
#include "BestOf.h"
#include "LoopWatch.h"
#include "ProcessStatus.h"
#include "TimedApplication.h"
#include "core/MemoryAdvice.h"
#include "session/SessionTabEntry.h"
#include "text/ThreeWayMergeWidget.h"
#include "textview/DiffRowsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBlock>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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

// git's merged text of the three files.
QString gitMergedText(const QString& dir)
{
    QProcess git;
    git.setWorkingDirectory(dir);
    git.start(QStringLiteral("git"), {QStringLiteral("merge-file"), QStringLiteral("-p"), QStringLiteral("left.txt"),
                                      QStringLiteral("base.txt"), QStringLiteral("right.txt")});
    git.waitForFinished(-1);
    return QString::fromUtf8(git.readAllStandardOutput());
}

// The floor under the tab: the pane alone, given the whole merged text.
int measureFloor(const QString& dir)
{
    const QString text = gitMergedText(dir);
    const qint64 lines = text.count(QLatin1Char('\n'));
    const qint64 textKiB = statusKiB("VmRSS");
    for (const bool slices : {true, false}) {
        QPlainTextEdit edit;
        edit.setFont(QFont(QStringLiteral("Consolas"), 10));
        edit.resize(600, 700);
        edit.show();
        QApplication::processEvents();
        const qint64 startKiB = statusKiB("VmRSS");
        resetPeakResident();
        QElapsedTimer timer;
        timer.start();
        if (!slices) {
            edit.setPlainText(text);
        } else {
            // Slices of 20,000 lines appended at the end, as the tab fills its merged pane.
            QTextCursor end(edit.document());
            qsizetype from = 0;
            while (from < text.size()) {
                qsizetype to = from;
                for (int k = 0; k < 20000 && to >= 0 && to < text.size(); ++k)
                    to = text.indexOf(QLatin1Char('\n'), to) + 1;
                if (to <= 0)
                    to = text.size();
                end.movePosition(QTextCursor::End);
                end.insertText(text.mid(from, to - from));
                from = to;
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 heldKiB = statusKiB("VmRSS") - startKiB;
        const qint64 peakKiB = statusKiB("VmHWM") - startKiB;
        std::printf("a bare QPlainTextEdit, %s: %.2f s, %lld MiB held (%lld bytes a line), %lld MiB at the peak "
                    "(the text itself: %lld MiB in UTF-16)\n",
                    slices ? "filled in slices of 20,000 lines" : "setPlainText in one call", seconds, heldKiB / 1024,
                    heldKiB * 1024 / std::max<qint64>(1, lines), peakKiB / 1024, qint64(text.size()) * 2 / (1024 * 1024));
    }
    std::printf("%lld lines; the process held %lld MiB with the text alone\n", lines, textKiB / 1024);
    return 0;
}

// Turns the event loop until `done`; returns the seconds since `timer` started.
double waitUntil(const QElapsedTimer& timer, const std::function<bool()>& done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return timer.nsecsElapsed() / 1e9;
}

// A turn longer than this is listed as a stall; with --steps every turn longer than kStepTurnMs
// is told with what ran in it.
constexpr qint64 kStallNoteMs = 150;
constexpr qint64 kStepTurnMs = 40;

// One long turn: its length, when it ended, the deliveries that ran in it (each after those sent
// inside it), and the merged text's pieces put in meanwhile (ms into the turn, lines after each).
void printTurn(double turnMs, double atSeconds, const std::vector<Delivery>& deliveries,
               const QList<std::pair<double, int>>& pieces)
{
    // The system's monotonic clock too, to find the turn in `perf record -k CLOCK_MONOTONIC`.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double monotonic = double(now.tv_sec) + now.tv_nsec / 1e9;
    std::printf("    turn of %.1f ms ending at %.2f s (monotonic %.3f to %.3f s)\n", turnMs, atSeconds,
                monotonic - turnMs / 1e3, monotonic);
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    for (const Delivery& delivery : deliveries) {
        const char* type = types.valueToKey(delivery.eventType);
        std::printf("      %*s%7.1f ms  %s, %s\n", 2 * delivery.depth, "", delivery.ms, delivery.receiver.c_str(),
                    type ? type : qPrintable(QString::number(delivery.eventType)));
    }
    if (pieces.isEmpty())
        return;
    double longest = pieces.first().first;
    int longestAt = 0;
    for (int k = 1; k < pieces.size(); ++k) {
        if (pieces.at(k).first - pieces.at(k - 1).first > longest) {
            longest = pieces.at(k).first - pieces.at(k - 1).first;
            longestAt = k;
        }
    }
    std::printf("      %lld pieces of the merged text, to %d lines; the longest %.1f ms (to %d lines), the last "
                "ended %.1f ms into the turn\n",
                qint64(pieces.size()), pieces.last().second, longest, pieces.at(longestAt).second,
                pieces.last().first);
}

// What one merge in a fresh tab took: seconds until its first lines, its whole merged text and
// both branch panes showed, the longest the window stalled meanwhile, and the peak resident size.
struct TabMerge {
    double firstShown = 0;
    double mergedWhole = 0;
    double panesWhole = 0;
    double longestStallMs = 0;
    qint64 peakKiB = 0;
};

TabMerge mergeInNewTab(const SessionTabEntry& files, std::unique_ptr<ThreeWayMergeWidget>* kept)
{
    auto tab = std::make_unique<ThreeWayMergeWidget>();
    tab->resize(1400, 800);
    tab->show();
    QApplication::processEvents();
    auto* merged = tab->findChild<QPlainTextEdit*>(QStringLiteral("mergedEdit"));
    auto* leftPane = tab->findChild<DiffRowsView*>(QStringLiteral("leftPane"));
    auto* rightPane = tab->findChild<DiffRowsView*>(QStringLiteral("rightPane"));
    resetPeakResident();
    LoopWatch watch;
    watch.start();
    QElapsedTimer timer;
    timer.start();
    // When the window stalled, to tell which step held it; with --steps, what ran in each long turn.
    const bool steps = TimedApplication::instance()->recording;
    QStringList stalls;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    // Where each piece of the merged text went in during this turn: ms into the turn, lines then.
    QList<std::pair<double, int>> pieces;
    const QMetaObject::Connection pieceWatch =
        QObject::connect(merged->document(), &QTextDocument::contentsChange, merged, [&] {
            pieces.append({sinceTurn.nsecsElapsed() / 1e6, merged->document()->blockCount()});
        });
    QTimer turns;
    turns.setInterval(0);
    TimedApplication::instance()->watchTimer = &turns;
    TimedApplication::instance()->takeNoted();
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const double turnMs = sinceTurn.nsecsElapsed() / 1e6;
        if (turnMs > kStallNoteMs)
            stalls << QStringLiteral("%1 ms at %2 s").arg(turnMs, 0, 'f', 0).arg(timer.nsecsElapsed() / 1e9, 0, 'f', 2);
        if (steps && turnMs > kStepTurnMs)
            printTurn(turnMs, timer.nsecsElapsed() / 1e9, TimedApplication::instance()->takeNoted(), pieces);
        TimedApplication::instance()->takeNoted();
        pieces.clear();
        sinceTurn.restart();
    });
    turns.start();
    // Fills the three paths and merges, as a session's merge tab does.
    tab->restoreSession(files);
    TabMerge merge;
    merge.firstShown = waitUntil(timer, [&] { return merged->document()->blockCount() > 1; });
    merge.mergedWhole = waitUntil(timer, [&] { return !tab->isMerging(); });
    merge.panesWhole = waitUntil(timer, [&] { return leftPane->rowCount() > 0 && rightPane->rowCount() > 0; });
    // A step that held the window at the very end is counted once the loop turns again.
    QApplication::processEvents();
    merge.longestStallMs = watch.longestMs();
    merge.peakKiB = statusKiB("VmHWM");
    turns.stop();
    QObject::disconnect(pieceWatch);
    TimedApplication::instance()->watchTimer = nullptr;
    std::printf("  merge in a new tab: first lines %.2f s, merged text whole %.2f s, branch panes whole %.2f s; "
                "longest stall %.0f ms, peak resident %lld MiB; stalls over %lld ms: %s\n",
                merge.firstShown, merge.mergedWhole, merge.panesWhole, merge.longestStallMs, merge.peakKiB / 1024,
                kStallNoteMs, qPrintable(stalls.join(QStringLiteral(", "))));
    *kept = std::move(tab);
    return merge;
}

} // namespace

int main(int argc, char** argv)
{
    // The allocator's policy the program sets at its start, unless the bench is to show what the
    // merge costs without it.
    const bool defaultAllocator = std::find_if(argv + 1, argv + argc, [](const char* argument) {
                                      return QByteArray(argument) == "--default-allocator";
                                  }) != argv + argc;
    if (!defaultAllocator)
        keepLargeBlocksMapped();
    TimedApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mergetab DIR (holding base.txt, left.txt and right.txt)\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (argc > 2 && QByteArray(argv[2]) == "--floor")
        return measureFloor(dir);
    QStringList arguments = QCoreApplication::arguments();
    const int runs = takeRunsOption(&arguments, kLeastTurns);
    if (arguments.removeAll(QStringLiteral("--steps")) > 0) {
        app.recording = true;
        app.noteMs = 2;
    }
    std::printf("load average before: %s; allocator: %s\n", qPrintable(loadAverage()),
                defaultAllocator ? "as it starts" : "large blocks mapped apart, as the program sets it");
    // git's peak first, while this process is small: a child's peak counts what it shared with
    // its parent before it started git.
    {
        const qint64 ownKiB = statusKiB("VmRSS");
        gitMergeSeconds(dir);
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        std::printf("git merge-file -p: peak resident %ld MiB (at most; this process had %lld MiB when it started "
                    "it); the first tab's peak below is the one to set beside it, later tabs' count what the "
                    "earlier ones left in the heap\n",
                    children.ru_maxrss / 1024, ownKiB / 1024);
    }

    SessionTabEntry files;
    files.paths.base = dir + QStringLiteral("/base.txt");
    files.paths.path[Side::Left] = dir + QStringLiteral("/left.txt");
    files.paths.path[Side::Right] = dir + QStringLiteral("/right.txt");
    // The last run's tab stays for the keystrokes.
    std::unique_ptr<ThreeWayMergeWidget> tab;
    QList<double> firstShown;
    QList<double> panesWhole;
    QList<double> longestStall;
    qint64 peakKiB = 0;
    const TurnTimes merges = timeInTurns(
        runs,
        [&] {
            tab.reset();
            QApplication::processEvents();
            const TabMerge merge = mergeInNewTab(files, &tab);
            firstShown << merge.firstShown;
            panesWhole << merge.panesWhole;
            longestStall << merge.longestStallMs;
            peakKiB = std::max(peakKiB, merge.peakKiB);
            return merge.mergedWhole;
        },
        [&] { return gitMergeSeconds(dir); });
    printTurns("merged text whole", "git merge-file -p", merges);
    std::printf("first lines shown: best %.2f s, median %.2f s; branch panes whole: best %.2f s, median %.2f s; "
                "longest stall: best %.0f ms, median %.0f ms; peak resident %lld MiB\n",
                TurnTimes::best(firstShown), TurnTimes::median(firstShown), TurnTimes::best(panesWhole),
                TurnTimes::median(panesWhole), TurnTimes::best(longestStall), TurnTimes::median(longestStall),
                peakKiB / 1024);

    auto* merged = tab->findChild<QPlainTextEdit*>(QStringLiteral("mergedEdit"));
    QElapsedTimer timer;
    LoopWatch watch;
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

    // The window made wider, as a user does with the whole text in: the merged pane's width
    // changes, which Qt's plain-text layout answers by clearing every line's layout.
    {
        const qint64 heldKiB = statusKiB("VmRSS");
        watch.start();
        tab->resize(tab->width() + 40, tab->height());
        timer.restart();
        while (timer.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        std::printf("the window made 40 px wider: longest stall %.0f ms, %+lld MiB held\n", watch.longestMs(),
                    (statusKiB("VmRSS") - heldKiB) / 1024);
    }

    // Closing a tab 0.3 s into a merge, as a window closed right after Merge: how long the tab
    // takes to go, its merge thread with it.
    {
        auto* closing = new ThreeWayMergeWidget;
        closing->show();
        closing->restoreSession(files);
        timer.restart();
        while (timer.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        const bool merging = closing->isMerging();
        timer.restart();
        delete closing;
        std::printf("tab closed 0.3 s into its merge (%s): gone in %.0f ms\n",
                    merging ? "still merging" : "merge already shown", timer.nsecsElapsed() / 1e6);
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
