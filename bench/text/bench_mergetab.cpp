// Times the three-way merge tab on large inputs: the merge (read, merge, both branch panes, the
// merged pane and its colours) and the refresh after each keystroke in the merged text. Run
// offscreen on the files that bench_threewaymerge writes:
//   build/bench/diff/bench_threewaymerge 100000 500 /tmp/mergebench
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_mergetab /tmp/mergebench
#include "text/ThreeWayMergeWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mergetab DIR (holding base.txt, left.txt and right.txt)\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    ThreeWayMergeWidget tab;
    tab.resize(1400, 800);
    tab.show();
    tab.basePathEdit->setText(dir + QStringLiteral("/base.txt"));
    tab.leftPathEdit->setText(dir + QStringLiteral("/left.txt"));
    tab.rightPathEdit->setText(dir + QStringLiteral("/right.txt"));
    QElapsedTimer timer;
    timer.start();
    tab.onMerge();
    while (tab.isMerging())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("merge shown: %.1f ms\n", timer.nsecsElapsed() / 1e6);

    auto* merged = tab.findChild<QPlainTextEdit*>(QStringLiteral("mergedEdit"));
    const int lines = merged->document()->blockCount();
    double longest = 0;
    double total = 0;
    const int keys = 20;
    for (int k = 0; k < keys; ++k) {
        // Typing spread over the text, as a user moving through it would.
        QTextCursor cursor(merged->document()->findBlockByNumber(k * (lines / keys)));
        merged->setTextCursor(cursor);
        timer.restart();
        merged->insertPlainText(QStringLiteral("x"));
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, ms);
        total += ms;
    }
    std::printf("%d merged lines; keystroke with refresh: %.1f ms on average, %.1f ms at most\n", lines,
                total / keys, longest);
    return 0;
}
