// Times each stage of the text compare pipeline on two files and compares with GNU diff and git
// on the same pair. Run by hand:
//   bench_textdiff LEFT RIGHT [--strict]       `diff LEFT RIGHT`, `git diff --no-index
//                                              --histogram LEFT RIGHT`, then the pipeline
//                                              (default options, or every difference important)
//   bench_textdiff --source OUT LINES [--repeats]
//                                              writes a C-like source file; --repeats makes about
//                                              half its lines blank lines, lone braces and the like
//   bench_textdiff --edit IN OUT [EVERY]       writes IN with an edit about every EVERY lines
//                                              (default 100): a changed, inserted or deleted line

#include "core/Concurrently.h"
#include "diff/DiffEngine.h"
#include "diff/TextEncoding.h"
#include "diff/TextPipeline.h"
#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>

namespace {

class StageClock
{
public:
    StageClock() { m_timer.start(); }

    void lap(const char* stage)
    {
        const double ms = m_timer.nsecsElapsed() / 1e6;
        std::printf("  %-28s %10.1f ms   peak %7lld MiB\n", stage, ms - m_last, statusKiB("VmHWM") / 1024);
        m_last = ms;
    }

    double total() const { return m_timer.nsecsElapsed() / 1e6; }

private:
    QElapsedTimer m_timer;
    double m_last = 0;
};

bool readFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    return true;
}

// Runs a reference program on the pair. Runs first, while this process is small: a child's
// peak size counts what it shared with its parent before it started the program.
void runReference(const char* label, const QString& program, const QStringList& arguments)
{
    const qint64 ownKiB = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        std::printf("%s did not run\n", label);
        return;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%-30s %10.1f ms   peak %7ld MiB (at most; this process had %lld MiB when it started it)\n", label,
                ms, children.ru_maxrss / 1024, ownKiB / 1024);
}

int runPipeline(const QString& leftPath, const QString& rightPath, bool strict)
{
    TextSessionSettings settings;
    if (strict) {
        settings.importantLeadingWhitespace = settings.importantEmbeddedWhitespace =
            settings.importantTrailingWhitespace = true;
    }
    std::printf("pipeline, %s options\n", strict ? "strict" : "default");
    StageClock clock;
    QByteArray leftBytes;
    QByteArray rightBytes;
    if (!readFile(leftPath, &leftBytes) || !readFile(rightPath, &rightBytes))
        return 1;
    // As the compare worker does: both sides at once.
    QStringList leftLines;
    QStringList rightLines;
    runConcurrently(
        true, [&] { leftLines = decodeCompareLines(leftBytes, QStringLiteral("auto")); },
        [&] { rightLines = decodeCompareLines(rightBytes, QStringLiteral("auto")); });
    clock.lap("read and decode");
    const QList<DiffLine> rows = computeTextDiff(leftLines, rightLines, settings);
    clock.lap("computeTextDiff");
    std::printf("  %-28s %10.1f ms\n", "total", clock.total());
    // A program that has compared before has its memory at hand; the first compare pays for
    // getting it from the system.
    StageClock again;
    computeTextDiff(leftLines, rightLines, settings);
    again.lap("computeTextDiff once more");

    // The same work again through the public stage functions, to see where the time goes.
    // They hand out normalised lines of their own, which computeTextDiff need not copy.
    std::printf("stages one by one\n");
    StageClock stages;
    const DiffOptions options = diffOptionsFor(settings);
    QList<DiffLine> stagedRows;
    if (needsNormalization(settings)) {
        const NormalizedLines left = normalizeLineList(leftLines, settings);
        const NormalizedLines right = normalizeLineList(rightLines, settings);
        stages.lap("normalise");
        const QList<QPair<int, int>> anchors = matchLines(left.lines, right.lines);
        stages.lap("match");
        stagedRows = diffLinesFromMatches(left.lines, right.lines, anchors, options);
        stages.lap("gap pairing");
        restoreOriginalLines(stagedRows, left, right, leftLines, rightLines, !settings.compareLineEndings);
    } else {
        const QList<QPair<int, int>> anchors = matchLines(leftLines, rightLines);
        stages.lap("match");
        stagedRows = diffLinesFromMatches(leftLines, rightLines, anchors, options);
        stages.lap("gap pairing");
    }
    stagedRows = demoteUnimportantOrphans(settings, std::move(stagedRows));
    stages.lap("restore and demote");

    qsizetype kinds[4] = {};
    for (const DiffLine& row : rows)
        ++kinds[row.kind];
    std::printf("  %lld + %lld lines, %lld rows: %lld equal, %lld modified, %lld removed, %lld added\n",
                qlonglong(leftLines.size()), qlonglong(rightLines.size()), qlonglong(rows.size()),
                qlonglong(kinds[Equal]), qlonglong(kinds[Modified]), qlonglong(kinds[Removed]),
                qlonglong(kinds[Added]));

    return 0;
}

