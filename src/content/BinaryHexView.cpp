/*
 * Paints one file as rows of 16 bytes in hex and characters, coloured where they differ from the
 * other file, and scrolls over more rows than a scroll bar's int can count. The true position is
 * the 64-bit m_topRow, and the vertical bar is only a scaled picture of it. Keys, wheel, bar and
 * outside callers all go through setTopRow, which clamps the row, sets the bar and reports a move.
 * Bytes are fetched while painting, so the sources given to setData must outlive their display.
 */
#include "content/BinaryHexView.h"

#include "content/engine/BinaryFileSource.h"
#include "content/HexRowCells.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

// Rows start this far from the left edge; the range of the horizontal bar leaves room for it and
// a little more on the right.
constexpr int kLeftMargin = 4;
constexpr int kHorizontalSlack = 12;
constexpr int kMarkerWidth = 3;
// One notch of a mouse wheel, in the units of QWheelEvent::angleDelta.
constexpr int kWheelNotch = 120;

// The dark theme has lighter shades of the same grey and red: the light ones read at about 3:1 on
// its dark background, these at better than 5:1.
const QColor kOffsetColour(110, 110, 110);
const QColor kDarkOffsetColour(160, 160, 160);
const QColor kDifferenceColour(224, 0, 0);
const QColor kDarkDifferenceColour(255, 110, 110);
// Mostly transparent, since it is laid over the difference marker already painted in the same row.
const QColor kCurrentRowColour(0, 120, 215, 40);

} // namespace

BinaryHexView::BinaryHexView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    QFont font(QStringLiteral("Consolas"), 9);
    // Where Consolas is not installed, the hint asks for another fixed-width font; the columns
    // line up only with one.
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    // Focus stays with the view itself, whose keyPressEvent handles the scrolling keys.
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Row height and cell width are measured once and every position is a multiple of them, so a
    // later change of font would need them measured again.
    const QFontMetrics metrics(font);
    m_rowHeight = metrics.height() + 2;
    m_charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &BinaryHexView::onBarAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &BinaryHexView::onBarValueChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void BinaryHexView::setData(const BinaryFileSource* source, const BinaryFileSource* otherSource, qint64 rowCount,
                            const QList<qint64>& diffRows)
{
    m_source = source;
    m_otherSource = otherSource;
    m_rowCount = qMax<qint64>(rowCount, 0);
    m_diffRows = diffRows;
    m_currentRow = -1;
    // Takes the offset of the last byte the rows can hold, 159 for 10 rows. It must be known
    // before updateScrollBars, which derives the row width from it.
    m_offsetDigits = hexOffsetDigits(m_rowCount * 16 - 1);
    m_topRow = -1; // so that the move to the top below always reports itself
    // Ends in setTopRow(-1), which clamps to 0, so topRowChanged(0) is already sent from within
    // this call.
    updateScrollBars();
    setTopRow(0);
    viewport()->update();
}

qint64 BinaryHexView::visibleRows() const
{
    // Counts whole rows only, 12 for a height of 205 and rows of 17, and never less than one, so
    // that page steps always move.
    return qMax(viewport()->height() / qMax(m_rowHeight, 1), 1);
}

qint64 BinaryHexView::maxTopRow() const
{
    // The last page stays full: 100 rows with 12 visible give 88. When all rows fit, it is 0.
    return qMax<qint64>(m_rowCount - visibleRows(), 0);
}

int BinaryHexView::barValueForRow(qint64 row) const
{
    // The end needs its own case because the division rounds down: with a last top row of 10 and 4
    // rows per step the bar runs to 3, but 10 / 4 is 2.
    if (row >= maxTopRow())
        return verticalScrollBar()->maximum();
    return int(qMax<qint64>(row, 0) / m_rowsPerBarStep);
}

