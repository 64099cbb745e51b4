#pragma once

#include "textview/DiffViewStrip.h"

class DiffTextEdit;

// One diff block as it lies in the followed view's viewport.
struct ArrowBlock {
    int firstLine = 0;
    int lastLine = 0;
    int top = 0;    // top of its first row, from the top of the view's viewport
    int bottom = 0; // bottom of its last row
    DiffLineKind kind = DiffLineKind::Equal; // kind of its first row, or Modified when any of its rows is
};

// A strip to stand between a left and a right view: a bracket over every diff block visible in
// the followed view, with arrows that ask for the block to be copied to the other side.
class DiffArrowWidget : public DiffViewStrip
{
    Q_OBJECT

public:
    struct Hit {
        int line = -1; // first row of the block under the point, -1 for none
        bool rightToLeft = false;
    };

    explicit DiffArrowWidget(QWidget* parent = nullptr);
    ~DiffArrowWidget() override;

    static QList<ArrowBlock> computeVisibleBlocks(const DiffTextEdit* view, const DiffRows& rows, int height);
    Hit hitTest(const QPoint& point) const;

signals:
    void copyLeftToRight(int lineIndex);
    void copyRightToLeft(int lineIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const DiffTextEdit* view() const;

    int hoveredLine = -1;
    bool hoveredRightToLeft = false;
};
