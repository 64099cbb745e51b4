#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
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
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << "git" << args << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// For the whole test: none of the machine's git configuration, and no looking for a repository
// above the temporary folder, which may lie inside a clone (the build's own).
inline void isolateGit()
{
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_CEILING_DIRECTORIES", QStandardPaths::writableLocation(QStandardPaths::TempLocation).toLocal8Bit());
}

// Writes the files (relative name -> content, folders made) into the repository's working tree
// and commits the whole tree as `message`.
inline bool commitFiles(const QString& repo, const QList<QPair<QString, QByteArray>>& files, const QString& message)
{
    for (const auto& [name, content] : files) {
        const QString path = repo + QLatin1Char('/') + name;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFileContent(path, content))
            return false;
    }
    return git(repo, {"add", "-A"}) && git(repo, {"commit", "-q", "-m", message});
}