void BinaryHexView::updateScrollBars()
{
    const qint64 visible = visibleRows();
    const qint64 maxTop = maxTopRow();
    // Both divisions round up, so the range fits an int and still reaches the end. A last top row
    // of 5,000,000,000 gives 3 rows per step and 1,666,666,667 steps.
    m_rowsPerBarStep = maxTop > INT_MAX ? (maxTop + INT_MAX - 1) / INT_MAX : 1;
    const qint64 steps = (maxTop + m_rowsPerBarStep - 1) / m_rowsPerBarStep;
    QScrollBar* bar = verticalScrollBar();
    // A new range can change the bar's value and emit valueChanged. Unguarded, onBarValueChanged
    // would take that for a move by the user and overwrite the exact row with a rounded one.
    m_settingBar = true;
    bar->setRange(0, int(steps));
    bar->setPageStep(int(qMax<qint64>(visible / m_rowsPerBarStep, 1)));
    bar->setSingleStep(1);
    m_settingBar = false;
    const int rowWidth = hexRowCellCount(m_offsetDigits) * m_charWidth + kHorizontalSlack;
    horizontalScrollBar()->setRange(0, qMax(rowWidth - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // Clamps the position again, since a taller view has a smaller last top row.
    setTopRow(m_topRow);
}

void BinaryHexView::setTopRow(qint64 row)
{
    row = qBound<qint64>(0, row, maxTopRow());
    const bool moved = row != m_topRow;
    // Stored before the bar is set and the signal sent, so that handlers already see the new
    // position.
    m_topRow = row;
    m_settingBar = true;
    verticalScrollBar()->setValue(barValueForRow(row));
    m_settingBar = false;
    if (moved) {
        viewport()->update();
        emit topRowChanged(row);
    }
}

void BinaryHexView::scrollToRow(qint64 row)
{
    m_currentRow = row;
    // Puts the row in the middle: row 100 with 12 visible gives top row 94. Near the start the
    // result is negative and setTopRow clamps it to 0.
    setTopRow(row - visibleRows() / 2);
    // setTopRow repaints only when the top row moves, but the current-row band has changed in any
    // case.
    viewport()->update();
}

// Steps of the bar (arrow keys, its arrow buttons, page keys, clicks beside the handle) move by
// exact rows even when one bar step stands for several rows.
void BinaryHexView::onBarAction(int action)
{
    qint64 delta = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        delta = 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        delta = -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        delta = visibleRows();
        break;
    case QAbstractSlider::SliderPageStepSub:
        delta = -visibleRows();
        break;
    // Dragging the handle or jumping to an end is left to onBarValueChanged.
    default:
        return;
    }
    // Qt sends actionTriggered after shifting the slider position but before making it the value.
    // Setting the bar in here replaces that position, so no rounded row follows: at 4 rows per
    // step, row 10 moves to 11 and not to 12.
    setTopRow(m_topRow + delta);
}

void BinaryHexView::onBarValueChanged(int value)
{
    if (m_settingBar)
        return;
    QScrollBar* bar = verticalScrollBar();
    // The reverse of barValueForRow: the bar's end means the last top row, any other value the
    // first row of its step, so 2 at 4 rows per step is row 8.
    setTopRow(value >= bar->maximum() ? maxTopRow() : qint64(value) * m_rowsPerBarStep);
}

void BinaryHexView::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() == 0) {
        QAbstractScrollArea::wheelEvent(event); // sideways: the horizontal bar, in pixels
        return;
    }
    // Fine wheels and touchpads send parts of a notch, which add up here: three events of 50 make
    // one notch and leave 30. The division rounds towards zero, so the other direction works
    // alike.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= notches * kWheelNotch;
    if (notches != 0)
        setTopRow(m_topRow - qint64(notches) * QApplication::wheelScrollLines());
    event->accept();
}

