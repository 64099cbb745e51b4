// How soon a cancel ends the archive runs inside one large member, run by hand:
//   bench_archivecancel ARCHIVE [cancel after ms]
// ARCHIVE is best a small compressed tar holding one member of gigabytes of zeros, made with
//   truncate -s 1G zero.bin && tar -cf - zero.bin | bzip2 -1 > bomb.tar.bz2
// Prints how long listArchive takes whole, and for the listing, the full extraction and the
// extraction of the member how long each took to end once its flag was raised part-way (default
// 500 ms after its start), with the machine's load average.

#include "archive/engine/ArchiveBackend.h"

#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// Runs `step` with a flag raised `cancelAfterMs` after its start; the milliseconds from the raise
// to the end of the step, or -1 when it ended first.
double cancelLatencyMs(int cancelAfterMs, const std::function<void(const ArchiveRunControl&)>& step)
{
    CancelFlag cancel(false);
    ArchiveRunControl control;
    control.cancel = &cancel;
    QElapsedTimer raised;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(cancelAfterMs));
        raised.start();
        cancel = true;
    });
    step(control);
    // The timer was started before the flag was raised, and is read only once it was.
    const double latency = cancel ? raised.nsecsElapsed() / 1e6 : -1;
    canceller.join();
    return latency;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_archivecancel ARCHIVE [cancel after ms]\n");
        return 2;
    }
    const QString archive = QString::fromLocal8Bit(argv[1]);
    const int cancelAfterMs = argc > 2 ? std::atoi(argv[2]) : 500;
    std::printf("load average: %s\n", qPrintable(loadAverage()));

    ArchiveMembers members;
    QString error;
    QElapsedTimer whole;
    whole.start();
    if (!listArchive(archive, &members, &error)) {
        std::fprintf(stderr, "cannot list: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("listArchive whole: %.0f ms, %lld member(s)\n", whole.nsecsElapsed() / 1e6, qint64(members.size()));

    const double listing = cancelLatencyMs(cancelAfterMs, [&](const ArchiveRunControl& control) {
        ArchiveMembers listed;
        listArchive(archive, &listed, nullptr, control);
    });
    std::printf("listArchive cancelled after %d ms: ended %.1f ms after the cancel\n", cancelAfterMs, listing);

    QTemporaryDir target;
    const double extraction = cancelLatencyMs(cancelAfterMs, [&](const ArchiveRunControl& control) {
        extractArchive(archive, target.filePath(QStringLiteral("all")), nullptr, control);
    });
    std::printf("extractArchive cancelled after %d ms: ended %.1f ms after the cancel\n", cancelAfterMs, extraction);

    const ArchiveMember member = members.cbegin().value();
    const double one = cancelLatencyMs(cancelAfterMs, [&](const ArchiveRunControl& control) {
        extractArchiveMember(archive, member, target.filePath(QStringLiteral("one")), nullptr, control);
    });
    std::printf("extractArchiveMember cancelled after %d ms: ended %.1f ms after the cancel\n", cancelAfterMs, one);
    std::printf("load average: %s\n", qPrintable(loadAverage()));
    return 0;
}
