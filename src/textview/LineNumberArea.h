#pragma once

#include <QWidget>

class DiffTextEdit;
class QFont;

// The room the numbers of `blocks` lines (at least one) take in `font`: as many nines as the
// highest number has digits, the widest digit in most fonts. Every line-number gutter sizes by it.
int lineNumberDigitsWidth(const QFont& font, int blocks);
// Follows a text view's update request in its gutter: scrolls the gutter with the text, or
// repaints the band that changed. True when the request covers the whole viewport, after which
// the gutter's width may be due for a change.
bool followUpdateRequest(QWidget* gutter, const QRect& viewportRect, const QRect& rect, int dy);

// The gutter at the left of a DiffTextEdit: fold markers, copy arrows and line numbers. It keeps
// no state of its own; the view owns the hover state and does the painting and hit testing.
class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(DiffTextEdit* view);
    ~LineNumberArea() override;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DiffTextEdit* view;
};
