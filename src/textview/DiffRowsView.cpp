#include "textview/DiffRowsView.h"

#include "core/Translate.h"
#include "textview/DiffColours.h"
#include "textview/DiffTextEdit.h"
#include "textview/InlineChanges.h"
#include "textview/KeptByteEscapes.h"
#include "textview/LineNumberArea.h"
#include "textview/PaneFolds.h"
#include "textview/RowMarks.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Room left and right of the line numbers, and between the gutter and the text.
constexpr int kNumberMargin = 6;
constexpr int kTextMargin = 4;
// The gutter's column of fold markers, left of the line numbers.
constexpr int kFoldColumnWidth = 18;

// Where a character of a row's stored text lies in the text the view shows: carriage returns
// are not shown, and a row cut short ends at its cut.
int shownPosition(const QString& own, int position)
{
    position = qBound(0, position, int(own.size()));
    const int carriageReturns = int(QStringView(own).left(position).count(QLatin1Char('\r')));
    return qMin(position - carriageReturns, kMaxShownRowChars);
}

} // namespace

DiffRowsView::DiffRowsView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFont(diffViewFont());
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(false);
    verticalScrollBar()->setSingleStep(1);
    connect(this, &DiffRowsView::currentLineChanged, viewport(), [this] { viewport()->update(); });
}

DiffRowsView::~DiffRowsView() = default;

void DiffRowsView::setRows(const DiffRows& rows, Side side)
{
    lines = rows;
    paneSide = side;
    showMode = ShowMode::All;
    shownRows.clear();
    allShown = true;
    folds.compute(lines);
    highlightStart = highlightEnd = -1;
    selectionAnchor = -1;
    searchMatches.clear();
    found = {-1, 0, 0};
    syntax.forgetStates();
    widestRow = 0;
    longestRow = int(qMin<qsizetype>(lines.longestText(paneSide), kMaxShownRowChars + 16));
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    if (currentLine != -1) {
        currentLine = -1;
        emit currentLineChanged(-1);
    }
    viewport()->update();
    emit viewChanged();
}

void DiffRowsView::setSyntax(const SyntaxHighlighter* rules)
{
    syntax.setHighlighter(rules);
    viewport()->update();
}

QString DiffRowsView::ownText(int row) const
{
    return lines.text(row, paneSide);
}

int DiffRowsView::sideLine(int row) const
{
    return lines.line(row, paneSide);
}

int DiffRowsView::rowHeight() const
{
    return qMax(1, QFontMetrics(font()).height());
}

int DiffRowsView::gutterWidth() const
{
    return kFoldColumnWidth + lineNumberDigitsWidth(font(), int(lines.size())) + 2 * kNumberMargin;
}

int DiffRowsView::shownRowCount() const
{
    return allShown ? int(lines.size()) : int(shownRows.size());
}

int DiffRowsView::rowOfShown(int index) const
{
    return allShown ? index : shownRows.at(index);
}

// The first shown row at or after `row`, else the last shown one.
int DiffRowsView::shownIndexOf(int row) const
{
    if (allShown)
        return row;
    const int index = int(std::lower_bound(shownRows.cbegin(), shownRows.cend(), row) - shownRows.cbegin());
    return qMin(index, int(shownRows.size()) - 1);
}

int DiffRowsView::topShownIndex() const
{
    return verticalScrollBar()->value();
}

int DiffRowsView::rowsPerPage() const
{
    return qMax(1, viewport()->height() / rowHeight());
}

void DiffRowsView::updateScrollBars()
{
    const int page = rowsPerPage();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, qMax(0, shownRowCount() - page));
    const int textWidth = qMax(0, viewport()->width() - gutterWidth() - kTextMargin);
    const int charWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
    horizontalScrollBar()->setSingleStep(qMax(1, charWidth));
    horizontalScrollBar()->setPageStep(qMax(1, textWidth));
    const int widest = qMax(widestRow, longestRow * charWidth);
    horizontalScrollBar()->setRange(0, qMax(0, widest + charWidth - textWidth));
}

QPair<int, int> DiffRowsView::rowsInView() const
{
    const int count = shownRowCount();
    if (count == 0)
        return {-1, -1};
    const int top = qMin(topShownIndex(), count - 1);
    const int bottom = qMin(count - 1, top + (viewport()->height() - 1) / rowHeight());
    return {rowOfShown(top), rowOfShown(qMax(top, bottom))};
}

int DiffRowsView::rowAt(const QPoint& point) const
{
    const int index = topShownIndex() + qMax(0, point.y()) / rowHeight();
    return index < shownRowCount() ? rowOfShown(index) : -1;
}

