#include "foldertools/OutsideCommand.h"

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

QString OutsideRun::programMessage() const
{
    const QByteArray& said = errorOutput.trimmed().isEmpty() ? output : errorOutput;
    return QString::fromUtf8(said).trimmed();
}

OutsideRun runOutsideProgram(const OutsideCommand& command, const CancelFlag* cancel)
{
    OutsideRun run;
    const QString path = QStandardPaths::findExecutable(command.program);
    if (path.isEmpty())
        return run;

    QProcess process;
    process.setProgram(path);
    process.setArguments(command.arguments);
    if (!command.workingFolder.isEmpty())
        process.setWorkingDirectory(command.workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!command.outputFile.isEmpty())
        process.setStandardOutputFile(command.outputFile, QIODevice::Truncate);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(command.startLimitMs)) {
        run.status = OutsideRun::Status::NotStarted;
        return run;
    }

    // Drained as it comes: a pipe left full would stall the program.
    auto drain = [&]() {
        appendCapped(&run.errorOutput, process.readAllStandardError());
        run.output.append(process.readAllStandardOutput());
    };
    auto stop = [&](OutsideRun::Status why) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        run.status = why;
        return run;
    };

    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        if (isCancelled(cancel))
            return stop(OutsideRun::Status::Cancelled);
        if (clock.hasExpired(command.finishLimitMs))
            return stop(OutsideRun::Status::TimedOut);
        // Wakes as soon as output arrives; once the program has closed its output there is
        // nothing more to read, and the wait is for its end.
        if (!process.waitForReadyRead(kPollMs) && process.state() != QProcess::NotRunning)
            process.waitForFinished(kPollMs);
        drain();
    }
    drain();
    // A program killed by a signal has no exit code to judge, and did not finish its work.
    run.status = process.exitStatus() == QProcess::CrashExit ? OutsideRun::Status::Crashed
                                                             : OutsideRun::Status::Exited;
    run.exitCode = process.exitCode();
    return run;
}
