// Times what a user waits for when a hex view opens on a large file: opening the file, showing the
// first page, jumping to the last row and painting it. Run by hand:
//   bench_hexview [file]   (default: a sparse 64 GiB file made in the temporary folder)

#include "content/engine/BinaryDiffScan.h"
#include "content/engine/BinaryFileSource.h"
#include "content/BinaryHexView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QString path = app.arguments().value(1);
    const bool made = path.isEmpty();
    if (made) {
        path = QDir::temp().filePath("ombre-bench-hexview.bin");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(64LL * 1024 * 1024 * 1024)) {
            out << "cannot make a sparse file in " << QDir::tempPath() << Qt::endl;
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    BinaryFileSource source;
    if (!source.open(path)) {
        out << "cannot open " << path << Qt::endl;
        return 1;
    }
    const double opened = timer.nsecsElapsed() / 1e6;
    const qint64 rows = binaryRowCount(source.size(), source.size());
    BinaryHexView view;
    view.resize(900, 700);
    view.show();
    view.setData(&source, &source, rows, {rows - 1});
    view.grab();
    const double firstPage = timer.nsecsElapsed() / 1e6;
    timer.restart();
    view.scrollToRow(rows - 1);
    view.grab();
    const double lastPage = timer.nsecsElapsed() / 1e6;
    timer.restart();
    constexpr int kSteps = 200;
    for (int i = 0; i < kSteps; ++i) {
        view.setTopRow(view.topRow() - view.visibleRows());
        view.grab();
    }
    const double perPage = timer.nsecsElapsed() / 1e6 / kSteps;
    out << QString("%1: %2 bytes, %3 rows, mapped: %4\n").arg(path).arg(source.size()).arg(rows).arg(source.isMapped())
        << QString("open %1 ms, first page shown %2 ms, last row shown %3 ms, one page up %4 ms\n")
               .arg(opened, 0, 'f', 2)
               .arg(firstPage, 0, 'f', 2)
               .arg(lastPage, 0, 'f', 2)
               .arg(perPage, 0, 'f', 2)
        << Qt::flush;
    if (made)
        QFile::remove(path);
    return 0;
}
