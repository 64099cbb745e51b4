// How soon the hex compare shows progress, and how evenly it goes on, on a pair of large sparse
// files (the scan reads them as zeros at memory speed, the worst case for the update rate).
// Run by hand:  bench_hexprogress [folder] [size in GiB]   (defaults: /tmp, 16)
// It makes two sparse files of that size in the folder and removes them at the end.

#include "content/engine/BinaryCompareWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args[1] : QDir::tempPath();
    const qint64 size = (args.size() > 2 ? args[2].toLongLong() : 16) * 1024 * 1024 * 1024;
    const QString left = QDir(folder).filePath("ombre-bench-progress-left.bin");
    const QString right = QDir(folder).filePath("ombre-bench-progress-right.bin");
    QTextStream out(stdout);
    for (const QString& path : {left, right}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
            out << "cannot make a sparse file of " << size << " bytes in " << folder << Qt::endl;
            return 1;
        }
    }

    QElapsedTimer timer;
    QList<qint64> shownAtMs;
    QList<int> percents;
    RunProgress progress([&](int percent) {
        shownAtMs << timer.elapsed();
        percents << percent;
    });
    timer.start();
    const BinaryCompareOutcome outcome = binaryCompareWorker(left, right, nullptr, &progress);
    const qint64 totalMs = timer.elapsed();
    QFile::remove(left);
    QFile::remove(right);

    qint64 longestGapMs = shownAtMs.isEmpty() ? totalMs : shownAtMs.first();
    for (qsizetype i = 1; i < shownAtMs.size(); ++i)
        longestGapMs = std::max(longestGapMs, shownAtMs[i] - shownAtMs[i - 1]);
    if (!shownAtMs.isEmpty())
        longestGapMs = std::max(longestGapMs, totalMs - shownAtMs.last());
    out << "pair of " << size / (1024 * 1024 * 1024) << " GiB sparse files: "
        << (outcome.result ? outcome.result->summary : outcome.failure) << Qt::endl;
    out << "whole compare        " << totalMs << " ms" << Qt::endl;
    out << "first progress after " << (shownAtMs.isEmpty() ? -1 : shownAtMs.first()) << " ms" << Qt::endl;
    out << "progress updates     " << shownAtMs.size() << " (last at " << (percents.isEmpty() ? -1 : percents.last())
        << " %)" << Qt::endl;
    out << "longest silence      " << longestGapMs << " ms" << Qt::endl;
    return 0;
}
