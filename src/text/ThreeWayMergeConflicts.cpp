// The conflict blocks of the three-way merge tab's merged text: kept in step with every edit,
// counted, navigated and resolved by taking a section.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "kit/Theme.h"
#include "text/MergeConflictHighlighter.h"
#include "text/MergedTextEdit.h"
#include "textview/DiffTextEdit.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QElapsedTimer>

#include <climits>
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
// The merged pane takes this many lines at once and the rest in pieces of kMergedPieceLines,
// for up to kMergedSliceMs per turn of the event loop: a million lines put in at once hold the
// window for seconds, and a fixed count per turn would hold it longer on a busy machine.
constexpr int kMergedFirstSliceLines = 2000;
constexpr int kMergedPieceLines = 1000;
constexpr qint64 kMergedSliceMs = 25;

// The first row from which `section` stands on consecutive rows of the pane's own side; -1 when
// it stands nowhere (edited by hand, or empty).
int rowOfSection(const DiffTextEdit* pane, const QStringList& section)
{
    if (section.isEmpty())
        return -1;
    const QList<DiffLine>& rows = pane->rows();
    const bool left = pane->shownSide() == Side::Left;
    const auto textOf = [&](int row) -> const QString& { return left ? rows[row].leftText : rows[row].rightText; };
    const auto hasLine = [&](int row) { return (left ? rows[row].leftLine : rows[row].rightLine) >= 1; };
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
std::pair<int, int> rowsOfBaseRegion(const DiffTextEdit* pane, int baseStart, int baseCount, int branchCount)
{
    const QList<DiffLine>& rows = pane->rows();
    int first = 0;
    for (int seen = 0; first < rows.size() && seen < baseStart; ++first) {
        if (rows[first].leftLine >= 1)
            ++seen;
    }
    if (first >= rows.size())
        return {-1, -1};
    int last = first - 1;
    for (int base = 0, branch = 0; last + 1 < rows.size() && (base < baseCount || branch < branchCount);) {
        ++last;
        base += rows[last].leftLine >= 1 ? 1 : 0;
        branch += rows[last].rightLine >= 1 ? 1 : 0;
    }
    return {first, last};
}

} // namespace

// The merged pane takes a text of the tab's own (a merge result, a preview): not an edit.
void ThreeWayMergeWidget::replaceMergedText(QStringList lines)
{
    ++mergedFillGeneration;
    markerIndex.reset(lines);
    const int first = int(qMin<qsizetype>(lines.size(), kMergedFirstSliceLines));
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        const QScopedValueRollback<bool> filling(fillingMergedPane, true);
        mergedEdit->setPlainText(lines.mid(0, first).join(QLatin1Char('\n')));
    }
    filledMergedLines = first;
    pendingMergedLines = first < lines.size() ? std::move(lines) : QStringList();
    knownBlockCount = mergedEdit->document()->blockCount();
    // Typing while the rest is going in would be typed into a text that is not all there.
    mergedEdit->setReadOnly(!pendingMergedLines.isEmpty());
    if (pendingMergedLines.isEmpty())
        letBranchPanesFill();
    refreshConflicts();
    // A text that is not all in yet gets its cursor once it is: the conflict shown current would
    // have the branch panes take all their rows at once.
    if (pendingMergedLines.isEmpty())
        placeCursorOnFirstConflict();
    queueMergedSlice();
}

void ThreeWayMergeWidget::queueMergedSlice()
{
    if (pendingMergedLines.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, generation = mergedFillGeneration] {
            QElapsedTimer slice;
            slice.start();
            while (generation == mergedFillGeneration && !pendingMergedLines.isEmpty()
                   && slice.elapsed() < kMergedSliceMs)
                appendMergedLines(kMergedPieceLines);
            if (generation == mergedFillGeneration)
                queueMergedSlice();
        },
        Qt::QueuedConnection);
}

