#pragma once

#include "core/CancelFlag.h"

#include <QList>
#include <QStringList>

// One group of copies as the user left it: the copies to delete and the copies to keep.
struct CopiesToDelete {
    QStringList checked;
    QStringList kept;
};

struct DeletionOutcome {
    int deleted = 0;
    int failed = 0; // not deleted, the file still there
};

// Deletes every checked copy permanently, but only once its bytes have just been found equal to
// a kept copy's that is another file (not the same file by a link or a hard link): a digest alone
// can be matched on purpose, and a file may have changed since the search. A copy without such a
// twin stays and counts as failed, as does every copy left when the flag is raised.
DeletionOutcome deleteExtraCopies(const QList<CopiesToDelete>& groups, const CancelFlag* cancel);
