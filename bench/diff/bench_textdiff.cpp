// Times the text compare from two file names to the rows, through the compare worker as the
// tool runs it, beside GNU diff and git on the same pair. Run by hand:
//   bench_textdiff LEFT RIGHT [--strict] [--runs N]
//                                              the worker (default options, or every difference
//                                              important) in turns with `diff LEFT RIGHT`, then
//                                              with `git diff --no-index --histogram LEFT RIGHT`:
//                                              best and median of N (5) runs each; the worker's
//                                              split into reading and decoding and the pipeline,
//                                              its peak memory against the inputs, and the
//                                              pipeline stage by stage
//   bench_textdiff --pairs LIST [--runs N]       for each pair of LIST ("LEFT<TAB>RIGHT" lines, as
//                                              bench/diff/real_pairs.sh writes them): the lines
//                                              that GNU diff marks changed beside ours (every
//                                              difference important, as `diff` compares), and
//                                              the best and median times of `diff` and of the
//                                              worker (default options), the two taking turns;
//                                              then the totals of the best times
//   bench_textdiff --cancel LEFT RIGHT          raises the worker's cancel flag at several
//                                              moments of a run and prints how long the worker
//                                              took to end after it
//   bench_textdiff --source OUT LINES [--repeats]
//                                              writes a C-like source file; --repeats makes about
//                                              half its lines blank lines, lone braces and the like
//   bench_textdiff --edit IN OUT [EVERY]       writes IN with an edit about every EVERY lines
//                                              (default 100): a changed, inserted or deleted line
// bench/diff/source_pair.sh writes a real pair: two versions of this repository's sources.

#include "diff/DiffEngine.h"
#include "diff/TextCompareWorker.h"
#include "diff/TextEncoding.h"
#include "diff/TextPipeline.h"
#include "BestOf.h"
#include "ProcessStatus.h"
#include "SpawnedRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace {

// Each stage's time, and how far its peak rose above what was resident when it started.
class StageClock
{
public:
    StageClock()
    {
        restartPeak();
        m_timer.start();
    }

    void lap(const char* stage)
    {
        const double ms = m_timer.nsecsElapsed() / 1e6;
        std::printf("  %-28s %10.1f ms   peak +%5lld MiB\n", stage, ms - m_last,
                    (statusKiB("VmHWM") - m_startKiB) / 1024);
        m_last = ms;
        restartPeak();
    }

private:
    void restartPeak()
    {
        resetPeakResident();
        m_startKiB = statusKiB("VmRSS");
    }

