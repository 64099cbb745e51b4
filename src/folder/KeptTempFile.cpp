#include "folder/KeptTempFile.h"

#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"
#include "folder/ExtractFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

QString tempLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

const QByteArray kOurPrefix = "ombrelayne-";
// The mark each temporary folder of ours holds from the moment it is made: a folder named like
// ours without it (the user's "ombrelayne-backup-2024-12-17") is not ours.
const QByteArray kFolderMark = ".ombrelayne-temporary";
// The safe writer's partial file of a kept file: "." + the name + "." + 13 digits and lower-case
// letters + ".tmp" (see temporaryPathBeside).
constexpr qsizetype kPartialRandomDigits = 13;
// QTemporaryFile and QTemporaryDir fill the "XXXXXX" of a pattern with letters and digits.
constexpr qsizetype kRandomLength = 6;

#ifdef Q_OS_UNIX
bool allOf(QByteArrayView bytes, bool (*test)(char))
{
    return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), test);
}

bool isLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetterOrDigit(char c)
{
    return isDigit(c) || isLowerLetter(c) || (c >= 'A' && c <= 'Z');
}

bool isDigitOrLowerLetter(char c)
{
    return isDigit(c) || isLowerLetter(c);
}

// What a name of ours says: the process that made it and whether it may name a folder.
struct OurName {
    pid_t process = 0; // 0: not one of our names
    bool folderForm = false;
};

// A name exactly as reserveKeptTempFile and keptTempPattern make it: "ombrelayne-" + the kind (words
// of lower-case letters joined by '-', "arc-left") + "-" + the process id + "-" + the random part,
// then, for a file, "." + the suffix of the name it stands for, when that has one.
OurName ourKeptName(const QByteArray& name)
{
    if (!name.startsWith(kOurPrefix))
        return {};
    const qsizetype dot = name.indexOf('.', kOurPrefix.size());
    const QByteArray stem = name.mid(kOurPrefix.size(), dot < 0 ? -1 : dot - kOurPrefix.size());
    if (dot >= 0 && dot + 1 == name.size())
        return {};
    const QList<QByteArray> fields = stem.split('-');
    if (fields.size() < 3 || fields.last().size() != kRandomLength || !allOf(fields.last(), isLetterOrDigit))
        return {};
    const QByteArray& process = fields.at(fields.size() - 2);
    if (!allOf(process, isDigit) || process.startsWith('0'))
        return {};
    for (qsizetype k = 0; k + 2 < fields.size(); ++k) {
        if (!allOf(fields.at(k), isLowerLetter))
            return {};
    }
    bool ok = false;
    const qint64 pid = process.toLongLong(&ok);
    if (!ok || pid > std::numeric_limits<pid_t>::max())
        return {};
    return {pid_t(pid), dot < 0};
}

// The same for the safe writer's partial file of a kept file: a run killed while it wrote a member
// leaves that beside the reserved file.
OurName ourPartialName(const QByteArray& name)
{
    constexpr qsizetype kTail = 1 + kPartialRandomDigits + 4; // "." + digits + ".tmp"
    if (!name.startsWith('.') || !name.endsWith(".tmp") || name.size() <= 1 + kTail)
        return {};
    const qsizetype dot = name.size() - kTail;
    if (name.at(dot) != '.' || !allOf(name.mid(dot + 1, kPartialRandomDigits), isDigitOrLowerLetter))
        return {};
    const OurName kept = ourKeptName(name.mid(1, dot - 1));
    return {kept.process, false};
}

OurName ourName(const QByteArray& name)
{
    return name.startsWith('.') ? ourPartialName(name) : ourKeptName(name);
}

bool processRuns(pid_t pid)
{
    // EPERM: it runs, as another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether the folder `name` in `parent` holds our mark, made by its owner.
bool holdsFolderMark(int parent, const QByteArray& name, uid_t owner)
{
    const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat mark;
    const bool marked = ::fstatat(folder, kFolderMark.constData(), &mark, AT_SYMLINK_NOFOLLOW) == 0
                        && S_ISREG(mark.st_mode) && mark.st_uid == owner;
    ::close(folder);
    return marked;
}
#endif

} // namespace

