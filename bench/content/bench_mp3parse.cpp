// Times parseMp3File over many generated MP3 files against `id3v2 -l` and `exiftool` on the same
// files, the three in turns, best and median of 3 each, with the load average, and shows that the
// parser's memory does not grow with the file size.
// Run by hand:  bench_mp3parse [folder] [count]   (defaults: a new folder under /tmp, 10000)
// Each file has an ID3v2 tag (v2.3 and v2.4 alternately), a Layer III header, 3 to 8 MB of zero
// audio (a hole where the file system allows, so the set takes little disk) and an ID3v1 tag.
// The files are removed at the end.

#include "content/engine/Mp3File.h"
#include "Mp3Builder.h"
#include "BestOf.h"
#include "ProcessStatus.h"
#include "ToolTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

bool writeMp3(const QString& path, int index, qint64 size)
{
    const int version = index % 2 ? 4 : 3;
    const QByteArray number = QByteArray::number(index);
    const QByteArray tag = mp3::id3v2(version,
                                      {{"TIT2", mp3::text("Title " + number)},
                                       {"TPE1", mp3::text("Artist " + number)},
                                       {"TALB", mp3::text("Album")},
                                       {"TYER", mp3::text("2001")},
                                       {"TCON", mp3::text("Rock")},
                                       {"TRCK", mp3::text(QByteArray::number(index % 20 + 1))},
                                       {"COMM", QByteArray("\x00" "eng" "\x00" "Generated", 14)}},
                                      256);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(tag + mp3::audioHeader()) < 0 || !file.resize(size - 128)
        || !file.seek(size - 128))
        return false;
    return file.write(mp3::id3v1("V1 " + number, "V1 artist", "V1 album", "2002", 17)) == 128;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QTemporaryDir temporary(args.value(1, QDir::tempPath()) + QStringLiteral("/bench_mp3parse-XXXXXX"));
    const int count = args.value(2, QStringLiteral("10000")).toInt();
    if (!temporary.isValid() || count <= 0) {
        out << "usage: bench_mp3parse [folder] [count]\n";
        return 2;
    }

    QRandomGenerator random(33);
    QStringList files;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = temporary.filePath(QStringLiteral("song%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        const qint64 size = 3'000'000 + random.bounded(5'000'001);
        if (!writeMp3(path, i, size)) {
            out << "cannot write " << path << "\n";
            return 1;
        }
        files << path;
        bytes += size;
    }
    out << count << " files, " << bytes / 1'000'000 << " MB in all\n";

    // One pass to bring the files' first and last pages into the cache for every reader alike.
    for (const QString& path : files)
        parseMp3File(path);

    const qint64 peakBefore = statusKiB("VmHWM");
    int titled = 0;
    const QList<QList<double>> seconds = timeEachInTurns(
        kLeastTurns, {[&] {
                          return secondsOf([&] {
                              titled = 0;
                              for (const QString& path : files)
                                  titled += parseMp3File(path).title.isEmpty() ? 0 : 1;
                              return true;
                          });
                      },
                      [&] { return timeProgramOverFiles(QStringLiteral("id3v2"), {QStringLiteral("-l")}, files); },
                      [&] {
                          return timeProgramOverFiles(QStringLiteral("exiftool"),
                                                      {QStringLiteral("-q"), QStringLiteral("-fast")}, files);
                      }});
    out << "in turns, " << kLeastTurns << " runs each (load average " << loadAverage() << "):\n";
    out << "parseMp3File: " << bestAndMedian(seconds.at(0)) << " (" << titled << " titles), peak memory " << peakBefore
        << " KiB before, " << statusKiB("VmHWM") << " KiB after\n";
    out << "id3v2 -l: " << bestAndMedian(seconds.at(1)) << "\n";
    out << "exiftool -fast: " << bestAndMedian(seconds.at(2)) << "\n";

    // The same file grown to 2 GB (a hole) reads no more than the small one.
    const QString huge = temporary.filePath(QStringLiteral("huge.mp3"));
    if (writeMp3(huge, 1, 2'000'000'000)) {
        const Mp3Info info = parseMp3File(huge);
        out << "2 GB file: " << info.duration << ", peak memory " << statusKiB("VmHWM") << " KiB\n";
    }

    return 0;
}
