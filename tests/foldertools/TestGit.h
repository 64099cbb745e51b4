/*
 * Runs git to its end and reports success as a bool, placing its own -c settings before the
 * caller's arguments, where they outrank configuration files.
 */
#pragma once

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the real git in `folder`, with a fixed identity and none of the machine's configuration.
inline bool git(const QString& folder, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("git"), QStringList{"-c", "user.name=Tester", "-c", "user.email=t@example.org",
                                                     "-c", "init.defaultBranch=main", "-c", "core.autocrlf=false"}
                                             + args);
    // A timeout after 60 seconds and a non-zero exit both print git's error text and return false,
    // leaving `output` as the caller passed it.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << "git" << args << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}
