// How long the HTML report of a compare of two 100,000-line files takes to build and write, and
// how big it is; then the longest the window stalls while a compare runs and writes the report
// the command line asks for. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_textcompare_report [lines]
#include "LoopWatch.h"
#include "text/TextCompareWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QByteArray lines(int count, bool changed)
{
    QByteArray text;
    text.reserve(count * 60);
    for (int i = 0; i < count; ++i) {
        const bool differs = changed && i % 50 == 7;
        text += "    if (a < b && c > \"" + QByteArray::number(differs ? i * 3 : i * 2) + "\") step(" +
            QByteArray::number(i) + ");\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString left = dir.filePath(QStringLiteral("left.cpp"));
    const QString right = dir.filePath(QStringLiteral("right.cpp"));
    for (const auto& [path, changed] : {std::pair{left, false}, std::pair{right, true}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(lines(count, changed)) < 0)
            return 1;
    }

    TextCompareWidget widget;
    QEventLoop loop;
    QObject::connect(&widget, &TextCompareWidget::comparisonFinished, &loop, &QEventLoop::quit);
    widget.pathEdit(Side::Left)->setText(left);
    widget.pathEdit(Side::Right)->setText(right);
    widget.onCompare();
    loop.exec();

    const QString report = dir.filePath(QStringLiteral("report.html"));
    QElapsedTimer timer;
    timer.start();
    const bool written = widget.controller().writeHtmlReport(report);
    const double ms = timer.nsecsElapsed() / 1e6;
    QTextStream(stdout) << "report of " << count << " lines: " << (written ? "written" : "FAILED") << " in "
                        << ms << " ms, " << QFileInfo(report).size() / 1024 << " KiB\n";

    // The report the command line asks for, written once a compare ends: the longest the window
    // stalls from the compare's start until the file is there.
    const QString asked = dir.filePath(QStringLiteral("asked.html"));
    bool done = false;
    widget.writeReportWhenDone(&widget, asked, [&done](bool, const QString&) { done = true; });
    LoopWatch watch;
    watch.start();
    timer.restart();
    widget.onCompare();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    QTextStream(stdout) << "compare and report asked on the command line: " << timer.nsecsElapsed() / 1e6
                        << " ms, longest stall " << watch.longestMs() << " ms, " << QFileInfo(asked).size() / 1024
                        << " KiB\n";
    return written ? 0 : 1;
}
