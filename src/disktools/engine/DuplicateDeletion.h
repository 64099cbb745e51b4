#pragma once

#include "core/CancelFlag.h"
#include "folder/FolderListing.h"

#include <QList>
#include <QStringList>

#include <functional>

// One group of copies as the user left it: the copies to delete and the copies to keep.
struct CopiesToDelete {
    QStringList checked;
    QStringList kept;
    int hardLinked = 0; // of the checked copies, those with other names: deleting them frees nothing
};

struct DeletionOutcome {
    int deleted = 0;
    int failed = 0; // not deleted, the file still there
};

// Where a test stands in for the disk: another device for a path, or a second deletion at the
// worst moment.
struct DeletionHooks {
    // The identity of the file at a path; entryIdentityAt when empty.
    std::function<bool(const QString& path, FolderIdentity* identity)> identity;
    // Called with a copy's path once its twin is proven, right before the copy is removed.
    std::function<void(const QString& path)> beforeRemoval;
    // Called with the path of a copy just moved aside; false stops there, leaving it aside as a
    // run killed at that moment would.
    std::function<bool(const QString& path)> movedAside;
    // Called with where the copy waits aside and the twin's path, once the twin's name has passed
    // every check, right before the two are read.
    std::function<void(const QString& asidePath, const QString& twin)> beforeTwinRead;
};

// Deletes every checked copy permanently, but only once its bytes have just been found equal to
// a kept copy's that is another file (not the same file by a link or a hard link): a digest alone
// can be matched on purpose, and a file may have changed since the search. A copy without such a
// twin stays and counts as failed, as does every copy left when the flag is raised.
//
// Another deletion of the same group may run at the same time (another tab, another instance),
// and one file may be listed twice under paths of different devices (a FUSE re-mount of a folder,
// a network share of the machine itself). So the copy is first moved aside into a hidden folder
// beside it, under its own name, and only then is its twin checked: still there under its own
// name, not showing the hidden folder in its folder (a mirror of the copy's folder would), and
// equal in bytes, the twin opened being another file than the copy opened (its name may have
// become a link to the copy). Two deletions can then never both find the twin the other has moved
// away, and a copy that is its own twin loses its twin's name with its own. A copy whose twin
// fails the check is moved back. Names go to the system as their bytes.
DeletionOutcome deleteExtraCopies(const QList<CopiesToDelete>& groups, const CancelFlag* cancel,
                                  const DeletionHooks& hooks = {});

// A deletion that was killed between moving a copy aside and removing it leaves the copy in the
// hidden folder, where no search would find it. Each such copy in `folder` (a regular file alone
// in a folder of the hidden form, or a regular file under the hidden name an earlier version gave
// it) is put back under the name it had, never over another entry; those whose name has been
// taken since stay, and their paths are returned.
QStringList putBackCopiesLeftAside(const QString& folder);
