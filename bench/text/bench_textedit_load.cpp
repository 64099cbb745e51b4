// Opens a big text file in the single-file editor and prints the longest turn of its event loop
// (how long the window froze at most), how long until the whole file was shown, and how long a
// save takes. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_textedit_load 50 cpp
// The arguments are the file size in MiB (default 50) and the file's suffix, which chooses the
// colouring (default "cpp"); the file is written to a temporary folder.
#include "LoopWatch.h"
#include "ProcessStatus.h"
#include "text/TextEditWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Lines of ordinary code with CR LF breaks and some non-ASCII text, `mebibytes` long.
QByteArray makeText(int mebibytes)
{
    const QByteArray line = "    int value = compute(alpha, beta, \"caf\xC3\xA9\"); // 42 lines of code\r\n";
    const qsizetype size = qsizetype(mebibytes) * 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(size + line.size());
    while (bytes.size() < size)
        bytes += line;
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int mebibytes = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("cpp");
    const QString path = dir.filePath(QStringLiteral("big.") + suffix);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(makeText(mebibytes)) < 0)
            return 1;
    }

    TextEditWidget editor;
    editor.resize(1200, 900);
    editor.show();
    QCoreApplication::processEvents();
    auto* pane = editor.findChild<QPlainTextEdit*>();

    LoopWatch loop;
    loop.start();
    QElapsedTimer timer;
    timer.start();
    editor.loadFile(path);
    const double callMs = elapsedMs(timer);
    // Shown in full once the pane takes typing again.
    while (pane->isReadOnly())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double shownMs = elapsedMs(timer);
    loop.timer.stop();
    const double longestTurn = loop.longestMs();

    pane->moveCursor(QTextCursor::End);
    timer.restart();
    pane->insertPlainText(QStringLiteral("x"));
    QCoreApplication::processEvents();
    const double typeMs = elapsedMs(timer);

    timer.restart();
    const bool saved = editor.saveUnsavedChanges();
    const double saveMs = elapsedMs(timer);

    out << "file: " << mebibytes << " MiB, " << pane->blockCount() << " lines, ." << suffix << "\n"
        << "loadFile returns after: " << callMs << " ms\n"
        << "whole file shown after: " << shownMs << " ms\n"
        << "longest turn of the event loop while loading: " << longestTurn << " ms\n"
        << "a key typed at the end: " << typeMs << " ms\n"
        << "save (" << (saved ? "written" : "FAILED") << "): " << saveMs << " ms\n"
        << "peak memory: " << statusKiB("VmHWM") / 1024 << " MiB\n";
    return saved ? 0 : 1;
}
