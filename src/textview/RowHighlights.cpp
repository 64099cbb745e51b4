#include "textview/RowHighlights.h"

#include "textview/DiffColours.h"
#include "textview/DiffTextEdit.h"
#include "textview/InlineChanges.h"

#include <QMetaObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Diff highlights are built for the rows on screen and this many rows above and below them, so
// that a scroll step seldom needs a rebuild while a large diff never builds thousands of
// selections that the editor would walk on every paint.
constexpr int kSelectionMarginRows = 100;

QTextEdit::ExtraSelection fullWidthSelection(const QTextBlock& block, const QColor& background,
                                             const QColor& foreground = QColor())
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    selection.format.setBackground(background);
    if (foreground.isValid())
        selection.format.setForeground(foreground);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    return selection;
}

bool sameSelections(const QList<QTextEdit::ExtraSelection>& a, const QList<QTextEdit::ExtraSelection>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].cursor.anchor() != b[i].cursor.anchor() || a[i].cursor.position() != b[i].cursor.position()
            || a[i].format != b[i].format)
            return false;
    }
    return true;
}

} // namespace

RowHighlights::RowHighlights(DiffTextEdit* view)
    : view(view)
{
}

void RowHighlights::rebuild()
{
    rebuildDiff(visibleRowWindow());
    apply();
}

RowHighlights::RowWindow RowHighlights::visibleRowWindow() const
{
    const QList<RowSpan> spans = view->rowSpans(view->viewport()->height());
    const int first = spans.isEmpty() ? 0 : spans.first().row;
    const int last = spans.isEmpty() ? 0 : spans.last().row;
    return {qMax(0, first - kSelectionMarginRows), qMin(view->blockCount() - 1, last + kSelectionMarginRows)};
}

const QList<QPair<int, int>>& RowHighlights::changedRangesOf(int row)
{
    auto it = changedRangesCache.find(row);
    if (it == changedRangesCache.end())
        it = changedRangesCache.insert(row, inlineChangedRanges(view->rows().at(row), view->shownSide()));
    return *it;
}

void RowHighlights::rebuildDiff(const RowWindow& window)
{
    diffSelections.clear();
    diffWindow = window;
    const QList<DiffLine>& lines = view->rows();
    const Side side = view->shownSide();
    const int last = qMin(window.last, int(lines.size()) - 1);
    const DiffColours& colours = diffColours();

    QTextBlock block = view->document()->findBlockByNumber(window.first);
    for (int i = window.first; i <= last && block.isValid(); ++i, block = block.next()) {
        const DiffLine& row = lines.at(i); // read only: the rows may still be shared
        const RowColours look = rowColours(row.kind, side);
        const QColor& background = look.background;
        const QColor& foreground = look.text;
        if (background.isValid()) {
            diffSelections.append(fullWidthSelection(block, background, foreground));
            if (row.kind == DiffLineKind::Modified && !row.text[Side::Left].isEmpty() && !row.text[Side::Right].isEmpty()) {
                QTextCharFormat changed;
                changed.setBackground(look.changed);
                if (look.changedText.isValid())
                    changed.setForeground(look.changedText);
                const int ownLength = row.text[side].size();
                // Ranges count in the stored text, which may hold carriage returns that the
                // block does not; they are kept inside the block.
                const int blockEnd = block.position() + block.length() - 1;
                for (const QPair<int, int>& range : changedRangesOf(i)) {
                    if (range.first >= ownLength)
                        continue;
                    const int length = qMin(range.second, ownLength - range.first);
                    QTextEdit::ExtraSelection selection;
                    selection.cursor = QTextCursor(block);
                    selection.cursor.setPosition(qMin(block.position() + range.first, blockEnd));
                    selection.cursor.setPosition(qMin(block.position() + range.first + length, blockEnd),
                                                 QTextCursor::KeepAnchor);
                    selection.format = changed;
                    diffSelections.append(selection);
                }
            }
        }
        const FoldRegion* region = view->folds.startingAt(i);
        if (region && region->folded)
            diffSelections.append(fullWidthSelection(block, colours.foldedRow));
    }
}

void RowHighlights::apply()
{
    QList<QTextEdit::ExtraSelection> all;
    all.reserve(shadingSelections.size() + diffSelections.size());
    all << shadingSelections << diffSelections;
    const QList<TextMatch>& searchMatches = view->searchMatches;
    if (!searchMatches.isEmpty()) {
        // Matches far from the viewport are not drawn; handing them over would only make the
        // editor walk them on every paint.
        QTextCharFormat format;
        format.setBackground(diffColours().searchMatch);
        const int lastRow = qMax(diffWindow.first, diffWindow.last);
        auto match = std::lower_bound(searchMatches.cbegin(), searchMatches.cend(), diffWindow.first,
                                      [](const TextMatch& m, int row) { return m.row < row; });
        QTextBlock block;
        for (; match != searchMatches.cend() && match->row <= lastRow; ++match) {
            if (!block.isValid() || block.blockNumber() != match->row)
                block = view->document()->findBlockByNumber(match->row);
            if (!block.isValid() || match->start + match->length > block.length() - 1)
                continue; // the row was edited since the search
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(block);
            selection.cursor.setPosition(block.position() + match->start);
            selection.cursor.setPosition(block.position() + match->start + match->length, QTextCursor::KeepAnchor);
            selection.format = format;
            all.append(selection);
        }
    }
    // Handing the editor an unchanged list would still make it request repaints, which would
    // queue another shading refresh, and so on.
    if (sameSelections(all, appliedSelections))
        return;
    appliedSelections = all;
    view->setExtraSelections(all);
}

void RowHighlights::queueShading()
{
    if (shadingPending)
        return;
    shadingPending = true;
    QMetaObject::invokeMethod(
        view,
        [this] {
            shadingPending = false;
            updateShading();
        },
        Qt::QueuedConnection);
}

void RowHighlights::updateShading()
{
    shadingSelections.clear();
    const QList<RowSpan> spans = view->rowSpans(view->viewport()->height());
    const QColor shade = diffColours().alternateRow;
    if (shade.isValid()) {
        for (const RowSpan& span : spans) {
            if (span.block.isVisible() && span.row % 2 == 1)
                shadingSelections.append(fullWidthSelection(span.block, shade));
        }
    }
    // The diff highlights follow the viewport: rebuilt once the rows on screen leave the
    // window they were built for.
    if (!spans.isEmpty() && (spans.first().row < diffWindow.first || spans.last().row > diffWindow.last))
        rebuildDiff(visibleRowWindow());
    apply();
}


void RowHighlights::forgetRow(int row)
{
    changedRangesCache.remove(row);
}

void RowHighlights::forgetRows()
{
    changedRangesCache.clear();
}
