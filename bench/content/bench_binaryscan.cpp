// Times the hex compare's scan of two large files against cmp, and reports the peak memory of
// each scan. Run by hand:  bench_binaryscan [folder] [size in MiB]   (defaults: /tmp, 2048)
// It writes four files of that size into the folder and removes them at the end.

#include "content/engine/BinaryCompareWorker.h"
#include "content/engine/BinaryDiffScan.h"
#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

namespace {

constexpr qint64 kChunk = 64LL * 1024 * 1024;

// Writes `size` bytes of pseudo-random content, changed by `change` (per 64 MiB chunk).
template <typename Change>
bool writeFile(const QString& path, qint64 size, Change change)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += kChunk) {
        QRandomGenerator base(quint32(done / kChunk) + 1);
        base.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        change(chunk, done);
        if (file.write(chunk.constData(), qMin(kChunk, size - done)) < 0)
            return false;
    }
    return true;
}

// One scan in this process; prints seconds, differing rows and memory, then exits.
int scanOnce(const QString& left, const QString& right, bool map)
{
    const auto access = map ? BinaryFileSource::Access::MapWhenPossible : BinaryFileSource::Access::WithoutMapping;
    QElapsedTimer timer;
    timer.start();
    BinaryFileSource a;
    BinaryFileSource b;
    if (!a.open(left, access) || !b.open(right, access))
        return 2;
    QList<qint64> rows;
    qint64 count = 0;
    bool capped = false;
    scanDiffRows(a, b, rows, count, capped, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.3f %lld %lld %lld\n", seconds, static_cast<long long>(count),
                static_cast<long long>(statusKiB("VmHWM")), static_cast<long long>(statusKiB("RssAnon")));
    return 0;
}

