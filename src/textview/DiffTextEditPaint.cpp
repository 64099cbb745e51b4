// Row colours, in-line changes, row shading and the overlays painted over the text.
#include "textview/DiffTextEdit.h"

#include "core/Translate.h"
#include "textview/DiffColours.h"
#include "textview/InlineChanges.h"
#include "textview/KeptByteEscapes.h"
#include "textview/PixelRound.h"
#include "textview/RowMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QFontMetrics>

#include <algorithm>

namespace {

// Diff highlights are built for the rows on screen and this many rows above and below them, so
// that a scroll step seldom needs a rebuild while a large diff never builds thousands of
// selections that the editor would walk on every paint.
constexpr int kSelectionMarginRows = 100;

// Room between a folded row's text and the label that says how many rows the fold holds.
constexpr int kFoldLabelGap = 16;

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

RowSpan DiffTextEdit::firstRowSpan() const
{
    RowSpan span;
    span.block = firstVisibleBlock();
    if (!span.block.isValid())
        return span;
    span.row = span.block.blockNumber();
    span.top = roundPixel(blockBoundingGeometry(span.block).translated(contentOffset()).top());
    span.height = span.block.isVisible() ? roundPixel(blockBoundingRect(span.block).height()) : 0;
    return span;
}

RowSpan DiffTextEdit::nextRowSpan(const RowSpan& span) const
{
    RowSpan next;
    next.block = span.block.next();
    next.row = span.row + 1;
    next.top = span.bottom();
    // A hidden block is not laid out at all: asking for its rectangle would lay it out.
    if (next.block.isValid() && next.block.isVisible())
        next.height = roundPixel(blockBoundingRect(next.block).height());
    return next;
}

QList<RowSpan> DiffTextEdit::rowSpans(int limit) const
{
    QList<RowSpan> spans;
    for (RowSpan span = firstRowSpan(); span.block.isValid() && span.top < limit; span = nextRowSpan(span))
        spans.append(span);
    return spans;
}

void DiffTextEdit::highlightDiffLines()
{
    rebuildDiffSelections(visibleRowWindow());
    applyExtraSelections();
}

DiffTextEdit::RowWindow DiffTextEdit::visibleRowWindow() const
{
    const QList<RowSpan> spans = rowSpans(viewport()->height());
    const int first = spans.isEmpty() ? 0 : spans.first().row;
    const int last = spans.isEmpty() ? 0 : spans.last().row;
    return {qMax(0, first - kSelectionMarginRows), qMin(blockCount() - 1, last + kSelectionMarginRows)};
}

bool DiffTextEdit::isInlineDiffCapped(int row) const
{
    return row >= 0 && row < lines.size() && ::isInlineDiffCapped(lines[row]);
}

QString DiffTextEdit::rowToolTip(int row) const
{
    return row >= 0 && row < lines.size() ? rowToolTipOf(lines[row], leftSide) : QString();
}

QString DiffTextEdit::rowToolTipOf(const DiffLine& row, bool leftSide)
{
    QStringList tips;
    if ((leftSide ? row.leftText : row.rightText).size() > kMaxShownRowChars)
        tips << trText("This row is shown cut after %1 characters; it is compared and kept whole, and "
                       "this side cannot be edited.")
                    .arg(kMaxShownRowChars);
    if (::isInlineDiffCapped(row))
        tips << trText("This row is too long to compare character by character: its change is marked from the "
                       "first to the last character that differs.");
    return tips.join(QLatin1Char('\n'));
}

const QList<QPair<int, int>>& DiffTextEdit::changedRangesOf(int row)
{
    auto it = changedRangesCache.find(row);
    if (it == changedRangesCache.end())
        it = changedRangesCache.insert(row, inlineChangedRanges(lines.at(row), leftSide));
    return *it;
}

void DiffTextEdit::rebuildDiffSelections(const RowWindow& window)
{
    diffSelections.clear();
    diffWindow = window;
    const int last = qMin(window.last, int(lines.size()) - 1);
    const DiffColours& colours = diffColours();

    QTextBlock block = document()->findBlockByNumber(window.first);
    for (int i = window.first; i <= last && block.isValid(); ++i, block = block.next()) {
        const DiffLine& row = lines.at(i); // read only: the rows may still be shared
        const RowColours look = rowColours(row.kind, leftSide);
        const QColor& background = look.background;
        const QColor& foreground = look.text;
        if (background.isValid()) {
            diffSelections.append(fullWidthSelection(block, background, foreground));
            if (row.kind == Modified && !row.leftText.isEmpty() && !row.rightText.isEmpty()) {
                QTextCharFormat changed;
                changed.setBackground(look.changed);
                if (look.changedText.isValid())
                    changed.setForeground(look.changedText);
                const int ownLength = (leftSide ? row.leftText : row.rightText).size();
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
        const FoldRegion* region = folds.startingAt(i);
        if (region && region->folded)
            diffSelections.append(fullWidthSelection(block, colours.foldedRow));
    }
}

void DiffTextEdit::applyExtraSelections()
{
    QList<QTextEdit::ExtraSelection> all;
    all.reserve(shadingSelections.size() + diffSelections.size());
    all << shadingSelections << diffSelections;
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
                block = document()->findBlockByNumber(match->row);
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
    setExtraSelections(all);
}

void DiffTextEdit::queueRowShadingUpdate()
{
    if (shadingUpdatePending)
        return;
    shadingUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            shadingUpdatePending = false;
            updateRowShading();
        },
        Qt::QueuedConnection);
}

void DiffTextEdit::updateRowShading()
{
    shadingSelections.clear();
    const QList<RowSpan> spans = rowSpans(viewport()->height());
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
        rebuildDiffSelections(visibleRowWindow());
    applyExtraSelections();
}

QFont DiffTextEdit::foldLabelFont() const
{
    return QFont(QStringLiteral("Consolas"), 9);
}

QString DiffTextEdit::foldLabelText(int row) const
{
    const FoldRegion* region = folds.startingAt(row);
    if (!region || !region->folded || row + 1 >= lines.size())
        return QString();
    // A fixed label of the program, shown as it stands in every language.
    return trText("··· %1 identical lines folded ···").arg(region->endLine - region->startLine + 1);
}

QRect DiffTextEdit::foldLabelRect(const RowSpan& span) const
{
    const QString text = foldLabelText(span.row);
    if (text.isEmpty() || !span.block.isValid() || !span.block.layout() || span.block.layout()->lineCount() == 0)
        return QRect();
    const QTextLine line = span.block.layout()->lineAt(span.block.layout()->lineCount() - 1);
    const QRectF geometry = blockBoundingGeometry(span.block).translated(contentOffset());
    const int left = roundPixel(geometry.left() + line.naturalTextRect().right()) + kFoldLabelGap;
    const int lineTop = span.top + roundPixel(line.y());
    return QRect(left, lineTop, QFontMetrics(foldLabelFont()).horizontalAdvance(text) + 2, roundPixel(line.height()));
}

void DiffTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    paintKeptByteEscapes(painter, firstVisibleBlock(), [this](const QTextBlock& block) {
        return blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    }, viewport()->height(), palette());
    if (lines.isEmpty())
        return;
    const int viewportHeight = viewport()->height();
    const int viewportWidth = viewport()->width();
    const int n = lines.size();
    const QList<RowSpan> spans = rowSpans(viewportHeight);

