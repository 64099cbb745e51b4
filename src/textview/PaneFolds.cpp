#include "textview/PaneFolds.h"

#include "textview/DiffTextEdit.h"
#include "textview/PixelRound.h"
#include "textview/RowMarks.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

PaneFolds::PaneFolds(DiffTextEdit* view)
    : view(view)
{
}

void PaneFolds::setShowMode(ShowMode newMode)
{
    mode = newMode;
}

void PaneFolds::compute()
{
    folds.compute(view->rows());
}

void PaneFolds::apply(int firstRow)
{
    // Read through the const list: the rows may still be shared with the caller's copy, which a
    // write access would copy whole.
    const QList<DiffLine>& rows = view->rows();
    const int n = rows.size();
    bool changed = false;
    const QList<FoldRegion>& foldRegions = folds.all();
    qsizetype regionIndex = std::lower_bound(foldRegions.cbegin(), foldRegions.cend(), firstRow,
                                             [](const FoldRegion& region, int row) { return region.endLine < row; })
        - foldRegions.cbegin();
    QTextDocument* document = view->document();
    QTextBlock block = document->findBlockByNumber(qMax(0, firstRow));
    const int from = block.isValid() ? block.position() : 0;
    for (int i = qMax(0, firstRow); i < n && block.isValid(); ++i, block = block.next()) {
        while (regionIndex < foldRegions.size() && foldRegions[regionIndex].endLine < i)
            ++regionIndex;
        const FoldRegion* region = regionIndex < foldRegions.size() && foldRegions[regionIndex].startLine <= i
            ? &foldRegions[regionIndex]
            : nullptr;
        const bool regionStart = region && region->startLine == i;
        // The first row of a region stays in view, folded or not: it carries the region's label.
        const bool shown = regionStart || (isShownIn(mode, rows.at(i).kind) && !(region && region->folded));
        if (block.isVisible() != shown) {
            block.setVisible(shown);
            changed = true;
        }
    }
    // One relayout of the changed part of the document instead of one per changed block, and
    // none when no block changed: a relayout of a large document, or of a very long row, is what
    // costs.
    if (changed)
        document->markContentsDirty(from, document->characterCount() - from);
    view->viewport()->update();
    view->lineNumberWidget()->update();
    view->highlights.queueFollowView();
}

void PaneFolds::toggle(int regionStartLine)
{
    if (!folds.toggle(regionStartLine))
        return;
    const bool folded = folds.startingAt(regionStartLine)->folded;
    apply();
    view->highlightDiffLines();
    emit view->foldToggled(regionStartLine, folded);
}

void PaneFolds::unfoldAll()
{
    folds.unfoldAll();
    apply();
    view->highlightDiffLines();
}

QFont PaneFolds::labelFont()
{
    return QFont(QStringLiteral("Consolas"), 9);
}

QString PaneFolds::labelText(int row) const
{
    const FoldRegion* region = folds.startingAt(row);
    if (!region || !region->folded || row + 1 >= view->rows().size())
        return QString();
    return foldLabelText(*region);
}

QRect PaneFolds::labelRect(const RowSpan& span) const
{
    const QString text = labelText(span.row);
    if (text.isEmpty() || !span.block.isValid() || !span.block.layout() || span.block.layout()->lineCount() == 0)
        return QRect();
    const QTextLine line = span.block.layout()->lineAt(span.block.layout()->lineCount() - 1);
    const QRectF geometry = view->blockBoundingGeometry(span.block).translated(view->contentOffset());
    const int left = roundPixel(geometry.left() + line.naturalTextRect().right()) + kFoldLabelGap;
    const int lineTop = span.top + roundPixel(line.y());
    return QRect(left, lineTop, QFontMetrics(labelFont()).horizontalAdvance(text) + 2, roundPixel(line.height()));
}
