#pragma once

#include "core/CancelFlag.h"
#include "foldersync/engine/FolderMergeCompare.h"

#include <QList>

// Files larger than this are taken for moved only where their content is the same: telling a
// similar one means reading both whole, for each file the other side added.
constexpr qint64 kMaxSimilarFileBytes = qint64(4) << 20;
// The added files a deleted one is weighed against by their lines, those of its own name first:
// a tree with many additions would otherwise be read many times over.
constexpr int kMaxMoveCandidates = 64;

// Gives each path one side changed and the other deleted (a conflict) a note saying so; where the
// deleting side added the base's version elsewhere, or a similar file (half their lines or more in
// common, as a version control system takes it for moved), it moved the file, and the merge cannot
// carry the change there: both paths say so, so that the moved file is not taken for the merged
// one. The files weighed by their lines are read from `roots`.
void noteChangesLostToDeletions(const FolderMergeRoots& roots, QList<FolderMergeEntry>* entries,
                                const CancelFlag* cancel);
