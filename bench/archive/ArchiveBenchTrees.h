#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the archive benchmarks share: the folder tree they pack and the packer's runs.

// Runs `program` in `folder` with its output dropped; true when it ended well.
inline bool runInFolder(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// `members` small files, a thousand to a folder, to be packed.
inline bool makeMemberTree(const QString& folder, int members)
{
    for (int i = 0; i < members; ++i) {
        const QString path = folder + QStringLiteral("/d%1/f%2.txt").arg(i / 1000).arg(i);
        if (i % 1000 == 0)
            QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(i)) < 0)
            return false;
    }
    return true;
}