    QElapsedTimer m_timer;
    double m_last = 0;
    qint64 m_startKiB = 0;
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

// The fastest of `runs` runs of `run`, in milliseconds. What a run returns is dropped after its
// clock stops: freeing a result is not part of making it.
template <typename Run>
double bestMs(int runs, const Run& run)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        [[maybe_unused]] const auto result = run();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// Runs a reference program once on the pair for its peak memory; false when it did not run.
// Runs first, while this process is small: a child's peak size counts what it shared with its
// parent before it started the program.
bool printReferencePeak(const char* label, const QString& program, const QStringList& arguments)
{
    const qint64 ownKiB = statusKiB("VmRSS");
    if (!runQuietly(program, arguments)) {
        std::printf("%s did not run\n", label);
        return false;
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%-34s peak %5ld MiB (at most; this process had %lld MiB when it started it)\n", label,
                children.ru_maxrss / 1024, ownKiB / 1024);
    return true;
}

// Seconds a reference program takes on the pair; -1 when it did not run.
double referenceSeconds(const QString& program, const QStringList& arguments)
{
    return secondsOf([&] { return runQuietly(program, arguments); });
}

// Seconds the worker takes from the files to the rows. Its last result is dropped before the
// clock starts: freeing a result is not part of making the next.
double workerSeconds(const TextCompareJob& job, TextCompareOutcome* kept)
{
    *kept = TextCompareOutcome();
    return secondsOf([&] {
        *kept = textCompareWorker(job, nullptr);
        return true;
    });
}

void printLoad()
{
    std::printf("load average %s on %u cores\n", qPrintable(loadAverage()), std::thread::hardware_concurrency());
}

// The pipeline once more stage by stage through its public functions, to see where its time
// goes.
void printStages(const LineList& leftLines, const LineList& rightLines, const TextSessionSettings& settings, int runs)
{
    std::printf("pipeline stages one by one\n");
    StageClock stages;
    const DiffOptions options = diffOptionsFor(settings);
    if (normalizingChangesLines(settings, leftLines, rightLines)) {
        const EqualEnds ends = equalEndsOf(leftLines, rightLines, settings);
        stages.lap("equal ends");
        std::printf("    %lld lines at the start, %lld at the end\n", static_cast<long long>(ends.prefix),
                    static_cast<long long>(ends.suffix));
        const LineForms left = normalizedFormsBetween(leftLines, ends, settings);
        const LineForms right = normalizedFormsBetween(rightLines, ends, settings);
        stages.lap("normalise the rest");
        const RowKinds kinds = alignedRowKinds(left, right, ends, options);
        stages.lap("match and pair gaps");
        // One run of each stage is too few for its time on a shared machine.
        std::printf("  best of %d: equal ends %.1f ms, normalise the rest %.1f ms, match and pair gaps %.1f ms\n", runs,
                    bestMs(runs, [&] { return equalEndsOf(leftLines, rightLines, settings); }),
                    bestMs(runs,
                           [&] {
                               return std::make_pair(normalizedFormsBetween(leftLines, ends, settings),
                                                     normalizedFormsBetween(rightLines, ends, settings));
                           }),
                    bestMs(runs, [&] { return alignedRowKinds(left, right, ends, options); }));
    } else {
        const RowKinds kinds = alignedRowKinds(leftLines, rightLines, options);
        stages.lap("match and pair gaps");
    }
}

TextCompareJob jobFor(const QString& left, const QString& right, bool strict)
{
    TextCompareJob job;
    job.paths = {{left, right}};
    job.present = {{true, true}};
    if (strict) {
        job.settings.importantLeadingWhitespace = job.settings.importantEmbeddedWhitespace =
            job.settings.importantTrailingWhitespace = true;
    }
    return job;
}

int runWorker(const QString& leftPath, const QString& rightPath, bool strict, int runs)
{
    const TextCompareJob job = jobFor(leftPath, rightPath, strict);
    std::printf("files to rows through the compare worker, %s options\n", strict ? "strict" : "default");
    // The first run alone sets the peak: the result holds what the tool keeps (the bytes for
    // saving, the decoded lines, the rows) while it is measured.
    const qint64 startKiB = statusKiB("VmRSS");
    const TextCompareOutcome outcome = textCompareWorker(job, nullptr);
    const qint64 peakKiB = statusKiB("VmHWM");
    const qint64 keptKiB = statusKiB("VmRSS");
    if (!outcome.failure.isEmpty()) {
        std::printf("failed: %s\n", qPrintable(outcome.failure));
        return 1;
    }
    const double inputMiB = double(outcome.bytes[Side::Left].size + outcome.bytes[Side::Right].size) / 1048576.0;

    struct Reference {
        const char* label;
        QString program;
        QStringList arguments;
    };
    const Reference references[] = {
        {"GNU diff", QStringLiteral("diff"), {leftPath, rightPath}},
        {"git diff --no-index --histogram", QStringLiteral("git"),
         {QStringLiteral("diff"), QStringLiteral("--no-index"), QStringLiteral("--histogram"), leftPath, rightPath}},
    };
    TextCompareOutcome kept;
    for (const Reference& reference : references) {
        const TurnTimes times = timeInTurns(
            runs, [&] { return workerSeconds(job, &kept); },
            [&] { return referenceSeconds(reference.program, reference.arguments); });
        printTurns("  files to rows", reference.label, times);
    }
    kept = TextCompareOutcome();
    const double readMs = bestMs(runs, [&] { return readCompareInput(job, nullptr); });
    const TextCompareInput input = readCompareInput(job, nullptr);
    const LineList& leftLines = input.files[Side::Left].text.lines;
    const LineList& rightLines = input.files[Side::Right].text.lines;
    const double pipelineMs =
        bestMs(runs, [&] { return compareUserLines({{leftLines, rightLines}}, job.settings, {}, {}); });

    std::printf("  %-32s %8.1f ms   %.2f GB/s of input\n", "read and decode", readMs,
                inputMiB * 1048576.0 / 1e9 / (readMs / 1e3));
    std::printf("  %-32s %8.1f ms\n", "pipeline", pipelineMs);
    std::printf("  peak %lld MiB resident, %lld MiB above the start: %.1fx the inputs (%.1f MiB)\n",
                peakKiB / 1024, (peakKiB - startKiB) / 1024, (peakKiB - startKiB) / 1024.0 / inputMiB, inputMiB);
    std::printf("  kept by the result %lld MiB: %.1fx the inputs\n", (keptKiB - startKiB) / 1024,
                (keptKiB - startKiB) / 1024.0 / inputMiB);

    qsizetype kinds[4] = {};
    for (qsizetype row = 0; row < outcome.rows.size(); ++row)
        ++kinds[int(outcome.rows.kind(row))];
    std::printf("  %lld + %lld lines, %lld rows: %lld equal, %lld modified, %lld removed, %lld added\n",
                qlonglong(leftLines.size()), qlonglong(rightLines.size()), qlonglong(outcome.rows.size()),
                qlonglong(kinds[int(DiffLineKind::Equal)]), qlonglong(kinds[int(DiffLineKind::Modified)]),
                qlonglong(kinds[int(DiffLineKind::Removed)]), qlonglong(kinds[int(DiffLineKind::Added)]));
    printStages(leftLines, rightLines, job.settings, runs);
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

// Lines that GNU diff's normal output marks removed or added.
qsizetype gnuChangedLines(const QString& left, const QString& right)
{
    QProcess process;
    process.start(QStringLiteral("diff"), {left, right});
    process.waitForFinished(-1);
    qsizetype changed = 0;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        changed += line.startsWith("< ") || line.startsWith("> ") || line == "<" || line == ">";
    return changed;
}

// The lines our rows mark changed: every line of a row that is not equal.
qsizetype ownChangedLines(const DiffRows& rows)
{
    qsizetype changed = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.kind(row) != DiffLineKind::Equal)
            changed += (rows.line(row, Side::Left) >= 1) + (rows.line(row, Side::Right) >= 1);
    }
    return changed;
}

