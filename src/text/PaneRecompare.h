#pragma once

#include "core/CancelFlag.h"
#include "diff/DiffLine.h"
#include "diff/DiffRows.h"
#include "diff/TextLines.h"
#include "diff/TextSessionSettings.h"
#include "text/engine/RuleBudgetCompare.h"
#include "textview/PaneUpdate.h"

#include <QList>
#include <QStringList>

// The compare again of what the text compare tab's two panes hold after the user edited them:
// the lines behind each pane, the rows of those lines, and the updates that bring each pane to
// its side of the rows. All of it is worked out from snapshots of the panes, so that it runs on
// a worker while the user goes on typing.

// One pane as the re-compare starts from it.
struct EditedPane {
    PaneSnapshot pane;
    // The side's lines as they were when the pane was last brought to the rows; the rows' line
    // numbers of this side index them.
    TextLines lines;
};

struct PaneRecompareJob {
    PerSide<EditedPane> panes;
    DiffRows rows; // what both panes were last brought to
    TextSessionSettings settings;
    PerSide<TextDecodeReport> decodeReports; // of the bytes each side was read from
};

struct PaneRecompareResult {
    PerSide<TextLines> lines;
    DiffRows rows; // reading their texts from `lines`
    PerSide<PaneUpdate> updates;
    // The unimportant-text rules took too long and the rows were made without them.
    bool rulesLeftOut = false;
};

// The lines a pane holds now: every block but the filler blocks that are still empty. A block
// that shows what it showed keeps its line exactly as it was read (carriage returns, the
// characters the pane shows a stand-in for, the part of a row shown cut) and its line break; an
// edited block gets back what the edit left of them.
TextLines paneLines(const PaneSnapshot& pane, const DiffRows& rows, const TextLines& lines);

// The whole re-compare; a run that `cancel` stops has an incomplete result, never to be shown.
PaneRecompareResult recomparePanes(const PaneRecompareJob& job, const CancelFlag* cancel);
