/*
 * Makes a temporary folder for an extraction and removes it with its contents when the object is
 * destroyed. The folder's name carries the process id, by which removeLeftoverExtractFolders()
 * later tells folders of ended processes from those still in use.
 */
#include "foldertools/engine/ExtractFolder.h"

#include "core/FileSystemName.h"
#include "folder/FileOperations.h"
#include "foldertools/engine/ExtractedTreeCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

const char kPrefix[] = "ombrelayne-extract-";

QString parentOrTemp(const QString& parent)
{
    return parent.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : parent;
}

#ifdef Q_OS_UNIX
// The process id in a name "ombrelayne-extract-<pid>-XXXXXX", or 0.
pid_t processOfName(const QByteArray& name)
{
    if (!name.startsWith(kPrefix))
        return 0;
    const QByteArray rest = name.mid(qsizetype(sizeof(kPrefix) - 1));
    const qsizetype dash = rest.indexOf('-');
    bool ok = false;
    // "ombrelayne-extract-4711-aB3xYz" gives 4711; a missing, non-numeric or negative id gives 0.
    const qint64 pid = dash > 0 ? rest.first(dash).toLongLong(&ok) : 0;
    return ok && pid > 0 ? pid_t(pid) : 0;
}

// Signal 0 delivers nothing and only asks whether the process exists.
bool processRuns(pid_t pid)
{
    // EPERM: it runs, as another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}
#endif

} // namespace

ExtractFolder::ExtractFolder(const QString& parent)
{
    QTemporaryDir folder(QDir(parentOrTemp(parent))
                             .filePath(QLatin1String(kPrefix) + QString::number(QCoreApplication::applicationPid())
                                       + QStringLiteral("-XXXXXX")));
    // The folder must outlive this local object; on failure m_path stays empty and the destructor
    // does nothing.
    folder.setAutoRemove(false);
    if (folder.isValid())
        m_path = folder.path();
}

ExtractFolder::~ExtractFolder()
{
    if (!m_path.isEmpty())
        removeExtractedTree(m_path);
}

bool removeExtractedTree(const QString& path)
{
    // Entries cannot be removed from a folder closed to its owner, as an archive may have made it.
    openExtractedFolders(path);
    return removePath(path);
}

int removeLeftoverExtractFolders(const QString& parent)
{
    int removed = 0;
#ifdef Q_OS_UNIX
    const QByteArray folder = fileSystemBytes(parentOrTemp(parent));
    DIR* handle = ::opendir(folder.constData());
    if (!handle)
        return 0;
    // Collected first, so that nothing is deleted while the folder is being read.
    QList<QByteArray> leftovers;
    while (const struct dirent* item = ::readdir(handle)) {
        const pid_t pid = processOfName(QByteArray(item->d_name));
        // An id since taken by another process keeps its leftover for a later call.
        if (pid == 0 || pid == ::getpid() || processRuns(pid))
            continue;
        const QByteArray path = folder + '/' + item->d_name;
        struct stat info;
        // lstat does not follow links, so a link bearing such a name is left alone, as is another
        // user's folder.
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
            leftovers << path;
    }
    ::closedir(handle);
    for (const QByteArray& path : std::as_const(leftovers)) {
        if (removeExtractedTree(fileSystemString(path)))
            ++removed;
    }
#else
    Q_UNUSED(parent);
#endif
    return removed;
}
