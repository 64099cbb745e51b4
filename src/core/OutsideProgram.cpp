#include "core/OutsideProgram.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#endif

#include <vector>

extern char** environ;
#endif

namespace {

// How often a waiting run looks at its cancel flag and its time limit.
constexpr int kPollMs = 50;
// A killed program has this long to go before the run gives up waiting for it.
constexpr int kKillWaitMs = 5000;
// Error output is a message for the user; a program that pours out more (find over a whole
// disk) is cut here rather than let it fill the memory.
constexpr qsizetype kMaxErrorOutput = 1 << 20;
#ifdef Q_OS_UNIX
// The exit code of a child that could not be given its output file or started with its byte
// arguments; any failure will do, as the run must not pass for a success.
constexpr int kChildSetupFailedExitCode = 127;
#endif

void appendCapped(QByteArray* to, const QByteArray& bytes)
{
    if (to->size() < kMaxErrorOutput)
        to->append(bytes.left(kMaxErrorOutput - to->size()));
}

#ifdef Q_OS_UNIX
// In the child between fork and exec: the program is to end when the process that started it
// does, even when that one is killed: an extraction left running would fill the disk for nobody.
// (The starting thread waits for the program, so it outlives it in every other case.) False when
// that process is already gone.
bool endWithProcess(pid_t parent)
{
#ifdef Q_OS_LINUX
    return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent;
#else
    Q_UNUSED(parent);
    return true;
#endif
}

// QProcess hands its arguments to the program as UTF-8, so a name that is not valid UTF-8 (a
// byte kept by fileSystemString) would reach it changed. A run with such an argument starts the
// program itself, from the child QProcess made, with every argument as the bytes it stands for.
// All of it is made before the fork: between fork and exec only calls that are safe in a signal
// handler belong (chdir, execve, _exit).
class ByteExec
{
public:
    static bool needed(const QStringList& arguments)
    {
        return std::any_of(arguments.begin(), arguments.end(),
                           [](const QString& argument) { return fileSystemBytes(argument) != argument.toUtf8(); });
    }

    ByteExec(const QString& path, const OutsideProgramCall& call)
        : m_path(fileSystemBytes(path)), m_folder(fileSystemBytes(call.workingFolder))
    {
        m_arguments << m_path;
        for (const QString& argument : call.arguments)
            m_arguments << fileSystemBytes(argument);
        for (QByteArray& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        if (!call.environment.isEmpty()) {
            for (const QString& entry : call.environment.toStringList())
                m_environment << entry.toUtf8();
            for (QByteArray& entry : m_environment)
                m_envp.push_back(entry.data());
            m_envp.push_back(nullptr);
        }
    }

    // In the child: returns only when the program could not be started.
    void run() const
    {
        if (!m_folder.isEmpty() && ::chdir(m_folder.constData()) != 0)
            return;
        ::execve(m_path.constData(), const_cast<char* const*>(m_argv.data()),
                 m_envp.empty() ? environ : const_cast<char* const*>(m_envp.data()));
    }

private:
    QByteArray m_path;
    QByteArray m_folder;
    QList<QByteArray> m_arguments;
    std::vector<char*> m_argv;
    QList<QByteArray> m_environment;
    std::vector<char*> m_envp;
};
#endif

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
#ifdef Q_OS_UNIX
    // The child's standard output, first pointed nowhere, becomes the file just before the
    // program starts. This runs in the child between fork and exec, where only calls that are
    // safe in a signal handler belong; dup2 and _exit are.
    if (call.outputHandle >= 0)
        process.setStandardOutputFile(QProcess::nullDevice());
    std::unique_ptr<ByteExec> byteExec;
    if (ByteExec::needed(call.arguments))
        byteExec = std::make_unique<ByteExec>(path, call);
    const int handle = call.outputHandle;
    const ByteExec* exec = byteExec.get();
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([handle, exec, parent]() {
        if (!endWithProcess(parent))
            ::_exit(kChildSetupFailedExitCode);
        if (handle >= 0 && ::dup2(handle, STDOUT_FILENO) < 0)
            ::_exit(kChildSetupFailedExitCode);
        if (exec) {
            exec->run();
            ::_exit(kChildSetupFailedExitCode);
        }
    });
#endif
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
#ifdef Q_OS_UNIX
    call.outputHandle = writer.handle();
#else
    call.outputSink = [&writer](QByteArrayView piece) { return writer.write(piece); };
#endif
    OutsideProgramResult result = runOutsideProgram(call);
    if (result.succeeded() && !writer.commit())
        result.status = OutsideProgramResult::Status::SinkFailed;
    return result;
}
