// The compare cycle of the text compare tab: checking the path fields, asking about files changed
// on disk, one worker run per compare, cancelling, taking the result back and showing it.

#include "text/TextCompareWidget.h"

#include "core/FileStamp.h"
#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/BinarySniff.h"
#include "diff/TextCompareWorker.h"
#include "diff/TextEncoding.h"
#include "kit/FieldText.h"
#include "text/PaneRecompare.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Larger files are refused before anything is read: a text diff of them would hold the whole
// content several times in memory, and folder compare or a split serves them better.
constexpr qint64 kMaxCompareFileBytes = 50LL * 1024 * 1024;

// The line ending that the line-ending combo should show for a side whose breaks
// summarizeLineEndings summed up so: a file that keeps to one kind shows it, anything else
// (mixed, none, empty) shows the Windows pair.
QString lineEndingIdOf(const QString& summary)
{
    if (summary == QLatin1String("LF") || summary == QLatin1String("CR"))
        return summary;
    return QStringLiteral("CRLF");
}

// The line-ending combo's item data for a break.
QString lineEndingId(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Lf:
        return QStringLiteral("LF");
    case LineEnding::Cr:
        return QStringLiteral("CR");
    case LineEnding::CrLf:
    case LineEnding::None:
        break;
    }
    return QStringLiteral("CRLF");
}

} // namespace

bool TextCompareWidget::isClipboardPlaceholder(const QString& path)
{
    return path == QLatin1String("[Clipboard]");
}

bool TextCompareWidget::isExistingFile(const QString& path)
{
    return FileStamp::of(path).size >= 0;
}

void TextCompareWidget::onCompare()
{
    if (askingUser)
        return;
    if (compareRun.isRunning()) {
        requestCancel();
        return;
    }

    const QString leftPath = fieldText(leftPathEdit);
    const QString rightPath = fieldText(rightPathEdit);
    if (leftPath.isEmpty() && rightPath.isEmpty()) {
        statusLabel->setText(trText("Select at least one file to compare"));
        return;
    }
    // A device or a pipe is neither missing nor comparable; the worker refuses it too.
    const QString refusal = firstNonRegularFileRefusal({leftPath, rightPath});
    if (!refusal.isEmpty()) {
        statusLabel->setText(refusal);
        return;
    }
    const qint64 leftSize = FileStamp::of(leftPath).size; // -1: no file there
    const qint64 rightSize = FileStamp::of(rightPath).size;
    const bool leftExists = leftSize >= 0;
    const bool rightExists = rightSize >= 0;
    if (!leftExists && !rightExists) {
        statusLabel->setText(trText("Neither file exists"));
        return;
    }
    if (leftSize > kMaxCompareFileBytes || rightSize > kMaxCompareFileBytes) {
        statusLabel->setText(
            trText("File too large (limit %1 MB). Use folder compare or split the file first.")
                .arg(kMaxCompareFileBytes / (1024 * 1024)));
        return;
    }
    // Binary data shown as text is a screen of replacement characters: the user is offered the
    // hex compare and gets the text compare of such a pair only on asking for it.
    const bool leftBinary = leftExists && fileLooksLikeBinary(leftPath);
    const bool rightBinary = rightExists && fileLooksLikeBinary(rightPath);
    if ((leftBinary || rightBinary) && binaryAsText != qMakePair(leftPath, rightPath)) {
        offerHexCompare(leftBinary, rightBinary, leftPath, rightPath);
        return;
    }
    // A new compare replaces both panes with the files' contents, so unsaved edits are saved or
    // given up first. A reload has asked about its own side and made it clean; the other side
    // is replaced too, so its edits are asked about here.
    const bool edited = leftDirty || rightDirty;
    if (!confirmDiscardEdits())
        return;
    switch (confirmExternalChanges(edited)) {
    case ExternalChangeAnswer::Cancel:
        return;
    case ExternalChangeAnswer::KeepShown:
        compareShownText();
        return;
    case ExternalChangeAnswer::Reload:
        break;
    }

    startRun(leftPath, rightPath, leftExists, rightExists);
}

