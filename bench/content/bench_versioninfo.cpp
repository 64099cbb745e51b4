// Times readVersionInfo over many generated PE files and over the real PE files of a folder (by
// default Debian's libwine DLLs), against exiftool and Python's pefile reading the same strings,
// the three in turns, best and median of 3 each, with the load average.
// Run by hand:  bench_versioninfo [folder for the generated files] [count] [folder of real PE files]
// (defaults: a new folder under /tmp, 10000, /usr/lib/x86_64-linux-gnu/wine). The generated files
// are removed at the end.

#include "content/engine/VersionInfo.h"
#include "BestOf.h"
#include "PeBuilder.h"
#include "ToolTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Reads the version strings of every file given, as the tool does: fixed information, the first
// translation and its string table.
const char kPefileScript[] = R"(import sys, pefile
for path in sys.argv[1:]:
    try:
        pe = pefile.PE(path, fast_load=True)
        pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY['IMAGE_DIRECTORY_ENTRY_RESOURCE']])
        for info in getattr(pe, 'FileInfo', None) or []:
            for entry in info:
                for table in getattr(entry, 'StringTable', []):
                    dict(table.entries)
        pe.close()
    except Exception:
        pass
)";

QByteArray generatedPe(int index)
{
    pe::VersionSpec version;
    const QString number = QString::number(index);
    version.fixed.fileVersionLs = quint32(index);
    version.strings = {{"CompanyName", "Example " + number},
                       {"FileDescription", "Generated file " + number},
                       {"FileVersion", "1.0." + number},
                       {"InternalName", "file" + number},
                       {"LegalCopyright", "(c) Example"},
                       {"OriginalFilename", "file" + number + ".dll"},
                       {"ProductName", "Bench"},
                       {"ProductVersion", "1.0"}};
    pe::PeSpec spec;
    spec.versionBlock = pe::versionBlock(version);
    return pe::peFile(spec);
}

// Times every reader over the files; `label` names the set.
void compareReaders(QTextStream& out, const QString& label, const QStringList& files, const QString& script)
{
    for (const QString& path : files) // bring the files into the cache for every reader alike
        readVersionInfo(path);
    int withStrings = 0;
    const QList<QList<double>> seconds = timeEachInTurns(
        kLeastTurns, {[&] {
                          return secondsOf([&] {
                              withStrings = 0;
                              for (const QString& path : files)
                                  withStrings += readVersionInfo(path).keys.isEmpty() ? 0 : 1;
                              return true;
                          });
                      },
                      [&] {
                          return timeProgramOverFiles(QStringLiteral("exiftool"),
                                                      {QStringLiteral("-q"), QStringLiteral("-fast")}, files);
                      },
                      [&] { return timeProgramOverFiles(QStringLiteral("python3"), {script}, files); }});
    out << label << ": " << files.size() << " files, " << withStrings << " with strings; in turns, " << kLeastTurns
        << " runs each (load average " << loadAverage() << ")\n";
    out << "  readVersionInfo: " << bestAndMedian(seconds.at(0)) << "\n";
    out << "  exiftool -fast: " << bestAndMedian(seconds.at(1)) << "\n";
    out << "  python3 pefile: " << bestAndMedian(seconds.at(2)) << "\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QTemporaryDir temporary(args.value(1, QDir::tempPath()) + QStringLiteral("/bench_versioninfo-XXXXXX"));
    const int count = args.value(2, QStringLiteral("10000")).toInt();
    const QString realFolder = args.value(3, QStringLiteral("/usr/lib/x86_64-linux-gnu/wine"));
    if (!temporary.isValid() || count <= 0) {
        out << "usage: bench_versioninfo [folder] [count] [folder of real PE files]\n";
        return 2;
    }
    const QString script = temporary.filePath(QStringLiteral("read_versions.py"));
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(kPefileScript) < 0)
        return 1;
    scriptFile.close();

    QStringList generated;
    for (int i = 0; i < count; ++i) {
        const QString path = temporary.filePath(QStringLiteral("file%1.dll").arg(i, 5, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(generatedPe(i)) < 0)
            return 1;
        generated << path;
    }
    compareReaders(out, QStringLiteral("generated"), generated, script);

    QStringList real;
    QDirIterator found(realFolder, {QStringLiteral("*.dll"), QStringLiteral("*.exe")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        real << found.next();
    if (real.isEmpty())
        out << "no PE files under " << realFolder << "\n";
    else
        compareReaders(out, realFolder, real, script);
    return 0;
}
