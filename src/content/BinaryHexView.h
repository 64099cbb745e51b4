#pragma once

#include "kit/ThemeAware.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>

class BinaryFileSource;

// The scrolling hex dump of one side of the hex compare. It paints only the rows on screen,
// reading the bytes of its own and of the opposite file on demand, marks the differing rows,
// colours the differing bytes and highlights the row that navigation made current.
//
// Files of up to 128 GiB have more rows than a scroll bar can count, so the first row on screen
// is kept here as a 64-bit number and the vertical bar only mirrors it, a step of the bar standing
// for several rows when needed. Arrow keys, wheel, page steps and navigation still move by exact
// rows, so every row can be reached. The view takes the keyboard focus by click or Tab, so Up,
// Down, PageUp, PageDown, Home and End scroll it.
class BinaryHexView : public QAbstractScrollArea, public ThemeAware
{
    Q_OBJECT
public:
    explicit BinaryHexView(QWidget* parent = nullptr);

    // Shows a compared pair: the sources must stay alive until the next setData.
    void setData(const BinaryFileSource* source, const BinaryFileSource* otherSource, qint64 rowCount,
                 const QList<qint64>& diffRows);
    // Makes row current and brings it to the middle of the view.
    void scrollToRow(qint64 row);
    void updateScrollBars();

    qint64 topRow() const { return m_topRow; }
    // Scrolls so that row is the first one on screen, as far as the last page allows.
    void setTopRow(qint64 row);
    qint64 currentRow() const { return m_currentRow; }
    // Whole rows that fit on screen (at least one).
    qint64 visibleRows() const;

    void refreshTheme() override;

    // The colours the rows are painted in, for the running theme, and what they are painted on.
    static QColor offsetColour();
    static QColor differenceColour();
    QColor byteColour() const;
    QColor backgroundColour() const;

signals:
    // The first row on screen changed, by any means; the hex compare pairs its two views with it.
    void topRowChanged(qint64 row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 maxTopRow() const;
    int barValueForRow(qint64 row) const;
    void onBarAction(int action);
    void onBarValueChanged(int value);

    const BinaryFileSource* m_source = nullptr;
    const BinaryFileSource* m_otherSource = nullptr;
    qint64 m_rowCount = 0;
    QList<qint64> m_diffRows;
    qint64 m_currentRow = -1;
    qint64 m_topRow = 0;
    // Rows per step of the vertical bar: 1 unless the file has more rows than the bar can count.
    qint64 m_rowsPerBarStep = 1;
    bool m_settingBar = false;
    int m_wheelRemainder = 0;
    int m_offsetDigits = 8;
    int m_rowHeight = 0;
    int m_charWidth = 0;
};
