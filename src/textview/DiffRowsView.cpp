/*
 * Shows one side of a diff read-only and draws its rows through a painter instead of a text
 * document. Two numberings meet here: the vertical scroll bar counts shown rows, while the current
 * row, the signals and the fold regions use the diff's own row indexes, and `shown` converts
 * between them. setRows drops all state tied to the old rows and starts a survey, which brings the
 * folds and the longest text. Changes of mode or folding go through reshowFrom, which holds the
 * top row in place; keys and mouse drags meet in moveCurrentTo.
 */
#include "textview/DiffRowsView.h"

#include "diff/DiffBlocks.h"
#include "textview/DiffTextEdit.h"
#include "textview/LineNumberArea.h"
#include "textview/RowMarks.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <utility>

namespace {

constexpr int kNumberMargin = RowsViewPainter::kNumberMargin;
constexpr int kTextMargin = RowsViewPainter::kTextMargin;
constexpr int kFoldColumnWidth = RowsViewPainter::kFoldColumnWidth;

// Rows surveyed at once, with the new rows: reading this many takes a few milliseconds.
constexpr int kSurveyAtOnceRows = 100000;

} // namespace

DiffRowsView::DiffRowsView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFont(diffViewFont());
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // The copy arrows light up under the mouse, as the editable pane's do.
    viewport()->setMouseTracking(true);
    // The vertical bar counts rows, not pixels, so a step of 1 is one row.
    verticalScrollBar()->setSingleStep(1);
    // setCurrentLine relies on this for its repaint.
    connect(this, &DiffRowsView::currentLineChanged, viewport(), [this] { viewport()->update(); });
}

DiffRowsView::~DiffRowsView() = default;

void DiffRowsView::setRows(const DiffRows& rows, Side side)
{
    lines = rows;
    paneSide = side;
    shown.reset(lines);
    foldsAskedEarly.clear();
    highlightStart = highlightEnd = -1;
    selection.clear();
    searchMatches.clear();
    finder.forget();
    hoverArrow(-1);
    rowPainter.reset(paneSide);
    // Comes after the resets above, since a short list is surveyed on the spot and hands its
    // result straight to `shown` and the painter.
    startSurvey();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    if (currentLine != -1) {
        // Set directly and announced only on a real change, so that followers drop a row number of
        // the old list.
        currentLine = -1;
        emit currentLineChanged(-1);
    }
    viewport()->update();
    emit viewChanged();
}

void DiffRowsView::startSurvey()
{
    if (lines.size() <= kSurveyAtOnceRows) {
        // A survey still running for earlier rows would otherwise deliver its folds into these.
        surveyRun.cancel();
        takeSurvey(surveyRows(lines, paneSide));
        return;
    }
    // The survey works on its own copies of the rows and the side, so a later setRows cannot
    // change them under it.
    surveyRun.start(
        this, [rows = lines, side = paneSide](const CancelFlag& cancel) { return surveyRows(rows, side, &cancel); },
        [this](RowsSurvey found) {
            takeSurvey(std::move(found));
            updateScrollBars();
            viewport()->update();
        });
}

// Nothing can be folded before the survey comes, so its runs come in unfolded and the rows shown
// stay as they are.
void DiffRowsView::takeSurvey(RowsSurvey found)
{
    shown.setFolds(std::move(found.folds));
    rowPainter.setLongestText(found.longestText);
    if (foldsAskedEarly.isEmpty())
        return;
    // Taken before the folds change, as the same scroll value stands for another row afterwards.
    const int top = shown.rowAtOrAbove(topShownIndex());
    // Emptied in the same step, so that no request is applied twice. No foldToggled goes out for
    // these folds.
    for (const int regionStart : std::exchange(foldsAskedEarly, {}))
        shown.toggleFold(regionStart);
    reshowFrom(top);
}

void DiffRowsView::setSyntax(const SyntaxHighlighter* rules)
{
    rowPainter.setSyntax(rules);
    viewport()->update();
}

int DiffRowsView::rowHeight() const
{
    // Never 0, as the page size and the hit tests divide by it.
    return qMax(1, QFontMetrics(font()).height());
}

