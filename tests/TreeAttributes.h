#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

// Trees that hold what a copy can lose (dot-named entries, links that lead nowhere, private and
// setgid folders, a setuid file, holes, extended attributes, hard links, pipes), and a description
// of a tree by everything a copy should keep, to hold a copy up against rsync's on the same tree.

// The kinds of entry a tree is made of, one per row of a table.
enum class TreeFeature {
    DotNamed,
    DanglingLink,
    PrivateFolder,
    SetgidFolder,
    SetuidFile,
    SparseFile,
    ExtendedAttribute,
    HardLinks,
    SpecialFile,
    FolderAttribute,
    OtherOwner, // made only by root, who may give a file away
    ManyFiles,  // more files than one batch of copies holds where open files are few
};

// The features with the names of their rows.
inline const QList<QPair<const char*, TreeFeature>> kTreeFeatures{
    {"dot-named entries", TreeFeature::DotNamed},
    {"dangling link", TreeFeature::DanglingLink},
    {"0700 folder", TreeFeature::PrivateFolder},
    {"setgid and sticky folders", TreeFeature::SetgidFolder},
    {"setuid file", TreeFeature::SetuidFile},
    {"sparse file", TreeFeature::SparseFile},
    {"extended attribute", TreeFeature::ExtendedAttribute},
    {"hard links", TreeFeature::HardLinks},
    {"special file", TreeFeature::SpecialFile},
    {"folder with an extended attribute", TreeFeature::FolderAttribute},
    {"entries of another account", TreeFeature::OtherOwner},
    {"files of several batches with a hard link across them", TreeFeature::ManyFiles},
};

// Whether this process may make the tree of `feature`.
inline bool canBuildFeatureTree(TreeFeature feature)
{
    return feature != TreeFeature::OtherOwner || ::geteuid() == 0;
}

