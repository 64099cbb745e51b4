#pragma once

#include "TestFiles.h"
#include "core/FileSystemName.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds small folder trees for the folder tests from one line per entry:
//   "a/b.txt"            a file holding "x"
//   "a/b.txt=hello"      a file with that content
//   "a/b.txt=hi@2900"    ... modified 2900 ms after kFixtureTime
//   "a/"                 a folder ("a/@1000" with a time of its own)
//   "a/link->../b"       a symbolic link
//   "a/pipe|"            a named pipe
// Files and folders get kFixtureTime unless the line says otherwise; folders get their times after
// everything inside them is written.
inline const QDateTime kFixtureTime = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::LocalTime);

inline bool setModified(const QString& path, qint64 offsetMs)
{
    const qint64 ms = kFixtureTime.toMSecsSinceEpoch() + offsetMs;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(ms / 1000);
    times[0].tv_nsec = times[1].tv_nsec = long(ms % 1000) * 1000000;
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

inline bool buildTree(const QString& root, const QStringList& lines)
{
    if (!QDir().mkpath(root))
        return false;
    QList<QPair<QString, qint64>> folderTimes;
    for (const QString& line : lines) {
        QString spec = line;
        qint64 offset = 0;
        const int at = int(spec.lastIndexOf(QLatin1Char('@')));
        if (at > 0) {
            offset = spec.mid(at + 1).toLongLong();
            spec.truncate(at);
        }
        if (spec.contains(QLatin1String("->"))) {
            const QStringList parts = spec.split(QLatin1String("->"));
            const QString link = root + QLatin1Char('/') + parts.at(0);
            QDir().mkpath(QFileInfo(link).path());
            if (symlink(QFile::encodeName(parts.at(1)).constData(),
                        QFile::encodeName(link).constData()) != 0)
                return false;
            continue;
        }
        if (spec.endsWith(QLatin1Char('|'))) {
            const QString pipe = root + QLatin1Char('/') + spec.chopped(1);
            QDir().mkpath(QFileInfo(pipe).path());
            if (mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
                return false;
            continue;
        }
        if (spec.endsWith(QLatin1Char('/'))) {
            const QString folder = root + QLatin1Char('/') + spec.chopped(1);
            if (!QDir().mkpath(folder))
                return false;
            folderTimes.append({folder, offset});
            continue;
        }
        const int eq = int(spec.indexOf(QLatin1Char('=')));
        const QString name = eq < 0 ? spec : spec.left(eq);
        const QByteArray content = eq < 0 ? QByteArray("x") : spec.mid(eq + 1).toUtf8();
        const QString path = root + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        if (!writeFileContent(path, content) || !setModified(path, offset))
            return false;
    }
    // Deepest folders first, so that setting a parent's time is the last write inside it.
    std::sort(folderTimes.begin(), folderTimes.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [folder, offset] : folderTimes) {
        if (!setModified(folder, offset))
            return false;
    }
    return true;
}

// A chain of folders below `root`, each named `component`, `depth` deep, with a file "leaf.txt" in
// the deepest one. Made through folder handles, so the chain may reach deeper than an absolute
// path can name: a listing of its deepest folder by path then fails whoever runs it, which is how
// the tests meet a folder that exists but cannot be listed without relying on permissions.
// Returns the relative name of the deepest folder, empty on failure.
inline QString buildDeepChain(const QString& root, const QString& component, int depth)
{
    if (!QDir().mkpath(root))
        return QString();
    int fd = open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return QString();
    const QByteArray name = QFile::encodeName(component);
    QStringList parts;
    for (int level = 0; level < depth; ++level) {
        mkdirat(fd, name.constData(), 0755);
        const int next = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        close(fd);
        if (next < 0)
            return QString();
        fd = next;
        parts << component;
    }
    const int file = openat(fd, "leaf.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = file >= 0 && write(file, "x", 1) == 1;
    if (file >= 0)
        close(file);
    close(fd);
    return written ? parts.join(QLatin1Char('/')) : QString();
}

// Removes what buildDeepChain made, through folder handles as well (a removal by path cannot
// reach it either).
inline bool removeDeepChain(const QString& root, const QString& component)
{
    const QByteArray name = QFile::encodeName(component);
    QList<int> fds{open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY)};
    while (fds.last() >= 0) {
        const int next = openat(fds.last(), name.constData(), O_RDONLY | O_DIRECTORY);
        if (next < 0)
            break;
        fds.append(next);
    }
    if (fds.last() < 0)
        return false;
    unlinkat(fds.last(), "leaf.txt", 0);
    bool removed = true;
    while (fds.size() > 1) {
        close(fds.takeLast());
        removed = unlinkat(fds.last(), name.constData(), AT_REMOVEDIR) == 0 && removed;
    }
    close(fds.last());
    return removed;
}

// Two roots below `base` holding the same deep chain, so that the deepest folder of the left one
// is reachable by its path (about 4,000 characters) while the right one's copy is not (about
// 4,150, beyond the 4,096 a path may have) and every folder above it is.
struct DeepChainPair {
    QString left;
    QString right;
    QString component = QString(200, QLatin1Char('d'));
    QString deepest; // relative name of the deepest folder; empty when building failed

    explicit DeepChainPair(const QString& base)
    {
        const int step = int(component.size()) + 1;
        const QString start = base + QStringLiteral("/l");
        const int depth = int((4000 - start.size()) / step);
        const int pad = 4000 - int(start.size()) - depth * step;
        left = start + QString(pad, QLatin1Char('l'));
        right = base + QLatin1Char('/') + QString(150, QLatin1Char('r')) + QLatin1Char('/')
                + QString(left.size() - base.size() - 2, QLatin1Char('r'));
        deepest = buildDeepChain(left, component, depth);
        if (buildDeepChain(right, component, depth) != deepest)
            deepest.clear();
    }
    ~DeepChainPair()
    {
        removeDeepChain(left, component);
        removeDeepChain(right, component);
    }
};

// Everything below `root` without following links: "name=content" for a file, "name/" for a
// folder, "name->target" for a link. Hidden entries included.
inline QStringList treeState(const QString& root)
{
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            state << name + QLatin1String("->") + info.symLinkTarget().section(QLatin1Char('/'), -2);
        else if (info.isDir())
            state << name + QLatin1Char('/');
        else
            state << name + QLatin1Char('=') + QString::fromUtf8(readTestFile(path));
    }
    state.sort();
    return state;
}

// Files and folders with names given as bytes (which need not be UTF-8), in the form of
// buildTree's lines: "name=content@offset" or "name/".
inline bool buildByteTree(const QByteArray& root, const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        QByteArray spec = line;
        qint64 offset = 0;
        if (const int at = int(spec.lastIndexOf('@')); at > 0) {
            offset = spec.mid(at + 1).toLongLong();
            spec.truncate(at);
        }
        const int eq = int(spec.indexOf('='));
        const QByteArray name = eq < 0 ? spec : spec.left(eq);
        QByteArray path = root;
        for (const QByteArray& part : name.split('/')) {
            if (part.isEmpty())
                break;
            ::mkdir(path.constData(), 0777);
            path += '/' + part;
        }
        if (name.endsWith('/')) {
            ::mkdir(path.constData(), 0777);
            continue;
        }
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const QByteArray content = eq < 0 ? QByteArray("x") : spec.mid(eq + 1);
        const bool written = file >= 0 && ::write(file, content.constData(), size_t(content.size())) == content.size();
        if (file >= 0)
            ::close(file);
        const qint64 ms = kFixtureTime.toMSecsSinceEpoch() + offset;
        const struct timespec times[2] = {{time_t(ms / 1000), long(ms % 1000) * 1000000},
                                          {time_t(ms / 1000), long(ms % 1000) * 1000000}};
        if (!written || ::utimensat(AT_FDCWD, path.constData(), times, 0) != 0)
            return false;
    }
    return true;
}

