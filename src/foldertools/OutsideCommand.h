#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>


// One run of an outside program (git, ssh, scp...): found on the search path, started with an
// argument list and never through a shell, so no argument is ever read as shell syntax; given no
// input, so it can never wait for a prompt; waited for within fixed limits and killed when it
// passes them or the run is cancelled.
struct OutsideCommand
{
    // A program that does not start within this limit is not going to.
    static constexpr int kDefaultStartLimitMs = 5000;

    QString program; // looked up on the search path only
    QStringList arguments;
    QString workingFolder; // empty: the current one
    int startLimitMs = kDefaultStartLimitMs;
    int finishLimitMs = 0; // each caller names its own limit
    // When set, standard output goes straight into this file instead of being gathered, so an
    // output of any size passes at the program's own speed with flat memory.
    QString outputFile;
};

struct OutsideRun
{
    enum class Status { NotFound, NotStarted, TimedOut, Cancelled, Crashed, Exited };

    Status status = Status::NotFound;
    int exitCode = -1;
    QByteArray output; // empty when it went to the output file
    QByteArray errorOutput;

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }
    // The program's own word on a failure: its standard error, else what it printed, trimmed.
    QString programMessage() const;
};

OutsideRun runOutsideProgram(const OutsideCommand& command, const CancelFlag* cancel = nullptr);