void TextCompareWidget::offerHexCompare(bool leftBinary, bool rightBinary, const QString& leftPath,
                                        const QString& rightPath)
{
    binaryOffer = qMakePair(leftPath, rightPath);
    const QString what = leftBinary && rightBinary ? trText("Both files look like binary files.")
        : leftBinary                               ? trText("The left file looks like a binary file.")
                                                   : trText("The right file looks like a binary file.");
    statusLabel->setText(QStringLiteral("%1 <a href=\"%2\">%3</a> · <a href=\"%4\">%5</a>")
                             .arg(what.toHtmlEscaped(), QLatin1String(kHexCompareLink),
                                  trText("Open in hex compare").toHtmlEscaped(),
                                  QLatin1String(kCompareAsTextLink), trText("Compare as text").toHtmlEscaped()));
}

void TextCompareWidget::onStatusLinkActivated(const QString& link)
{
    if (binaryOffer.first.isEmpty() && binaryOffer.second.isEmpty())
        return;
    if (link == QLatin1String(kHexCompareLink)) {
        emit openBinaryCompare(binaryOffer.first, binaryOffer.second);
    } else if (link == QLatin1String(kCompareAsTextLink)) {
        binaryAsText = binaryOffer;
        onCompare();
    }
}

void TextCompareWidget::startRun(const QString& leftPath, const QString& rightPath, bool leftExists,
                                 bool rightExists)
{
    TextCompareJob job;
    job.leftPath = leftPath;
    job.rightPath = rightPath;
    job.leftPresent = leftExists;
    job.rightPresent = rightExists;
    job.settings = settings;
    // Each file is read in the encoding detected for it, unless the user picked one for it.
    job.leftEncodingId = chosenEncodings.value(leftPath, QStringLiteral("auto"));
    job.rightEncodingId = chosenEncodings.value(rightPath, QStringLiteral("auto"));
    job.leftFind = settings.leftReplaceFind;
    job.leftWith = settings.leftReplaceWith;
    job.rightFind = settings.rightReplaceFind;
    job.rightWith = settings.rightReplaceWith;

    waitCursor.show();
    cancelRequested = false;
    compareRun.start(
        this, [job](const CancelFlag& cancel) { return textCompareWorker(job, &cancel); },
        [this](TextCompareOutcome outcome) {
            // Only the latest run's outcome arrives here.
            const quint64 run = compareRun.generation();
            if (!outcome.failure.isEmpty())
                onTextCompareFailed(run, outcome.failure);
            else
                onTextCompareFinished(run, std::move(outcome.rows), outcome.leftPath,
                                      outcome.rightPath, outcome.header, outcome.leftSuffix,
                                      outcome.rightSuffix, outcome.cancelled,
                                      std::move(outcome.leftBytes), std::move(outcome.rightBytes),
                                      std::move(outcome.leftFile), std::move(outcome.rightFile));
        });
    applyEditLock();
    statusLabel->setText(trText("Comparing..."));
}

void TextCompareWidget::requestCancel()
{
    cancelRequested = true;
    compareRun.requestCancel();
    statusLabel->setText(trText("Cancelling..."));
}

void TextCompareWidget::endRun()
{
    waitCursor.hide();
    applyEditLock();
}

void TextCompareWidget::queueRerunIfPending()
{
    if (!rerunPending)
        return;
    rerunPending = false;
    QMetaObject::invokeMethod(this, &TextCompareWidget::onCompare, Qt::QueuedConnection);
}

void TextCompareWidget::onTextCompareFailed(quint64 runGeneration, const QString& message)
{
    if (runGeneration != compareRun.generation())
        return;
    endRun();
    cancelRequested = false;
    statusLabel->setText(message);
    queueRerunIfPending();
}

