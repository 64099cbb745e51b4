#include "textview/KeptByteEscapes.h"

#include "core/FileSystemName.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace {

QString escapeOf(QChar kept, bool withBrackets)
{
    const QString escape = keptByteEscape(kept);
    return withBrackets ? escape : escape.mid(1, 2);
}

// The font in which `text` fits `width`: the layout's own, or a smaller one.
QFont fittingFont(QFont font, const QString& text, qreal width)
{
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed > width && width > 0 && font.pointSizeF() > 0)
        font.setPointSizeF(qMax(4.0, font.pointSizeF() * width / needed));
    return font;
}

// The width of one kept byte laid out in `font`, with `formats` of its own text. A view asks for
// it again for every row it lays out, so each caller keeps it once per font in `measured`; views
// live on the GUI thread only.
qreal keptByteWidth(const QFont& font, QHash<QString, qreal>& measured,
                    QList<QTextLayout::FormatRange> (*formatsOf)(const QString& text, const QFont& font))
{
    const QString key = font.key();
    const auto found = measured.constFind(key);
    if (found != measured.cend())
        return *found;
    QTextLayout layout(fileSystemString("\xE9"), font);
    layout.setFormats(formatsOf(layout.text(), font));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return *measured.insert(key, line.naturalTextWidth());
}

// The letter spacing, as a share of a kept byte's glyph's own advance, that gives it the room of
// an escape in `font`. The glyph may come from another font than the view's, with another width.
qreal widenedPercent(const QFont& font)
{
    static QHash<QString, qreal> measured;
    const qreal glyph =
        keptByteWidth(font, measured, [](const QString&, const QFont&) { return QList<QTextLayout::FormatRange>(); });
    return 100.0 * QFontMetricsF(font).horizontalAdvance(QStringLiteral("<WW>")) / qMax(1.0, glyph);
}

} // namespace

void addKeptByteFormats(QStringView text, const QFont& font, QList<QTextLayout::FormatRange>& formats)
{
    if (!holdsKeptBytes(text))
        return;
    QTextCharFormat widened;
    // As a share of the glyph's advance, so that it holds when the view's font is zoomed.
    widened.setFontLetterSpacingType(QFont::PercentageSpacing);
    widened.setFontLetterSpacing(widenedPercent(font));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isKeptByte(text[i]))
            formats.append({int(i), 1, widened});
    }
}

qreal keptByteAdvance(const QFont& font)
{
    static QHash<QString, qreal> measured;
    return keptByteWidth(font, measured, [](const QString& text, const QFont& font) {
        QList<QTextLayout::FormatRange> formats;
        addKeptByteFormats(text, font, formats);
        return formats;
    });
}

void paintKeptByteEscapes(QPainter& painter, const QTextLayout& layout, const QString& text,
                          const QFont& font, const QPointF& position, const QPalette& palette)
{
    if (!holdsKeptBytes(text))
        return;
    const QPointF origin = position + layout.position();
    const QFontMetricsF metrics(font);
    // Opaque: the glyph below must not show through, whatever colours the row's marks gave it.
    const QColor ink = palette.text().color();
    const QColor base = palette.base().color();
    const QColor chip = QColor::fromRgbF(0.86f * base.redF() + 0.14f * ink.redF(),
                                         0.86f * base.greenF() + 0.14f * ink.greenF(),
                                         0.86f * base.blueF() + 0.14f * ink.blueF());
    painter.save();
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const int end = line.textStart() + line.textLength();
        for (int i = line.textStart(); i < end; ++i) {
            if (!isKeptByte(text.at(i)))
                continue;
            const qreal left = line.cursorToX(i);
            const qreal right = line.cursorToX(i + 1);
            const QRectF cell(origin.x() + qMin(left, right), origin.y() + line.y(), qAbs(right - left),
                              line.height());
            // A widened cell holds the whole escape, or nearly: a font of varying widths may
            // draw it a little smaller.
            const bool roomy = cell.width() >= 0.75 * metrics.horizontalAdvance(escapeOf(text.at(i), true));
            painter.fillRect(cell, chip);
            const QString escape = escapeOf(text.at(i), roomy);
            painter.setFont(fittingFont(font, escape, cell.width()));
            painter.setPen(ink);
            painter.drawText(cell, Qt::AlignCenter, escape);
        }
    }
    painter.restore();
}

void paintKeptByteEscapes(QPainter& painter, const QTextBlock& first,
                          const std::function<QPointF(const QTextBlock&)>& originOf, qreal bottom,
                          const QPalette& palette)
{
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QPointF origin = originOf(block);
        if (origin.y() > bottom)
            break;
        paintKeptByteEscapes(painter, *block.layout(), block.text(), block.document()->defaultFont(), origin, palette);
    }
}
