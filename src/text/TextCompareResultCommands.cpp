// What the user does with a shown result in the views: swapping the sides, jumping to a row and
// the edit lock. Stepping through the blocks and filtering rows are the controller's commands;
// framing the current block and copying it across are TextCompareBlocks'.

#include "text/TextCompareWidget.h"

#include "text/TextComparePanes.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "text/engine/IgnoredKinds.h"
#include "textview/DiffTextEdit.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Raised on the "Minor" button while the compare ignores some but not all of what it names.
const char* const kPartlyOnProperty = "partlyOn";

} // namespace

// Pressed only for all four kinds; some of them get a dashed frame of their own, so that the
// button never looks off while the compare ignores most of what it names.
void TextCompareWidget::syncMinorButton()
{
    const QSignalBlocker blocker(minorButton);
    const TextSessionSettings& settings = compare.settings();
    const IgnoredKinds ignored = ignoredKinds(settings);
    minorButton->setChecked(ignored == IgnoredKinds::All);
    const bool partly = ignored == IgnoredKinds::Some;
    if (minorButton->property(kPartlyOnProperty).toBool() != partly) {
        minorButton->setProperty(kPartlyOnProperty, partly);
        minorButton->setStyleSheet(partly ? QStringLiteral("QToolButton { border: 1px dashed palette(highlight); "
                                                           "border-radius: 3px; }")
                                          : QString());
    }
    minorButton->setToolTip(ignoredKindsToolTip(settings));
}

void TextCompareWidget::changeIgnoredKinds(const std::function<void(TextSessionSettings&)>& change)
{
    const bool compareFollows = !pathEdit(Side::Left)->text().isEmpty() && !pathEdit(Side::Right)->text().isEmpty();
    // Asked before anything changes, so that a refusal leaves the button as it was.
    if (compareFollows && !isComparing() && !confirmDiscardEdits()) {
        syncMinorButton();
        return;
    }
    change(compare.settings());
    syncMinorButton();
    if (compareFollows)
        onCompare();
}

void TextCompareWidget::onSwapSides()
{
    const bool compareFollows =
        !fieldText(pathEdit(Side::Left)).isEmpty() && !fieldText(pathEdit(Side::Right)).isEmpty();
    // Asked before the fields change, so that a refusal leaves the tab exactly as it was.
    if (compareFollows && !isComparing() && !confirmDiscardEdits())
        return;
    frame.swapPaths();
    if (!compareFollows)
        return;
    if (compare.isRunning()) {
        compare.setRerunPending();
        compare.requestCancel();
        return;
    }
    onCompare();
}

void TextCompareWidget::onGotoLine()
{
    DiffRowsPane* pane = panes->shown(panes->shown(Side::Right)->paneWidget()->hasFocus() ? Side::Right : Side::Left);
    const int rows = pane->rowCount();
    // A result of no rows (two empty files, or only blank lines while they are ignored) has no
    // row to go to: "1 - 0" would be no range at all.
    if (rows == 0) {
        statusLabel->setText(trText("Nothing to go to: the compare shows no rows"));
        return;
    }
    bool accepted = false;
    int value = 0;
    {
        const auto asking = questions.holdOpen();
        value = QInputDialog::getInt(this, trText("Go to line"),
                                     trText("Line number (1 - %1):").arg(rows), 1, 1, rows, 1,
                                     &accepted);
    }
    if (!accepted)
        return;
    pane->goToLine(value - 1);
    pane->paneWidget()->setFocus();
}

bool TextCompareWidget::canEditSide(Side side) const
{
    // A side with a row shown cut cannot be edited: its text is no longer all of the row. Nor can
    // one whose rows are still being put into its pane, or a result shown read-only.
    const DiffTextEdit* pane = panes->pane(side);
    return editMode && !isComparing() && !isSideReadOnly(compare.settings(), side) && !panes->rowsReadOnly() && pane->allRowsShown()
        && !pane->hasCutRows();
}

void TextCompareWidget::onEditModeToggled(bool enabled)
{
    editMode = enabled;
    if (editButton)
        editButton->setToolTip(enabled ? trText("Editing enabled — click to lock text panes")
                                       : trText("Enable editing left and right text"));
    // Editing a result shown read-only is what its Edit button is for.
    if (enabled && panes->rowsReadOnly())
        editLargeResult();
    applyEditLock();
}

void TextCompareWidget::applyEditLock()
{
    for (const Side side : kBothSides) {
        const bool editable = canEditSide(side);
        if (panes->pane(side))
            panes->pane(side)->setReadOnly(!editable);
        if (copyButtons[side])
            copyButtons[side]->setEnabled(editable);
        if (saveButtons[side])
            saveButtons[side]->setEnabled(compare.side(side).dirty && editable);
    }
    emit editStateChanged();
}