int DiffRowsView::gutterWidth() const
{
    const int marks = copyArrows ? kCopyArrowColumnEnd + 1 : kFoldColumnWidth;
    // The width follows the total number of rows, so the text does not shift sideways as longer
    // numbers scroll in.
    return marks + lineNumberDigitsWidth(font(), int(lines.size())) + 2 * kNumberMargin;
}

int DiffRowsView::topShownIndex() const
{
    return verticalScrollBar()->value();
}

int DiffRowsView::rowsPerPage() const
{
    // Whole rows only: 205 pixels with rows of 20 make a page of 10.
    return qMax(1, viewport()->height() / rowHeight());
}

void DiffRowsView::updateScrollBars()
{
    const int page = rowsPerPage();
    verticalScrollBar()->setPageStep(page);
    // The largest value puts the last row at the end of a full page: 100 shown rows and a page of
    // 10 give 90.
    verticalScrollBar()->setRange(0, qMax(0, shownRowCount() - page));
    const int textWidth = qMax(0, viewport()->width() - gutterWidth() - kTextMargin);
    const int charWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
    horizontalScrollBar()->setSingleStep(qMax(1, charWidth));
    horizontalScrollBar()->setPageStep(qMax(1, textWidth));
    const int widest = rowPainter.widest(charWidth);
    // Leaves one character of room after the longest row: a widest row of 900, a character of 8
    // and 600 pixels of text area give a range up to 308.
    horizontalScrollBar()->setRange(0, qMax(0, widest + charWidth - textWidth));
}

QPair<int, int> DiffRowsView::rowsInView() const
{
    const int count = shownRowCount();
    if (count == 0)
        return {-1, -1};
    const int top = qMin(topShownIndex(), count - 1);
    // Counts a row cut off at the bottom edge too, unlike rowsPerPage: with rows of 20, a height
    // of 205 reaches 10 rows below the top one and a height of 200 reaches 9.
    const int bottom = qMin(count - 1, top + (viewport()->height() - 1) / rowHeight());
    return {rowOfShown(top), rowOfShown(qMax(top, bottom))};
}

int DiffRowsView::rowAt(const QPoint& point) const
{
    // A point above the viewport counts as being on the top row; one below the last shown row
    // gives -1.
    const int index = topShownIndex() + qMax(0, point.y()) / rowHeight();
    return index < shownRowCount() ? rowOfShown(index) : -1;
}

void DiffRowsView::setCurrentLine(int row)
{
    if (row == currentLine)
        return;
    // Neither scrolls nor touches the selection; callers that want either do it themselves.
    currentLine = row;
    emit currentLineChanged(row);
}

void DiffRowsView::goToLine(int row)
{
    if (row < 0 || row >= lines.size() || shownRowCount() == 0)
        return;
    // Half a page above the row puts it in the middle: index 500 with a page of 40 scrolls to 480.
    // Near either end the scroll bar bounds the value itself.
    verticalScrollBar()->setValue(shown.indexOf(row) - rowsPerPage() / 2);
    setCurrentLine(row);
    // Sent even when the row was current already, while currentLineChanged goes out only on a
    // change.
    emit lineActivated(row);
}

void DiffRowsView::showRows(ShowMode mode)
{
    // Kept as a row of the diff, since its place among the shown rows changes with the mode.
    const int top = shown.rowAtOrAbove(topShownIndex());
    shown.setMode(mode);
    reshowFrom(top);
}

void DiffRowsView::reshowFrom(int top)
{
    // The order matters: the scroll range depends on the new number of shown rows, and setValue is
    // bounded by that range. If 100 rows above row 300 are now hidden, it moves to index 200 and
    // stays at the top.
    shown.update(lines);
    updateScrollBars();
    if (shownRowCount() > 0)
        verticalScrollBar()->setValue(shown.indexOf(top));
    viewport()->update();
    emit viewChanged();
}

void DiffRowsView::toggleFold(int regionStart)
{
    // A second request for the same region before the survey ends cancels the first, as toggling
    // twice would.
    if (surveyRun.isRunning()) {
        // The other view of a pair may fold before this one's survey comes: kept, it is taken
        // with the survey, so that the pair stays row for row.
        if (!foldsAskedEarly.removeOne(regionStart))
            foldsAskedEarly.append(regionStart);
        return;
    }
    const int top = shown.rowAtOrAbove(topShownIndex());
    if (!shown.toggleFold(regionStart))
        return;
    reshowFrom(top);
    // Sent after the view is laid out again, with the state the region has now. The lookup finds a
    // region because the toggle above succeeded.
    emit foldToggled(regionStart, shown.folds().startingAt(regionStart)->folded);
}