// treeState for names that need not be UTF-8, read through their bytes; bytes that are not UTF-8
// show as "\xHH", a link as "name->text" with its own text.
inline void byteTreeState(const QByteArray& folder, const QString& prefix, QStringList* state)
{
    DIR* handle = ::opendir(folder.constData());
    if (!handle)
        return;
    while (const struct dirent* item = ::readdir(handle)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        const QString shown = prefix + readableFileSystemName(fileSystemString(name));
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            QByteArray text(4096, '\0');
            const ssize_t length = ::readlink(path.constData(), text.data(), size_t(text.size()));
            text.truncate(int(qMax(ssize_t(0), length)));
            *state << shown + QLatin1String("->") + readableFileSystemName(fileSystemString(text));
        } else if (S_ISDIR(info.st_mode)) {
            *state << shown + QLatin1Char('/');
            byteTreeState(path, shown + QLatin1Char('/'), state);
        } else {
            QByteArray content(64, '\0');
            const int file = ::open(path.constData(), O_RDONLY);
            const ssize_t read = file >= 0 ? ::read(file, content.data(), size_t(content.size())) : -1;
            if (file >= 0)
                ::close(file);
            content.truncate(int(qMax(ssize_t(0), read)));
            *state << shown + QLatin1Char('=') + QString::fromUtf8(content);
        }
    }
    ::closedir(handle);
}

inline QStringList byteTreeState(const QString& root)
{
    QStringList state;
    byteTreeState(fileSystemBytes(root), QString(), &state);
    state.sort();
    return state;
}

// A hook a copy calls with its source once the bytes are read: the file named `name` grows by a
// byte under each of its first `times` copies, a change no clock's coarseness can hide; `changed`
// counts them.
inline std::function<void(const QString&)> growUnderItsCopy(const QString& name, int times, int* changed)
{
    return [name, times, changed](const QString& source) {
        if (QFileInfo(source).fileName() != name || *changed >= times)
            return;
        QFile file(source);
        if (file.open(QIODevice::Append) && file.write("!") == 1)
            ++*changed;
    };
}