void TextCompareWidget::onTextCompareFinished(quint64 runGeneration, DiffRows diff,
                                              QString leftPath, QString rightPath,
                                              QString encodingLabel, QString resultLeftSuffix,
                                              QString resultRightSuffix, bool cancelled,
                                              SourceBytesFacts resultLeftBytes,
                                              SourceBytesFacts resultRightBytes,
                                              DecodedFile resultLeftFile,
                                              DecodedFile resultRightFile)
{
    if (runGeneration != compareRun.generation())
        return;
    endRun();
    // A cancel asked for after the worker's last look at its flag still counts: the user asked
    // not to see this result.
    if (cancelled || cancelRequested) {
        cancelRequested = false;
        statusLabel->setText(trText("Compare cancelled"));
        queueRerunIfPending();
        return;
    }

    headerLabel->setText(encodingLabel);
    rulesLeftOut = false;
    diffRows = std::move(diff);
    showResult();
    markClean(Side::Left);
    markClean(Side::Right);
    comparedLeftPath = leftPath;
    comparedRightPath = rightPath;
    leftBytes = std::move(resultLeftBytes);
    rightBytes = std::move(resultRightBytes);
    leftSuffix = resultLeftSuffix.toLower();
    rightSuffix = resultRightSuffix.toLower();
    adoptFiles(std::move(resultLeftFile), std::move(resultRightFile));
    countHiddenLines();

    // The combos show what each side was read in; an empty side shows what it takes from the
    // other one.
    for (const Side side : {Side::Left, Side::Right}) {
        const bool left = side == Side::Left;
        const SourceBytesFacts& bytes = bytesOf(side);
        const QString& path = left ? leftPath : rightPath;
        QComboBox* eol = left ? leftEolCombo : rightEolCombo;
        if (bytes.size == 0) {
            QComboBox* otherEncoding = encodingComboOf(otherSide(side));
            if (otherEncoding && bytesOf(otherSide(side)).size > 0)
                selectComboData(encodingComboOf(side), otherEncoding->currentData().toString());
            selectComboData(eol, lineEndingId(fileOf(side).usualEnding));
            continue;
        }
        selectComboData(encodingComboOf(side),
                        chosenEncodings.value(path, canonicalEncodingId(bytes.detectedLabel)));
        selectComboData(eol, lineEndingIdOf(bytes.lineEndings));
    }
    noteEncodingChoices();

    if (formatAuto)
        applyDetectedFormat();
    else
        applyChosenFormat(syntaxId);
    refreshFormatMenu();

    recordFileStamps(leftPath, rightPath);
    emit tabTitleChanged(QStringLiteral("%1 <-> %2")
                             .arg(QFileInfo(leftPath).fileName(), QFileInfo(rightPath).fileName()));
    emit comparisonFinished(leftPath, rightPath);
    updateCompareSummary();
}

void TextCompareWidget::adoptFiles(DecodedFile left, DecodedFile right)
{
    for (const Side side : {Side::Left, Side::Right}) {
        DecodedFile& decoded = side == Side::Left ? left : right;
        SideFile& file = fileOf(side);
        file.text = std::move(decoded.text);
        file.codecName = std::move(decoded.codecName);
        file.endingChosen = false;
        // A result handed over without its files: the rows' texts are the lines.
        if (file.text.lines.isEmpty() && rowLinesOf(side) > 0)
            takeLinesFromRows(side, QList<LineEnding>(diffRows.size(), LineEnding::None));
    }
    const auto ownEnding = [](const SideFile& file) { return usualLineEnding(file.text); };
    const auto ownFinalBreak = [](const SideFile& file) {
        return !file.text.endings.isEmpty() && file.text.endings.constLast() != LineEnding::None;
    };
    const LineEnding leftEnding = ownEnding(leftFile);
    const LineEnding rightEnding = ownEnding(rightFile);
    const bool leftBreak = ownFinalBreak(leftFile);
    const bool rightBreak = ownFinalBreak(rightFile);
    for (const Side side : {Side::Left, Side::Right}) {
        const bool left = side == Side::Left;
        SideFile& file = fileOf(side);
        const SideFile& other = fileOf(otherSide(side));
        const LineEnding own = left ? leftEnding : rightEnding;
        const LineEnding others = left ? rightEnding : leftEnding;
        // A file with nothing to go by (empty, or one line without a break) takes the other
        // side's way of ending lines, so that a block copied into it looks like its source.
        file.usualEnding = own != LineEnding::None      ? own
            : others != LineEnding::None                ? others
                                                        : LineEnding::CrLf;
        if (!file.text.lines.isEmpty())
            file.finalBreak = left ? leftBreak : rightBreak;
        else
            file.finalBreak = other.text.lines.isEmpty() || (left ? rightBreak : leftBreak);
        if (file.codecName.isEmpty() || bytesOf(side).size == 0) {
            const bool chosen = chosenEncodings.contains(left ? comparedLeftPath : comparedRightPath);
            if (!chosen && !other.codecName.isEmpty() && bytesOf(otherSide(side)).size > 0)
                file.codecName = other.codecName;
            else if (file.codecName.isEmpty())
                file.codecName = QStringLiteral("UTF-8");
        }
    }
}