void ThreeWayMergeWidget::appendMergedLines(int count)
{
    if (pendingMergedLines.isEmpty())
        return;
    const int end = int(qMin<qsizetype>(pendingMergedLines.size(), qsizetype(filledMergedLines) + count));
    QTextDocument* document = mergedEdit->document();
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        const QScopedValueRollback<bool> filling(fillingMergedPane, true);
        // Not an edit: nothing to undo.
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QLatin1Char('\n')
                          + pendingMergedLines.mid(filledMergedLines, end - filledMergedLines).join(QLatin1Char('\n')));
        document->setUndoRedoEnabled(true);
    }
    filledMergedLines = end;
    knownBlockCount = document->blockCount();
    if (filledMergedLines < pendingMergedLines.size())
        return;
    pendingMergedLines.clear();
    mergedEdit->setReadOnly(false);
    letBranchPanesFill();
    placeCursorOnFirstConflict();
}

void ThreeWayMergeWidget::letBranchPanesFill()
{
    leftPane->holdSlices(false);
    rightPane->holdSlices(false);
}

// Whatever works on the merged text as a whole needs all of it in the pane.
void ThreeWayMergeWidget::finishMergedFill()
{
    ++mergedFillGeneration;
    appendMergedLines(INT_MAX);
}

QStringList ThreeWayMergeWidget::mergedLinesBetween(int first, int last) const
{
    if (!pendingMergedLines.isEmpty())
        return pendingMergedLines.mid(first, last - first + 1);
    QStringList lines;
    QTextBlock block = mergedEdit->document()->findBlockByNumber(first);
    for (int line = first; line <= last && block.isValid(); ++line, block = block.next())
        lines.append(block.text());
    return lines;
}

// Every change of the merged text, the tab's own included, reaches the marker index as the
// lines it replaced: the rest of the text is neither read nor walked.
void ThreeWayMergeWidget::onMergedContentsChange(int position, int, int added)
{
    if (fillingMergedPane)
        return;
    const QTextDocument* document = mergedEdit->document();
    const int count = document->blockCount();
    const int first = document->findBlock(position).blockNumber();
    QTextBlock end = document->findBlock(position + added);
    if (!end.isValid())
        end = document->lastBlock();
    const int last = qMax(first, end.blockNumber());
    const int removed = qMax(0, last - first + 1 - (count - knownBlockCount));
    markerIndex.replaceLines(first, removed, mergedLinesBetween(first, last));
    conflictHighlighter->forgetLines(first, last);
    knownBlockCount = count;
}

// Colours, conflict list and counter follow the text as it is now.
void ThreeWayMergeWidget::refreshConflicts()
{
    QString error;
    const bool read = markerIndex.blocks([this](int first, int last) { return mergedLinesBetween(first, last); },
                                         &conflicts, &error);
    parseError = read ? QString() : error;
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
    conflictHighlighter->colourLines(markerIndex, top - kColourMarginLines, top + shown + kColourMarginLines);
}

// Markers that no longer parse are not "no conflicts": the counter says that the text cannot be
// read, so a green "0" never invites a save of a text full of markers.
void ThreeWayMergeWidget::updateConflictStatus()
{
    const int n = int(conflicts.size());
    const bool dark = isDarkTheme();
    const QLatin1String open(dark ? kOpenConflictsDarkStyle : kOpenConflictsStyle);
    if (!parseError.isEmpty()) {
        conflictLabel->setText(trText("Conflict markers unreadable"));
        conflictLabel->setStyleSheet(open);
        conflictLabel->setToolTip(parseError);
        keepCounterWidth(n);
        return;
    }
    const int current = conflictIndexAtCursor();
    conflictLabel->setText(current >= 0 ? trText("Conflict %1 of %2").arg(current + 1).arg(n)
                                        : trText("Conflicts left: %1").arg(n));
    if (n > 0) {
        conflictLabel->setStyleSheet(open);
        conflictLabel->setToolTip(trText("%1 conflict(s) still unresolved").arg(n));
    } else {
        conflictLabel->setStyleSheet(QLatin1String(dark ? kNoConflictsDarkStyle : kNoConflictsStyle));
        conflictLabel->setToolTip(trText("All conflicts resolved; ready to save"));
    }
    keepCounterWidth(n);
}

