#pragma once

#include "textview/DiffViewStrip.h"

// An overview strip of a whole diff: every diff block is a bar scaled to the strip's height, the
// rows the followed view shows are framed, and a triangle points at its current row. Clicking or
// dragging moves the view to the row there (to the first row of a diff block).
class DiffMapWidget : public DiffViewStrip
{
    Q_OBJECT

public:
    explicit DiffMapWidget(QWidget* parent = nullptr);
    ~DiffMapWidget() override;

    void setEditor(DiffRowsPane* view) override;
    void setLines(const DiffRows& rows) override;

signals:
    void comparisonLineActivated(int alignedLineIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void followCurrentRow(int row) override;

private:
    void jumpToY(int y);

    int currentLine = -1;
    // First and last row of every diff block, found once per row list rather than per paint.
    QList<QPair<int, int>> diffBlocks;
};