QString runSelf(const QStringList& args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

double timeCmp(const QString& a, const QString& b, bool listing, QString* lines)
{
    QElapsedTimer timer;
    timer.start();
    QProcess cmp;
    QProcess count;
    if (listing) {
        cmp.setStandardOutputProcess(&count);
        cmp.start("cmp", {"-l", a, b});
        count.start("wc", {"-l"});
        cmp.waitForFinished(-1);
        count.closeWriteChannel();
        count.waitForFinished(-1);
        *lines = QString::fromUtf8(count.readAllStandardOutput()).trimmed();
    } else {
        cmp.start("cmp", {a, b});
        cmp.waitForFinished(-1);
    }
    return timer.nsecsElapsed() / 1e9;
}

// Drops the file from the page cache, so that the next measurement reads it from the disk.
void evict(const QString& path)
{
#if defined(Q_OS_LINUX)
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
#else
    Q_UNUSED(path);
#endif
}

// Reads a file once so that every measurement starts from the page cache.
void warm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (file.read(buffer.data(), buffer.size()) > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "--scan")
        return scanOnce(args[2], args[3], args[4] == "map");

    const QString folder = args.size() > 1 ? args[1] : QDir::tempPath();
    const qint64 size = (args.size() > 2 ? args[2].toLongLong() : 2048) * 1024 * 1024;
    QDir dir(folder);
    const QString base = dir.filePath("ombre-bench-base.bin");
    const QString same = dir.filePath("ombre-bench-same.bin");
    const QString scattered = dir.filePath("ombre-bench-scattered.bin");
    const QString everywhere = dir.filePath("ombre-bench-everywhere.bin");
    QTextStream out(stdout);
    out << "writing 4 files of " << size / (1024 * 1024) << " MiB into " << folder << Qt::endl;

    // Scattered: one byte changed every 1,000,003 bytes, so about one row in 62,500 differs.
    constexpr qint64 kScatterStep = 1000003;
    const bool written =
        writeFile(base, size, [](QByteArray&, qint64) {}) && writeFile(same, size, [](QByteArray&, qint64) {}) &&
        writeFile(scattered, size,
                  [](QByteArray& chunk, qint64 at) {
                      for (qint64 p = (kScatterStep - at % kScatterStep) % kScatterStep; p < chunk.size(); p += kScatterStep)
                          chunk[p] = char(~chunk[p]);
                  }) &&
        writeFile(everywhere, size, [](QByteArray& chunk, qint64) {
            for (char& c : chunk)
                c = char(~c);
        });
    if (!written) {
        out << "cannot write the files" << Qt::endl;
        return 1;
    }

    struct Case
    {
        const char* name;
        QString right;
    };
    const Case cases[] = {{"identical", same}, {"scattered rows", scattered}, {"differing everywhere", everywhere}};
    // The fastest of three runs, so that one figure disturbed by other work on the machine does
    // not decide the ratio.
    const auto fastest = [](const std::function<QStringList()>& run) {
        QStringList best;
        for (int i = 0; i < 3; ++i) {
            const QStringList figures = run();
            if (best.isEmpty() || figures.value(0).toDouble() < best.value(0).toDouble())
                best = figures;
        }
        return best;
    };
    out << "from the page cache (fastest of 3):" << Qt::endl;
    out << "case                  scan(map)  rows        peak RSS  anon    | scan(read)  peak RSS | cmp      | cmp -l | wc -l" << Qt::endl;
    for (const Case& c : cases) {
        warm(base);
        warm(c.right);
        const QStringList mapped = fastest([&] { return runSelf({"--scan", base, c.right, "map"}).split(' '); });
        const QStringList read = fastest([&] { return runSelf({"--scan", base, c.right, "read"}).split(' '); });
        QString lines;
        const double cmpSeconds = fastest([&] {
            return QStringList{QString::number(timeCmp(base, c.right, false, nullptr))};
        }).value(0).toDouble();
        const double listSeconds = timeCmp(base, c.right, true, &lines);
        out << QString("%1 %2 s  %3 %4 MiB %5 MiB | %6 s  %7 MiB | %8 s | %9 s (%10 lines)")
                   .arg(QString(c.name), -20)
                   .arg(mapped.value(0), 7)
                   .arg(mapped.value(1), -11)
                   .arg(mapped.value(2).toLongLong() / 1024, 6)
                   .arg(mapped.value(3).toLongLong() / 1024, 4)
                   .arg(read.value(0), 7)
                   .arg(read.value(2).toLongLong() / 1024, 6)
                   .arg(cmpSeconds, 6, 'f', 3)
                   .arg(listSeconds, 6, 'f', 3)
                   .arg(lines)
            << Qt::endl;
    }
    // The disk of a shared machine is noisy: each figure is the median of three runs.
    out << "from the disk (files dropped from the page cache before each run; median of 3):" << Qt::endl;
    out << "case                  scan(map)  peak RSS | scan(read) | cmp" << Qt::endl;
    auto median = [](QList<double> runs) {
        std::sort(runs.begin(), runs.end());
        return runs.at(runs.size() / 2);
    };
    for (const Case& c : cases) {
        QList<double> mapped;
        QList<double> read;
        QList<double> cmp;
        qint64 peakKiB = 0;
        for (int run = 0; run < 3; ++run) {
            evict(base);
            evict(c.right);
            const QStringList m = runSelf({"--scan", base, c.right, "map"}).split(' ');
            mapped << m.value(0).toDouble();
            peakKiB = qMax(peakKiB, m.value(2).toLongLong());
            evict(base);
            evict(c.right);
            read << runSelf({"--scan", base, c.right, "read"}).split(' ').value(0).toDouble();
            evict(base);
            evict(c.right);
            cmp << timeCmp(base, c.right, false, nullptr);
        }
        out << QString("%1 %2 s  %3 MiB | %4 s  | %5 s")
                   .arg(QString(c.name), -20)
                   .arg(median(mapped), 7, 'f', 3)
                   .arg(peakKiB / 1024, 6)
                   .arg(median(read), 7, 'f', 3)
                   .arg(median(cmp), 6, 'f', 3)
            << Qt::endl;
    }
    for (const QString& path : {base, same, scattered, everywhere})
        QFile::remove(path);
    return 0;
}
