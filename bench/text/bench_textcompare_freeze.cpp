// How long the text compare tab keeps the window from answering on big inputs. For a pair of
// 100,000-line C++ files and a pair of 2 MB single-line JSON files it prints the worker's own
// compare time, the time from the compare's end to the first screen of rows, the longest gap
// between two turns of the event loop while the result is shown and coloured, and the time of
// each Next. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_textcompare_freeze [lines|json]
// or on a pair of files of your own (a million-line pair shows in the read-only row views):
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_textcompare_freeze LEFT RIGHT
#include "LoopWatch.h"
#include "CppLines.h"
#include "diff/TextCompareWorker.h"
#include "text/TextCompareWidget.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QByteArray jsonLine(int bytes, bool changed)
{
    QByteArray text = "[";
    for (int i = 0; text.size() < bytes; ++i) {
        const bool differs = changed && i % 997 == 3;
        text += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"item" + QByteArray::number(differs ? i + 1 : i)
            + "\",\"tags\":[\"a\",\"b\"],\"value\":" + QByteArray::number(i * 7) + "},";
    }
    text.chop(1);
    return text + "]";
}

void measure(const QString& name, const QString& left, const QString& right, QTextStream& out)
{
    TextCompareJob job;
    job.paths = {{left, right}};
    job.present = {{true, true}};
    QElapsedTimer timer;
    timer.start();
    const TextCompareOutcome outcome = textCompareWorker(job, nullptr);
    const double workerMs = timer.nsecsElapsed() / 1e6;

    TextCompareWidget widget;
    widget.resize(1400, 900);
    widget.show();
    QCoreApplication::processEvents();
    bool finished = false;
    QObject::connect(&widget, &TextCompareWidget::comparisonFinished, [&finished] { finished = true; });
    LoopWatch watch;
    widget.pathEdit(Side::Left)->setText(left);
    widget.pathEdit(Side::Right)->setText(right);
    watch.start();
    timer.restart();
    widget.onCompare();
    // The result arrives and the first screen of rows is built in one turn of the event loop:
    // the time from the last turn that saw the compare running to the painted first screen
    // bounds the time from the compare's end to the first screen.
    qint64 lastRunning = 0;
    while (widget.isComparing()) {
        lastRunning = timer.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    widget.repaint();
    const double shownMs = timer.nsecsElapsed() / 1e6;
    const double afterEndMs = (timer.nsecsElapsed() - lastRunning) / 1e6;
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    waitMs(1500); // whatever the view does after showing the rows
    const double longestGap = watch.longestMs();

    QList<double> nexts;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        widget.controller().onNextDiff();
        widget.repaint();
        QCoreApplication::processEvents();
        nexts << timer.nsecsElapsed() / 1e6;
    }
    out << name << ": " << outcome.rows.size() << " rows; worker alone " << qRound(workerMs) << " ms; first screen "
        << qRound(shownMs) << " ms after the start, at most " << qRound(afterEndMs)
        << " ms after the compare's end; longest event-loop gap " << qRound(longestGap) << " ms; Next";
    for (double next : nexts)
        out << ' ' << qRound(next) << " ms";
    out << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& bytes) { return writeBenchFile(dir, name, bytes); };
    if (argc > 2) {
        measure(QStringLiteral("the given pair"), QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                out);
        return 0;
    }
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only != QLatin1String("json"))
        measure(QStringLiteral("100,000-line C++ pair"), write(QStringLiteral("a.cpp"), cppLines(100000, false)),
            write(QStringLiteral("b.cpp"), cppLines(100000, true)), out);
    if (only != QLatin1String("lines"))
        measure(QStringLiteral("2 MB single-line JSON pair"), write(QStringLiteral("a.json"), jsonLine(2 << 20, false)),
            write(QStringLiteral("b.json"), jsonLine(2 << 20, true)), out);
    return 0;
}