// Function-shaped C with the blank lines, braces and statements real code repeats.
QStringList makeSource(int lineCount, bool repeats)
{
    QRandomGenerator random(20240601);
    const char* const common[] = {"", "}", "{", "    }", "    return 0;", "        break;", "    } else {",
                                  "#endif", "        continue;", "    return result;"};
    QStringList lines;
    lines.reserve(lineCount);
    int function = 0;
    while (lines.size() < lineCount) {
        lines << QStringLiteral("static int compute_%1(const struct item *items, int count)").arg(function)
              << QStringLiteral("{");
        const int body = 5 + int(random.bounded(30));
        for (int k = 0; k < body; ++k) {
            if (random.bounded(100) < (repeats ? 50 : 12)) {
                lines << QLatin1String(common[random.bounded(int(std::size(common)))]);
                continue;
            }
            const quint32 a = random.bounded(1000);
            switch (random.bounded(4)) {
            case 0: lines << QStringLiteral("    int value_%1 = items[%2].weight * %3;").arg(k).arg(a).arg(function); break;
            case 1: lines << QStringLiteral("    if (count > %1 && items[%2].flags & 0x%3) {").arg(a).arg(k).arg(function % 256, 0, 16); break;
            case 2: lines << QStringLiteral("        total_%1 += compute_%2(items + %3, count - 1);").arg(function).arg(a).arg(k); break;
            default: lines << QStringLiteral("    /* step %1 of %2: adjust by %3 */").arg(k).arg(function).arg(a); break;
            }
        }
        lines << QStringLiteral("    return total_%1;").arg(function) << QStringLiteral("}") << QString();
        ++function;
    }
    lines.resize(lineCount);
    return lines;
}

QStringList editLines(const QStringList& source, int every)
{
    QRandomGenerator random(77);
    QStringList out;
    out.reserve(source.size() + source.size() / every + 1);
    for (const QString& line : source) {
        if (random.bounded(quint32(every)) != 0) {
            out << line;
            continue;
        }
        switch (random.bounded(3)) {
        case 0: out << line + QStringLiteral(" /* edited */"); break;
        case 1: out << line << QStringLiteral("    inserted_call(%1);").arg(random.bounded(100000)); break;
        default: break; // deleted
        }
    }
    return out;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_textdiff LEFT RIGHT [--strict]\n"
                         "       bench_textdiff --source OUT LINES [--repeats]\n"
                         "       bench_textdiff --edit IN OUT [EVERY]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // A run stopped by a time limit still shows the stages it finished.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = application.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("--source"))
        return writeLines(args[1], makeSource(args[2].toInt(), args.contains(QStringLiteral("--repeats")))) ? 0 : 1;
    if (args.size() >= 3 && args[0] == QLatin1String("--edit")) {
        QByteArray bytes;
        if (!readFile(args[1], &bytes))
            return 1;
        const int every = args.size() > 3 ? std::max(1, args[3].toInt()) : 100;
        return writeLines(args[2], editLines(decodeLines(bytes, QStringLiteral("auto")), every)) ? 0 : 1;
    }
    const bool strict = args.removeAll(QStringLiteral("--strict")) > 0;
    if (args.size() != 2)
        return usage();
    runReference("GNU diff", QStringLiteral("diff"), {args[0], args[1]});
    runReference("git diff --no-index --histogram", QStringLiteral("git"),
                 {QStringLiteral("diff"), QStringLiteral("--no-index"), QStringLiteral("--histogram"), args[0], args[1]});
    return runPipeline(args[0], args[1], strict);
}
