#pragma once

#include "core/FileStamp.h"
#include "diff/DiffLine.h"
#include "diff/DiffRows.h"
#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Everything one merge of three files produces, made away from the window: the inputs as read,
// the merged lines and each branch aligned against the base for its pane.
struct ThreeWayMergeOutcome {
    // Why an input could not be read, naming the input ("Cannot read left file: ..."); empty on
    // success.
    QString readError;
    MergeInputFile base;
    PerSide<MergeInputFile> branches;
    // Each input (base, left, right) as it was read: taken before the read, with the digest of
    // the bytes it gave, so that a save can tell a file changed on disk since.
    std::array<FileStamp, 3> stamps;
    // The merged lines as the merged pane shows them (shownLineText), and as they are written:
    // each with the break it came with from its input (mergedTextOf).
    QStringList mergedLines;
    TextLines mergedText;
    // The blocks of the merged text as the merge made them, each with its place in the base.
    QList<ConflictBlock> conflicts;
    // Each branch aligned against the base (the left side), ready for a read-only row view.
    PerSide<DiffRows> rows;
};

// Reads the three files, in the encodings they are read in together (mergeCodecsOf), and merges
// them. Stops at the first input that cannot be read; a cancelled run stops between its steps with
// whatever it has, which nobody is waiting for.
ThreeWayMergeOutcome runThreeWayMerge(const QString& basePath, const QString& leftPath, const QString& rightPath,
                                      const CancelFlag* cancel = nullptr);
