// Generates two CSV tables of the given number of rows (8 columns, about 1% of the rows changed,
// inserted or deleted), then reads, parses and compares them in key mode and in row-order mode,
// printing the time of each run and the peak memory.
#include "ProcessStatus.h"
#include "table/TableCompareJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    QFile left(dir.filePath("left.csv"));
    QFile right(dir.filePath("right.csv"));
    if (!left.open(QIODevice::WriteOnly) || !right.open(QIODevice::WriteOnly))
        return 1;
    QRandomGenerator random(7);
    const QByteArray header = "id,name,city,amount,date,code,flag,note\n";
    left.write(header);
    right.write(header);
    for (int i = 0; i < rows; ++i) {
        const QByteArray line = QByteArray::number(i) + ",name" + QByteArray::number(i % 977) + ",city"
                                + QByteArray::number(i % 131) + ',' + QByteArray::number(i * 7 % 100003)
                                + ",2026-12-" + QByteArray::number(i % 28 + 1) + ",C" + QByteArray::number(i % 4099)
                                + ',' + (i % 2 ? "Y" : "N") + ",note\n";
        const quint32 dice = random.bounded(300);
        if (dice != 0)
            left.write(line);
        if (dice == 1)
            continue;
        right.write(dice == 2 ? QByteArray(line).replace(",note", ",changed") : line);
        if (dice == 3)
            right.write("x" + line);
    }
    left.close();
    right.close();
    std::printf("rows %d, left %.1f MB, right %.1f MB\n", rows, left.size() / 1048576.0, right.size() / 1048576.0);

    for (const int key : {-1, 0, -1, 0}) {
        TableCompareJob job;
        job.leftPath = left.fileName();
        job.rightPath = right.fileName();
        job.keyColumn = key;
        QElapsedTimer timer;
        timer.start();
        const TableCompareOutcome outcome = runTableCompare(job);
        const qint64 ms = timer.elapsed();
        if (!outcome.result)
            return 2;
        std::printf("%s: %lld ms, %d same, %d modified, %d left only, %d right only\n",
                    key < 0 ? "row order" : "key", static_cast<long long>(ms), outcome.result->sameCount,
                    outcome.result->modifiedCount, outcome.result->leftOnlyCount, outcome.result->rightOnlyCount);
    }
    std::printf("peak memory %lld MiB\n", static_cast<long long>(statusKiB("VmHWM") / 1024));
    return 0;
}
