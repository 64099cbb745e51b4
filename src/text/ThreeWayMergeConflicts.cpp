// The merged pane of the three-way merge tab: filled slice by slice, every change handed to the
// controller, which keeps the conflict blocks; the blocks painted, counted, navigated and
// resolved by taking a section.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "diff/TextLines.h"
#include "kit/Theme.h"
#include "text/MergeConflictHighlighter.h"
#include "text/MergedTextEdit.h"
#include "textview/DiffRowsView.h"

#include <QLabel>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include <utility>

namespace {

// The counter's badge: red while conflicts are open, green once none is. Dark gets its own
// shades of the same meaning: the light badges would glare on a dark window.
const char* const kOpenConflictsStyle =
    "QLabel { font-weight:600; color:#b22222; padding:2px 8px;        background:#ffe8ec; border:1px "
    "solid #f0a0ac; border-radius:3px; }";
const char* const kNoConflictsStyle =
    "QLabel { font-weight:600; color:#126f3a; padding:2px 8px;        background:#e6f8ec; border:1px "
    "solid #73c99a; border-radius:3px; }";
const char* const kOpenConflictsDarkStyle =
    "QLabel { font-weight:600; color:#ffb4bd; padding:2px 8px;        background:#4a1d25; border:1px "
    "solid #a04a58; border-radius:3px; }";
const char* const kNoConflictsDarkStyle =
    "QLabel { font-weight:600; color:#9be3b6; padding:2px 8px;        background:#173a26; border:1px "
    "solid #3f8f62; border-radius:3px; }";

// Lines coloured above and below those in view, so that a short scroll finds them coloured.
constexpr int kColourMarginLines = 100;
// The first row from which `section` stands on consecutive rows of the pane's own side; -1 when
// it stands nowhere (edited by hand, or empty).
int rowOfSection(const DiffRowsView* pane, const QStringList& section)
{
    if (section.isEmpty())
        return -1;
    const DiffRows& rows = pane->rows();
    const Side side = pane->shownSide();
    const auto textOf = [&](int row) { return rows.text(row, side); };
    const auto hasLine = [&](int row) { return rows.line(row, side) >= 1; };
    for (int row = 0; row + section.size() <= rows.size(); ++row) {
        int k = 0;
        while (k < section.size() && hasLine(row + k) && textOf(row + k) == section.at(k))
            ++k;
        if (k == section.size())
            return row;
    }
    return -1;
}

// The rows of a branch pane that stand for `baseCount` base lines from base line `baseStart`
// (0-based) on: they begin after the rows of the base lines above and hold that many base lines
// and `branchCount` lines of the branch. {-1, -1} where the rows do not reach that place.
std::pair<int, int> rowsOfBaseRegion(const DiffRowsView* pane, int baseStart, int baseCount, int branchCount)
{
    const DiffRows& rows = pane->rows();
    int first = 0;
    for (int seen = 0; first < rows.size() && seen < baseStart; ++first) {
        if (rows.line(first, Side::Left) >= 1)
            ++seen;
    }
    if (first >= rows.size())
        return {-1, -1};
    int last = first - 1;
    for (int base = 0, branch = 0; last + 1 < rows.size() && (base < baseCount || branch < branchCount);) {
        ++last;
        base += rows.line(last, Side::Left) >= 1 ? 1 : 0;
        branch += rows.line(last, Side::Right) >= 1 ? 1 : 0;
    }
    return {first, last};
}

} // namespace

// The merged pane takes a text of the tab's own (a merge result, a preview): not an edit.
void ThreeWayMergeWidget::replaceMergedText(QStringList lines)
{
    merge.resetText(lines);
    mergedEdit->setLines(std::move(lines));
    if (!mergedEdit->isFilling())
        savedMerged->mark();
    refreshConflicts();
    // A text that is not all in yet gets its cursor once it is.
    if (!mergedEdit->isFilling())
        placeCursorOnFirstConflict();
}

// Colours, conflict list and counter follow the text as it is now.
void ThreeWayMergeWidget::refreshConflicts()
{
    merge.refreshConflicts();
    markCurrentConflict();
    colourMergedView();
}

