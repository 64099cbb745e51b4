#include "foldertools/OutsideProgram.h"

#include "core/SafeFileWriter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace {

// How often a waiting run looks at its cancel flag and its time limit.
constexpr int kPollMs = 50;
// A killed program has this long to go before the run gives up waiting for it.
constexpr int kKillWaitMs = 5000;
// Error output is a message for the user; a program that pours out more (find over a whole
// disk) is cut here rather than let it fill the memory.
constexpr qsizetype kMaxErrorOutput = 1 << 20;

void appendCapped(QByteArray* to, const QByteArray& bytes)
{
    if (to->size() < kMaxErrorOutput)
        to->append(bytes.left(kMaxErrorOutput - to->size()));
}

} // namespace

QString OutsideProgramResult::programMessage() const
{
    const QByteArray& said = errorOutput.trimmed().isEmpty() ? output : errorOutput;
    return QString::fromUtf8(said).trimmed();
}

OutsideProgramResult runOutsideProgram(const OutsideProgramCall& call)
{
    OutsideProgramResult result;
    // Started by its absolute path: a program file in the working folder never stands in for it.
    const QString path = QStandardPaths::findExecutable(call.program);
    if (path.isEmpty())
        return result;

    QProcess process;
    process.setProgram(path);
    process.setArguments(call.arguments);
    if (!call.workingFolder.isEmpty())
        process.setWorkingDirectory(call.workingFolder);
    if (!call.environment.isEmpty())
        process.setProcessEnvironment(call.environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(call.startLimitMs)) {
        result.status = OutsideProgramResult::Status::NotStarted;
        return result;
    }

    // Drained as it comes: a pipe left full would stall the program.
    const auto drain = [&]() {
        appendCapped(&result.errorOutput, process.readAllStandardError());
        const QByteArray piece = process.readAllStandardOutput();
        if (piece.isEmpty())
            return true;
        if (!call.outputSink) {
            result.output.append(piece);
            return true;
        }
        return call.outputSink(piece);
    };
    const auto stop = [&](OutsideProgramResult::Status why) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        appendCapped(&result.errorOutput, process.readAllStandardError());
        result.status = why;
        return result;
    };

    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        if (isCancelled(call.cancel))
            return stop(OutsideProgramResult::Status::Cancelled);
        if (clock.hasExpired(call.finishLimitMs))
            return stop(OutsideProgramResult::Status::TimedOut);
        // Wakes as soon as output arrives; once the program has closed its output there is
        // nothing more to read, and the wait is for its end.
        if (!process.waitForReadyRead(kPollMs) && process.state() != QProcess::NotRunning)
            process.waitForFinished(kPollMs);
        if (!drain())
            return stop(OutsideProgramResult::Status::SinkFailed);
    }
    if (!drain())
        return stop(OutsideProgramResult::Status::SinkFailed);
    // A program killed by a signal has no exit code to judge, and did not finish its work.
    if (process.exitStatus() == QProcess::CrashExit) {
        result.status = OutsideProgramResult::Status::Crashed;
        return result;
    }
    result.status = OutsideProgramResult::Status::Exited;
    result.exitCode = process.exitCode();
    return result;
}

OutsideProgramResult runOutsideProgramIntoFile(OutsideProgramCall call, const QString& targetFile)
{
    SafeFileWriter writer(targetFile);
    writer.skipDiskSync();
    if (!writer.open()) {
        OutsideProgramResult result;
        result.status = OutsideProgramResult::Status::SinkFailed;
        return result;
    }
    call.outputSink = [&writer](QByteArrayView piece) { return writer.write(piece); };
    OutsideProgramResult result = runOutsideProgram(call);
    if (result.succeeded() && !writer.commit())
        result.status = OutsideProgramResult::Status::SinkFailed;
    return result;
}