namespace treeattributes {

inline bool run(const char* what, int result)
{
    if (result != 0)
        qWarning("%s: %s", what, std::strerror(errno));
    return result == 0;
}

inline bool writeBytes(const QByteArray& path, const QByteArray& bytes, mode_t mode = 0644)
{
    const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (handle < 0)
        return false;
    const bool written = ::write(handle, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(handle) == 0 && written;
}

inline void setOldTime(const QByteArray& path, long nanoseconds)
{
    const struct timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
    ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace treeattributes

// Makes the folder `root` (which must not exist) holding a plain file and the feature, with times
// that carry nanoseconds. False when the system refused a part.
inline bool buildFeatureTree(const QString& root, TreeFeature feature)
{
    using namespace treeattributes;
    const QByteArray top = QFile::encodeName(root);
    if (!run("mkdir", ::mkdir(top.constData(), 0755)) || !writeBytes(top + "/plain.txt", "plain"))
        return false;
    QList<QByteArray> folders{top};
    switch (feature) {
    case TreeFeature::DotNamed:
        if (!writeBytes(top + "/.hidden", "h") || !run("mkdir", ::mkdir(top + "/.hdir", 0755))
            || !writeBytes(top + "/.hdir/cfg", "c") || !run("mkdir", ::mkdir(top + "/sub", 0755))
            || !writeBytes(top + "/sub/.env", "e") || !writeBytes(top + "/sub/shown.txt", "s"))
            return false;
        folders << top + "/.hdir" << top + "/sub";
        break;
    case TreeFeature::DanglingLink:
        if (!run("symlink", ::symlink("nowhere", top + "/broken"))
            || !run("symlink", ::symlink("loop", top + "/loop")))
            return false;
        break;
    case TreeFeature::PrivateFolder:
        if (!run("mkdir", ::mkdir(top + "/private", 0700)) || !writeBytes(top + "/private/key", "k", 0600))
            return false;
        folders << top + "/private";
        break;
    case TreeFeature::SetgidFolder:
        if (!run("mkdir", ::mkdir(top + "/shared", 0755)) || !run("chmod", ::chmod(top + "/shared", 02775))
            || !run("mkdir", ::mkdir(top + "/tmp", 0755)) || !run("chmod", ::chmod(top + "/tmp", 01777))
            || !writeBytes(top + "/shared/f", "f"))
            return false;
        folders << top + "/shared" << top + "/tmp";
        break;
    case TreeFeature::SetuidFile:
        if (!writeBytes(top + "/tool", "#!/bin/sh\n", 0755) || !run("chmod", ::chmod(top + "/tool", 04755)))
            return false;
        break;
    case TreeFeature::SparseFile: {
        const int handle = ::open(top + "/holes.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool made = handle >= 0 && ::pwrite(handle, "data", 4, 4 << 20) == 4
                          && ::ftruncate(handle, qint64(10) << 20) == 0;
        if (handle >= 0)
            ::close(handle);
        if (!made)
            return false;
        break;
    }
    case TreeFeature::ExtendedAttribute:
        if (!writeBytes(top + "/tagged", "t")
            || !run("setxattr", ::setxattr(top + "/tagged", "user.note", "kept", 4, 0)))
            return false;
        break;
    case TreeFeature::HardLinks:
        if (!writeBytes(top + "/one", "same") || !run("link", ::link(top + "/one", top + "/two")))
            return false;
        break;
    case TreeFeature::SpecialFile:
        if (!run("mkfifo", ::mkfifo(top + "/pipe", 0600)))
            return false;
        break;
    case TreeFeature::FolderAttribute:
        if (!run("mkdir", ::mkdir(top + "/tagged", 0755)) || !writeBytes(top + "/tagged/f", "f")
            || !run("setxattr", ::setxattr(top + "/tagged", "user.note", "folder", 6, 0)))
            return false;
        folders << top + "/tagged";
        break;
    case TreeFeature::ManyFiles:
        // Three folders of 150 files, the first folder's first file linked again from the last
        // folder: a copy in batches puts batches in place while it writes the next, and the
        // folders' times must still be their sources' once everything has arrived.
        for (const QByteArray& folder : {QByteArray("/a"), QByteArray("/b"), QByteArray("/c")}) {
            if (!run("mkdir", ::mkdir(top + folder, 0755)))
                return false;
            for (int i = 0; i < 150; ++i) {
                if (!writeBytes(top + folder + "/f" + QByteArray::number(i), folder + QByteArray::number(i)))
                    return false;
            }
            folders << top + folder;
        }
        if (!run("link", ::link(top + "/a/f0", top + "/c/linked")))
            return false;
        break;
    case TreeFeature::OtherOwner: {
        // The account "nobody", and a group of its own besides it.
        constexpr uid_t kOther = 65534;
        if (!run("mkdir", ::mkdir(top + "/theirs", 0755)) || !writeBytes(top + "/theirs/f", "f")
            || !run("symlink", ::symlink("f", top + "/theirs/link"))
            || !run("chown", ::lchown(top + "/theirs/link", kOther, 1))
            || !run("chown", ::chown(top + "/theirs/f", kOther, kOther))
            || !run("chown", ::chown(top + "/theirs", kOther, 1)))
            return false;
        folders << top + "/theirs";
        break;
    }
    }
    long nanoseconds = 123456789;
    const auto stamp = [&](const QByteArray& folder) {
        DIR* entries = ::opendir(folder.constData());
        while (const struct dirent* item = entries ? ::readdir(entries) : nullptr) {
            if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
                setOldTime(folder + '/' + item->d_name, nanoseconds += 1000);
        }
        if (entries)
            ::closedir(entries);
    };
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        stamp(*folder);
    setOldTime(top, 987654321);
    return true;
}

// One line per entry below `root` (the root's own folder line first, as "."): its kind, mode,
// time to the nanosecond, content digest, link text, user.* attributes, whether it has holes and
// which other names share its file. Pipes are described too, so that one copied shows.
inline QStringList describeTree(const QString& root)
{
    QStringList lines;
    QHash<QPair<dev_t, ino_t>, QString> firstName;
    const std::function<void(const QByteArray&, const QString&)> walk = [&](const QByteArray& path,
                                                                             const QString& name) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0) {
            lines << name + QStringLiteral(" missing");
            return;
        }
        QString line = QStringLiteral("%1 mode=%2 owner=%5:%6 time=%3.%4")
                           .arg(name)
                           .arg(info.st_mode & 0177777, 0, 8)
                           .arg(qint64(info.st_mtim.tv_sec))
                           .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
                           .arg(info.st_uid)
                           .arg(info.st_gid);
        if (S_ISLNK(info.st_mode)) {
            char text[4096];
            const ssize_t length = ::readlink(path.constData(), text, sizeof text);
            line += QStringLiteral(" link=") + QString::fromUtf8(text, int(qMax<ssize_t>(length, 0)));
        } else if (S_ISREG(info.st_mode)) {
            QFile file(QFile::decodeName(path));
            file.open(QIODevice::ReadOnly);
            line += QStringLiteral(" size=%1 md5=%2")
                        .arg(qint64(info.st_size))
                        .arg(QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()));
            if (qint64(info.st_blocks) * 512 < qint64(info.st_size))
                line += QStringLiteral(" holes");
            if (info.st_nlink > 1) {
                const QPair<dev_t, ino_t> identity(info.st_dev, info.st_ino);
                if (!firstName.contains(identity))
                    firstName.insert(identity, name);
                line += QStringLiteral(" sameas=") + firstName.value(identity);
            }
        }
        if (!S_ISLNK(info.st_mode)) {
            char names[4096];
            const ssize_t length = ::llistxattr(path.constData(), names, sizeof names);
            for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names + at)) + 1) {
                if (std::strncmp(names + at, "user.", 5) != 0)
                    continue;
                char value[256];
                const ssize_t size = ::lgetxattr(path.constData(), names + at, value, sizeof value);
                line += QStringLiteral(" %1=%2").arg(QString::fromUtf8(names + at),
                                                     QString::fromUtf8(value, int(qMax<ssize_t>(size, 0))));
            }
        }
        lines << line;
        if (!S_ISDIR(info.st_mode))
            return;
        QStringList children;
        if (DIR* entries = ::opendir(path.constData())) {
            while (const struct dirent* item = ::readdir(entries)) {
                if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
                    children << QFile::decodeName(item->d_name);
            }
            ::closedir(entries);
        }
        children.sort();
        for (const QString& child : std::as_const(children))
            walk(path + '/' + QFile::encodeName(child), name == QLatin1String(".") ? child : name + '/' + child);
    };
    walk(QFile::encodeName(root), QStringLiteral("."));
    return lines;
}

// What rsync makes of `source` at `destination`: everything "rsync -a" keeps, with the hard links,
// extended attributes and holes a rename would keep too, and without the pipes, sockets and
// devices no copy of ours carries. False when rsync failed.
inline bool rsyncReference(const QString& source, const QString& destination)
{
    QProcess rsync;
    rsync.start(QStringLiteral("rsync"), {QStringLiteral("-aHXS"), QStringLiteral("--no-D"), source + QLatin1Char('/'),
                                         destination});
    return rsync.waitForFinished(60000) && rsync.exitStatus() == QProcess::NormalExit && rsync.exitCode() == 0;
}
