#include "folder/KeptTempFile.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "folder/ExtractFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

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

#ifdef Q_OS_UNIX
// The process id in one of our names: the first field of digits after "ombrelayne-" that another
// field follows ("ombrelayne-arc-left-<pid>-XXXXXX.txt"); 0 for any other name. The safe writer's
// new file for one of them counts as it ("." + the name + "." + random + ".tmp"): a run killed
// while it wrote a member leaves that beside the reserved file.
pid_t processOfName(const QByteArray& name)
{
    const bool beingWritten = name.startsWith('.') && name.endsWith(".tmp");
    const qsizetype start = (beingWritten ? 1 : 0) + kOurPrefix.size();
    if (!name.mid(beingWritten ? 1 : 0).startsWith(kOurPrefix))
        return 0;
    const QList<QByteArray> fields = name.mid(start).split('-');
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
        bool digits = !fields.at(k).isEmpty();
        for (const char c : fields.at(k))
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            continue;
        bool ok = false;
        const qint64 pid = fields.at(k).toLongLong(&ok);
        return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
    }
    return 0;
}

bool processRuns(pid_t pid)
{
    // EPERM: it runs, as another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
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
    const int handle = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0 || !source.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QString();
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
    if (processOfName(fileSystemBytes(info.fileName())) != ::getpid())
        return;
#endif
    if (QDir(info.absolutePath()) == QDir(tempLocation()))
        m_paths << path;
}

int removeLeftoverTempEntries(const QString& parent, bool ownProcess)
{
    int removed = 0;
#ifdef Q_OS_UNIX
    const QByteArray folder = fileSystemBytes(parent.isEmpty() ? tempLocation() : parent);
    DIR* handle = ::opendir(folder.constData());
    if (!handle)
        return 0;
    QList<std::pair<QByteArray, bool>> leftovers; // path, is a folder
    while (const struct dirent* item = ::readdir(handle)) {
        const pid_t pid = processOfName(QByteArray(item->d_name));
        if (pid == 0 || (ownProcess ? pid != ::getpid() : (pid == ::getpid() || processRuns(pid))))
            continue;
        const QByteArray path = folder + '/' + item->d_name;
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && info.st_uid == ::getuid()
            && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
            leftovers.append({path, S_ISDIR(info.st_mode)});
    }
    ::closedir(handle);
    for (const auto& [path, isFolder] : std::as_const(leftovers)) {
        if (isFolder ? removeExtractedTree(fileSystemString(path)) : ::unlink(path.constData()) == 0)
            ++removed;
    }
#else
    Q_UNUSED(parent);
    Q_UNUSED(ownProcess);
#endif
    return removed;
}
