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

#include <algorithm>
#include <cstring>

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

// One member of a crafted tar archive.
struct CraftedMember
{
    QByteArray name;
    QByteArray content; // of a file
    QByteArray linkTarget; // set: a symbolic link
    bool hardLink = false; // with linkTarget: a hard link of the file of that name instead
};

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
        octal(100, 8, link ? 0777 : 0644);
        octal(108, 8, 0);
        octal(116, 8, 0);
        octal(124, 12, link ? 0 : member.content.size());
        octal(136, 12, 1700000000);
        header[156] = member.hardLink ? '1' : link ? '2' : '0';
        put(157, 100, member.linkTarget);
        put(257, 6, QByteArray("ustar", 6));
        put(263, 2, "00");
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
