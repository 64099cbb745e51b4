#include "foldertools/OutsideProgram.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace {

// How often a waiting run looks at its cancel flag.
constexpr int kCancelPollMs = 100;
constexpr int kClosedOutputWaitMs = 10;

} // namespace

OutsideProgramResult runOutsideProgram(const OutsideProgramCall& call)
{
    OutsideProgramResult result;
    QProcess process;
    process.setProgram(call.program);
    process.setArguments(call.arguments);
    if (!call.environment.isEmpty())
        process.setProcessEnvironment(call.environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(std::max(call.timeoutMs, 1)))
        return result;
    process.closeWriteChannel();

    const auto takeOutput = [&]() {
        const QByteArray piece = process.readAllStandardOutput();
        if (piece.isEmpty())
            return true;
        if (!call.outputSink) {
            result.standardOutput += piece;
            return true;
        }
        return call.outputSink(piece);
    };
    const auto stop = [&](OutsideProgramResult::End end) {
        process.kill();
        process.waitForFinished(-1);
        result.end = end;
        result.standardError = process.readAllStandardError();
        return result;
    };

    while (process.state() != QProcess::NotRunning) {
        const qint64 left = call.timeoutMs - clock.elapsed();
        if (left <= 0)
            return stop(OutsideProgramResult::End::TimedOut);
        if (isCancelled(call.cancel))
            return stop(OutsideProgramResult::End::Cancelled);
        const int slice = static_cast<int>(std::min<qint64>(left, kCancelPollMs));
        // Ends early when output arrives or the program ends. A program that closed its output
        // but runs on makes it return at once: a short wait for its end keeps that from spinning.
        if (!process.waitForReadyRead(slice) && process.state() != QProcess::NotRunning)
            process.waitForFinished(std::min(slice, kClosedOutputWaitMs));
        if (!takeOutput())
            return stop(OutsideProgramResult::End::SinkFailed);
    }
    if (!takeOutput())
        return stop(OutsideProgramResult::End::SinkFailed);
    result.end = OutsideProgramResult::End::Finished;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardError = process.readAllStandardError();
    return result;
}
