// The text compare tab on a large pair as the window shows it. Run offscreen:
//   QT_QPA_PLATFORM=offscreen bench_textcompare_window LEFT RIGHT [--runs N] [--first-screen]
//       the time from the start of a compare to the first screen of rows painted, beside GNU diff
//       on the same files (the two taking turns, best and median of N, default and least 3), and the process's peak
//       memory while the first compare is shown, and once every row has been on screen (a large
//       pair, in the read-only views: scrolled from top to bottom, every page painted, then to
//       some rows at random; a smaller one: once the panes hold every row, and after two window
//       resizes), against the size of the inputs; --first-screen: the first screen only
//   QT_QPA_PLATFORM=offscreen bench_textcompare_window --close LEFT RIGHT
//       closes the tab at several moments of a running compare: how long closing held the window,
//       and how long the worker then took to end on its own
// bench/diff/real_pairs.sh writes a 1,000,000-line pair (generated/1m.c, generated/1m-edited.c).
#include "BestOf.h"
#include "ProcessStatus.h"
#include "text/TextComparePanes.h"
#include "text/TextCompareWidget.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

void printLoad()
{
    std::printf("load average %s\n", qPrintable(loadAverage()));
}

double gnuDiffMs(const QString& left, const QString& right)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("diff"), {left, right});
    process.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// The time from the start of a compare to its first screen of rows, painted.
double firstScreenMs(const QString& left, const QString& right, TextCompareWidget& widget)
{
    widget.pathEdit(Side::Left)->setText(left);
    widget.pathEdit(Side::Right)->setText(right);
    QElapsedTimer timer;
    timer.start();
    widget.onCompare();
    while (widget.isComparing())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    widget.repaint();
    return timer.nsecsElapsed() / 1e6;
}

// Every page of the read-only views painted, from the top to the bottom, then a few rows at
// random, as a user who looks through the whole result would see it; the number of pages.
int paintEveryPage(TextCompareWidget& widget)
{
    const TextComparePanes* panes = widget.findChild<TextComparePanes*>();
    // The left view leads; the right one follows its scroll bar.
    DiffRowsView* leading = panes->rowsView(Side::Left);
    QScrollBar* bar = leading->verticalScrollBar();
    int pages = 0;
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(std::min(value, bar->maximum()));
        for (const Side side : kBothSides)
            panes->rowsView(side)->viewport()->repaint();
        ++pages;
        if (value >= bar->maximum())
            break;
    }
    QRandomGenerator random(47);
    const int rows = int(leading->rows().size());
    for (int i = 0; i < 20; ++i) {
        leading->goToLine(random.bounded(rows));
        widget.repaint();
        ++pages;
    }
    return pages;
}

int measureWindow(const QString& left, const QString& right, int runs, bool firstScreenOnly)
{
    printLoad();
    const double inputMiB = double(QFileInfo(left).size() + QFileInfo(right).size()) / 1048576.0;
    int run = 0;
    const auto ours = [&] {
        const qint64 startKiB = statusKiB("VmRSS");
        resetPeakResident();
        TextCompareWidget widget;
        widget.resize(1400, 900);
        widget.show();
        QCoreApplication::processEvents();
        const double own = firstScreenMs(left, right, widget);
        const qint64 peakKiB = statusKiB("VmHWM");
        std::printf("run %d: first screen %8.1f ms; peak %lld MiB, %lld MiB above the start: %.2fx the inputs "
                    "(%.1f MiB)\n",
                    ++run, own, peakKiB / 1024, (peakKiB - startKiB) / 1024,
                    (peakKiB - startKiB) / 1024.0 / inputMiB, inputMiB);
        const TextComparePanes* panes = widget.findChild<TextComparePanes*>();
        if (firstScreenOnly) {
            // Nothing after the first screen is measured.
        } else if (panes->rowsReadOnly()) {
            QElapsedTimer scrolling;
            scrolling.start();
            const int pages = paintEveryPage(widget);
            const qint64 scrolledKiB = statusKiB("VmHWM");
            std::printf("       read-only, every row painted (%d pages in %.1f s): peak %lld MiB above the start: "
                        "%.2fx the inputs\n",
                        pages, scrolling.nsecsElapsed() / 1e9, (scrolledKiB - startKiB) / 1024,
                        (scrolledKiB - startKiB) / 1024.0 / inputMiB);
        } else {
            // The panes go on taking rows in slices after the first screen: the peak once all are in.
            while (!panes->pane(Side::Left)->allRowsShown() || !panes->pane(Side::Right)->allRowsShown())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 filledKiB = statusKiB("VmHWM");
            std::printf("       with every row in the panes: peak %lld MiB above the start: %.2fx the inputs\n",
                        (filledKiB - startKiB) / 1024, (filledKiB - startKiB) / 1024.0 / inputMiB);
            // A narrower and a wider window: each width change used to lay out every row anew.
            for (const int width : {1000, 1600}) {
                widget.resize(width, 900);
                QCoreApplication::processEvents();
            }
            const qint64 resizedKiB = statusKiB("VmHWM");
            std::printf("       after two window resizes: peak %lld MiB above the start: %.2fx the inputs\n",
                        (resizedKiB - startKiB) / 1024, (resizedKiB - startKiB) / 1024.0 / inputMiB);
        }
        return own / 1e3;
    };
    printTurns("first screen", "GNU diff", timeInTurns(runs, ours, [&] { return gnuDiffMs(left, right) / 1e3; }));
    printLoad();
    return 0;
}

int measureClose(const QString& left, const QString& right)
{
    printLoad();
    const int baseline = threadCount();
    double worstClose = 0;
    double worstEnd = 0;
    for (const int delayMs : {0, 50, 150, 300, 600, 1000, 1500, 2000}) {
        auto* widget = new TextCompareWidget;
        widget->pathEdit(Side::Left)->setText(left);
        widget->pathEdit(Side::Right)->setText(right);
        QElapsedTimer timer;
        timer.start();
        widget->onCompare();
        while (timer.elapsed() < delayMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool running = widget->isComparing();
        QElapsedTimer closing;
        closing.start();
        delete widget;
        const double closeMs = closing.nsecsElapsed() / 1e6;
        while (threadCount() > baseline && closing.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double endMs = closing.nsecsElapsed() / 1e6;
        std::printf("closed %5d ms into the compare (%s): closing took %6.2f ms, the worker ended %7.1f ms after "
                    "it\n",
                    delayMs, running ? "running" : "done", closeMs, endMs);
        if (running) {
            worstClose = std::max(worstClose, closeMs);
            worstEnd = std::max(worstEnd, endMs);
        }
        QCoreApplication::processEvents();
    }
    std::printf("longest close of a running compare %.2f ms; its worker ended at most %.1f ms after\n", worstClose,
                worstEnd);
    printLoad();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = application.arguments().mid(1);
    const int runs = takeRunsOption(&args, 3);
    const bool firstScreenOnly = args.removeAll(QStringLiteral("--first-screen")) > 0;
    if (args.size() == 3 && args[0] == QLatin1String("--close"))
        return measureClose(args[1], args[2]);
    if (args.size() == 2)
        return measureWindow(args[0], args[1], runs, firstScreenOnly);
    std::fprintf(stderr, "usage: bench_textcompare_window LEFT RIGHT [--runs N]\n"
                         "       bench_textcompare_window --close LEFT RIGHT\n");
    return 2;
}
