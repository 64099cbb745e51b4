// How long decoding a file takes, as the text compare reads it. Run by hand:
//   bench_textdecode FILE [ENCODING] [--runs N]
// ENCODING is an encoding id ("auto" when not given). Prints the best of N runs (default 7) of
// decodeText with a report, as the compares ask for one, and without, each as the process's CPU
// time (which counts every thread) and as wall time; then whether encodeText gives the file's
// bytes back.

#include "BestOf.h"
#include "diff/TextEncoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Best {
    double cpuMs = -1;
    double wallMs = -1;
};

template <typename Run>
Best bestOf(int runs, Run run)
{
    Best best;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer wall;
        wall.start();
        const double cpu = processCpuMs();
        run();
        const double cpuMs = processCpuMs() - cpu;
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        best.cpuMs = best.cpuMs < 0 ? cpuMs : std::min(best.cpuMs, cpuMs);
        best.wallMs = best.wallMs < 0 ? wallMs : std::min(best.wallMs, wallMs);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = takeRunsOption(&args, 7);
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: bench_textdecode FILE [ENCODING] [--runs N]\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const QString encodingId = args.size() == 3 ? args[2] : QStringLiteral("auto");

    TextDecodeReport report;
    QString text;
    const Best withReport = bestOf(runs, [&] { text = decodeText(bytes, encodingId, &report); });
    const Best without = bestOf(runs, [&] { text = decodeText(bytes, encodingId); });
    const bool same = encodeText(text, encodingId, bytes) == bytes;

    std::printf("%s: %.1f MB as %s (%s), %lld characters, best of %d\n", qPrintable(args[1]),
                double(bytes.size()) / 1e6, qPrintable(encodingId), qPrintable(report.codecName),
                static_cast<long long>(text.size()), runs);
    std::printf("  with report:    %8.1f ms CPU %8.1f ms wall%s\n", withReport.cpuMs, withReport.wallMs,
                report.bytesReplaced ? "  (bytes replaced)" : "");
    std::printf("  without report: %8.1f ms CPU %8.1f ms wall\n", without.cpuMs, without.wallMs);
    std::printf("  saved unchanged: %s\n", same ? "same bytes" : "DIFFERENT bytes");
    return 0;
}
