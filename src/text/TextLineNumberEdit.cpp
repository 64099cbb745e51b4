/*
 * Numbers the lines of a plain-text edit by reserving a viewport margin at its left and laying a
 * child widget over it. A changed block count resets margin and geometry, and an update request
 * does the same when followUpdateRequest() returns true. The child hands its paint events back to
 * the pane, which walks its own visible blocks so that numbers and text stay level.
 */
#include "text/TextLineNumberEdit.h"

#include "kit/Theme.h"
#include "textview/LineNumberArea.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>

namespace {
// Room right of the widest number: the separator line and a little air.
constexpr int kGutterMargin = 6;
constexpr int kNumberRightMargin = 4;
} // namespace

// The gutter itself: it keeps nothing and lets the pane paint it.
class TextLineNumberGutter : public QWidget
{
public:
    explicit TextLineNumberGutter(TextLineNumberEdit* edit) : QWidget(edit), edit(edit) { }
    ~TextLineNumberGutter() override = default;

    QSize sizeHint() const override { return QSize(edit->gutterWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { edit->paintGutter(event); }

private:
    TextLineNumberEdit* edit;
};

TextLineNumberEdit::TextLineNumberEdit() : gutter(new TextLineNumberGutter(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this]() { updateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect& rect, int dy) { updateGutter(rect, dy); });
    updateGutterWidth();
}

TextLineNumberEdit::~TextLineNumberEdit() = default;

int TextLineNumberEdit::gutterWidth() const
{
    return lineNumberDigitsWidth(font(), blockCount()) + kGutterMargin;
}

void TextLineNumberEdit::updateGutterWidth()
{
    // Margin and gutter geometry both come from gutterWidth() and must change together, or the
    // gutter would cover text or leave a gap.
    setViewportMargins(gutterWidth(), 0, 0, 0);
    placeGutter();
    gutter->update();
}

void TextLineNumberEdit::placeGutter()
{
    const QRect contents = contentsRect();
    // The gutter lies in the margin, outside the viewport, so it is placed from the contents
    // rectangle.
    gutter->setGeometry(QRect(contents.left(), contents.top(), gutterWidth(), contents.height()));
}

void TextLineNumberEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    placeGutter();
}

void TextLineNumberEdit::updateGutter(const QRect& rect, int dy)
{
    if (followUpdateRequest(gutter, viewport()->rect(), rect, dy))
        updateGutterWidth();
}

void TextLineNumberEdit::paintGutter(QPaintEvent* event)
{
    QPainter painter(gutter);
    const bool dark = isDarkTheme();
    const QRect area = event->rect();
    painter.fillRect(area, dark ? QColor(0, 0, 0) : QColor(240, 240, 240));
    const int width = gutter->width();
    painter.setPen(dark ? QColor(40, 40, 40) : QColor(200, 200, 200));
    painter.drawLine(width - 1, area.top(), width - 1, area.bottom());

    painter.setFont(font());
    painter.setPen(dark ? QColor(120, 120, 120) : QColor(130, 130, 130));
    const int numberHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; contentOffset() turns it into viewport ones,
    // which fit the gutter's y axis because the top margin is 0.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= area.bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        // Block numbers start at 0, so block 0 prints as 1; a wrapped block gets one number, at
        // its first line.
        if (block.isVisible() && bottom >= area.top())
            painter.drawText(QRect(0, top, width - kNumberRightMargin, numberHeight), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
    }
}
