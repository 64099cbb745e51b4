// The conflict blocks of the three-way merge tab's merged text: kept in step with every edit,
// counted, navigated and resolved by taking a section.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "text/MergeConflictHighlighter.h"
#include "textview/DiffTextEdit.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const char* const kOpenConflictsStyle =
    "QLabel { font-weight:600; color:#b22222; padding:2px 8px;        background:#ffe8ec; border:1px "
    "solid #f0a0ac; border-radius:3px; }";
const char* const kNoConflictsStyle =
    "QLabel { font-weight:600; color:#126f3a; padding:2px 8px;        background:#e6f8ec; border:1px "
    "solid #73c99a; border-radius:3px; }";

// The first row from which `section` stands on consecutive rows of the pane's own side; -1 when
// it stands nowhere (edited by hand, or empty).
int rowOfSection(const DiffTextEdit* pane, const QStringList& section)
{
    if (section.isEmpty())
        return -1;
    const QList<DiffLine>& rows = pane->rows();
    const bool left = pane->showsLeftSide();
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

} // namespace

// The merged pane takes a text of the tab's own (a merge result, a preview): not an edit.
void ThreeWayMergeWidget::replaceMergedText(const QString& text)
{
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        // Classified first, so that the colouring the new document gets at once is already right.
        conflictHighlighter->rescan(text);
        mergedEdit->setPlainText(text);
    }
    refreshConflicts();
}

// Colours, conflict list and counter follow the text as it is now.
void ThreeWayMergeWidget::refreshConflicts()
{
    const QString text = mergedEdit->toPlainText();
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        conflictHighlighter->refresh(text);
    }
    QString error;
    parseError = parseConflictMarkers(text, &conflicts, &error) ? QString() : error;
    updateConflictStatus();
}

// Markers that no longer parse are not "no conflicts": the counter says that the text cannot be
// read, so a green "0" never invites a save of a text full of markers.
void ThreeWayMergeWidget::updateConflictStatus()
{
    const int n = int(conflicts.size());
    if (!parseError.isEmpty()) {
        conflictLabel->setText(trText("Conflict markers unreadable"));
        conflictLabel->setStyleSheet(QLatin1String(kOpenConflictsStyle));
        conflictLabel->setToolTip(parseError);
        return;
    }
    conflictLabel->setText(trText("Conflicts left: %1").arg(n));
    if (n > 0) {
        conflictLabel->setStyleSheet(QLatin1String(kOpenConflictsStyle));
        conflictLabel->setToolTip(QString::fromUtf8("还有 %1 处冲突未解决").arg(n));
    } else {
        conflictLabel->setStyleSheet(QLatin1String(kNoConflictsStyle));
        conflictLabel->setToolTip(QString::fromUtf8("所有冲突已解决，可保存"));
    }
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
    const QTextBlock block = mergedEdit->document()->findBlockByNumber(qMax(0, conflicts.at(index).startLine));
    mergedEdit->setTextCursor(QTextCursor(block));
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
    const int index = conflictIndexAtCursor();
    if (index < 0) {
        QMessageBox::information(this, QString::fromUtf8("提示"),
                                 QString::fromUtf8("请将光标放在冲突块内再使用「取 X」。"));
        return;
    }
    const ConflictBlock block = conflicts.at(index);
    QTextCursor cursor = selectConflictLines(mergedEdit, block.startLine, block.endLine);
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        cursor.insertText(conflictSection(block, side).join(QLatin1Char('\n')));
    }
    onMergedTextChanged();
    mergedEdit->setTextCursor(cursor);
    if (!conflicts.isEmpty())
        goToConflict(qMin(index, int(conflicts.size()) - 1));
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
    if (!conflicts.isEmpty()) {
        QTextCursor group(mergedEdit->document());
        const QScopedValueRollback<bool> quiet(updating, true);
        group.beginEditBlock();
        for (auto block = conflicts.crbegin(); block != conflicts.crend(); ++block) {
            QTextCursor cursor = selectConflictLines(mergedEdit, block->startLine, block->endLine);
            cursor.insertText(conflictSection(*block, side).join(QLatin1Char('\n')));
        }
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

// Inside a conflict the branch panes bring that block's sections into view, marked; outside
// every block they keep their own diff colouring and drop only that mark.
void ThreeWayMergeWidget::onMergedCursorChanged()
{
    const int index = conflictIndexAtCursor();
    if (index == shownConflict)
        return;
    shownConflict = index;
    showConflictInBranches(index);
}

void ThreeWayMergeWidget::showConflictInBranches(int index)
{
    for (DiffTextEdit* pane : {leftPane, rightPane}) {
        const int row = index < 0 ? -1
                                  : rowOfSection(pane, pane == leftPane ? conflicts.at(index).left
                                                                        : conflicts.at(index).right);
        if (row < 0) {
            pane->setHighlightRange(-1, -1);
            continue;
        }
        const int size = int((pane == leftPane ? conflicts.at(index).left : conflicts.at(index).right).size());
        pane->setHighlightRange(row, row + size - 1);
        pane->goToLine(row);
    }
}