void TextCompareWidget::takeLinesFromRows(Side side, const QList<LineEnding>& endings)
{
    TextLines lines;
    for (int i = 0; i < diffRows.size(); ++i) {
        if (diffRows.line(i, side == Side::Left) < 1)
            continue;
        lines.lines.append(diffRows.text(i, side == Side::Left));
        lines.endings.append(endings.value(i, LineEnding::None));
    }
    fileOf(side).text = std::move(lines);
}

QList<LineEnding> TextCompareWidget::rowEndings(Side side) const
{
    return rowLineEndings(diffRows, side == Side::Left, fileOf(side).text);
}

// The re-diffs after an encoding pick or of the text shown run on the GUI thread: the rules get
// the same budget as in the re-compare after an edit, and the next full compare, on its worker,
// applies them again.
DiffRows TextCompareWidget::compareSides()
{
    return compareWithinRuleBudget(leftFile.text.lines, rightFile.text.lines, settings, nullptr, &rulesLeftOut);
}

void TextCompareWidget::showResult()
{
    // Rows made from what the panes held before are of no use any more.
    liveRun.cancel();
    rowsReadOnly = diffRows.size() > readOnlyRowLimit;
    placeRows();
    diffMap->setLines(diffRows);
    // Every new result shows all rows again, as the panes themselves do.
    showMode = 0;
    showAllButton->setChecked(true);
    showDiffButton->setChecked(false);
    showSameButton->setChecked(false);
    rebuildDiffBlockIndex(-1);
    highlightBlockRange(-1, -1);
}

void TextCompareWidget::placeRows()
{
    const DiffRows none;
    const QList<DiffLine> paneRows = rowsReadOnly ? QList<DiffLine>() : diffRows.toList();
    for (const Side side : {Side::Left, Side::Right}) {
        const bool left = side == Side::Left;
        DiffTextEdit* pane = paneOf(side);
        pane->setLines(paneRows, left);
        // The marks serve editing, which waits for all rows; a pane still taking its rows in
        // slices gets them with its last slice.
        if (pane->allRowsShown())
            pane->markFillerRows();
        rowsViewOf(side)->setRows(rowsReadOnly ? diffRows : none, left);
        pane->setVisible(!rowsReadOnly);
        rowsViewOf(side)->setVisible(rowsReadOnly);
    }
    readOnlyNotice->setVisible(rowsReadOnly);
    diffMap->setEditor(shownPane(Side::Left));
    applyEditLock();
}

void TextCompareWidget::editLargeResult()
{
    if (!rowsReadOnly)
        return;
    const int current = leftRowsView->currentLineIndex();
    const int highlightFirst = leftRowsView->highlightFirst();
    const int highlightLast = leftRowsView->highlightLast();
    const int top = leftRowsView->rowsInView().first;
    rowsReadOnly = false;
    placeRows();
    // The panes show what the views showed: the same rows, mode, block and current row.
    setShowMode(showMode);
    highlightBlockRange(highlightFirst, highlightLast);
    const int row = current >= 0 ? current : top;
    if (current >= 0 || top > 0) {
        leftPane->goToLine(row);
        rightPane->goToLine(row);
    }
    switchEditing(true);
}

void TextCompareWidget::updateCompareSummary()
{
    int added = 0;
    int removed = 0;
    int modified = 0;
    int leftLines = 0;
    int rightLines = 0;
    for (qsizetype row = 0; row < diffRows.size(); ++row) {
        const int kind = diffRows.kind(row);
        added += kind == Added;
        removed += kind == Removed;
        modified += kind == Modified;
        leftLines += diffRows.leftLine(row) >= 1;
        rightLines += diffRows.rightLine(row) >= 1;
    }
    QString summary =
        trText("Compare done: %1 diffs (added %2, removed %3, modified %4) | Left: %5 lines, "
               "Right: %6 lines")
            .arg(added + removed + modified)
            .arg(added)
            .arg(removed)
            .arg(modified)
            .arg(leftLines)
            .arg(rightLines);
    if (rulesLeftOut)
        summary += trText(" | Unimportant-text rules took too long and were left out");
    statusLabel->setText(summary);
}

void TextCompareWidget::selectComboData(QComboBox* combo, const QString& id)
{
    if (combo && !selectComboItem(combo, id, QStringLiteral("auto"))) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
    }
}