    for (const RowSpan& span : spans) {
        if (!span.block.isVisible() || span.bottom() < 0 || span.row >= n || sideLine(span.row) > 0)
            continue;
        paintFillerRow(painter, span.top, span.height, viewportWidth);
    }

    // The label of a folded region stands after its first row's text, where it can be read whole;
    // the gutter is too narrow for it.
    painter.setPen(QColor(150, 150, 150));
    painter.setFont(foldLabelFont());
    for (const RowSpan& span : spans) {
        if (!span.block.isVisible() || span.row >= n)
            continue;
        const QRect label = foldLabelRect(span);
        if (!label.isEmpty())
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, foldLabelText(span.row));
    }

    if (highlightStart >= 0 && highlightEnd >= highlightStart) {
        int frameTop = -1;
        int frameBottom = -1;
        for (RowSpan span = firstRowSpan(); span.block.isValid() && span.row <= highlightEnd;
             span = nextRowSpan(span)) {
            if (span.top >= viewportHeight + kBlockFramePenWidth) {
                // Every later row lies below the viewport as well: the frame cannot start there
                // and its bottom edge cannot show, so walking on to the end of the range is wasted.
                if (span.row >= highlightStart)
                    frameBottom = qMax(frameBottom, span.top);
                break;
            }
            if (span.row < highlightStart)
                continue;
            if (frameTop < 0 && span.top >= 0)
                frameTop = span.top;
            frameBottom = span.bottom();
        }
        if (frameTop >= 0 && frameBottom > frameTop)
            paintBlockFrame(painter, frameTop, frameBottom, viewportWidth);
    }

    if (currentLine >= 0) {
        for (const RowSpan& span : spans) {
            if (span.row != currentLine)
                continue;
            if (span.block.isVisible())
                paintCurrentRowFrame(painter, span.top, span.height, viewportWidth);
            break;
        }
    }
}
