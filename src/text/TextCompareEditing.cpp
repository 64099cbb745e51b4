// Live editing of the text compare tab: the re-diff after edits, which text blocks are lines of
// the file, the format bars (encoding and file type), the Format menu, and the clicks on the
// diff map and the copy arrows.

#include "text/TextCompareWidget.h"

#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "diff/TextCompareWorker.h"
#include "text/PaneRecompare.h"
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
    liveRun.start(
        this, [job = paneRecompareJob()](const CancelFlag& cancel) { return recomparePanes(job, &cancel); },
        [this](PaneRecompareResult result) { showRecompare(std::move(result)); });
}

void TextCompareWidget::flushPendingRediff()
{
    if (!rediffTimer->isActive() && !liveRun.isRunning())
        return;
    rediffTimer->stop();
    liveRun.cancel();
    showRecompare(recomparePanes(paneRecompareJob(), nullptr));
}

PaneRecompareJob TextCompareWidget::paneRecompareJob()
{
    PaneRecompareJob job;
    job.left = {leftPane->snapshot(), leftFile.text};
    job.right = {rightPane->snapshot(), rightFile.text};
    job.rows = diffRows;
    job.settings = settings;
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
    leftFile.text = std::move(result.leftLines);
    rightFile.text = std::move(result.rightLines);
    diffRows = std::move(result.rows);
    rulesLeftOut = result.rulesLeftOut;
    if (settings.ignoreBlankLines) {
        leftHiddenLines += std::max(0, int(leftFile.text.lines.size()) - rowLinesOf(Side::Left));
        rightHiddenLines += std::max(0, int(rightFile.text.lines.size()) - rowLinesOf(Side::Right));
    }
    {
        // Each pane keeps the row at its top on its text. Keeping them in step meanwhile would
        // move the second pane by the first one's new row numbers.
        const QScopedValueRollback<bool> syncing(syncingScroll, true);
        leftPane->applyUpdate(result.leftUpdate);
        rightPane->applyUpdate(result.rightUpdate);
    }
    alignPaneRows(leftPane, rightPane);
    rebuildDiffBlockIndex(-1);
    highlightBlockRange(-1, -1);
    diffMap->setLines(diffRows);
    updateCompareSummary();
    applyEditLock();
}

TextLines TextCompareWidget::sideLines(Side side) const
{
    // Rows shown read-only are as read: nothing was edited.
    if (rowsReadOnly)
        return fileOf(side).text;
    return paneLines(paneOf(side)->snapshot(), diffRows, fileOf(side).text);
}

void TextCompareWidget::onLeftEncodingChanged(int)
{
    changeEncoding(Side::Left);
}

void TextCompareWidget::onRightEncodingChanged(int)
{
    changeEncoding(Side::Right);
}

void TextCompareWidget::noteEncodingChoices()
{
    leftEncodingChoice = leftEncodingCombo->currentIndex();
    rightEncodingChoice = rightEncodingCombo->currentIndex();
}

// Reads and decodes the side's file again in its new encoding. That replaces the panes' text, so
// unsaved edits are saved or given up first; a save then writes the side in the encoding it was
// shown in. A refusal, or a file that cannot be read any more, puts the combo back.
void TextCompareWidget::changeEncoding(Side side)
{
    QComboBox* combo = encodingComboOf(side);
    const int chosen = combo->currentIndex();
    if (leftBytes.size == 0 && rightBytes.size == 0) {
        // Nothing read yet: the pick is for the file the path field names.
        const QString path = (side == Side::Left ? leftPathEdit : rightPathEdit)->text().trimmed();
        if (!path.isEmpty())
            chosenEncodings.insert(path, combo->currentData().toString());
        noteEncodingChoices();
        return;
    }
    // The side whose encoding changed is read again, and a side whose unsaved edits are given
    // up below; the other side keeps what it shows.
    const auto readAgain = [side, left = leftDirty, right = rightDirty](Side which) {
        return which == side || (which == Side::Left ? left : right);
    };
    if (leftDirty || rightDirty) {
        {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(side == Side::Left ? leftEncodingChoice : rightEncodingChoice);
        }
        if (!confirmDiscardEdits())
            return;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(chosen);
    }
    // The tab keeps what it needs of the files' bytes, not the bytes: a file is read again, and
    // shown as it is now.
    QByteArray leftRaw;
    QByteArray rightRaw;
    for (const Side which : {Side::Left, Side::Right}) {
        if (bytesOf(which).size == 0 || !readAgain(which))
            continue;
        const bool left = which == Side::Left;
        const QString& path = left ? comparedLeftPath : comparedRightPath;
        QString failure = nonRegularFileRefusal(path);
        if (failure.isEmpty() && !readSideBytes(path, left ? &leftRaw : &rightRaw)) {
            failure = left ? trText("Cannot open left file: %1").arg(path)
                           : trText("Cannot open right file: %1").arg(path);
        }
        if (!failure.isEmpty()) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(side == Side::Left ? leftEncodingChoice : rightEncodingChoice);
            statusLabel->setText(failure);
            return;
        }
    }
    noteEncodingChoices();

    // The pick holds for this file from now on, in later compares too.
    const QString& path = side == Side::Left ? comparedLeftPath : comparedRightPath;
    if (!path.isEmpty())
        chosenEncodings.insert(path, combo->currentData().toString());

    for (const Side which : {Side::Left, Side::Right}) {
        SideFile& file = fileOf(which);
        if (bytesOf(which).size == 0) {
            file.text = sideLines(which);
            continue;
        }
        if (!readAgain(which))
            continue;
        DecodedSource decoded = decodeSource(which == Side::Left ? leftRaw : rightRaw,
                                             encodingComboOf(which)->currentData().toString());
        bytesOf(which) = std::move(decoded.bytes);
        file.text = std::move(decoded.file.text);
        file.codecName = std::move(decoded.file.codecName);
        recordFileStamp(which, which == Side::Left ? comparedLeftPath : comparedRightPath);
    }
    diffRows = compareSides();
    showResult();
    countHiddenLines();
    updateCompareSummary();
}

