// The table compare run on two generated CSV tables (8 columns, about 1% of the rows changed,
// inserted or deleted).
//
//   bench_tablecompare generate DIR [ROWS]        writes DIR/left.csv and DIR/right.csv (1,000,000 rows)
//   bench_tablecompare measure DIR key|order [N]  reads, parses and compares them N times (3), printing
//                                                 each run, the best, and the peak memory
//   bench_tablecompare cancel DIR key|order       raises the cancel flag while a run is under way and
//                                                 prints how long the run took to stop
//
// Each mode is measured in a process of its own, so that the peak memory is that mode's.
// bench/content/table_compare_bench.sh runs it beside the reference tools.
#include "ProcessStatus.h"
#include "table/TableCompareJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

int generate(const QString& dir, int rows)
{
    QFile left(QDir(dir).filePath(QStringLiteral("left.csv")));
    QFile right(QDir(dir).filePath(QStringLiteral("right.csv")));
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
                                + ',' + (i % 2 ? "Y" : "N") + ",nb\n";
        const quint32 dice = random.bounded(300);
        if (dice != 0)
            left.write(line);
        if (dice == 1)
            continue;
        right.write(dice == 2 ? QByteArray(line).replace(",nb", ",ch") : line);
        if (dice == 3)
            right.write("x" + line);
    }
    std::printf("rows %d, left %.1f MB, right %.1f MB\n", rows, left.size() / 1e6, right.size() / 1e6);
    return 0;
}

TableCompareJob jobFor(const QString& dir, const QString& mode)
{
    TableCompareJob job;
    job.paths[Side::Left] = QDir(dir).filePath(QStringLiteral("left.csv"));
    job.paths[Side::Right] = QDir(dir).filePath(QStringLiteral("right.csv"));
    job.keyColumn = mode == QLatin1String("key") ? 0 : -1;
    return job;
}

int measure(const QString& dir, const QString& mode, int repeats)
{
    const TableCompareJob job = jobFor(dir, mode);
    qint64 best = -1;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        const TableCompareOutcome outcome = runTableCompare(job, nullptr);
        const qint64 ms = timer.elapsed();
        if (!outcome.result) {
            std::printf("no result: %s\n", qPrintable(outcome.error));
            return 2;
        }
        best = best < 0 ? ms : std::min(best, ms);
        const TableCompareResult& result = *outcome.result;
        std::printf("%s: %lld ms, %d rows: %d same, %d modified, %d left only, %d right only\n", qPrintable(mode),
                    static_cast<long long>(ms), int(result.rows.size()), result.sameCount, result.modifiedCount,
                    result.leftOnlyCount, result.rightOnlyCount);
    }
    std::printf("%s: best of %d %lld ms, peak memory %lld MiB\n", qPrintable(mode), repeats,
                static_cast<long long>(best), static_cast<long long>(statusKiB("VmHWM") / 1024));
    return 0;
}

// The flag is raised at several moments of the run, so that every stage is caught at least once.
int cancel(const QString& dir, const QString& mode)
{
    const TableCompareJob job = jobFor(dir, mode);
    for (const int afterMs : {50, 200, 400, 700, 1000, 1500}) {
        CancelFlag flag(false);
        QElapsedTimer raised;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            raised.start();
            flag.store(true);
        });
        const TableCompareOutcome outcome = runTableCompare(job, &flag);
        canceller.join();
        std::printf("%s, flag raised after %d ms: %s, stopped %lld ms after the flag\n", qPrintable(mode), afterMs,
                    outcome.cancelled ? "cancelled" : "finished first", static_cast<long long>(raised.elapsed()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("generate") && args.size() >= 3)
        return generate(args.at(2), args.size() > 3 ? args.at(3).toInt() : 1000000);
    if (command == QLatin1String("measure") && args.size() >= 4)
        return measure(args.at(2), args.at(3), args.size() > 4 ? std::max(1, args.at(4).toInt()) : 3);
    if (command == QLatin1String("cancel") && args.size() >= 4)
        return cancel(args.at(2), args.at(3));
    std::fprintf(stderr, "usage: bench_tablecompare generate DIR [ROWS] | measure DIR key|order [N] | "
                         "cancel DIR key|order\n");
    return 1;
}