void DiffRowsView::scrollToShown(int index)
{
    verticalScrollBar()->setValue(index);
}

void DiffRowsView::setCurrentLine(int row)
{
    if (row == currentLine)
        return;
    currentLine = row;
    emit currentLineChanged(row);
}

void DiffRowsView::goToLine(int row)
{
    if (row < 0 || row >= lines.size() || shownRowCount() == 0)
        return;
    scrollToShown(shownIndexOf(row) - rowsPerPage() / 2);
    setCurrentLine(row);
    emit lineActivated(row);
}

void DiffRowsView::showRows(ShowMode mode)
{
    const int top = topRow();
    showMode = mode;
    reshowFrom(top);
}

int DiffRowsView::topRow() const
{
    return shownRowCount() > 0 ? rowOfShown(qMin(topShownIndex(), shownRowCount() - 1)) : 0;
}

void DiffRowsView::reshowFrom(int top)
{
    updateShownRows();
    // The row at the top stays there, or the first shown one after it.
    if (shownRowCount() > 0)
        scrollToShown(shownIndexOf(top));
    viewport()->update();
    emit viewChanged();
}

void DiffRowsView::updateShownRows()
{
    shownRows.clear();
    allShown = showMode == ShowMode::All && !folds.anyFolded();
    if (!allShown) {
        for (int row = 0; row < lines.size(); ++row) {
            if (isShownIn(showMode, lines.kind(row)) && !folds.foldedOver(row))
                shownRows.append(row);
        }
    }
    updateScrollBars();
}

void DiffRowsView::toggleFold(int regionStart)
{
    const int top = topRow();
    if (!folds.toggle(regionStart))
        return;
    reshowFrom(top);
    emit foldToggled(regionStart, folds.startingAt(regionStart)->folded);
}

void DiffRowsView::moveCurrentTo(int row, bool extend)
{
    if (row < 0 || row >= lines.size())
        return;
    if (!extend)
        selectionAnchor = -1;
    else if (selectionAnchor < 0)
        selectionAnchor = currentLine >= 0 ? currentLine : row;
    found = {-1, 0, 0};
    const int index = shownIndexOf(row);
    const int top = topShownIndex();
    if (index < top)
        scrollToShown(index);
    else if (index >= top + rowsPerPage())
        scrollToShown(index - rowsPerPage() + 1);
    setCurrentLine(row);
    emit lineActivated(row);
    viewport()->update();
}

QPair<int, int> DiffRowsView::selectedRows() const
{
    if (selectionAnchor < 0 || currentLine < 0)
        return {-1, -1};
    return {qMin(selectionAnchor, currentLine), qMax(selectionAnchor, currentLine)};
}

QString DiffRowsView::selectedText() const
{
    const QPair<int, int> range = selectedRows();
    if (range.first < 0)
        return QString();
    QStringList texts;
    for (int index = shownIndexOf(range.first); index >= 0 && index < shownRowCount(); ++index) {
        const int row = rowOfShown(index);
        if (row > range.second)
            break;
        if (sideLine(row) >= 1)
            texts << ownText(row);
    }
    return texts.join(QLatin1Char('\n'));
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
    selectionAnchor = 0;
    setCurrentLine(int(lines.size()) - 1);
    viewport()->update();
}

// From the last match found, else from the start of the current row (the top one when there is
// none).
TextMatch DiffRowsView::findStart(bool)
{
    if (found.row >= 0)
        return found;
    return TextMatch{qMax(0, currentLine >= 0 ? currentLine : rowsInView().first), 0, 0};
}

void DiffRowsView::showFound(const TextMatch& match)
{
    found = match;
    selectionAnchor = -1;
    scrollToShown(shownIndexOf(match.row) - rowsPerPage() / 2);
    revealColumn(match.row, match.start);
    viewport()->update();
}

// Scrolls sideways when the character lies outside the text's part of the viewport.
void DiffRowsView::revealColumn(int row, int position)
{
    QTextLayout layout;
    layoutRow(layout, row);
    const int x = int(layout.lineAt(0).cursorToX(shownPosition(ownText(row), position)));
    const int shownWidth = viewport()->width() - gutterWidth() - kTextMargin;
    QScrollBar* bar = horizontalScrollBar();
    if (x < bar->value() || x > bar->value() + shownWidth - 2 * bar->singleStep()) {
        widestRow = qMax(widestRow, int(layout.lineAt(0).naturalTextWidth()));
        updateScrollBars();
        bar->setValue(qMax(0, x - shownWidth / 2));
    }
}

