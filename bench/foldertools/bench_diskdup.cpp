// Disk usage and duplicate search figures, run by hand:
//   bench_diskdup [workdir] [MiB]   the folder benchmarks' tree of 100,000 files in 5,000 folders
//                                   (sizes 100 to 4,100 bytes, so many files share a size), plus
//                                   three copies of one file of MiB mebibytes (default 1024)
// Disk usage is measured against du -sb, the duplicate search against hashing every file once
// with find | xargs md5sum; each figure is the best of a few runs with a warm cache. The filling
// of the disk usage tree with every file shown is timed on its own, as the window would do it.

#include "foldertools/DiskUsageWidget.h"
#include "foldertools/DuplicateSearch.h"
#include "foldertools/FolderInfo.h"

#include "BestOf.h"
#include "ProcessStatus.h"
#include "folder/BenchTrees.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;

qint64 shellMs(const QString& command)
{
    return bestOfMs(kRuns, [&command] {
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        shell.waitForFinished(-1);
    });
}

// Three copies of one large file, written once.
void makeBigCopies(const QString& folder, qint64 mebibytes)
{
    QDir().mkpath(folder);
    const QString first = folder + "/big1.bin";
    if (QFileInfo(first).size() != mebibytes * 1048576) {
        std::printf("writing three copies of %lld MiB ...\n", mebibytes);
        QFile file(first);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(first));
        QByteArray block(1048576, Qt::Uninitialized);
        QRandomGenerator random(3);
        for (qint64 i = 0; i < mebibytes; ++i) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block);
        }
        file.close();
        for (const char* name : {"/big2.bin", "/big3.bin"}) {
            QFile::remove(folder + name);
            QFile::copy(first, folder + name);
        }
    }
}

int countEntries(const FolderInfo& node)
{
    int count = 1 + int(node.files.size());
    for (const FolderInfo& child : node.children)
        count += countEntries(child);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/ombre-bench-diskdup";
    const qint64 bigMiB = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024;
    makeTrees(work);
    const QString tree = work + "/left";
    makeBigCopies(tree + "/big", bigMiB);

    // Disk usage.
    const qint64 before = statusKiB("RssAnon");
    FolderInfo root = scanFolderInfo(tree, 0, 50, nullptr);
    const qint64 after = statusKiB("RssAnon");
    const int entries = countEntries(root);
    const qint64 scanMs = bestOfMs(kRuns, [&tree] { scanFolderInfo(tree, 0, 50, nullptr); });
    const qint64 duMs = shellMs(QStringLiteral("du -sb '%1' > /dev/null").arg(tree));
    std::printf("disk usage: %d files, %d folders, %lld bytes\n", root.fileCount, root.folderCount + 1,
                root.totalSize);
    std::printf("  scanFolderInfo  %6lld ms\n  du -sb          %6lld ms\n", scanMs, duMs);
    std::printf("  memory: %lld KiB for %d entries, about %lld bytes each\n", after - before, entries,
                entries > 0 ? (after - before) * 1024 / entries : 0);

    DiskUsageWidget widget;
    widget.showFilesCheck->blockSignals(true);
    widget.showFilesCheck->setChecked(true);
    QElapsedTimer fill;
    fill.start();
    widget.onScanFinished(root, tree, 0, false);
    std::printf("  tree with every file shown: first view filled in %lld ms (%d entries in the result)\n", fill.elapsed(), entries);
    fill.start();
    widget.usageTree->clear();
    std::printf("  and cleared in %lld ms\n", fill.elapsed());

    // Duplicates.
    DuplicateSearchResult found;
    const qint64 peakBefore = statusKiB("VmHWM");
    const qint64 findMs = bestOfMs(kRuns, [&tree, &found] { found = findDuplicates(tree, nullptr); });
    int copies = 0;
    for (const DuplicateFinderGroup& group : found.groups)
        copies += int(group.paths.size());
    const qint64 md5sumMs =
        shellMs(QStringLiteral("find '%1' -type f ! -empty -print0 | xargs -0 md5sum > /dev/null").arg(tree));
    std::printf("duplicates: %d files, %d groups, %d copies\n", found.fileCount, int(found.groups.size()), copies);
    std::printf("  findDuplicates            %6lld ms\n  find | xargs md5sum       %6lld ms\n", findMs, md5sumMs);
    std::printf("  peak resident size %lld KiB before, %lld KiB after\n", peakBefore, statusKiB("VmHWM"));
    return 0;
}
