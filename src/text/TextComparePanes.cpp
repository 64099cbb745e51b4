// The views of both sides, kept paired.

#include "text/TextComparePanes.h"

#include "text/engine/TextCompareController.h"

#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"
#include "textview/SyntaxHighlighter.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>

TextComparePanes::TextComparePanes(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const Side side : kBothSides) {
        m_panes[side] = new DiffTextEdit;
        m_panes[side]->setSizeLimit(TextSizeLimit(kMaxCompareFileBytes, compareFileTooLargeText()));
        layout->addWidget(m_panes[side], 1);
    }
    for (const Side side : kBothSides) {
        m_highlighters[side] = new SyntaxHighlighter(m_panes[side]->document());
        m_highlighters[side]->setOnDemand(true);
    }
    for (const Side side : kBothSides) {
        m_rowsViews[side] = new DiffRowsView;
        m_rowsViews[side]->showCopyArrows(true);
        m_rowsViews[side]->setSyntax(m_highlighters[side]);
        layout->addWidget(m_rowsViews[side], 1);
        m_rowsViews[side]->hide();
    }
    connectPanes();
    connectRowsViews();
    for (const Side side : kBothSides) {
        const auto clicked = [this, side](int blockStart) { emit arrowClicked(side, blockStart); };
        connect(m_panes[side], &DiffTextEdit::arrowClicked, this, clicked);
        connect(m_rowsViews[side], &DiffRowsView::arrowClicked, this, clicked);
    }
}

DiffRowsPane* TextComparePanes::shown(Side side) const
{
    if (m_rowsReadOnly)
        return m_rowsViews[side];
    return m_panes[side];
}

void TextComparePanes::placeRows(const DiffRows& rows, bool readOnly)
{
    m_rowsReadOnly = readOnly;
    const DiffRows none;
    const QList<DiffLine> paneRows = readOnly ? QList<DiffLine>() : rows.toList();
    for (const Side side : kBothSides) {
        DiffTextEdit* pane = m_panes[side];
        pane->setLines(paneRows, side);
        // The marks serve editing, which waits for all rows; a pane still taking its rows in
        // slices gets them with its last slice.
        if (pane->allRowsShown())
            pane->markFillerRows();
        m_rowsViews[side]->setRows(readOnly ? rows : none, side);
        pane->setVisible(!readOnly);
        m_rowsViews[side]->setVisible(readOnly);
    }
}

void TextComparePanes::setHighlightRange(int first, int last)
{
    for (const Side side : kBothSides)
        shown(side)->setHighlightRange(first, last);
}

void TextComparePanes::goToRow(int row)
{
    for (const Side side : kBothSides)
        shown(side)->goToLine(row);
}

void TextComparePanes::applyUpdates(const PerSide<PaneUpdate>& updates)
{
    {
        // Each pane keeps the row at its top on its text. Keeping them in step meanwhile would
        // move the second pane by the first one's new row numbers.
        const QScopedValueRollback<bool> syncing(m_syncingScroll, true);
        for (const Side side : kBothSides)
            m_panes[side]->applyUpdate(updates[side]);
    }
    alignPaneRows(m_panes[Side::Left], m_panes[Side::Right]);
    for (const Side side : kBothSides)
        colourShownRows(side);
}

// Recolouring changes the document's formats, which the pane reports like an edit.
void TextComparePanes::setLanguage(Side side, const QString& id)
{
    {
        const QScopedValueRollback<bool> restyling(m_restyling, true);
        m_highlighters[side]->setLanguage(id);
    }
    colourShownRows(side);
    m_rowsViews[side]->viewport()->update();
}

void TextComparePanes::refreshTheme()
{
    for (const Side side : kBothSides) {
        m_panes[side]->refreshTheme();
        m_rowsViews[side]->refreshTheme();
    }
    {
        const QScopedValueRollback<bool> restyling(m_restyling, true);
        for (SyntaxHighlighter* highlighter : m_highlighters)
            highlighter->refreshColours();
    }
    for (const Side side : kBothSides)
        colourShownRows(side);
}

void TextComparePanes::connectPanes()
{
    for (const Side side : kBothSides) {
        DiffTextEdit* pane = m_panes[side];
        DiffTextEdit* other = m_panes[otherSide(side)];

        connect(pane, &DiffTextEdit::foldToggled, this, [this, other](int regionStart, bool) {
            if (m_syncingFold)
                return;
            m_syncingFold = true;
            other->folding().toggle(regionStart);
            m_syncingFold = false;
        });
        connect(pane, &DiffTextEdit::lineActivated, other, &DiffTextEdit::setCurrentLine);
        // The editor scrolls itself for keys, Go to line and cursor moves with the scroll bar's
        // signals blocked; it announces every such scroll through updateRequest with a shift.
        connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, pane, other]() { alignPaneRows(pane, other); });
        connect(pane, &QPlainTextEdit::updateRequest, this, [this, pane, other](const QRect&, int dy) {
            if (dy != 0)
                alignPaneRows(pane, other);
        });
        connect(pane, &QPlainTextEdit::updateRequest, this, [this, side]() { colourShownRows(side); });
        // A pane whose update went in over several turns takes the other pane's top row again, and
        // its rows on screen get their colours.
        connect(pane, &DiffTextEdit::rowsRebuilt, this, [this, side, pane, other]() {
            alignPaneRows(other, pane);
            colourShownRows(side);
        });
        connect(pane->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, other](int value) {
            if (m_syncingScroll)
                return;
            const QScopedValueRollback<bool> syncing(m_syncingScroll, true);
            other->horizontalScrollBar()->setValue(value);
        });
        connect(pane->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                &TextComparePanes::matchHorizontalScrollBars);
        connect(pane, &DiffTextEdit::fontZoomChanged, this, &TextComparePanes::matchFontSize,
                Qt::DirectConnection);
    }
}