SearchRows DiffRowsView::searchRows()
{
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

QList<TextMatch> DiffRowsView::matchesIn(int row) const
{
    QList<TextMatch> inRow;
    auto it = std::lower_bound(searchMatches.cbegin(), searchMatches.cend(), row,
                               [](const TextMatch& match, int value) { return match.row < value; });
    for (; it != searchMatches.cend() && it->row == row; ++it)
        inRow.append(*it);
    return inRow;
}

void DiffRowsView::follow(QObject* receiver, const std::function<void()>& changed,
                          const std::function<void(int)>& currentRow)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, receiver, changed);
    connect(this, &DiffRowsView::viewChanged, receiver, changed);
    connect(this, &DiffRowsView::currentLineChanged, receiver, currentRow);
}

// The row's text as the panes show it, with its changed characters and the search's matches
// marked.
void DiffRowsView::layoutRow(QTextLayout& layout, int row) const
{
    const DiffLine& line = lines.at(row);
    const QString& own = line.text[paneSide];
    layout.setText(DiffTextEdit::shownText(own));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);

    QList<QTextLayout::FormatRange> formats = syntax.formats(lines, paneSide, row, layout.text());
    const auto mark = [&formats, &own](int start, int length, const QTextCharFormat& format) {
        const int from = shownPosition(own, start);
        const int to = shownPosition(own, start + length);
        if (to > from)
            formats.append({from, to - from, format});
    };
    const RowColours look = rowColours(line.kind, paneSide);
    if (line.kind == DiffLineKind::Modified && !line.text[Side::Left].isEmpty() && !line.text[Side::Right].isEmpty()) {
        QTextCharFormat changed;
        changed.setBackground(look.changed);
        if (look.changedText.isValid())
            changed.setForeground(look.changedText);
        for (const QPair<int, int>& range : inlineChangedRanges(line, paneSide))
            mark(range.first, range.second, changed);
    }
    QTextCharFormat match;
    match.setBackground(diffColours().searchMatch);
    for (const TextMatch& found : matchesIn(row))
        mark(found.start, found.length, match);
    if (found.row == row) {
        QTextCharFormat current;
        current.setBackground(palette().highlight());
        current.setForeground(palette().highlightedText());
        mark(found.start, found.length, current);
    }
    addKeptByteFormats(layout.text(), font(), formats);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid())
        textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
}

QList<QTextLayout::FormatRange> DiffRowsView::rowFormats(int row) const
{
    QTextLayout layout;
    layoutRow(layout, row);
    return layout.formats();
}

