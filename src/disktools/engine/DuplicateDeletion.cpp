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

// A copy whose twin is being checked waits in a hidden folder of its own beside it,
// ".ombrelayne-deleting-" and 16 hex digits, under its own name: a search leaves hidden names out,
// the random part keeps two deletions (or a name the user made) from meeting, and the name it
// goes back under is the one it has there, of whatever length. The folder holds nothing else.
constexpr char kAsideMark[] = ".ombrelayne-deleting-";
constexpr qsizetype kAsideDigits = 16;
// An earlier form, which a deletion killed before may have left: the copy renamed to "." + its own
// name + the mark + up to 16 hex digits, the name cut where it did not fit.
// The longest name most file systems take (NAME_MAX).
constexpr qsizetype kLongestName = 255;

bool isHex(const QByteArray& digits)
{
    return std::all_of(digits.cbegin(), digits.cend(), [](char c) { return std::isxdigit(uchar(c)); });
}

bool isAsideFolderName(const QByteArray& name)
{
    const qsizetype mark = qsizetype(sizeof kAsideMark) - 1;
    return name.size() == mark + kAsideDigits && name.startsWith(kAsideMark) && isHex(name.mid(mark));
}

bool identityAt(const QString& path, FolderIdentity* identity, const DeletionHooks& hooks)
{
    return hooks.identity ? hooks.identity(path, identity) : entryIdentityAt(path, identity);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The name a copy had before it was moved aside under `aside` in the earlier form; empty where
// `aside` is not of that form, or was cut to fit and so no longer holds the whole name.
QByteArray nameBeforeOldAside(const QByteArray& aside)
{
    const qsizetype mark = aside.lastIndexOf(kAsideMark);
    if (!aside.startsWith('.') || mark <= 1 || aside.size() >= kLongestName)
        return {};
    const QByteArray random = aside.mid(mark + qsizetype(sizeof kAsideMark) - 1);
    return !random.isEmpty() && random.size() <= kAsideDigits && isHex(random) ? aside.mid(1, mark - 1) : QByteArray();
}

// Puts the one regular file of the aside folder `asideName` in `folder` back beside it, and
// removes the folder once empty (as a run killed before its rename leaves it). False, with the
// file's path in `left`, where its name has been taken since; true where nothing was to move. A
// folder holding anything else is not one a deletion left, and stays as it is.
bool putBackFromAsideFolder(int folder, const QByteArray& asideName, const QString& folderPath, QStringList* left)
{
    const int handle = ::openat(folder, asideName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* entries = handle >= 0 ? ::fdopendir(handle) : nullptr;
    if (!entries) {
        if (handle >= 0)
            ::close(handle);
        return true;
    }
    QByteArrayList names;
    while (const struct dirent* item = ::readdir(entries)) {
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    struct stat info;
    bool back = true;
    if (names.size() == 1 && ::fstatat(handle, names.first().constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(info.st_mode)) {
        back = renameWithoutReplacing(handle, names.first(), folder, names.first()) == 0;
        if (!back)
            *left << joinFolderPath(joinFolderPath(folderPath, fileSystemString(asideName)), fileSystemString(names.first()));
    }
    ::closedir(entries);
    if (back)
        ::unlinkat(folder, asideName.constData(), AT_REMOVEDIR);
    return back;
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
        m_asideName = kAsideMark
                      + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kAsideDigits, '0');
        struct stat info;
        // Only a file is a copy: a link or a folder put there since the search is not one.
        if (::fstatat(m_folder, m_name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || ::mkdirat(m_folder, m_asideName.constData(), 0700) != 0)
            return;
        m_aside = ::openat(m_folder, m_asideName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        m_moved = m_aside >= 0 && renameWithoutReplacing(m_folder, m_name, m_aside, m_name) == 0;
        if (m_moved)
            m_asidePath = joinFolderPath(joinFolderPath(folderOf(path), asideName()), fileNameOf(path));
        else
            ::unlinkat(m_folder, m_asideName.constData(), AT_REMOVEDIR);
    }
    ~CopyAside()
    {
        // Where something has taken the name meanwhile, the copy stays aside: nothing is lost,
        // and the next search finds it there.
        if (m_moved && !m_abandoned && renameWithoutReplacing(m_aside, m_name, m_folder, m_name) == 0)
            ::unlinkat(m_folder, m_asideName.constData(), AT_REMOVEDIR);
        if (m_aside >= 0)
            ::close(m_aside);
        if (m_folder >= 0)
            ::close(m_folder);
    }
    CopyAside(const CopyAside&) = delete;
    CopyAside& operator=(const CopyAside&) = delete;

    bool moved() const { return m_moved; }
    QString asidePath() const { return m_asidePath; }
    QString asideName() const { return fileSystemString(m_asideName); }
    // Leaves the copy aside, as a run killed now would.
    void abandon() { m_abandoned = true; }

    bool remove()
    {
        if (!m_moved || ::unlinkat(m_aside, m_name.constData(), 0) != 0)
            return false;
        m_moved = false;
        ::unlinkat(m_folder, m_asideName.constData(), AT_REMOVEDIR);
        return true;
    }

private:
    int m_folder = -1;
    int m_aside = -1;
    QByteArray m_name;
    QByteArray m_asideName;
    QString m_asidePath;
    bool m_moved = false;
    bool m_abandoned = false;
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
    if (hooks.beforeTwinRead)
        hooks.beforeTwinRead(copy.asidePath(), twin);
    // Whether the two are one file is asked again of the files opened: the twin's name may lead
    // to the copy by now. A twin that has become a named pipe or a device is no copy, and reading
    // it could wait for ever.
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
    if (hooks.movedAside && !hooks.movedAside(path)) {
        copy.abandon();
        return false;
    }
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
        struct stat info;
        if (isAsideFolderName(aside)) {
            if (::fstatat(folderHandle, aside.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
                putBackFromAsideFolder(folderHandle, aside, folder, &left);
            continue;
        }
        const QByteArray name = nameBeforeOldAside(aside);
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
