#pragma once

#include <QWidget>

class DiffTextEdit;
class QFont;
struct FoldRegion;

// The room the numbers of `blocks` lines (at least one) take in `font`: as many nines as the
// highest number has digits, the widest digit in most fonts. Every line-number gutter sizes by it.
int lineNumberDigitsWidth(const QFont& font, int blocks);
// Follows a text view's update request in its gutter: scrolls the gutter with the text, or
// repaints the band that changed. True when the request covers the whole viewport, after which
// the gutter's width may be due for a change.
bool followUpdateRequest(QWidget* gutter, const QRect& viewportRect, const QRect& rect, int dy);

// The gutter at the left of a DiffTextEdit: fold markers, copy arrows and line numbers, drawn from
// the view's rows and folds. It keeps its width and the view's left margin fitted to the numbers.
class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(DiffTextEdit* view);
    ~LineNumberArea() override;

    QSize sizeHint() const override;
    // The width that holds the numbers of `blocks` lines in the view's font.
    int widthFor(int blocks) const;
    // Takes `width` and the view's left margin with it; fitWidth takes the width the view asks for.
    void setWidth(int width);
    void fitWidth();
    // Along the left edge of the view's frame, at the width in force.
    void place(int width);

    // Hit tests; points are in gutter coordinates. The row of the fold marker, or the first row
    // of the block whose copy arrow is hit; -1 for none.
    int foldMarkerHitTest(const QPoint& point) const;
    int arrowHitTest(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Follows an update request of the view's text: scrolled with it, or repainted where it changed.
    void followRequest(const QRect& rect, int dy);
    int rowAtY(int y) const;

    DiffTextEdit* view;
    int hoveredArrowLine = -1;
    int hoveredFoldLine = -1;
};