int runPairs(const QString& listPath, int runs)
{
    QByteArray list;
    if (!readFile(listPath, &list))
        return 1;
    printLoad();
    std::printf("%-44s %15s %8s %8s %6s %9s %9s %6s\n", "pair (left side)", "lines", "GNU", "ours", "x",
                "GNU ms", "ours ms", "x");
    qsizetype gnuTotal = 0;
    qsizetype ownTotal = 0;
    double gnuMsTotal = 0;
    double ownMsTotal = 0;
    int beyondLimit = 0;
    QList<double> medianRatios;
    for (const QByteArray& entry : list.split('\n')) {
        const QList<QByteArray> sides = entry.split('\t');
        if (sides.size() != 2)
            continue;
        const QString left = QString::fromLocal8Bit(sides[0]);
        const QString right = QString::fromLocal8Bit(sides[1]);
        const qsizetype gnu = gnuChangedLines(left, right);
        const TextCompareOutcome strict = textCompareWorker(jobFor(left, right, true), nullptr);
        const qsizetype own = ownChangedLines(strict.rows);
        // Taking turns, so that a change in the machine's load touches both alike.
        const TextCompareJob job = jobFor(left, right, false);
        TextCompareOutcome kept;
        const TurnTimes times = timeInTurns(
            runs, [&] { return workerSeconds(job, &kept); },
            [&] { return referenceSeconds(QStringLiteral("diff"), {left, right}); });
        const double gnuMs = TurnTimes::best(times.peer) * 1e3;
        const double ownMs = TurnTimes::best(times.ours) * 1e3;
        medianRatios << TurnTimes::median(times.ours) / TurnTimes::median(times.peer);
        const bool beyond = double(own) > 1.5 * double(gnu) + 10;
        beyondLimit += beyond;
        gnuTotal += gnu;
        ownTotal += own;
        gnuMsTotal += gnuMs;
        ownMsTotal += ownMs;
        const QString name = QStringLiteral("%1/%2").arg(QFileInfo(QFileInfo(left).path()).fileName(),
                                                         QFileInfo(left).fileName());
        std::printf("%-44s %7lld/%-7lld %8lld %8lld %6.2f %9.1f %9.1f %6.2f%s\n", qPrintable(name.right(44)),
                    qlonglong(strict.files[Side::Left].text.lines.size()), qlonglong(strict.files[Side::Right].text.lines.size()),
                    qlonglong(gnu), qlonglong(own), gnu > 0 ? double(own) / double(gnu) : 0.0, gnuMs, ownMs,
                    ownMs / gnuMs, beyond ? "  beyond 1.5x + 10" : "");
    }
    std::printf("total changed lines: GNU diff %lld, ours %lld: %.3fx; pairs beyond 1.5x + 10: %d\n",
                qlonglong(gnuTotal), qlonglong(ownTotal), gnuTotal > 0 ? double(ownTotal) / double(gnuTotal) : 0.0,
                beyondLimit);
    std::printf("total of the best times: GNU diff %.1f ms, ours %.1f ms: %.2fx; median over the pairs of "
                "ours/GNU diff by the median times: %.2fx (%d runs each, in turns)\n",
                gnuMsTotal, ownMsTotal, ownMsTotal / gnuMsTotal, TurnTimes::median(medianRatios),
                std::max(runs, kLeastTurns));
    printLoad();
    return 0;
}

