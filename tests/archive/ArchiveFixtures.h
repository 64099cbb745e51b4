#pragma once

// Archives for the archive tests, made by the real 7-Zip and tar, or crafted byte by byte where a
// real program would refuse to write such a member (".." names, absolute names, links out).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <zlib.h>

// Runs a real program in `folder`; true when it exited with 0.
inline bool runIn(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// Writes files (relative name -> content) below `folder`.
inline bool writeTree(const QString& folder, const QList<QPair<QString, QByteArray>>& files)
{
    for (const auto& [name, content] : files) {
        const QString path = folder + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

// Packs the named members of `folder` into `archive`, of the kind its suffix names: with 7-Zip,
// or with tar (compressed as the suffix says).
inline bool packWith7Zip(const QString& folder, const QString& archive, const QStringList& members)
{
    return runIn(folder, QStringLiteral("7z"), QStringList{QStringLiteral("a"), QStringLiteral("-bd"),
                                                           QStringLiteral("--"), archive} + members);
}

inline bool packWithTar(const QString& folder, const QString& archive, const QStringList& members)
{
    return runIn(folder, QStringLiteral("tar"), QStringList{QStringLiteral("-caf"), archive, QStringLiteral("--")} + members);
}

// The files of an archive to be made, written in the folder `name` of its own below `dir`; their
// names go to `members`. The folder, or empty when the files could not be written.
inline QString writeArchiveTree(const QTemporaryDir& dir, const QString& name,
                                const QList<QPair<QString, QByteArray>>& files, QStringList* members)
{
    const QString folder = dir.filePath(name);
    if (!writeTree(folder, files))
        return QString();
    for (const auto& file : files)
        *members << file.first;
    return folder;
}

// Makes "<name>.<suffix>" of the given members in a folder of its own below `dir`, with tar for a
// suffix that starts with "t" and with 7-Zip otherwise; the archive's path, or empty when it
// could not be made.
inline QString makeArchive(const QTemporaryDir& dir, const QString& name, const QString& suffix,
                           const QList<QPair<QString, QByteArray>>& files)
{
    QStringList members;
    const QString folder = writeArchiveTree(dir, name, files, &members);
    const QString archive = folder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
    const bool packed = !folder.isEmpty()
                        && (suffix.startsWith(QLatin1String("t")) ? packWithTar(folder, archive, members)
                                                                  : packWith7Zip(folder, archive, members));
    return packed ? archive : QString();
}

// An archive the library cannot read and 7-Zip can: a WIM image, which 7-Zip reads by its content,
// made as makeArchive makes one and named "<name>.7z".
inline QString makeOnlySevenZipReads(const QTemporaryDir& dir, const QString& name,
                                     const QList<QPair<QString, QByteArray>>& files)
{
    QStringList members;
    const QString folder = writeArchiveTree(dir, name, files, &members);
    const QString archive = folder + QLatin1Char('/') + name + QStringLiteral(".7z");
    const bool packed = !folder.isEmpty()
                        && runIn(folder, QStringLiteral("7z"),
                                 QStringList{QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-twim"),
                                             QStringLiteral("--"), archive}
                                     + members);
    return packed ? archive : QString();
}

// One member of a crafted tar archive.
struct CraftedMember
{
    QByteArray name;
    QByteArray content; // of a file
    QByteArray linkTarget; // set: a symbolic link
    bool hardLink = false; // with linkTarget: a hard link of the file of that name instead
    // In a crafted zip: the system the member says it was made on, and its attributes (0: the
    // Unix mode of a file or a link).
    int zipHost = 3;
    quint32 zipAttributes = 0;
    bool zipUtf8Name = false;
    // In a crafted tar: the owner's and the group's name, and the modification time (beyond what
    // the octal field holds, in GNU tar's base-256 form).
    QByteArray owner = {};
    qint64 modified = 1700000000;
    // In a crafted tar: another type than a file or a link ('3' a device, '5' a folder, '6' a
    // pipe), and a mode other than the usual one.
    char tarType = 0;
    int mode = 0;
};

// A file member of a crafted archive.
inline CraftedMember craftedFile(const QByteArray& name, const QByteArray& content)
{
    CraftedMember member;
    member.name = name;
    member.content = content;
    return member;
}

// A ustar archive of the members, as any tar writes it, but with names no safe writer would store.
inline QByteArray craftTar(const QList<CraftedMember>& members)
{
    QByteArray archive;
    for (const CraftedMember& member : members) {
        QByteArray header(512, '\0');
        const bool link = !member.linkTarget.isEmpty();
        const auto put = [&](int offset, int width, const QByteArray& text) {
            std::memcpy(header.data() + offset, text.constData(), std::min<int>(width, text.size()));
        };
        const auto octal = [&](int offset, int width, qint64 value) {
            put(offset, width - 1, QByteArray::number(value, 8).rightJustified(width - 1, '0'));
        };
        put(0, 100, member.name);
        octal(100, 8, member.mode ? member.mode : link ? 0777 : 0644);
        octal(108, 8, 0);
        octal(116, 8, 0);
        octal(124, 12, link ? 0 : member.content.size());
        if (member.modified <= 077777777777LL) {
            octal(136, 12, member.modified);
        } else {
            header[136] = char(0x80);
            for (int k = 0; k < 8; ++k)
                header[147 - k] = char((member.modified >> (8 * k)) & 0xFF);
        }
        header[156] = member.tarType ? member.tarType : member.hardLink ? '1' : link ? '2' : '0';
        put(157, 100, member.linkTarget);
        put(257, 6, QByteArray("ustar", 6));
        put(263, 2, "00");
        put(265, 32, member.owner);
        put(297, 32, member.owner);
        std::memset(header.data() + 148, ' ', 8);
        int sum = 0;
        for (char c : header)
            sum += static_cast<unsigned char>(c);
        put(148, 7, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray(1, '\0'));
        archive += header;
        if (!link) {
            archive += member.content;
            archive += QByteArray((512 - member.content.size() % 512) % 512, '\0');
        }
    }
    archive += QByteArray(1024, '\0');
    return archive;
}

// A zip of the members (with an archive comment), stored without compression, as any zip writer writes it but with names
// no file system can hold together ("a" beside "a/b"). A member with a link target is a symbolic
// link whose content is that target, as Unix zip writers store one.
inline QByteArray craftZip(const QList<CraftedMember>& members, const QByteArray& comment = QByteArray())
{
    QByteArray archive;
    QByteArray directory;
    const auto number = [](QByteArray* out, quint32 value, int width) {
        for (int k = 0; k < width; ++k)
            out->append(char((value >> (8 * k)) & 0xFF));
    };
    for (const CraftedMember& member : members) {
        const bool link = !member.linkTarget.isEmpty();
        const QByteArray content = link ? member.linkTarget : member.content;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
        const quint32 offset = quint32(archive.size());
        const quint32 flags = member.zipUtf8Name ? 1 << 11 : 0;
        number(&archive, 0x04034b50, 4);
        for (const quint32 value : {20u, flags, 0u, 0u, 0u})
            number(&archive, value, 2);
        number(&archive, crc, 4);
        number(&archive, quint32(content.size()), 4);
        number(&archive, quint32(content.size()), 4);
        number(&archive, quint32(member.name.size()), 2);
        number(&archive, 0, 2);
        archive += member.name + content;
        number(&directory, 0x02014b50, 4);
        number(&directory, quint32(member.zipHost << 8) | 20, 2);
        for (const quint32 value : {20u, flags, 0u, 0u, 0u})
            number(&directory, value, 2);
        number(&directory, crc, 4);
        number(&directory, quint32(content.size()), 4);
        number(&directory, quint32(content.size()), 4);
        number(&directory, quint32(member.name.size()), 2);
        for (const int value : {0, 0, 0, 0})
            number(&directory, quint32(value), 2);
        const quint32 unixMode = link ? 0120777 : 0100644;
        number(&directory, member.zipAttributes ? member.zipAttributes : unixMode << 16, 4);
        number(&directory, offset, 4);
        directory += member.name;
    }
    const quint32 directoryAt = quint32(archive.size());
    archive += directory;
    number(&archive, 0x06054b50, 4);
    for (const int value : {0, 0})
        number(&archive, quint32(value), 2);
    number(&archive, quint32(members.size()), 2);
    number(&archive, quint32(members.size()), 2);
    number(&archive, quint32(directory.size()), 4);
    number(&archive, directoryAt, 4);
    number(&archive, quint32(comment.size()), 2);
    return archive + comment;
}

// A folder of links to some of the real programs, to stand as the whole search path: "no 7-Zip"
// is a path with tar and its compressors alone. `renames` maps a link's name to the program it
// stands for (tar -> bsdtar gives the ls-layout listing).
inline bool makeProgramFolder(const QString& folder, const QStringList& programs,
                              const QList<QPair<QString, QString>>& renames = {})
{
    QDir().mkpath(folder);
    QList<QPair<QString, QString>> links;
    for (const QString& program : programs)
        links << qMakePair(program, program);
    links += renames;
    for (const auto& [name, program] : links) {
        const QString real = QStandardPaths::findExecutable(program);
        if (real.isEmpty() || !QFile::link(real, folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// Sets PATH for the lifetime of the object.
class ScopedSearchPath
{
public:
    explicit ScopedSearchPath(const QString& path) : saved(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~ScopedSearchPath() { qputenv("PATH", saved); }
    ScopedSearchPath(const ScopedSearchPath&) = delete;
    ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;

private:
    QByteArray saved;
};