void BinaryHexView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl is let through, so Ctrl+Home acts as Home, and so is the flag that keypad keys carry.
    // Shift, Alt and the rest go to the base class.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        setTopRow(m_topRow - 1);
        break;
    case Qt::Key_Down:
        setTopRow(m_topRow + 1);
        break;
    case Qt::Key_PageUp:
        setTopRow(m_topRow - visibleRows());
        break;
    case Qt::Key_PageDown:
        setTopRow(m_topRow + visibleRows());
        break;
    case Qt::Key_Home:
        setTopRow(0);
        break;
    case Qt::Key_End:
        setTopRow(maxTopRow());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void BinaryHexView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void BinaryHexView::refreshTheme()
{
    // The colours are looked up at each paint, so a repaint is enough.
    viewport()->update();
}

QColor BinaryHexView::offsetColour()
{
    return isDarkTheme() ? kDarkOffsetColour : kOffsetColour;
}

QColor BinaryHexView::differenceColour()
{
    return isDarkTheme() ? kDarkDifferenceColour : kDifferenceColour;
}

QColor BinaryHexView::byteColour() const
{
    return palette().color(QPalette::WindowText);
}

QColor BinaryHexView::backgroundColour() const
{
    return viewport()->palette().color(viewport()->backgroundRole());
}

void BinaryHexView::paintEvent(QPaintEvent*)
{
    if (!m_source || !m_otherSource)
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // drawText takes the y of the baseline. With a text height of 15, an ascent of 12 and rows of
    // 17 it lies 1 + 12 = 13 pixels down.
    const int baselineInRow = (m_rowHeight - metrics.height()) / 2 + metrics.ascent();
    const int left = kLeftMargin - horizontalScrollBar()->value();
    const int byteCell0 = hexOffsetCells(m_offsetDigits);
    const int separatorCell = hexSeparatorCell(m_offsetDigits);
    const int charCell0 = hexCharacterCell(m_offsetDigits);
    const QColor textColour = byteColour();
    const QColor offsetPen = offsetColour();
    const QColor differencePen = differenceColour();
    const QString separator = QStringLiteral("  |  ");
    auto cellX = [&](int cell) { return left + cell * m_charWidth; };

    const qint64 first = m_topRow;
    // One row more than the whole ones, for the row cut off at the bottom edge.
    const qint64 last = qMin(m_rowCount, first + visibleRows() + 1);
    for (qint64 row = first; row < last; ++row) {
        // Subtracts before narrowing, as a row number itself may exceed an int.
        const int y = int(row - first) * m_rowHeight;
        // The search needs m_diffRows in ascending order.
        if (std::binary_search(m_diffRows.cbegin(), m_diffRows.cend(), row))
            painter.fillRect(0, y, kMarkerWidth, m_rowHeight, differencePen);
        if (row == m_currentRow)
            painter.fillRect(0, y, viewport()->width(), m_rowHeight, kCurrentRowColour);

        const HexRowCells cells = hexRowCells(*m_source, *m_otherSource, row, m_offsetDigits);
        // Left only after the marker and band are painted, so a row without text on this side
        // still shows them beside the other view.
        if (!cells.ownRow)
            continue;
        const int baseline = y + baselineInRow;
        painter.setPen(offsetPen);
        painter.drawText(cellX(0), baseline, cells.offset);
        painter.drawText(cellX(separatorCell), baseline, separator);
        for (int i = 0; i < 16; ++i) {
            const HexByteCell& cell = cells.bytes[size_t(i)];
            if (!cell.present)
                continue;
            painter.setPen(cell.differs ? differencePen : textColour);
            // A byte takes three cells, two digits and a gap, so byte 5 starts 15 cells into the
            // hex part and its character 5 cells into the character part. Positions come from i
            // alone, so an absent byte leaves a blank without shifting the others.
            painter.drawText(cellX(byteCell0 + 3 * i), baseline, QString::fromLatin1(cell.digits, 2));
            painter.drawText(cellX(charCell0 + i), baseline, QString(QLatin1Char(cell.character)));
        }
    }
}