// Only the lines in view (and a margin around them) are coloured; scrolling colours the rest
// as it comes into view.
void ThreeWayMergeWidget::colourMergedView()
{
    if (colouringMergedView)
        return;
    const QScopedValueRollback<bool> busy(colouringMergedView, true);
    const int top = mergedEdit->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int shown = mergedEdit->viewport()->height() / qMax(1, mergedEdit->fontMetrics().lineSpacing()) + 1;
    conflictHighlighter->colourLines(merge.markerIndex(), top - kColourMarginLines, top + shown + kColourMarginLines);
}

// The counter's badge is red while the text has conflicts or markers that do not parse, green
// once it has neither, and plain before a merge has run: green then would say that a merge went
// well.
// Runs on every key press in the merged text: the style sheet and the width are set only when
// they change.
void ThreeWayMergeWidget::updateConflictStatus()
{
    const bool dark = isDarkTheme();
    const char* style = nullptr;
    if (merge.counterShowsOpenConflicts())
        style = dark ? kOpenConflictsDarkStyle : kOpenConflictsStyle;
    else if (merge.hasMerged())
        style = dark ? kNoConflictsDarkStyle : kNoConflictsStyle;
    if (style != counterStyle) {
        counterStyle = style;
        conflictLabel->setStyleSheet(style ? QLatin1String(style) : QLatin1String());
        measuredCounterTexts.clear();
    }
    conflictLabel->setText(merge.counterText());
    conflictLabel->setToolTip(merge.counterToolTip());
    keepCounterWidth();
}

// The counter is as wide as the widest text it can show for this merge, so that a change of text
// ("Conflicts left: 5", "Conflict 1 of 5") never moves the buttons beside it from under the
// pointer. Measured after the badge's style, whose padding counts, and again only when the texts
// it can show change.
void ThreeWayMergeWidget::keepCounterWidth()
{
    const QStringList texts = merge.counterTexts();
    if (texts == measuredCounterTexts)
        return;
    measuredCounterTexts = texts;
    const QString shown = conflictLabel->text();
    conflictLabel->ensurePolished();
    int width = 0;
    for (const QString& text : texts) {
        conflictLabel->setText(text);
        width = qMax(width, conflictLabel->sizeHint().width());
    }
    conflictLabel->setText(shown);
    conflictLabel->setFixedWidth(width);
}

void ThreeWayMergeWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme switch sets every widget's palette: the badge follows it.
    if (event->type() == QEvent::PaletteChange && conflictLabel) {
        measuredCounterTexts.clear();
        updateConflictStatus();
    }
}

void ThreeWayMergeWidget::onMergedTextChanged()
{
    if (updating || mergedEdit->isPuttingIn())
        return;
    merge.setModified(savedMerged->differs());
    refreshConflicts();
    frame.statusLabel()->setText(merge.editingStatus());
}

void ThreeWayMergeWidget::goToConflict(int index)
{
    if (index < 0 || index >= merge.conflicts().size())
        return;
    mergedEdit->finishFill();
    mergedEdit->goToLine(merge.conflicts().at(index).startLine);
}

void ThreeWayMergeWidget::placeCursorOnFirstConflict()
{
    const int line = merge.takeFirstConflictLine();
    if (line < 0)
        return;
    mergedEdit->goToLine(line);
}

QString ThreeWayMergeWidget::longLinesStatus()
{
    return trText("The merged text has a line longer than %L1 characters: it is shown read-only and cut, "
                  "and Save writes it whole")
        .arg(kMaxEditableLineChars);
}

// A take edits the pane's text, which is not all of a cut line.
bool ThreeWayMergeWidget::refuseTakeOnCutText()
{
    if (!mergedEdit->isShownCut())
        return false;
    frame.statusLabel()->setText(longLinesStatus());
    return true;
}

void ThreeWayMergeWidget::onTakeLeft()
{
    takeSide(ConflictSide::TakeLeft);
}

void ThreeWayMergeWidget::onTakeBase()
{
    takeSide(ConflictSide::TakeBase);
}