bool TextCompareWidget::selectComboItem(QComboBox* combo, const QString& id,
                                        const QString& fallback)
{
    if (!combo)
        return false;
    const Qt::MatchFlags exactly = Qt::MatchExactly | Qt::MatchCaseSensitive;
    int index = combo->findData(id, Qt::UserRole, exactly);
    if (index < 0)
        index = combo->findData(fallback, Qt::UserRole, exactly);
    if (index < 0)
        return false;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
    return true;
}

// The question is asked only where its answer changes something: the compare is of the same two
// files, whose text the tab still shows as read (no edits were saved or given up just now, which
// a read must replace), and one of them changed on disk. No keeps what the tab shows.
TextCompareWidget::ExternalChangeAnswer TextCompareWidget::confirmExternalChanges(bool editsGivenUp)
{
    const QString leftPath = fieldText(leftPathEdit);
    const QString rightPath = fieldText(rightPathEdit);
    if (reloading || editsGivenUp || diffRows.isEmpty() || leftPath != comparedLeftPath
        || rightPath != comparedRightPath)
        return ExternalChangeAnswer::Reload;
    const bool leftChanged = fileChangedOnDisk(Side::Left, leftPath);
    const bool rightChanged = fileChangedOnDisk(Side::Right, rightPath);
    if (!leftChanged && !rightChanged)
        return ExternalChangeAnswer::Reload;

    QString text = trText("Files on disk were modified externally:\n");
    if (leftChanged)
        text += trText("  · Left: %1\n").arg(QFileInfo(leftPath).fileName());
    if (rightChanged)
        text += trText("  · Right: %1\n").arg(QFileInfo(rightPath).fileName());
    text += trText("\nReload from disk before comparing?");

    switch (askUser(trText("External file changed"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return ExternalChangeAnswer::Reload;
    case QMessageBox::No:
        return ExternalChangeAnswer::KeepShown;
    default:
        return ExternalChangeAnswer::Cancel;
    }
}

// The compare again, of the text the tab shows, under the current options. The changed file is
// not read: its stamp stays, so a later compare or save still knows it changed.
void TextCompareWidget::compareShownText()
{
    diffRows = compareSides();
    showResult();
    countHiddenLines();
    updateCompareSummary();
}

// Only a file that was read and is still there counts: a compare shows a missing side anyway.
bool TextCompareWidget::fileChangedOnDisk(Side side, const QString& path) const
{
    const FileStamp& stamp = side == Side::Left ? leftStamp : rightStamp;
    return stamp.size >= 0 && isExistingFile(path) && fileChangedSinceRead(side, path);
}

void TextCompareWidget::recordFileStamps(const QString& leftPath, const QString& rightPath)
{
    recordFileStamp(Side::Left, leftPath);
    recordFileStamp(Side::Right, rightPath);
}

void TextCompareWidget::recordFileStamp(Side side, const QString& path)
{
    (side == Side::Left ? leftStamp : rightStamp) = FileStamp::of(path);
}

void TextCompareWidget::browseSide(Side side)
{
    const bool left = side == Side::Left;
    QString path;
    {
        const QScopedValueRollback<bool> asking(askingUser, true);
        path = QFileDialog::getOpenFileName(
            this, left ? trText("Select left file") : trText("Select right file"));
    }
    if (path.isEmpty())
        return;
    (left ? leftPathEdit : rightPathEdit)->setText(path);
    onCompare();
}

void TextCompareWidget::reloadSide(Side side)
{
    const bool left = side == Side::Left;
    const QString path = (left ? leftPathEdit : rightPathEdit)->text().trimmed();
    if (path.isEmpty() || isClipboardPlaceholder(path) || !isExistingFile(path))
        return;
    if (dirtyOf(side)) {
        if (askUser(trText("Reload"),
                    left ? trText("The left side has unsaved changes. Reload from disk?")
                         : trText("The right side has unsaved changes. Reload from disk?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    markClean(side);
    compareReloading();
}

void TextCompareWidget::onReloadLeft()
{
    reloadSide(Side::Left);
}

void TextCompareWidget::onReloadRight()
{
    reloadSide(Side::Right);
}

void TextCompareWidget::onReloadBoth()
{
    if (leftDirty || rightDirty) {
        if (askUser(trText("Reload"),
                    trText("There are unsaved changes. Reload both sides from disk?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    markClean(Side::Left);
    markClean(Side::Right);
    compareReloading();
}

void TextCompareWidget::compareReloading()
{
    const QScopedValueRollback<bool> reload(reloading, true);
    onCompare();
}
