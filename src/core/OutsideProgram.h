#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// One run of an outside program (7-Zip, tar, git, ssh, scp): started by its absolute path with an
// argument list and never through a shell, so no name it is given can become a command; given no
// input, so a program that would ask a question (a password, an overwrite) sees the end of its
// input and fails instead of waiting; waited for within fixed limits and killed when it passes
// them or its cancel flag rises. Arguments made by fileSystemString reach the program as the
// bytes they stand for.
struct OutsideProgramCall
{
    // A program that does not start within this limit is not going to.
    static constexpr int kDefaultStartLimitMs = 5000;

    // A bare name is looked up on the search path only; a path must name an executable file.
    QString program;
    QStringList arguments;
    QString workingFolder; // empty: the current one
    // Empty: the program inherits ours.
    QProcessEnvironment environment;
    int startLimitMs = kDefaultStartLimitMs;
    int finishLimitMs = 0; // each caller names its own limit
    const CancelFlag* cancel = nullptr;
    // When set, standard output goes here piece by piece as it arrives instead of into the
    // result, so a program's output of any size passes through a little memory. A false answer
    // ends the run (the program is killed).
    std::function<bool(QByteArrayView)> outputSink;
    // When set (an open file descriptor, Unix only), the program writes its standard output
    // into that file itself, as with a shell's "> file": none of it passes through this process
    // (see runOutsideProgramIntoFile).
    int outputHandle = -1;
};

struct OutsideProgramResult
{
    enum class Status { NotFound, NotStarted, TimedOut, Cancelled, SinkFailed, Crashed, Exited };

    Status status = Status::NotFound;
    // Of a program that exited; -1 otherwise.
    int exitCode = -1;
    QByteArray output; // empty when it went to the output sink
    QByteArray errorOutput;

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }
    // Standard error as UTF-8, trimmed: the failure text of most outside programs.
    QString errorText() const { return QString::fromUtf8(errorOutput).trimmed(); }
    // The program's own word on a failure: its standard error, else what it printed, trimmed.
    QString programMessage() const;
};

// Runs the call on the calling thread (any thread) and returns how it ended.
OutsideProgramResult runOutsideProgram(const OutsideProgramCall& call);

// Runs the call with its standard output going into `targetFile` through the safe writer, which
// replaces the file only when the program succeeded: a failed run leaves no half content behind.
// The program writes the safe writer's new file itself, at the speed of "program > file", so it
// must fail when a write fails, as git does; a new file that cannot be made, or put in the
// target's place, ends the run as SinkFailed. The target is a scratch copy (an extracted member
// or version, made again whenever needed), so the write does not wait for the disk.
OutsideProgramResult runOutsideProgramIntoFile(OutsideProgramCall call, const QString& targetFile);