void ThreeWayMergeWidget::onTakeRight()
{
    takeSide(ConflictSide::TakeRight);
}

void ThreeWayMergeWidget::takeSide(ConflictSide side)
{
    if (refuseTakeOnCutText())
        return;
    mergedEdit->finishFill();
    const int index = merge.currentConflict();
    if (index < 0) {
        QMessageBox::information(this, trText("Take a section"),
                                 trText("Put the cursor inside a conflict block to take one of its sections."));
        return;
    }
    QTextCursor cursor;
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        const ConflictTake take = merge.take(index, side);
        cursor = mergedEdit->replaceLines(take.first, take.last, take.lines);
    }
    onMergedTextChanged();
    mergedEdit->setTextCursor(cursor);
    if (!merge.conflicts().isEmpty())
        goToConflict(qMin(index, int(merge.conflicts().size()) - 1));
}

void ThreeWayMergeWidget::onTakeLeftAll()
{
    takeAll(ConflictSide::TakeLeft);
}

void ThreeWayMergeWidget::onTakeRightAll()
{
    takeAll(ConflictSide::TakeRight);
}

// Every block gives way to its section, in one undo step that takes them all back.
void ThreeWayMergeWidget::takeAll(ConflictSide side)
{
    if (refuseTakeOnCutText())
        return;
    mergedEdit->finishFill();
    const QList<ConflictTake> takes = merge.takeAll(side);
    if (!takes.isEmpty()) {
        QTextCursor group(mergedEdit->document());
        const QScopedValueRollback<bool> quiet(updating, true);
        group.beginEditBlock();
        for (const ConflictTake& take : takes)
            mergedEdit->replaceLines(take.first, take.last, take.lines);
        group.endEditBlock();
    }
    onMergedTextChanged();
}

void ThreeWayMergeWidget::onPrevConflict()
{
    goToConflict(merge.previousConflict());
}

void ThreeWayMergeWidget::onNextConflict()
{
    goToConflict(merge.nextConflict());
}

void ThreeWayMergeWidget::onMergedCursorChanged()
{
    // The user has gone somewhere of their own: the first conflict no longer takes the cursor.
    if (!updating && !mergedEdit->isPuttingIn())
        merge.cursorMovedByUser();
    markCurrentConflict();
}

// The block at the cursor is the one a take acts on and Next and Previous move from: it is
// framed and the counter names it. Inside a conflict the branch panes bring that block's
// sections into view, marked; outside every block they keep their own diff colouring and drop
// only that mark.
void ThreeWayMergeWidget::markCurrentConflict()
{
    const bool moved = merge.setCursorLine(mergedEdit->textCursor().blockNumber());
    updateConflictStatus();
    const int index = merge.currentConflict();
    mergedEdit->setFramedLines(index < 0 ? -1 : merge.conflicts().at(index).startLine,
                               index < 0 ? -1 : merge.conflicts().at(index).endLine);
    if (moved)
        showConflictInBranches(index);
}

// Both panes go to the block's place in the base, so that they show the same base lines side by
// side; a block changed by hand, whose place is not known, is looked for by its sections' text.
void ThreeWayMergeWidget::showConflictInBranches(int index)
{
    const int baseStart = merge.baseStartOf(index);
    for (const Side side : kBothSides) {
        DiffRowsView* pane = branchPanes[side];
        if (index < 0) {
            pane->setHighlightRange(-1, -1);
            continue;
        }
        const ConflictBlock& block = merge.conflicts().at(index);
        const QStringList& section = block.branches[side];
        std::pair<int, int> rows{-1, -1};
        if (baseStart >= 0) {
            rows = rowsOfBaseRegion(pane, baseStart, int(block.base.size()), int(section.size()));
        } else if (const int row = rowOfSection(pane, section); row >= 0) {
            rows = {row, row + int(section.size()) - 1};
        }
        if (rows.first < 0) {
            pane->setHighlightRange(-1, -1);
            continue;
        }
        pane->setHighlightRange(rows.first, rows.second);
        pane->goToLine(rows.first);
    }
}
