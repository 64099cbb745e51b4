// Live editing of the text compare tab: the re-diff after edits, which text blocks are lines of
// the file, the format bars (encoding and file type), the Format menu, and the clicks on the
// diff map and the copy arrows.

#include "text/TextCompareWidget.h"

#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "diff/TextCompareWorker.h"
#include "text/PaneRecompare.h"
#include "text/TextCompareFormats.h"
#include "text/TextComparePanes.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffTextEdit.h"
#include "textview/SyntaxHighlighter.h"
#include "textview/SyntaxNames.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// The panes are taken as they stand and compared on a worker, so the window goes on answering
// however large the files are. An edit meanwhile makes that run stale: its rows are never shown,
// and the edit's own re-compare follows.
void TextCompareWidget::rediffEditedText()
{
    rediffTimer->stop();
    compare.startLiveRun(
        [job = paneRecompareJob()](const CancelFlag& cancel) { return recomparePanes(job, &cancel); },
        [this](PaneRecompareResult result) { showRecompare(std::move(result)); });
}

void TextCompareWidget::flushPendingRediff()
{
    if (!rediffTimer->isActive() && !compare.isLiveRunning())
        return;
    rediffTimer->stop();
    compare.cancelLiveRun();
    showRecompare(recomparePanes(paneRecompareJob(), nullptr));
}

PaneRecompareJob TextCompareWidget::paneRecompareJob()
{
    PaneRecompareJob job;
    job.left = {leftPane->snapshot(), compare.side(Side::Left).file.text};
    job.right = {rightPane->snapshot(), compare.side(Side::Right).file.text};
    job.rows = compare.rows();
    job.settings = compare.settings();
    return job;
}

void TextCompareWidget::showRecompare(PaneRecompareResult result)
{
    // Every change to a pane makes a re-compare in flight stale; this is a last guard, as rows
    // applied to other text than they were made from would overwrite the user's lines.
    if (!leftPane->canApply(result.leftUpdate) || !rightPane->canApply(result.rightUpdate)) {
        rediffTimer->start();
        return;
    }
    PerSide<TextLines> lines;
    lines[Side::Left] = std::move(result.leftLines);
    lines[Side::Right] = std::move(result.rightLines);
    compare.adoptRecompare(std::move(lines), std::move(result.rows), result.rulesLeftOut);
    panes->applyUpdates(result.leftUpdate, result.rightUpdate);
    highlightBlockRange(-1, -1);
    diffMap->setLines(compare.rows());
    updateCompareSummary();
    applyEditLock();
}

TextLines TextCompareWidget::sideLines(Side side) const
{
    // Rows shown read-only are as read: nothing was edited.
    if (panes->rowsReadOnly())
        return compare.side(side).file.text;
    return paneLines(panes->pane(side)->snapshot(), compare.rows(), compare.side(side).file.text);
}

// Reads and decodes the side's file again in its new encoding. That replaces the panes' text, so
// unsaved edits are saved or given up first; a save then writes the side in the encoding it was
// shown in. A refusal, or a file that cannot be read any more, puts the combo back.
void TextCompareWidget::changeEncoding(Side side)
{
    QComboBox* combo = formats->encodingCombo(side);
    const int chosen = combo->currentIndex();
    if (compare.side(Side::Left).bytes.size == 0 && compare.side(Side::Right).bytes.size == 0) {
        // Nothing read yet: the pick is for the file the path field names.
        compare.chooseEncoding(pathEditOf(side)->text().trimmed(), combo->currentData().toString());
        formats->noteEncodingChoices();
        return;
    }
    // The side whose encoding changed is read again, and a side whose unsaved edits are given
    // up below; the other side keeps what it shows.
    PerSide<bool> readAgain{};
    for (const Side which : kBothSides)
        readAgain[which] = which == side || compare.side(which).dirty;
    if (compare.hasUnsavedChanges()) {
        formats->putBackEncoding(side);
        if (!confirmDiscardEdits())
            return;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(chosen);
    }
    PerSide<QString> encodingIds;
    PerSide<TextLines> shown;
    for (const Side which : kBothSides) {
        encodingIds[which] = formats->encodingId(which);
        if (compare.side(which).bytes.size == 0)
            shown[which] = sideLines(which);
    }
    const QString failure = compare.decodeAgain(readAgain, encodingIds, shown);
    if (!failure.isEmpty()) {
        formats->putBackEncoding(side);
        statusLabel->setText(failure);
        return;
    }
    formats->noteEncodingChoices();
    // The pick holds for this file from now on, in later compares too.
    compare.chooseEncoding(compare.side(side).comparedPath, combo->currentData().toString());
    showResult();
    updateCompareSummary();
}

void TextCompareWidget::onMapRowActivated(int row)
{
    if (row >= 0 && row < compare.rows().size() && compare.rows().kind(row) != Equal)
        selectBlockAt(row);
    panes->goToRow(row);
}