QString keptTempPattern(const QString& namePrefix, const QString& folder)
{
    return QDir(folder.isEmpty() ? tempLocation() : folder)
        .filePath(namePrefix + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid())
                  + QStringLiteral("-XXXXXX"));
}

QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName)
{
    QString pattern = keptTempPattern(namePrefix);
    const QString suffix = QFileInfo(sourceName).suffix();
    if (!suffix.isEmpty())
        pattern += QLatin1Char('.') + suffix;
    QTemporaryFile file(pattern);
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return QFileInfo(file.fileName()).absoluteFilePath();
}

QString openableFile(const QString& path, const QString& namePrefix)
{
    const QByteArray bytes = fileSystemBytes(path);
    if (bytes == path.toUtf8())
        return path;
    QFile source;
#ifdef Q_OS_UNIX
    // Only a regular file is copied, found so without waiting on a named pipe.
    const int handle = openRegularFile(path);
    if (handle < 0)
        return QString();
    if (!source.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return QString();
    }
#else
    source.setFileName(path);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
#endif
    const QString copy = reserveKeptTempFile(namePrefix, readableFileSystemName(path));
    if (copy.isEmpty())
        return QString();
    SafeFileWriter writer(copy);
    writer.skipDiskSync();
    if (!writer.open()) {
        QFile::remove(copy);
        return QString();
    }
    constexpr qint64 kPiece = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kPiece);
        if (piece.isEmpty() || !writer.write(piece)) {
            QFile::remove(copy);
            return QString();
        }
    }
    if (!writer.commit()) {
        QFile::remove(copy);
        return QString();
    }
    return copy;
}

KeptTempFiles::~KeptTempFiles()
{
    for (const QString& path : std::as_const(m_paths))
        QFile::remove(path);
}

void KeptTempFiles::add(const QString& path)
{
    if (path.isEmpty() || m_paths.contains(path))
        return;
    const QFileInfo info(path);
#ifdef Q_OS_UNIX
    const OurName name = ourKeptName(fileSystemBytes(info.fileName()));
    if (name.folderForm || name.process != ::getpid())
        return;
#endif
    if (QDir(info.absolutePath()) == QDir(tempLocation()))
        m_paths << path;
}

bool markKeptTempFolder(const QString& folder)
{
    QFile mark(QDir(folder).filePath(QString::fromLatin1(kFolderMark)));
    return mark.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

int removeLeftoverTempEntries(const QString& parent, bool ownProcess)
{
    int removed = 0;
#ifdef Q_OS_UNIX
    const QByteArray folder = fileSystemBytes(parent.isEmpty() ? tempLocation() : parent);
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = handle >= 0 ? ::fdopendir(handle) : nullptr;
    if (!entries) {
        if (handle >= 0)
            ::close(handle);
        return 0;
    }
    const uid_t owner = ::geteuid();
    QList<std::pair<QByteArray, bool>> leftovers; // name, is a folder
    while (const struct dirent* item = ::readdir(entries)) {
        const QByteArray name(item->d_name);
        const OurName ours = ourName(name);
        const pid_t pid = ours.process;
        if (pid == 0 || (ownProcess ? pid != ::getpid() : (pid == ::getpid() || processRuns(pid))))
            continue;
        // The entry itself, never what a link leads to; only what this account made.
        struct stat info;
        if (::fstatat(handle, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid != owner)
            continue;
        if (S_ISREG(info.st_mode) || (S_ISDIR(info.st_mode) && ours.folderForm && holdsFolderMark(handle, name, owner)))
            leftovers.append({name, S_ISDIR(info.st_mode)});
    }
    for (const auto& [name, isFolder] : std::as_const(leftovers)) {
        if (isFolder ? removeExtractedTree(fileSystemString(folder + '/' + name))
                     : ::unlinkat(handle, name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(entries);
#else
    Q_UNUSED(parent);
    Q_UNUSED(ownProcess);
#endif
    return removed;
}
