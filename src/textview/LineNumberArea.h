#pragma once

#include <QWidget>

class DiffTextEdit;
class QFont;

// The room the numbers of `blocks` lines (at least one) take in `font`: as many nines as the
// highest number has digits, the widest digit in most fonts. Every line-number gutter sizes by it.
int lineNumberDigitsWidth(const QFont& font, int blocks);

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
