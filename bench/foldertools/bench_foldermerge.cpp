// Three-way folder merge figures, run by hand:
//   bench_foldermerge [workdir]   three generated trees (base, left, right) of 100,000 files in
//                                 5,000 folders, sizes 100 to 4,100 bytes; each side changes 3%
//                                 of the files, deletes 1% and adds 1% of its own
// The compare (scan, MD5 of every file, classification) is measured against hashing the same
// bytes with find | xargs md5sum and against diff -rq of base with each side, with a warm cache,
// best of a few runs. The filling of the result tree with every path shown is timed on its own,
// as the window does it after a compare.

#include "foldertools/FolderMergeCompare.h"
#include "foldertools/FolderMergeWidget.h"

#include "BestOf.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int kRuns = 3;
constexpr int kFolders = 5000;
constexpr int kFilesPerFolder = 20;

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray randomText(QRandomGenerator& random)
{
    QByteArray content(int(100 + random.bounded(4000)), Qt::Uninitialized);
    for (char& c : content)
        c = char('a' + random.bounded(26));
    return content;
}

void makeTrees(const QString& root)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    std::printf("making the trees in %s ...\n", qPrintable(root));
    QRandomGenerator random(26);
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = QString("/t%1/s%2").arg(folder / 100).arg(folder % 100);
        for (const char* tree : {"/base", "/left", "/right"})
            QDir().mkpath(root + tree + path);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            const QString name = path + QString("/file%1.txt").arg(f);
            const QByteArray content = randomText(random);
            writeFile(root + "/base" + name, content);
            for (const char* side : {"/left", "/right"}) {
                const int roll = int(random.bounded(100));
                if (roll == 0)
                    continue; // deleted on this side
                writeFile(root + side + name, roll < 4 ? randomText(random) : content);
                if (roll == 4)
                    writeFile(root + side + path + QString("/added%1.txt").arg(f), randomText(random));
            }
        }
    }
    writeFile(root + "/done", "");
}

qint64 shellMs(const QString& command)
{
    return bestOfMs(kRuns, [&command] {
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        shell.waitForFinished(-1);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/ombre-bench-foldermerge";
    makeTrees(work);
    const FolderMergeRoots roots{work + "/base", work + "/left", work + "/right"};

    const QString md5sum = QStringLiteral("cd '%1' && find base left right -type f -print0 | xargs -0 md5sum > /dev/null").arg(work);
    shellMs(md5sum); // warms the cache
    FolderMergeResult result;
    const qint64 peakBefore = statusKiB("VmHWM");
    const qint64 compareMs = bestOfMs(kRuns, [&] { result = compareFolderTrees(roots, nullptr, nullptr); });
    const qint64 peakAfter = statusKiB("VmHWM");
    const qint64 md5sumMs = shellMs(md5sum);
    const qint64 diffMs = shellMs(QStringLiteral("cd '%1' && diff -rq base left > /dev/null; diff -rq base right > /dev/null").arg(work));
    int changed = 0;
    for (const FolderMergeEntry& entry : std::as_const(result.entries))
        changed += entry.status != Unchanged ? 1 : 0;
    std::printf("folder merge: %d paths, %d changed, %d conflicts\n", int(result.entries.size()), changed,
                result.conflictCount);
    std::printf("  compareFolderTrees          %6lld ms\n", compareMs);
    std::printf("  find | xargs md5sum         %6lld ms\n", md5sumMs);
    std::printf("  diff -rq base left + right  %6lld ms\n", diffMs);
    std::printf("  peak resident size %lld KiB before, %lld KiB after\n", peakBefore, peakAfter);

    FolderMergeWidget widget;
    widget.basePathEdit->setText(roots.base);
    widget.leftPathEdit->setText(roots.left);
    widget.rightPathEdit->setText(roots.right);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    QElapsedTimer clock;
    clock.start();
    widget.onCompare();
    if (!finished.wait(600000))
        qFatal("the compare did not finish");
    std::printf("  widget compare, tree included  %6lld ms\n", clock.elapsed());
    const qint64 fillMs = bestOfMs(kRuns, [&widget] { widget.onFilterChanged(0); });
    std::printf("  result tree filled with every path in %lld ms\n", fillMs);
    return 0;
}