// The counter is as wide as the widest count it can show for as many conflicts as the merge has,
// so that a change of text ("Conflicts left: 5", "Conflict 1 of 5") never moves the buttons
// beside it from under the pointer. Called after the badge's style, whose padding counts.
void ThreeWayMergeWidget::keepCounterWidth(int count)
{
    const int most = qMax(count, int(madeConflicts.size()));
    const QString number(QString::number(most).size(), QLatin1Char('8'));
    const QString shown = conflictLabel->text();
    conflictLabel->ensurePolished();
    // Markers that no longer parse are a passing state of a hand edit: their longer text widens the
    // counter only while it is shown, so the bar is not wider for every merge.
    QStringList texts{trText("Conflict %1 of %2").arg(number, number), trText("Conflicts left: %1").arg(number)};
    if (!parseError.isEmpty())
        texts << trText("Conflict markers unreadable");
    int width = 0;
    for (const QString& text : std::as_const(texts)) {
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
    if (event->type() == QEvent::PaletteChange && conflictLabel)
        updateConflictStatus();
}

void ThreeWayMergeWidget::onMergedTextChanged()
{
    if (updating)
        return;
    mergedModified = true;
    refreshConflicts();
    statusLabel->setText(parseError.isEmpty() ? trText("Editing — %1 conflict(s) left").arg(conflicts.size())
                                              : parseError);
}

int ThreeWayMergeWidget::conflictIndexAtCursor() const
{
    const int line = mergedEdit->textCursor().blockNumber();
    for (int i = 0; i < conflicts.size(); ++i) {
        if (conflicts.at(i).startLine <= line && conflicts.at(i).endLine >= line)
            return i;
    }
    return -1;
}

void ThreeWayMergeWidget::goToConflict(int index)
{
    if (index < 0 || index >= conflicts.size())
        return;
    finishMergedFill();
    const QTextBlock block = mergedEdit->document()->findBlockByNumber(qMax(0, conflicts.at(index).startLine));
    mergedEdit->setTextCursor(QTextCursor(block));
    mergedEdit->centerCursor();
}

void ThreeWayMergeWidget::placeCursorOnFirstConflict()
{
    if (!firstConflictToPlace)
        return;
    firstConflictToPlace = false;
    if (conflicts.isEmpty())
        return;
    const int line = qMax(0, conflicts.constFirst().startLine);
    mergedEdit->setTextCursor(QTextCursor(mergedEdit->document()->findBlockByNumber(line)));
    mergedEdit->centerCursor();
}

QTextCursor ThreeWayMergeWidget::selectConflictLines(QPlainTextEdit* edit, int first, int last)
{
    QTextDocument* document = edit->document();
    const int count = document->blockCount();
    const int a = qBound(0, first, count - 1);
    const int b = qMax(a, qMin(last, count - 1));
    QTextCursor cursor(document->findBlockByNumber(a));
    const QTextBlock end = document->findBlockByNumber(b);
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    return cursor;
}

void ThreeWayMergeWidget::onTakeLeft()
{
    takeSide(TakeLeft);
}

void ThreeWayMergeWidget::onTakeBase()
{
    takeSide(TakeBase);
}

void ThreeWayMergeWidget::onTakeRight()
{
    takeSide(TakeRight);
}

void ThreeWayMergeWidget::takeSide(int side)
{
    finishMergedFill();
    const int index = conflictIndexAtCursor();
    if (index < 0) {
        QMessageBox::information(this, trText("Take a section"),
                                 trText("Put the cursor inside a conflict block to take one of its sections."));
        return;
    }
    QTextCursor cursor;
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        cursor = replaceConflict(conflicts.at(index), side);
    }
    onMergedTextChanged();
    mergedEdit->setTextCursor(cursor);
    if (!conflicts.isEmpty())
        goToConflict(qMin(index, int(conflicts.size()) - 1));
}