int TextCompareWidget::rowLinesOf(Side side) const
{
    int lines = 0;
    for (qsizetype row = 0; row < diffRows.size(); ++row)
        lines += diffRows.line(row, side == Side::Left) >= 1 ? 1 : 0;
    return lines;
}

// While blank lines are ignored the rows leave them out, so the panes do not show them and a
// save could not write them back.
void TextCompareWidget::countHiddenLines()
{
    const auto hidden = [this](Side side) {
        if (!settings.ignoreBlankLines || bytesOf(side).size == 0)
            return 0;
        return std::max(0, int(fileOf(side).text.lines.size()) - rowLinesOf(side));
    };
    leftHiddenLines = hidden(Side::Left);
    rightHiddenLines = hidden(Side::Right);
}

void TextCompareWidget::onLeftTypeChanged(int)
{
    changeFileType(Side::Left);
}

void TextCompareWidget::onRightTypeChanged(int)
{
    changeFileType(Side::Right);
}

void TextCompareWidget::changeFileType(Side side)
{
    QComboBox* combo = side == Side::Left ? leftTypeCombo : rightTypeCombo;
    QComboBox* otherCombo = side == Side::Left ? rightTypeCombo : leftTypeCombo;
    const QString id = combo->currentData().toString();
    setPaneLanguage(side, id);
    formatAuto = false;
    if (otherCombo && otherCombo->currentData().toString() == id)
        syntaxId = id;
    refreshFormatMenu();
}

void TextCompareWidget::refreshFormatMenu()
{
    if (!detectedFormatAction || !fileTypeGroup)
        return;
    const QString leftId = syntaxIdForSuffix(leftSuffix);
    const QString rightId = syntaxIdForSuffix(rightSuffix);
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
    const QString leftId = syntaxIdForSuffix(leftSuffix);
    const QString rightId = syntaxIdForSuffix(rightSuffix);
    setPaneLanguage(Side::Left, leftId);
    setPaneLanguage(Side::Right, rightId);
    selectTypeCombo(leftTypeCombo, leftId);
    selectTypeCombo(rightTypeCombo, rightId);
}

void TextCompareWidget::selectTypeCombo(QComboBox* combo, const QString& id)
{
    selectComboItem(combo, id, QStringLiteral("txt"));
}

void TextCompareWidget::applyChosenFormat(const QString& chosen)
{
    QString id = chosen.trimmed().toLower();
    if (id.isEmpty())
        id = QStringLiteral("txt");
    syntaxId = id;
    setPaneLanguage(Side::Left, id);
    setPaneLanguage(Side::Right, id);
    const int index = std::max(
        0,
        int(leftTypeCombo->findData(id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    for (QComboBox* combo : {leftTypeCombo, rightTypeCombo}) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
}

// Recolouring changes the document's formats, which the pane reports like an edit.
void TextCompareWidget::setPaneLanguage(Side side, const QString& id)
{
    {
        const QScopedValueRollback<bool> restyling(restylingPanes, true);
        (side == Side::Left ? leftHighlighter : rightHighlighter)->setLanguage(id);
    }
    colourShownRows(side);
}

void TextCompareWidget::onMapRowActivated(int row)
{
    if (row >= 0 && row < diffRows.size() && diffRows.kind(row) != Equal)
        selectBlockAt(row);
    shownPane(Side::Left)->goToLine(row);
    shownPane(Side::Right)->goToLine(row);
}

void TextCompareWidget::onPaneArrowClicked(int row, Side source)
{
    selectBlockAt(row);
    copyBlock(row, otherSide(source));
}
