// Times the hex compare's scan of two large files against cmp, and reports the peak memory of
// each scan. Run by hand:  bench_binaryscan [folder] [size in MiB]   (defaults: /tmp, 2048)
// It writes four files of that size into the folder and removes them at the end. The scans and
// cmp run in turns, three times each (ours mapped, ours read, cmp, cmp -l, ...), best and median,
// from the page cache and then from the disk (both files dropped from the cache before every
// run, ours and cmp's alike); the load average is printed.

#include "content/engine/BinaryCompareWorker.h"
#include "content/engine/BinaryDiffScan.h"
#include "BestOf.h"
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
    // Seconds of one scan in a new process, its peak and anonymous memory noted.
    qint64 peakKiB = 0;
    qint64 anonKiB = 0;
    qint64 readPeakKiB = 0;
    QString rows;
    const auto scan = [&](const QString& right, bool map) {
        const QStringList figures = runSelf({"--scan", base, right, map ? "map" : "read"}).split(' ');
        if (figures.size() < 4)
            return -1.0;
        rows = figures.value(1);
        (map ? peakKiB : readPeakKiB) = qMax(map ? peakKiB : readPeakKiB, figures.value(2).toLongLong());
        if (map)
            anonKiB = qMax(anonKiB, figures.value(3).toLongLong());
        return figures.value(0).toDouble();
    };
    out << "from the page cache (in turns, best and median of 3; load average " << loadAverage() << "):" << Qt::endl;
    for (const Case& c : cases) {
        warm(base);
        warm(c.right);
        peakKiB = anonKiB = readPeakKiB = 0;
        QString lines;
        const QList<QList<double>> seconds = timeEachInTurns(
            kLeastTurns, {[&] { return scan(c.right, true); }, [&] { return scan(c.right, false); },
                          [&] { return timeCmp(base, c.right, false, nullptr); },
                          [&] { return timeCmp(base, c.right, true, &lines); }});
        out << QString("%1: scan (map) %2, %3 rows, peak RSS %4 MiB, anon %5 MiB | scan (read) %6, peak RSS %7 MiB | "
                       "cmp %8 | cmp -l | wc -l %9 (%10 lines)")
                   .arg(QString(c.name))
                   .arg(bestAndMedian(seconds.at(0)), rows)
                   .arg(peakKiB / 1024)
                   .arg(anonKiB / 1024)
                   .arg(bestAndMedian(seconds.at(1)))
                   .arg(readPeakKiB / 1024)
                   .arg(bestAndMedian(seconds.at(2)), bestAndMedian(seconds.at(3)), lines)
            << Qt::endl;
    }
    // The disk of a shared machine is noisy: the medians say more than the best here.
    out << "from the disk (both files dropped from the page cache before every run; in turns, best and median of 3; "
           "load average "
        << loadAverage() << "):" << Qt::endl;
    for (const Case& c : cases) {
        peakKiB = anonKiB = readPeakKiB = 0;
        const auto dropBoth = [&] {
            evict(base);
            evict(c.right);
        };
        dropBoth();
        const QList<QList<double>> seconds = timeEachInTurns(
            kLeastTurns,
            {[&] { return scan(c.right, true); }, [&] { return scan(c.right, false); },
             [&] { return timeCmp(base, c.right, false, nullptr); }},
            dropBoth);
        out << QString("%1: scan (map) %2, peak RSS %3 MiB | scan (read) %4 | cmp %5")
                   .arg(QString(c.name), bestAndMedian(seconds.at(0)))
                   .arg(peakKiB / 1024)
                   .arg(bestAndMedian(seconds.at(1)), bestAndMedian(seconds.at(2)))
            << Qt::endl;
    }
    out << "load average after: " << loadAverage() << Qt::endl;
    for (const QString& path : {base, same, scattered, everywhere})
        QFile::remove(path);
    return 0;
}
