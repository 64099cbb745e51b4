#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// One run of an outside program (7-Zip, tar, git, ssh, scp): started with an argument list and
// never through a shell, so no name it is given can become a command; waited for up to a time
// limit and killed past it, or when its cancel flag rises. Its standard input is closed at once:
// a program that would ask a question (a password, an overwrite) sees the end of its input and
// fails instead of waiting until the time limit.
struct OutsideProgramCall
{
    QString program;
    QStringList arguments;
    int timeoutMs = 0;
    const CancelFlag* cancel = nullptr;
    // Empty: the program inherits ours.
    QProcessEnvironment environment;
    // When set, standard output goes here piece by piece as it arrives instead of into the
    // result, so a program's output of any size passes through a little memory. A false answer
    // ends the run (the program is killed).
    std::function<bool(QByteArrayView)> outputSink;
};

struct OutsideProgramResult
{
    enum class End { Finished, TimedOut, Cancelled, SinkFailed };
    End end = End::TimedOut;
    // Of a finished run; a crash counts as a failure, -1.
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return end == End::Finished && exitCode == 0; }
    // Standard error as UTF-8, trimmed: the failure text of most outside programs.
    QString errorText() const { return QString::fromUtf8(standardError).trimmed(); }
};

// Runs the call on the calling thread (any thread) and returns how it ended. A program that
// cannot be started ends as TimedOut: to the caller it is a run that gave no answer in time.
OutsideProgramResult runOutsideProgram(const OutsideProgramCall& call);