void DiffRowsView::showCopyArrows(bool shown)
{
    copyArrows = shown;
    hoverArrow(-1);
    // The gutter's width depends on the arrows, and with it the room for text and the horizontal
    // range.
    updateScrollBars();
    viewport()->update();
}

int DiffRowsView::arrowHitTest(const QPoint& point) const
{
    return copyArrows && inCopyArrowColumn(point.x()) ? copyArrowBlockAt(lines, rowAt(point), paneSide) : -1;
}

void DiffRowsView::hoverArrow(int blockStart)
{
    if (blockStart == hoveredArrowLine)
        return;
    hoveredArrowLine = blockStart;
    viewport()->setCursor(blockStart >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
    // Only the gutter shows the arrows, so the text is not repainted for a hover.
    viewport()->update(0, 0, gutterWidth(), viewport()->height());
}

// The common end of key, click and drag moves: settles the selection, scrolls just far enough to
// show the row, then makes it current. Extending takes the old current row as the start, so that
// must be read before setCurrentLine replaces it.
void DiffRowsView::moveCurrentTo(int row, bool extend)
{
    if (row < 0 || row >= lines.size())
        return;
    if (!extend)
        selection.clear();
    else
        selection.startAt(currentLine >= 0 ? currentLine : row);
    finder.forget();
    const int index = shown.indexOf(row);
    const int top = topShownIndex();
    // With top 10 and a page of 40, index 55 scrolls to 16, which makes it the last full row of
    // the page. An index already in view does not scroll.
    if (index < top)
        verticalScrollBar()->setValue(index);
    else if (index >= top + rowsPerPage())
        verticalScrollBar()->setValue(index - rowsPerPage() + 1);
    setCurrentLine(row);
    emit lineActivated(row);
    // Needed even with the repaint on currentLineChanged: the selection may have changed while the
    // current row stayed the same.
    viewport()->update();
}

void DiffRowsView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void DiffRowsView::selectAll()
{
    if (lines.isEmpty())
        return;
    selection.clear();
    selection.startAt(0);
    // Unlike moveCurrentTo this does not scroll, so the reader keeps their place.
    setCurrentLine(int(lines.size()) - 1);
    viewport()->update();
}

TextMatch DiffRowsView::findStart(bool)
{
    return finder.start();
}

void DiffRowsView::showFound(const TextMatch& match)
{
    finder.show(match);
}

SearchRows DiffRowsView::searchRows()
{
    // Built from all the rows of the diff, so folded and filtered-out ones are searched too.
    return SearchRows(lines, paneSide);
}

void DiffRowsView::showMatches(const QList<TextMatch>& matches)
{
    searchMatches = matches;
    viewport()->update();
}

void DiffRowsView::clearMatches()
{
    searchMatches.clear();
    viewport()->update();
}

void DiffRowsView::follow(QObject* receiver, const std::function<void()>& changed,
                          const std::function<void(int)>& currentRow)
{
    // Scrolling alone does not emit viewChanged, so the scroll bar is followed as well. With
    // `receiver` as the context, the connections end when it is destroyed.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, receiver, changed);
    connect(this, &DiffRowsView::viewChanged, receiver, changed);
    connect(this, &DiffRowsView::currentLineChanged, receiver, currentRow);
}

QList<QTextLayout::FormatRange> DiffRowsView::rowFormats(int row) const
{
    return rowPainter.rowFormats(row);
}

void DiffRowsView::paintEvent(QPaintEvent*)
{
    rowPainter.paint();
}

void DiffRowsView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    emit viewChanged();
}

void DiffRowsView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The widths were measured in the old font and must go before updateScrollBars asks for
        // the widest row.
        rowPainter.forgetWidths();
        updateScrollBars();
        viewport()->update();
        emit viewChanged();
    }
}