void DiffRowsView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int h = rowHeight();
    const qreal baseline = QFontMetricsF(font()).ascent();
    const int gutter = gutterWidth();
    painter.fillRect(viewport()->rect(), palette().base());
    const int count = shownRowCount();
    const int top = topShownIndex();
    const int last = qMin(count - 1, top + height / h);
    const QPair<int, int> selection = selectedRows();
    const QColor shade = diffColours().alternateRow;
    const int textLeft = kTextMargin - horizontalScrollBar()->value();
    // The rows' part of the viewport, right of the gutter, from its own left edge.
    const int rowWidth = width - gutter;
    int frameTop = -1;
    int frameBottom = -1;

    painter.save();
    painter.translate(gutter, 0);
    painter.setClipRect(0, 0, rowWidth, height);
    for (int index = top; index <= last; ++index) {
        const int row = rowOfShown(index);
        const int y = (index - top) * h;
        const DiffLine& line = lines.at(row);
        const bool selected = selection.first >= 0 && row >= selection.first && row <= selection.second;
        if (shade.isValid() && row % 2 == 1)
            painter.fillRect(0, y, rowWidth, h, shade);
        const RowColours look = rowColours(line.kind, paneSide);
        if (look.background.isValid())
            painter.fillRect(0, y, rowWidth, h, look.background);
        if (selected)
            painter.fillRect(0, y, rowWidth, h, palette().highlight());
        if (sideLine(row) < 1) {
            paintFillerRow(painter, y, h, rowWidth);
        } else {
            QTextLayout layout;
            layoutRow(layout, row);
            const QTextLine textLine = layout.lineAt(0);
            widestRow = qMax(widestRow, int(textLine.naturalTextWidth()));
            painter.setPen(selected ? palette().highlightedText().color()
                                    : look.text.isValid() ? look.text : palette().text().color());
            // A layout's line may be taller than the row: its height is rounded up where the
            // font's is rounded to nearest, and a fallback font (CJK in a Latin font) is taller
            // still. Its baseline stays on the row's and nothing it paints, the backgrounds of
            // matches and changes included, leaves the row.
            painter.save();
            painter.setClipRect(0, y, rowWidth, h, Qt::IntersectClip);
            const QPointF origin(textLeft, y + baseline - textLine.ascent());
            layout.draw(&painter, origin);
            paintKeptByteEscapes(painter, layout, layout.text(), font(), origin, palette());
            painter.restore();
            // The label of a folded region stands after its first row's text, as in the panes.
            const FoldRegion* region = folds.startingAt(row);
            if (region && region->folded) {
                const int left = textLeft + int(textLine.naturalTextWidth()) + kFoldLabelGap;
                paintFoldLabel(painter, QRect(left, y, rowWidth, h), foldLabelText(*region));
            }
        }
        if (highlightStart >= 0 && row >= highlightStart && row <= highlightEnd) {
            if (frameTop < 0)
                frameTop = y;
            frameBottom = y + h;
        }
    }
    // A frame whose block goes on above or below the viewport has no edge there in view.
    if (frameTop >= 0) {
        const bool goesOn = last + 1 < count && rowOfShown(last + 1) <= highlightEnd;
        const bool startedAbove = top > 0 && rowOfShown(top) > highlightStart;
        paintBlockFrame(painter, startedAbove ? frameTop - 2 * kBlockFramePenWidth : frameTop,
                        goesOn ? frameBottom + 2 * kBlockFramePenWidth : frameBottom, rowWidth);
    }
    if (currentLine >= 0 && count > 0) {
        const int index = shownIndexOf(currentLine);
        if (index >= top && index <= last && rowOfShown(index) == currentLine)
            paintCurrentRowFrame(painter, (index - top) * h, h, rowWidth);
    }
    painter.restore();

    // The gutter: line numbers of this side.
    painter.fillRect(0, 0, gutter, height, gutterColour());
    painter.setPen(gutterLineColour());
    painter.drawLine(gutter - 1, 0, gutter - 1, height);
    for (int index = top; index <= last; ++index) {
        const int row = rowOfShown(index);
        if (const FoldRegion* region = folds.startingAt(row))
            paintFoldMarker(painter, *region, kFoldMarkerCentre, (index - top) * h, h, false);
        const int number = sideLine(row);
        // A fold marker leaves its own pen behind: each number takes the numbers' colour anew.
        painter.setPen(lineNumberColour());
        if (number > 0)
            painter.drawText(QRect(0, (index - top) * h, gutter - kNumberMargin, h), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number));
    }
    // Rows wider than the horizontal range allowed came into view.
    if (horizontalScrollBar()->maximum() < widestRow - (width - gutter - kTextMargin))
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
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
        widestRow = 0;
        updateScrollBars();
        viewport()->update();
        emit viewChanged();
    }
}

void DiffRowsView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Copy and Select all reach the view before any shortcut of the window that holds it, as they do
// an editor.
bool DiffRowsView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool DiffRowsView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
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
    const int current = currentLine >= 0 ? shownIndexOf(currentLine) : topShownIndex();
    const int page = rowsPerPage();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current - 1;
        break;
    case Qt::Key_Down:
        target = currentLine >= 0 ? current + 1 : current;
        break;
    case Qt::Key_PageUp:
        target = current - page;
        scrollToShown(topShownIndex() - page);
        break;
    case Qt::Key_PageDown:
        target = current + page;
        scrollToShown(topShownIndex() + page);
        break;
    case Qt::Key_Home:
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
    moveCurrentTo(rowOfShown(qBound(0, target, count - 1)), extend);
}

void DiffRowsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton && event->position().x() < kFoldColumnWidth && folds.startingAt(row)) {
        toggleFold(row);
        return;
    }
    // A right click on the selection keeps it for the context menu.
    const QPair<int, int> selection = selectedRows();
    if (event->button() == Qt::RightButton && selection.first >= 0 && row >= selection.first
        && row <= selection.second)
        return;
    // A drag from here selects the rows it passes over.
    moveCurrentTo(row, event->modifiers() & Qt::ShiftModifier);
}

void DiffRowsView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || shownRowCount() == 0)
        return;
    const QPoint point = event->position().toPoint();
    // Dragging past an edge scrolls on, a row a move.
    int row = rowAt(point);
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
    if (const int size = zoomFontByWheel(this, event))
        emit fontZoomChanged(size);
    event->accept();
}

void DiffRowsView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    addClipboardActions(&menu, hasSelection(), [this] { copy(); }, [this] { selectAll(); });
    menu.addSeparator();
    addGoToLineAction(&menu, this, qMax(0, currentLine >= 0 ? currentLine : rowsInView().first));
    menu.exec(event->globalPos());
}

void DiffRowsView::refreshTheme()
{
    viewport()->update();
}
