// How the table compare tab answers while it compares and shows two big tables. Give it the
// folder that `bench_tablecompare generate` wrote; it prints, for key and row-order mode, the
// time to the shown result, the longest gap between two turns of the event loop from Compare to
// a second after the result (the longest freeze), and the time of a repaint after scrolling to
// several places and of Next. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/content/bench_tablegrid DIR
#include "LoopWatch.h"
#include "content/TableCompareWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <cstdio>

namespace {

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tablegrid DIR\n");
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    TableCompareWidget widget;
    widget.resize(1400, 900);
    widget.show();
    QCoreApplication::processEvents();
    int finished = 0;
    QObject::connect(&widget, &TableCompareWidget::comparisonFinished, [&finished] { ++finished; });
    // The widgets have no names: the key chooser is the combo box that offers matching by row
    // order, the left grid the first table view.
    QComboBox* keys = nullptr;
    for (QComboBox* combo : widget.findChildren<QComboBox*>()) {
        if (combo->findData(-1) >= 0)
            keys = combo;
    }
    auto* grid = widget.findChild<QTableView*>();
    QToolButton* next = nullptr;
    for (QToolButton* button : widget.findChildren<QToolButton*>()) {
        if (button->text() == QLatin1String("Next"))
            next = button;
    }

    // Row order first (no key yet); the second compare, by key, replaces a shown result.
    for (const char* mode : {"row order", "key"}) {
        if (finished > 0)
            keys->setCurrentIndex(1);
        LoopWatch watch;
        QElapsedTimer timer;
        watch.start();
        timer.start();
        const int before = finished;
        widget.setPathsAndCompare(dir.filePath(QStringLiteral("left.csv")), dir.filePath(QStringLiteral("right.csv")));
        while (finished == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        widget.repaint();
        const qint64 shownMs = timer.elapsed();
        spin(1000);
        std::printf("%s: shown after %lld ms, longest freeze %.1f ms\n", mode, static_cast<long long>(shownMs),
                    watch.longestMs());

        QScrollBar* bar = grid->verticalScrollBar();
        for (const double place : {0.25, 0.5, 0.75, 1.0}) {
            timer.restart();
            bar->setValue(int(bar->maximum() * place));
            widget.repaint();
            std::printf("  scroll to %3.0f%% and repaint: %lld ms\n", place * 100, static_cast<long long>(timer.elapsed()));
        }
        bar->setValue(0);
        for (int i = 0; i < 3; ++i) {
            timer.restart();
            next->click();
            widget.repaint();
            std::printf("  Next and repaint: %lld ms\n", static_cast<long long>(timer.elapsed()));
        }
    }
    return 0;
}
