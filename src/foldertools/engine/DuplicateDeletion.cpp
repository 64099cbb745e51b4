/*
 * Deletes the checked copies one by one, each right after a fresh byte comparison with a kept
 * file. Each checked path adds to exactly one of the outcome's two counts.
 */
#include "foldertools/engine/DuplicateDeletion.h"

#include "folder/FileCompare.h"
#include "folder/FolderListing.h"

#include <QFile>

namespace {

// Whether a kept copy, other than the file itself, still holds the same bytes.
bool hasKeptTwin(const QString& path, const QStringList& kept, const CancelFlag* cancel)
{
    FolderIdentity own;
    if (!entryIdentityAt(path, &own))
        return false;
    for (const QString& twin : kept) {
        FolderIdentity other;
        // A file always equals itself, so a second path to it proves no other copy.
        if (!entryIdentityAt(twin, &other) || other == own)
            continue;
        if (filesEqualBytes(path, twin, cancel))
            return true;
    }
    return false;
}

} // namespace

DeletionOutcome deleteExtraCopies(const QList<CopiesToDelete>& groups, const CancelFlag* cancel)
{
    DeletionOutcome outcome;
    for (const CopiesToDelete& group : groups) {
        for (const QString& path : group.checked) {
            // The flag is asked again after the comparison, which can take long on big files.
            if (!isCancelled(cancel) && hasKeptTwin(path, group.kept, cancel) && !isCancelled(cancel)
                && QFile::remove(path))
                ++outcome.deleted;
            else
                ++outcome.failed;
        }
    }
    return outcome;
}