// The block gives way to its section; an empty section leaves no line behind, so the break
// after the block goes with it (the one before it when the block ends the text).
QTextCursor ThreeWayMergeWidget::replaceConflict(const ConflictBlock& block, int side)
{
    const QStringList& section = conflictSection(block, side);
    QTextCursor cursor = selectConflictLines(mergedEdit, block.startLine, block.endLine);
    if (!section.isEmpty()) {
        cursor.insertText(section.join(QLatin1Char('\n')));
        return cursor;
    }
    if (!cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor) && cursor.anchor() > 0) {
        const int end = cursor.position();
        cursor.setPosition(cursor.anchor() - 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    return cursor;
}

void ThreeWayMergeWidget::onTakeLeftAll()
{
    takeAll(TakeLeft);
}

void ThreeWayMergeWidget::onTakeRightAll()
{
    takeAll(TakeRight);
}

// Every block gives way to its section. A section never holds a marker line (the parser ends a
// section at each one), so taking one block leaves the others exactly as they were parsed: the
// blocks of one parse are replaced from the bottom up, which gives the text that resolving them
// one at a time from the top, parsing again after each, would give, without a parse per block.
// One undo step takes them all back.
void ThreeWayMergeWidget::takeAll(int side)
{
    finishMergedFill();
    if (!conflicts.isEmpty()) {
        QTextCursor group(mergedEdit->document());
        const QScopedValueRollback<bool> quiet(updating, true);
        group.beginEditBlock();
        for (auto block = conflicts.crbegin(); block != conflicts.crend(); ++block)
            replaceConflict(*block, side);
        group.endEditBlock();
    }
    onMergedTextChanged();
}

void ThreeWayMergeWidget::onPrevConflict()
{
    const int n = int(conflicts.size());
    if (n == 0)
        return;
    const int previous = conflictIndexAtCursor() - 1;
    goToConflict(previous < 0 ? n - 1 : previous);
}

void ThreeWayMergeWidget::onNextConflict()
{
    const int n = int(conflicts.size());
    if (n == 0)
        return;
    const int next = conflictIndexAtCursor() + 1;
    goToConflict(next >= n ? 0 : next);
}

void ThreeWayMergeWidget::onMergedCursorChanged()
{
    // The user has gone somewhere of their own: the first conflict no longer takes the cursor.
    if (!updating && !fillingMergedPane)
        firstConflictToPlace = false;
    markCurrentConflict();
}

// The block at the cursor is the one a take acts on and Next and Previous move from: it is
// framed and the counter names it. Inside a conflict the branch panes bring that block's
// sections into view, marked; outside every block they keep their own diff colouring and drop
// only that mark.
void ThreeWayMergeWidget::markCurrentConflict()
{
    const int index = conflictIndexAtCursor();
    updateConflictStatus();
    const int start = index < 0 ? -1 : conflicts.at(index).startLine;
    mergedEdit->setFramedLines(start, index < 0 ? -1 : conflicts.at(index).endLine);
    // Typing inside the block leaves the panes where the user is reading them.
    if (index == shownConflict && start == shownConflictStart)
        return;
    shownConflict = index;
    shownConflictStart = start;
    showConflictInBranches(index);
}

// The merge's own block that block `index` of the text still is: takes and edits elsewhere
// leave the other blocks as the merge made them, in its order, so they are found in turn; -1 for
// a block changed by hand.
int ThreeWayMergeWidget::madeConflictOf(int index) const
{
    const auto same = [](const ConflictBlock& a, const ConflictBlock& b) {
        return a.base == b.base && a.left == b.left && a.right == b.right;
    };
    int next = 0;
    for (int i = 0; i <= index; ++i) {
        int found = next;
        while (found < madeConflicts.size() && !same(madeConflicts.at(found), conflicts.at(i)))
            ++found;
        if (found < madeConflicts.size() && i == index)
            return found;
        if (found < madeConflicts.size())
            next = found + 1;
    }
    return -1;
}

// Both panes go to the block's place in the base, so that they show the same base lines side by
// side; a block changed by hand, whose place is not known, is looked for by its sections' text.
void ThreeWayMergeWidget::showConflictInBranches(int index)
{
    const int made = index < 0 ? -1 : madeConflictOf(index);
    for (DiffTextEdit* pane : {leftPane, rightPane}) {
        if (index < 0) {
            pane->setHighlightRange(-1, -1);
            continue;
        }
        const ConflictBlock& block = conflicts.at(index);
        const QStringList& section = pane == leftPane ? block.left : block.right;
        std::pair<int, int> rows{-1, -1};
        if (made >= 0) {
            rows = rowsOfBaseRegion(pane, madeConflicts.at(made).baseStart, int(block.base.size()),
                                    int(section.size()));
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
