#pragma once

// The generated pair of trees the folder benchmarks share: 100,000 files in 5,000 folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kTopFolders = 50;
constexpr int kFoldersPerTop = 100; // 5,000 leaf folders
constexpr int kFilesPerFolder = 20; // 100,000 files

inline void writeFile(const QString& path, const QByteArray& content, qint64 mtimeMs)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
    file.close();
    const struct timespec time = {time_t(mtimeMs / 1000), long(mtimeMs % 1000) * 1000000};
    const struct timespec times[2] = {time, time};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// The right tree is a copy of the left one with its times kept (every file has a time of its own
// within a year), except that 1% of the files are changed in place (same size, a later time, so
// that rules must read them), 0.5% are only on the left and 0.5% only on the right.
inline void makeTrees(const QString& root)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    std::printf("making the trees in %s ...\n", qPrintable(root));
    QRandomGenerator random(42);
    const qint64 baseTime = qint64(1700000000) * 1000;
    for (int top = 0; top < kTopFolders; ++top) {
        for (int sub = 0; sub < kFoldersPerTop; ++sub) {
            const QString folder = QString("/t%1/s%2").arg(top).arg(sub);
            QDir().mkpath(root + "/left" + folder);
            QDir().mkpath(root + "/right" + folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                QByteArray content(int(100 + random.bounded(4000)), Qt::Uninitialized);
                for (char& c : content)
                    c = char('a' + random.bounded(26));
                const QString name = folder + QString("/file%1.txt").arg(f);
                const qint64 time = baseTime + qint64(random.bounded(365 * 86400)) * 1000
                                    + random.bounded(1000);
                const int roll = int(random.bounded(200));
                if (roll != 0)
                    writeFile(root + "/left" + name, content, time);
                if (roll == 1)
                    content[0] = char(content.at(0) == 'z' ? 'a' : content.at(0) + 1);
                if (roll != 2)
                    writeFile(root + "/right" + name, content, time + (roll == 1 ? 60000 : 0));
            }
        }
    }
    writeFile(root + "/done", "", baseTime);
}

} // namespace
