/*
 * Draws a label's text cut to the room it has. paintEvent() takes the fitting text from
 * shownText() and leaves the drawing to QLabel when nothing was cut; the tail from keptTail() both
 * limits the cut and sets the minimum width.
 */
#include "kit/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

ElidedLabel::ElidedLabel(const QString& keptTailSeparator, QWidget* parent)
    : QLabel(parent)
    , separator(keptTailSeparator)
{
}

QRect ElidedLabel::textRoom() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

// Rich text (a status with links) is drawn as QLabel draws it: cutting it would show its tags.
bool ElidedLabel::isRich() const
{
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

QString ElidedLabel::keptTail() const
{
    const qsizetype at = separator.isEmpty() || isRich() ? -1 : text().lastIndexOf(separator);
    return at < 0 ? QString() : text().mid(at);
}

QString ElidedLabel::shownText() const
{
    const int room = textRoom().width();
    if (isRich() || fontMetrics().horizontalAdvance(text()) <= room)
        return text();
    const QString tail = keptTail();
    // With 100 pixels of room and a tail of 30, the head is cut to 70. A tail that fills the room
    // by itself is given up, and the whole text is cut at its end.
    const int headRoom = room - fontMetrics().horizontalAdvance(tail);
    if (tail.isEmpty() || headRoom <= 0)
        return fontMetrics().elidedText(text(), Qt::ElideRight, room);
    return fontMetrics().elidedText(text().chopped(tail.size()), Qt::ElideRight, headRoom) + tail;
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const QString tail = keptTail();
    if (tail.isEmpty())
        return {0, whole.height()};
    // What textRoom() takes off for frame and margins is added back, or the tail would not fit at
    // the minimum width.
    const int frame = width() - textRoom().width();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…") + tail) + frame, whole.height()};
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, textRoom(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          foregroundRole());
}
