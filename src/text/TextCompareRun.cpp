// The compare cycle of the text compare tab: checking the path fields, asking about files changed
// on disk, one worker run per compare, cancelling, taking the result back and showing it.

#include "text/TextCompareWidget.h"

#include "text/TextCompareBlocks.h"
#include "text/TextCompareFormats.h"
#include "text/TextComparePanes.h"
#include "core/FileStamp.h"
#include "core/FileSystemName.h"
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

// Says which side looks binary and offers the hex compare (`hexLink`) or a text compare
// (`textLink`).
QString binaryOfferText(const PerSide<bool>& binary, const QString& hexLink, const QString& textLink)
{
    return QStringLiteral("%1 <a href=\"%2\">%3</a> · <a href=\"%4\">%5</a>")
        .arg(binarySidesText(binary).toHtmlEscaped(), hexLink, trText("Open in hex compare").toHtmlEscaped(), textLink,
             trText("Compare as text").toHtmlEscaped());
}

} // namespace

void TextCompareWidget::onCompare()
{
    if (questions.isOpen())
        return;
    if (compare.isRunning()) {
        compare.requestCancel();
        return;
    }

    const QString leftPath = fieldText(pathEdit(Side::Left));
    const QString rightPath = fieldText(pathEdit(Side::Right));
    PerSide<bool> exists{};
    const QString refusal = compareRefusal(leftPath, rightPath, &exists);
    if (!refusal.isEmpty()) {
        statusLabel->setText(refusal);
        emit compareNotStarted(refusal);
        return;
    }
    // Binary data shown as text is a screen of replacement characters: the user is offered the
    // hex compare and gets the text compare of such a pair only on asking for it.
    PerSide<bool> binary{};
    for (const Side side : kBothSides)
        binary[side] = exists[side] && fileLooksLikeBinary(side == Side::Left ? leftPath : rightPath);
    if ((binary[Side::Left] || binary[Side::Right]) && binaryAsText != qMakePair(leftPath, rightPath)) {
        binaryOffer = qMakePair(leftPath, rightPath);
        statusLabel->setText(binaryOfferText(binary, QLatin1String(kHexCompareLink), QLatin1String(kCompareAsTextLink)));
        emit compareNotStarted(binarySidesText(binary));
        return;
    }
    // A new compare replaces both panes with the files' contents, so unsaved edits are saved or
    // given up first. A reload has asked about its own side and made it clean; the other side
    // is replaced too, so its edits are asked about here.
    const bool edited = compare.hasUnsavedChanges();
    if (!confirmDiscardEdits())
        return;
    switch (confirmExternalChanges(edited)) {
    case ExternalChangeAnswer::Cancel:
        return;
    case ExternalChangeAnswer::KeepShown:
        // The compare again, of the text the tab shows, under the current options. The changed
        // file is not read: its stamp stays, so a later compare or save still knows it changed.
        compare.compareSidesAgain();
        return;
    case ExternalChangeAnswer::Reload:
        break;
    }

    compare.run(leftPath, rightPath, exists);
}

void TextCompareWidget::onTextCompareFinished(quint64 generation, TextCompareOutcome outcome)
{
    compare.finishRun(generation, std::move(outcome));
}

void TextCompareWidget::showResult()
{
    // Read-only rows need no documents: the row views show them at once whatever their number.
    placeRows(!editMode || compare.rows().size() > readOnlyRowLimit);
    diffMap->setLines(compare.rows());
    // Every new result shows all rows again, as the panes themselves do.
    for (int mode = 0; mode < int(showButtons.size()); ++mode)
        showButtons[mode]->setChecked(mode == 0);
    // The current block number survives a new result: framed, it is where Next goes on from.
    blocks->showCurrent();
}

void TextCompareWidget::placeRows(bool readOnly)
{
    panes->placeRows(compare.rows(), readOnly);
    readOnlyNotice->setVisible(readOnly && compare.rows().size() > readOnlyRowLimit);
    diffMap->setEditor(panes->shown(Side::Left));
    applyEditLock();
}

void TextCompareWidget::editLargeResult()
{
    if (!panes->rowsReadOnly())
        return;
    const DiffRowsView* view = panes->rowsView(Side::Left);
    const int current = view->currentLineIndex();
    const int highlightFirst = view->highlightFirst();
    const int highlightLast = view->highlightLast();
    const int top = view->rowsInView().first;
    placeRows(false);
    // The panes show what the views showed: the same rows, mode, block and current row.
    compare.setShowMode(compare.showMode());
    blocks->highlightRange({highlightFirst, highlightLast});
    const int row = current >= 0 ? current : top;
    if (current >= 0 || top > 0) {
        for (const Side side : kBothSides)
            panes->pane(side)->goToLine(row);
    }
    switchEditing(true);
}

// The question is asked only where its answer changes something: the compare is of the same two
// files, whose text the tab still shows as read (no edits were saved or given up just now, which
// a read must replace), and one of them changed on disk. No keeps what the tab shows.
TextCompareWidget::ExternalChangeAnswer TextCompareWidget::confirmExternalChanges(bool editsGivenUp)
{
    const QString leftPath = fieldText(pathEdit(Side::Left));
    const QString rightPath = fieldText(pathEdit(Side::Right));
    if (reloading || editsGivenUp || compare.rows().isEmpty() || leftPath != compare.side(Side::Left).comparedPath
        || rightPath != compare.side(Side::Right).comparedPath)
        return ExternalChangeAnswer::Reload;
    const PerSide<QString> paths{leftPath, rightPath};
    PerSide<bool> changed{};
    for (const Side side : kBothSides)
        changed[side] = compare.fileChangedOnDisk(side, paths[side]);
    if (!changed[Side::Left] && !changed[Side::Right])
        return ExternalChangeAnswer::Reload;

    switch (questions.externalChanges(changed, paths)) {
    case QMessageBox::Yes:
        return ExternalChangeAnswer::Reload;
    case QMessageBox::No:
        return ExternalChangeAnswer::KeepShown;
    default:
        return ExternalChangeAnswer::Cancel;
    }
}

void TextCompareWidget::reloadSide(Side side)
{
    const bool left = side == Side::Left;
    const QString path = frame.pathEdit(side)->text().trimmed();
    if (path.isEmpty() || isClipboardPlaceholder(path))
        return;
    // A file that is gone has nothing to reload: the tab keeps what it shows and says why, rather
    // than leave the command without an answer.
    if (!isExistingFile(path)) {
        statusLabel->setText(trText("Nothing to reload: no file at %1").arg(readableFileSystemName(path)));
        return;
    }
    if (compare.side(side).dirty) {
        if (questions.ask(trText("Reload"),
                    left ? trText("The left side has unsaved changes. Reload from disk?")
                         : trText("The right side has unsaved changes. Reload from disk?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    compare.markClean(side);
    compareReloading();
}

void TextCompareWidget::onReloadLeft()
{
    reloadSide(Side::Left);
}

void TextCompareWidget::compareReloading()
{
    const QScopedValueRollback<bool> reload(reloading, true);
    onCompare();
}