void DiffRowsView::scrollContentsBy(int, int)
{
    // The vertical distance is in rows, not pixels, so the viewport is repainted instead of
    // shifted.
    viewport()->update();
}

// Copy and Select all reach the view before any shortcut of the window that holds it, as they do
// an editor.
bool DiffRowsView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool DiffRowsView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        hoverArrow(-1);
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        // Off the rows the tip is empty, which hides the last one.
        showRowToolTip(help, row >= 0 ? DiffTextEdit::rowToolTipOf(lines.at(row), paneSide) : QString(), viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DiffRowsView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const int count = shownRowCount();
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // From here to the end of the switch, positions are indexes among the shown rows. Without a
    // current row, keys start from the top of the view.
    const int current = currentLine >= 0 ? shown.indexOf(currentLine) : topShownIndex();
    const int page = rowsPerPage();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current - 1;
        break;
    case Qt::Key_Down:
        // With no current row yet, the first press takes the top row itself and does not skip it.
        target = currentLine >= 0 ? current + 1 : current;
        break;
    case Qt::Key_PageUp:
        target = current - page;
        // The view scrolls by the same page as the current row, which so keeps its place on
        // screen: top 100 and current 110 become 140 and 150 with a page of 40.
        verticalScrollBar()->setValue(topShownIndex() - page);
        break;
    case Qt::Key_PageDown:
        target = current + page;
        verticalScrollBar()->setValue(topShownIndex() + page);
        break;
    case Qt::Key_Home:
        // Without Ctrl, Home and End only move the text sideways and leave the current row alone.
        if (!control) {
            horizontalScrollBar()->setValue(0);
            return;
        }
        target = 0;
        break;
    case Qt::Key_End:
        if (!control) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
            return;
        }
        target = count - 1;
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Targets may lie outside the rows, as Up on the first row gives -1; they are bounded before
    // being turned into a row of the diff.
    moveCurrentTo(rowOfShown(qBound(0, target, count - 1)), extend);
}

void DiffRowsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    // Checked before the arrows and the selection, so a click that folds a region does not move
    // the current row.
    if (event->button() == Qt::LeftButton && event->position().x() < kFoldColumnWidth && shown.folds().startingAt(row)) {
        toggleFold(row);
        return;
    }
    const int arrowBlock = event->button() == Qt::LeftButton ? arrowHitTest(event->position().toPoint()) : -1;
    if (arrowBlock >= 0) {
        emit arrowClicked(arrowBlock);
        return;
    }
    // A right click on the selection keeps it for the context menu.
    if (event->button() == Qt::RightButton && selection.contains(row))
        return;
    // A drag from here selects the rows it passes over.
    moveCurrentTo(row, event->modifiers() & Qt::ShiftModifier);
}

void DiffRowsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        hoverArrow(arrowHitTest(point));
        return;
    }
    if (shownRowCount() == 0)
        return;
    // Dragging past an edge scrolls on, a row a move.
    int row = rowAt(point);
    // Aims one row outside the page and lets moveCurrentTo scroll: with top 100 and a page of 40,
    // dragging below aims at index 140 and the top becomes 101, while dragging above aims at 99.
    if (point.y() < 0)
        row = rowOfShown(qMax(0, topShownIndex() - 1));
    else if (row < 0 || point.y() >= viewport()->height())
        row = rowOfShown(qMin(shownRowCount() - 1, topShownIndex() + rowsPerPage()));
    moveCurrentTo(row, true);
}

void DiffRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void DiffRowsView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Setting the font has already run changeEvent, so the row heights and scroll ranges are up to
    // date when the signal goes out.
    if (const int size = zoomFontByWheel(this, event))
        emit fontZoomChanged(size);
    // Accepted at the size limits too, so that a Ctrl+wheel that changes nothing does not go on to
    // a parent widget.
    event->accept();
}

void DiffRowsView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    addClipboardActions(&menu, hasSelection(), [this] { copy(); }, [this] { selectAll(); });
    menu.addSeparator();
    // rowsInView gives -1 when nothing is shown, which is raised to 0.
    addGoToLineAction(&menu, this, qMax(0, currentLine >= 0 ? currentLine : rowsInView().first));
    menu.exec(event->globalPos());
}

void DiffRowsView::refreshTheme()
{
    viewport()->update();
}