// The row views are kept in step as the panes are: the same rows at the top, the same column at
// the left, the current row marked in both.
void TextComparePanes::connectRowsViews()
{
    for (const Side side : kBothSides) {
        DiffRowsView* view = m_rowsViews[side];
        DiffRowsView* other = m_rowsViews[otherSide(side)];
        // A horizontal scroll bar on one side only would leave the views a row apart.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(view, &DiffRowsView::lineActivated, other, &DiffRowsView::setCurrentLine);
        connect(view, &DiffRowsView::foldToggled, this, [this, other](int regionStart) {
            if (m_syncingFold)
                return;
            const QScopedValueRollback<bool> syncing(m_syncingFold, true);
            other->toggleFold(regionStart);
        });
        for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            const auto barOf = [orientation](DiffRowsView* of) {
                return orientation == Qt::Vertical ? of->verticalScrollBar() : of->horizontalScrollBar();
            };
            connect(barOf(view), &QScrollBar::valueChanged, this, [this, other, barOf](int value) {
                if (m_syncingScroll)
                    return;
                const QScopedValueRollback<bool> syncing(m_syncingScroll, true);
                barOf(other)->setValue(value);
            });
        }
        connect(view, &DiffRowsView::fontZoomChanged, this, &TextComparePanes::matchFontSize);
    }
}

void TextComparePanes::matchFontSize(int pointSize)
{
    for (QWidget* view : std::initializer_list<QWidget*>{m_panes[Side::Left], m_panes[Side::Right], m_rowsViews[Side::Left], m_rowsViews[Side::Right]}) {
        if (view->font().pointSize() == pointSize)
            continue;
        QFont font = view->font();
        font.setPointSize(pointSize);
        view->setFont(font);
    }
}

// Shows the row at the top of `from` at the top of `to`, with the same part of it when a row
// wraps to several lines.
void TextComparePanes::alignPaneRows(DiffTextEdit* from, DiffTextEdit* to)
{
    if (m_syncingScroll)
        return;
    const QScopedValueRollback<bool> syncing(m_syncingScroll, true);
    const QTextBlock top = from->firstRowSpan().block;
    if (!top.isValid())
        return;
    const int offset = qMax(0, from->verticalScrollBar()->value() - top.firstLineNumber());
    const QTextBlock same = to->document()->findBlockByNumber(top.blockNumber());
    if (!same.isValid())
        return;
    to->verticalScrollBar()->setValue(same.firstLineNumber() + qMin(offset, qMax(0, same.lineCount() - 1)));
}

// Syntax colours are worked out for the rows on screen and a screen above and below them, so a
// large file is coloured as it is read rather than all at once when it is shown.
void TextComparePanes::colourShownRows(Side side)
{
    DiffTextEdit* pane = m_panes[side];
    // Each slice of a paste, or of its undo or redo, moves the rows on screen of both panes, the
    // other one kept in step; colouring them for every slice cost more than the slices
    // themselves, so they are coloured with the rows of the re-compare that follows. So are the
    // pieces of an update, once the last is in.
    if (m_colouringRows || m_panes[Side::Left]->isPasting() || m_panes[Side::Right]->isPasting()
        || pane->isRebuilding())
        return;
    QTextBlock first = pane->firstRowSpan().block;
    if (!first.isValid())
        return;
    const int screen = qMax(1, pane->viewport()->height() / qMax(1, pane->fontMetrics().height()));
    for (int i = 0; i < screen && first.previous().isValid(); ++i)
        first = first.previous();
    const QScopedValueRollback<bool> colouring(m_colouringRows, true);
    const QScopedValueRollback<bool> restyling(m_restyling, true);
    m_highlighters[side]->colourBlocks(first, 3 * screen);
}

// A horizontal scroll bar on one side only would leave that pane a row shorter than the other,
// so near the end the panes could not show the same rows: both show one when either needs it.
void TextComparePanes::matchHorizontalScrollBars()
{
    const bool needed =
        m_panes[Side::Left]->horizontalScrollBar()->maximum() > 0 || m_panes[Side::Right]->horizontalScrollBar()->maximum() > 0;
    const Qt::ScrollBarPolicy policy = needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    for (DiffTextEdit* pane : m_panes) {
        if (pane->horizontalScrollBarPolicy() != policy)
            pane->setHorizontalScrollBarPolicy(policy);
    }
}
