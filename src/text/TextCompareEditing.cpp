// Live editing of the text compare tab: the re-diff after edits, which text blocks are lines of
// the file, the format bars (encoding and file type), the Format menu, and the clicks on the
// diff map and the copy arrows.

#include "text/TextCompareWidget.h"

#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "diff/TextCompareWorker.h"
#include "text/PaneRecompare.h"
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

void TextCompareWidget::noteEncodingChoices()
{
    for (FormatBar& format : formatBars)
        format.encodingChoice = format.encoding->currentIndex();
}

// Reads and decodes the side's file again in its new encoding. That replaces the panes' text, so
// unsaved edits are saved or given up first; a save then writes the side in the encoding it was
// shown in. A refusal, or a file that cannot be read any more, puts the combo back.
void TextCompareWidget::changeEncoding(Side side)
{
    QComboBox* combo = formatBars[side].encoding;
    const int chosen = combo->currentIndex();
    const auto putBack = [this, combo, side]() {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(formatBars[side].encodingChoice);
    };
    if (compare.side(Side::Left).bytes.size == 0 && compare.side(Side::Right).bytes.size == 0) {
        // Nothing read yet: the pick is for the file the path field names.
        compare.chooseEncoding(pathEditOf(side)->text().trimmed(), combo->currentData().toString());
        noteEncodingChoices();
        return;
    }
    // The side whose encoding changed is read again, and a side whose unsaved edits are given
    // up below; the other side keeps what it shows.
    PerSide<bool> readAgain{};
    for (const Side which : kBothSides)
        readAgain[which] = which == side || compare.side(which).dirty;
    if (compare.hasUnsavedChanges()) {
        putBack();
        if (!confirmDiscardEdits())
            return;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(chosen);
    }
    PerSide<QString> encodingIds;
    PerSide<TextLines> shown;
    for (const Side which : kBothSides) {
        encodingIds[which] = formatBars[which].encoding->currentData().toString();
        if (compare.side(which).bytes.size == 0)
            shown[which] = sideLines(which);
    }
    const QString failure = compare.decodeAgain(readAgain, encodingIds, shown);
    if (!failure.isEmpty()) {
        putBack();
        statusLabel->setText(failure);
        return;
    }
    noteEncodingChoices();
    // The pick holds for this file from now on, in later compares too.
    compare.chooseEncoding(compare.side(side).comparedPath, combo->currentData().toString());
    showResult();
    updateCompareSummary();
}

void TextCompareWidget::changeFileType(Side side)
{
    QComboBox* combo = formatBars[side].type;
    QComboBox* otherCombo = formatBars[otherSide(side)].type;
    const QString id = combo->currentData().toString();
    panes->setLanguage(side, id);
    formatAuto = false;
    if (otherCombo && otherCombo->currentData().toString() == id)
        syntaxId = id;
    refreshFormatMenu();
}

void TextCompareWidget::refreshFormatMenu()
{
    if (!detectedFormatAction || !fileTypeGroup)
        return;
    const QString leftId = syntaxIdForSuffix(compare.side(Side::Left).suffix);
    const QString rightId = syntaxIdForSuffix(compare.side(Side::Right).suffix);
    const QString detected = leftId == rightId ? syntaxDisplayName(leftId) : trText("Mixed");
    const QString detectedText = trText("Detected (%1)").arg(detected);
    {
        const QSignalBlocker blocker(detectedFormatAction);
        detectedFormatAction->setText(detectedText);
        detectedFormatAction->setChecked(formatAuto);
    }
    for (QAction* action : fileTypeGroup->actions()) {
        const QSignalBlocker blocker(action);
        action->setChecked(!formatAuto && action->data().toString() == syntaxId);
    }
    if (formatButton)
        formatButton->setToolTip(
            trText("Format: %1").arg(formatAuto ? detectedText : syntaxDisplayName(syntaxId)));
}

void TextCompareWidget::applyDetectedFormat()
{
    for (const Side side : kBothSides) {
        const QString id = syntaxIdForSuffix(compare.side(side).suffix);
        panes->setLanguage(side, id);
        selectComboItem(formatBars[side].type, id, QStringLiteral("txt"));
    }
}

void TextCompareWidget::applyChosenFormat(const QString& chosen)
{
    QString id = chosen.trimmed().toLower();
    if (id.isEmpty())
        id = QStringLiteral("txt");
    syntaxId = id;
    panes->setLanguage(Side::Left, id);
    panes->setLanguage(Side::Right, id);
    const int index = std::max(
        0,
        int(formatBars[Side::Left].type->findData(id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    for (const FormatBar& format : formatBars) {
        const QSignalBlocker blocker(format.type);
        format.type->setCurrentIndex(index);
    }
}

void TextCompareWidget::onMapRowActivated(int row)
{
    if (row >= 0 && row < compare.rows().size() && compare.rows().kind(row) != Equal)
        selectBlockAt(row);
    panes->goToRow(row);
}
