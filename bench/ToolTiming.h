#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// Seconds an outside program takes over many files, given to it in batches far below the system's
// limit on a command line (`leading` arguments first in each run); -1 when it is not installed or
// does not finish.
inline double timeProgramOverFiles(const QString& program, const QStringList& leading, const QStringList& files)
{
    constexpr int kFilesPerRun = 500;
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    QElapsedTimer timer;
    timer.start();
    for (int at = 0; at < files.size(); at += kFilesPerRun) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, leading + files.mid(at, kFilesPerRun));
        if (!process.waitForFinished(-1))
            return -1;
    }
    return timer.elapsed() / 1000.0;
}
