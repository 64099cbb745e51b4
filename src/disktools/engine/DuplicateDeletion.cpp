#include "disktools/engine/DuplicateDeletion.h"

#include "core/FileSystemName.h"
#include "core/PathNames.h"
#include "folder/FileCompare.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The hidden name a copy takes while its twin is checked is "." + its own name + this + a random
// part: a search leaves hidden names out, the random part keeps two deletions (or a name the user
// made) from meeting, and a copy left so by a crash still says what it was.
constexpr char kAsideMark[] = ".ombrelayne-deleting-";
// The longest name most file systems take (NAME_MAX): the copy's own name is cut to fit.
constexpr qsizetype kLongestName = 255;

bool identityAt(const QString& path, FolderIdentity* identity, const DeletionHooks& hooks)
{
    return hooks.identity ? hooks.identity(path, identity) : entryIdentityAt(path, identity);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The name a copy had before it was moved aside under `aside`; empty where `aside` is not of our
// form, or was cut to fit and so no longer holds the whole name.
QByteArray nameBeforeAside(const QByteArray& aside)
{
    const qsizetype mark = aside.lastIndexOf(kAsideMark);
    if (!aside.startsWith('.') || mark <= 1 || aside.size() >= kLongestName)
        return {};
    const QByteArray random = aside.mid(mark + qsizetype(sizeof kAsideMark) - 1);
    const bool hex = !random.isEmpty() && random.size() <= 16
                     && std::all_of(random.cbegin(), random.cend(), [](char c) { return std::isxdigit(uchar(c)); });
    return hex ? aside.mid(1, mark - 1) : QByteArray();
}

// A copy moved aside in its folder, put back under its name unless removed.
class CopyAside
{
public:
    explicit CopyAside(const QString& path)
        : m_name(fileSystemBytes(fileNameOf(path)))
    {
        m_folder = openFileSystemPath(folderOf(path), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0)
            return;
        const QByteArray mark = kAsideMark + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        m_aside = '.' + m_name.left(kLongestName - 1 - mark.size()) + mark;
        struct stat info;
        // Only a file is a copy: a link or a folder put there since the search is not one.
        m_moved = ::fstatat(m_folder, m_name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
                  && renameWithoutReplacing(m_folder, m_name, m_folder, m_aside) == 0;
        if (m_moved)
            m_asidePath = joinFolderPath(folderOf(path), asideName());
    }
    ~CopyAside()
    {
        // Where something has taken the name meanwhile, the copy stays under the hidden name:
        // nothing is lost.
        if (m_moved)
            renameWithoutReplacing(m_folder, m_aside, m_folder, m_name);
        if (m_folder >= 0)
            ::close(m_folder);
    }
    CopyAside(const CopyAside&) = delete;
    CopyAside& operator=(const CopyAside&) = delete;

    bool moved() const { return m_moved; }
    QString asidePath() const { return m_asidePath; }
    QString asideName() const { return fileSystemString(m_aside); }

    bool remove()
    {
        if (!m_moved || ::unlinkat(m_folder, m_aside.constData(), 0) != 0)
            return false;
        m_moved = false;
        return true;
    }

private:
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_aside;
    QString m_asidePath;
    bool m_moved = false;
};

// Whether `twin` is another file than the copy moved aside from `path`, still under its name and
// with the same bytes. Another folder that shows the hidden name too is the copy's own folder
// seen again.
bool isProvenTwin(const QString& path, const CopyAside& copy, const FolderIdentity& own, const QString& twin,
                  const CancelFlag* cancel, const DeletionHooks& hooks)
{
    FolderIdentity other;
    if (!identityAt(twin, &other, hooks) || other == own)
        return false;
    FolderIdentity copyFolder;
    FolderIdentity twinFolder;
    if (!identityAt(folderOf(path), &copyFolder, hooks) || !identityAt(folderOf(twin), &twinFolder, hooks))
        return false;
    struct stat info;
    if (!(copyFolder == twinFolder)
        && statFileSystemPath(joinFolderPath(folderOf(twin), copy.asideName()), &info) == 0)
        return false;
    // A twin that has become a named pipe or a device is no copy, and reading it could wait for ever.
    return distinctFilesEqualBytes(copy.asidePath(), twin, cancel);
}

bool deleteCopy(const QString& path, const QStringList& kept, const CancelFlag* cancel, const DeletionHooks& hooks)
{
    FolderIdentity own;
    if (!identityAt(path, &own, hooks))
        return false;
    // Nothing is moved for a copy whose twins are all gone or are the copy itself.
    const bool anyOther = std::any_of(kept.cbegin(), kept.cend(), [&](const QString& twin) {
        FolderIdentity other;
        return identityAt(twin, &other, hooks) && !(other == own);
    });
    if (!anyOther)
        return false;
    CopyAside copy(path);
    if (!copy.moved() || !identityAt(copy.asidePath(), &own, hooks))
        return false;
    const bool proven = std::any_of(kept.cbegin(), kept.cend(), [&](const QString& twin) {
        return !isCancelled(cancel) && isProvenTwin(path, copy, own, twin, cancel, hooks);
    });
    if (!proven || isCancelled(cancel))
        return false;
    if (hooks.beforeRemoval)
        hooks.beforeRemoval(path);
    return copy.remove();
}

} // namespace

QStringList putBackCopiesLeftAside(const QString& folder)
{
    QStringList left;
    const int handle = openFileSystemPath(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = handle >= 0 ? ::fdopendir(handle) : nullptr;
    if (!entries) {
        if (handle >= 0)
            ::close(handle);
        return left;
    }
    const int folderHandle = ::dirfd(entries);
    while (const struct dirent* item = ::readdir(entries)) {
        const QByteArray aside(item->d_name);
        const QByteArray name = nameBeforeAside(aside);
        struct stat info;
        if (name.isEmpty() || ::fstatat(folderHandle, aside.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode))
            continue;
        if (renameWithoutReplacing(folderHandle, aside, folderHandle, name) != 0)
            left << joinFolderPath(folder, fileSystemString(aside));
    }
    ::closedir(entries);
    return left;
}

DeletionOutcome deleteExtraCopies(const QList<CopiesToDelete>& groups, const CancelFlag* cancel,
                                  const DeletionHooks& hooks)
{
    DeletionOutcome outcome;
    for (const CopiesToDelete& group : groups) {
        for (const QString& path : group.checked) {
            if (!isCancelled(cancel) && deleteCopy(path, group.kept, cancel, hooks))
                ++outcome.deleted;
            else
                ++outcome.failed;
        }
    }
    return outcome;
}
