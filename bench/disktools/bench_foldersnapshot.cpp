// A generated tree of 100,000 files in 5,000 folders: the plain scan against
// `find DIR -type f -printf '%P\t%s\t%T@\n'`, the hashed scan against
// `find DIR -type f -print0 | xargs -0 sha256sum`, warm cache, ours and the peer in turns, best
// and median of 3 each, with the load average; then writing and
// reading its snapshot and filling the compare list in one batch, with the peak memory.
// Usage: bench_foldersnapshot [files] [folders]

#include "BestOf.h"
#include "ProcessStatus.h"
#include "disktools/FolderSnapshotWidget.h"
#include "disktools/engine/FolderSnapshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int folders = argc > 2 ? QByteArray(argv[2]).toInt() : 5000;
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("tree"));
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(i % folders % 50).arg(i % folders);
        if (i < folders)
            QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/f%2.dat").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(64 + (i * 37) % 4000, char('a' + i % 26)));
    }

    FolderSnapshot snapshot;
    const auto scan = [&](bool hashed) {
        return [&, hashed] {
            return secondsOf([&] {
                snapshot = scanFolderSnapshot(root, hashed, nullptr);
                return true;
            });
        };
    };
    std::printf("%d files in %d folders\n", files, folders);
    printTurns("plain scan", "find -printf",
               timeInTurns(kLeastTurns, scan(false), [&] {
                   return shellSeconds(QStringLiteral("find '%1' -type f -printf '%P\\t%s\\t%T@\\n' > /dev/null").arg(root));
               }));
    printTurns("hashed scan", "find | xargs sha256sum",
               timeInTurns(kLeastTurns, scan(true), [&] {
                   return shellSeconds(QStringLiteral("find '%1' -type f -print0 | xargs -0 sha256sum > /dev/null").arg(root));
               }));
    const QString file = dir.filePath(QStringLiteral("tree.sqsnapshot"));
    const qint64 write = bestOfMs(3, [&] { writeFolderSnapshot(file, root, snapshot, nullptr); });
    FolderSnapshot read;
    const qint64 readTime = bestOfMs(3, [&] { readFolderSnapshot(file, &read, nullptr); });
    QTreeWidget tree;
    const qint64 fill = bestOfMs(3, [&] {
        FolderSnapshotWidget::fillSnapshotCompare(read, snapshot, &tree, nullptr, nullptr, nullptr);
    });

    std::printf("write %lld ms (%lld KiB); read %lld ms; compare and fill the list %lld ms (%d rows)\n", write,
                QFileInfo(file).size() / 1024, readTime, fill, tree.topLevelItemCount());
    std::printf("peak resident %lld MiB\n", statusKiB("VmHWM") / 1024);
    return 0;
}
