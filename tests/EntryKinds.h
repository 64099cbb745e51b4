#pragma once

// Every kind of entry one side may hold under a name another side also uses, for the tests of the
// tools that put one side's entry in the place of the other's (copy, update, mirror, sync), and
// what tells afterwards that nothing was lost: every file is still on some side, in its newest
// version, and nothing was written through a link.

#include "core/FileSystemName.h"
#include "folder/FolderFixture.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QPair>
#include <QString>
#include <QStringList>

#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace entrykinds {

// The name both sides use, and the folder outside both that their links lead into.
inline const QString kName = QStringLiteral("e");

// Each kind by the lines that build it on a side ("%1" is that side's letter, so that every file
// has content of its own). A link leads into "out", beside the two sides.
inline const QList<QPair<const char*, QStringList>> kKinds{
    {"a file", {"e=%1-file"}},
    {"an empty folder", {"e/"}},
    {"a folder with files", {"e/n.txt=%1-n", "e/"}},
    {"a folder whose file is newer than everything", {"e/n.txt=%1-late@600000", "e/"}},
    {"a folder with only dot-named entries", {"e/.h=%1-h", "e/"}},
    {"a folder with files and dot-named entries", {"e/n.txt=%1-n", "e/.h=%1-h", "e/"}},
    {"a link to a file", {"e->../out/f.txt"}},
    {"a link to a folder", {"e->../out/dir"}},
    {"a link that leads nowhere", {"e->nowhere"}},
    {"a named pipe", {"e|"}},
    {"nothing", {}},
};

inline QStringList kindLines(const QString& kind, const QString& side)
{
    for (const auto& [name, lines] : kKinds) {
        if (kind == QLatin1String(name)) {
            QStringList made;
            for (const QString& line : lines)
                made << line.arg(side);
            return made;
        }
    }
    return {};
}

inline bool isFolderKind(const QString& kind)
{
    return kind.contains(QLatin1String("folder")) && !kind.startsWith(QLatin1String("a link"));
}

// Builds "L" and "R" below `root` with the two kinds under kName, and "out" for the links; the
// entry of the newer side (`leftNewer`) gets its own time a minute later than the other's.
inline bool buildKindPair(const QString& root, const QString& leftKind, const QString& rightKind, bool leftNewer)
{
    if (!buildTree(root + QStringLiteral("/out"), {"f.txt=out-f", "dir/x.txt=out-x"})
        || !buildTree(root + QStringLiteral("/L"), kindLines(leftKind, QStringLiteral("L")))
        || !buildTree(root + QStringLiteral("/R"), kindLines(rightKind, QStringLiteral("R"))))
        return false;
    for (const QString& side : {QStringLiteral("L"), QStringLiteral("R")}) {
        const QString entry = root + QLatin1Char('/') + side + QLatin1Char('/') + kName;
        struct stat info;
        if (::lstat(fileSystemBytes(entry).constData(), &info) != 0)
            continue;
        const qint64 ms = kFixtureTime.toMSecsSinceEpoch() + ((side == QLatin1String("L")) == leftNewer ? 60000 : 0);
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(ms / 1000);
        times[0].tv_nsec = times[1].tv_nsec = long(ms % 1000) * 1000000;
        if (utimensat(AT_FDCWD, fileSystemBytes(entry).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    }
    return true;
}

// What lies below `path` (itself included, as ""), one line per entry: a folder, a link with its
// text, a pipe, or a file with its content. Pipes are never opened.
inline void entryLines(const QByteArray& path, const QString& name, QStringList* lines)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return;
    if (S_ISLNK(info.st_mode)) {
        QByteArray text(4096, '\0');
        const ssize_t length = ::readlink(path.constData(), text.data(), size_t(text.size()));
        text.truncate(int(qMax(ssize_t(0), length)));
        *lines << name + QLatin1String("->") + QString::fromUtf8(text);
    } else if (S_ISDIR(info.st_mode)) {
        *lines << name + QLatin1Char('/');
        DIR* handle = ::opendir(path.constData());
        while (const struct dirent* item = handle ? ::readdir(handle) : nullptr) {
            const QByteArray entry(item->d_name);
            if (entry != "." && entry != "..")
                entryLines(path + '/' + entry, name + QLatin1Char('/') + QString::fromUtf8(entry), lines);
        }
        if (handle)
            ::closedir(handle);
    } else if (S_ISREG(info.st_mode)) {
        *lines << name + QLatin1Char('=') + QString::fromUtf8(readTestFile(fileSystemString(path)));
    } else {
        *lines << name + QLatin1Char('|');
    }
}

inline QStringList entryState(const QString& path)
{
    QStringList lines;
    entryLines(fileSystemBytes(path), QString(), &lines);
    lines.sort();
    return lines;
}

// Each file below `root` by its name there, with its content and time.
struct FileVersion {
    QString content;
    qint64 modifiedMs = 0;
};

inline void fileVersions(const QByteArray& path, const QString& name, QHash<QString, FileVersion>* files)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return;
    if (S_ISREG(info.st_mode)) {
        files->insert(name, {QString::fromUtf8(readTestFile(fileSystemString(path))),
                             qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000});
        return;
    }
    if (!S_ISDIR(info.st_mode))
        return;
    DIR* handle = ::opendir(path.constData());
    while (const struct dirent* item = handle ? ::readdir(handle) : nullptr) {
        const QByteArray entry(item->d_name);
        if (entry != "." && entry != "..")
            fileVersions(path + '/' + entry, name.isEmpty() ? QString::fromUtf8(entry) : name + QLatin1Char('/') + QString::fromUtf8(entry), files);
    }
    if (handle)
        ::closedir(handle);
}

inline QHash<QString, FileVersion> fileVersions(const QString& root)
{
    QHash<QString, FileVersion> files;
    fileVersions(fileSystemBytes(root), QString(), &files);
    return files;
}

// The two sides' files below `root` ("L" and "R"), to tell afterwards what was lost.
struct FileCensus {
    QHash<QString, FileVersion> left;
    QHash<QString, FileVersion> right;

    static FileCensus of(const QString& root)
    {
        return {fileVersions(root + QStringLiteral("/L")), fileVersions(root + QStringLiteral("/R"))};
    }

    // What `before` held that `after` lost: a file name on neither side, or the newest of a name's
    // versions nowhere (an older version may give way to a newer one of the same name).
    static QStringList lost(const FileCensus& before, const FileCensus& after)
    {
        QSet<QString> contents;
        for (const auto* side : {&after.left, &after.right}) {
            for (const FileVersion& file : *side)
                contents.insert(file.content);
        }
        QStringList lost;
        QSet<QString> names;
        for (const auto* side : {&before.left, &before.right}) {
            for (auto file = side->cbegin(); file != side->cend(); ++file)
                names.insert(file.key());
        }
        for (const QString& name : std::as_const(names)) {
            if (!after.left.contains(name) && !after.right.contains(name)) {
                lost << name;
                continue;
            }
            const FileVersion left = before.left.value(name, {QString(), std::numeric_limits<qint64>::min()});
            const FileVersion right = before.right.value(name, {QString(), std::numeric_limits<qint64>::min()});
            const bool keptLeft = contents.contains(left.content);
            const bool keptRight = contents.contains(right.content);
            const bool newestKept = left.modifiedMs > right.modifiedMs   ? keptLeft
                                    : left.modifiedMs < right.modifiedMs ? keptRight
                                                                         : keptLeft || keptRight;
            if (!newestKept)
                lost << name + QStringLiteral(" (its newest content)");
        }
        lost.sort();
        return lost;
    }
};

} // namespace entrykinds