// How soon a cancelled run ends: the flag is raised a while into the run, on another thread,
// and the time from raising it to the worker's return is printed.
int runCancel(const QString& left, const QString& right)
{
    printLoad();
    const TextCompareJob job = jobFor(left, right, false);
    QElapsedTimer whole;
    whole.start();
    const TextCompareOutcome outcome = textCompareWorker(job, nullptr);
    const double wholeMs = whole.nsecsElapsed() / 1e6;
    std::printf("uncancelled run: %.1f ms, %lld rows\n", wholeMs, qlonglong(outcome.rows.size()));
    double worstMs = 0;
    for (const int delayMs : {0, 20, 50, 100, 200, 400, 700, 1000, 1500, 2500}) {
        if (delayMs > wholeMs)
            break;
        CancelFlag cancel(false);
        std::atomic<qint64> endedNs{0};
        QElapsedTimer clock;
        clock.start();
        std::thread worker([&] {
            const TextCompareOutcome cancelled = textCompareWorker(job, &cancel);
            endedNs = clock.nsecsElapsed();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const qint64 raisedNs = clock.nsecsElapsed();
        cancel = true;
        worker.join();
        const double lateMs = std::max<qint64>(0, endedNs - raisedNs) / 1e6;
        worstMs = std::max(worstMs, lateMs);
        std::printf("  flag raised at %6.1f ms: the worker ended %6.1f ms later\n", raisedNs / 1e6, lateMs);
    }
    std::printf("longest time from the flag to the end: %.1f ms\n", worstMs);
    printLoad();
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_textdiff LEFT RIGHT [--strict] [--runs N]\n"
                         "       bench_textdiff --pairs LIST [--runs N]\n"
                         "       bench_textdiff --cancel LEFT RIGHT\n"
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
    const int runs = takeRunsOption(&args, 5);
    if (args.size() == 2 && args[0] == QLatin1String("--pairs"))
        return runPairs(args[1], runs);
    if (args.size() == 3 && args[0] == QLatin1String("--cancel"))
        return runCancel(args[1], args[2]);
    if (args.size() != 2)
        return usage();
    printLoad();
    printReferencePeak("GNU diff", QStringLiteral("diff"), {args[0], args[1]});
    printReferencePeak("git diff --no-index --histogram", QStringLiteral("git"),
                       {QStringLiteral("diff"), QStringLiteral("--no-index"), QStringLiteral("--histogram"), args[0],
                        args[1]});
    return runWorker(args[0], args[1], strict, runs);
}
