// Times the text compare of two large files against GNU diff and git, side by side, and reports
// the peak memory of the compare. Run by hand:
//   bench_textdiff                 the standard pairs, made in a temporary folder
//   bench_textdiff LEFT RIGHT      a pair of your own
// The standard pairs: the C++ standard library's headers (about 130,000 lines, when installed;
// generated code otherwise) against a copy with 3,000 scattered edits, and 1,000,000 lines of
// generated code, heavy in repeated lines, against a copy with 1,000 scattered edits.

#include "diff/SourcePairs.h"

#include "diff/DiffEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// Each figure is the best of this many runs, so that a busy machine spoils less of them.
constexpr int kRuns = 3;

// The library pair stops at this many lines of headers.
constexpr int kLibraryLines = 130000;

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// One compare in this process, as the text compare runs it; prints its stage times, the rows
// and the peak memory, then exits.
int compareOnce(const QString& leftPath, const QString& rightPath)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer stage;
    stage.start();
    const QStringList left = readLines(leftPath);
    const QStringList right = readLines(rightPath);
    const double readSeconds = secondsSince(stage);
    stage.restart();
    const QList<QPair<int, int>> anchors = matchLines(left, right);
    const double matchSeconds = secondsSince(stage);
    stage.restart();
    const QList<DiffLine> rows = diffLinesFromMatches(left, right, anchors, DiffOptions());
    const double rowSeconds = secondsSince(stage);
    const double totalSeconds = secondsSince(total);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.4f %.4f %.4f %.4f %lld %ld\n", totalSeconds, readSeconds, matchSeconds, rowSeconds,
                static_cast<long long>(rows.size()), usage.ru_maxrss);
    return 0;
}

// The best wall time of a program over the runs.
double timeProgram(const QString& program, const QStringList& arguments)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForFinished(-1))
            return -1;
        best = std::min(best, secondsSince(timer));
    }
    return best;
}

// The best run of compareOnce in a child of its own, so that its peak memory is its own.
QStringList timeOurs(const QString& left, const QString& right)
{
    QStringList best;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--compare"), left, right});
        child.waitForFinished(-1);
        const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (best.isEmpty() || figures.value(0).toDouble() < best.value(0).toDouble())
            best = figures;
    }
    return best;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0;
}

// The headers of the newest C++ standard library installed, in path order, up to `limit` lines.
QStringList libraryHeaders(int limit)
{
    QStringList versions = QDir(QStringLiteral("/usr/include/c++")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
    if (versions.isEmpty())
        return {};
    QStringList files;
    QDirIterator it(QStringLiteral("/usr/include/c++/") + versions.last(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QStringList lines;
    for (const QString& path : files) {
        lines += readLines(path);
        if (lines.size() >= limit)
            break;
    }
    return lines.mid(0, limit);
}

void report(QTextStream& out, const QString& name, const QString& left, const QString& right)
{
    const QStringList ours = timeOurs(left, right);
    const double gnu = timeProgram(QStringLiteral("diff"), {left, right});
    const double git = timeProgram(QStringLiteral("git"), {QStringLiteral("diff"), QStringLiteral("--no-index"),
                                                           QStringLiteral("--histogram"), left, right});
    const qint64 inputBytes = QFileInfo(left).size() + QFileInfo(right).size();
    const double peakMiB = ours.value(5).toDouble() / 1024.0;
    out << name << Qt::endl
        << QStringLiteral("  input: %1 + %2 lines, %3 MiB").arg(readLines(left).size()).arg(readLines(right).size())
               .arg(double(inputBytes) / 1048576.0, 0, 'f', 1)
        << Qt::endl
        << QStringLiteral("  ours:  %1 s (read %2 s, match %3 s, rows %4 s), %5 rows, peak %6 MiB = %7 x input")
               .arg(ours.value(0), ours.value(1), ours.value(2), ours.value(3), ours.value(4))
               .arg(peakMiB, 0, 'f', 0)
               .arg(peakMiB * 1048576.0 / double(inputBytes), 0, 'f', 1)
        << Qt::endl
        << QStringLiteral("  GNU diff: %1 s   git diff --no-index --histogram: %2 s   ours / GNU diff: %3")
               .arg(gnu, 0, 'f', 4)
               .arg(git, 0, 'f', 4)
               .arg(ours.value(0).toDouble() / gnu, 0, 'f', 2)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--compare"))
        return compareOnce(args[2], args[3]);
    QTextStream out(stdout);
    if (args.size() == 3) {
        report(out, QStringLiteral("%1 against %2").arg(args[1], args[2]), args[1], args[2]);
        return 0;
    }

    QTemporaryDir folder;
    const QString left = folder.filePath(QStringLiteral("left.txt"));
    const QString right = folder.filePath(QStringLiteral("right.txt"));

    QStringList lines = libraryHeaders(kLibraryLines);
    const QString source = lines.isEmpty() ? QStringLiteral("generated code") : QStringLiteral("C++ library headers");
    if (lines.isEmpty())
        lines = generatedSource(kLibraryLines, 1);
    writeLines(left, lines);
    writeLines(right, withScatteredEdits(lines, 3000, 2));
    report(out, source + QStringLiteral(", 3,000 scattered edits"), left, right);

    lines = generatedSource(1000000, 3);
    writeLines(left, lines);
    writeLines(right, withScatteredEdits(lines, 1000, 4));
    report(out, QStringLiteral("1,000,000 lines of generated code, 1,000 scattered edits"), left, right);
    return 0;
}
