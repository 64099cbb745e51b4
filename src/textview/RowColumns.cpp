#include "textview/RowColumns.h"

#include "core/FileSystemName.h"
#include "textview/KeptByteEscapes.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>

namespace {

// A layout of `text` in `font` with its kept bytes widened, on one line.
QTextLine layOut(QTextLayout& layout, const QString& text, const QFont& font)
{
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    addKeptByteFormats(text, font, formats);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// Scripts whose characters keep their own advance on a line, one after the other from left to
// right.
bool keepsOwnAdvance(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

} // namespace

RowColumns::RowColumns(const QFont& font)
    : font(font)
{
    const QFontMetricsF metrics(font);
    for (int c = 0; c < int(asciiAdvances.size()); ++c)
        asciiAdvances[c] = metrics.horizontalAdvance(QChar(c));
    QTextLayout layout;
    tabDistance = layOut(layout, QStringLiteral("\tx"), font).cursorToX(1);
    // A stop that an option gives is scaled by the layout as it sees fit (to the screen's dots per
    // inch): measured, as the distance was.
    constexpr qreal kStopGiven = 100;
    QTextLayout stopped(QStringLiteral("\tx"), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabs({QTextOption::Tab(kStopGiven, QTextOption::LeftTab)});
    stopped.setTextOption(option);
    stopped.beginLayout();
    const QTextLine line = stopped.createLine();
    stopped.endLayout();
    tabScale = line.cursorToX(1) / kStopGiven;
    keptAdvance = keptByteAdvance(font);
}

bool RowColumns::laidOutWhole(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (c.isSurrogate() || c.unicode() == 0x200C || c.unicode() == 0x200D || !keepsOwnAdvance(c.script()))
            return true;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool RowColumns::startsCharacter(QStringView text, qsizetype i)
{
    if (i == 0 || text[i].unicode() < 0x80)
        return true;
    return !text[i].isMark();
}

qreal RowColumns::advance(QChar c, qreal x) const
{
    if (c == QLatin1Char('\t')) {
        // As a layout does: on to the next stop, a whole stop on from one.
        return (qFloor(x / tabDistance) + 1) * tabDistance - x;
    }
    if (c.unicode() < asciiAdvances.size())
        return asciiAdvances[c.unicode()];
    if (isKeptByte(c))
        return keptAdvance;
    auto known = otherAdvances.constFind(c.unicode());
    if (known == otherAdvances.cend())
        known = otherAdvances.insert(c.unicode(), QFontMetricsF(font).horizontalAdvance(c));
    return *known;
}

RowColumns::Span RowColumns::span(QStringView text, qreal left, qreal right, bool measured) const
{
    Span span;
    span.to = int(text.size());
    if (laidOutWhole(text))
        return span;
    // On to the row's end for its width: a walk costs far less than a layout.
    qreal x = 0;
    bool ended = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!ended && startsCharacter(text, i)) {
            if (x <= left) {
                span.from = int(i);
                span.x = x;
            } else if (x >= right) {
                span.to = int(i);
                span.width = x - span.x;
                ended = true;
                if (!measured)
                    return span;
            }
        }
        x += advance(text[i], x);
    }
    if (!ended)
        span.width = x - span.x;
    span.rowWidth = x;
    return span;
}

qreal RowColumns::x(QStringView text, int position) const
{
    position = qBound(0, position, int(text.size()));
    if (laidOutWhole(text)) {
        QTextLayout layout;
        return layOut(layout, text.toString(), font).cursorToX(position);
    }
    qreal x = 0;
    for (int i = 0; i < position; ++i)
        x += advance(text[i], x);
    return x;
}

QTextOption RowColumns::option(const Span& span) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    if (span.x > 0) {
        // The layout counts its stops from the span's start; the row's count from the row's.
        QList<QTextOption::Tab> stops;
        for (qreal stop = (qFloor(span.x / tabDistance) + 1) * tabDistance; stop <= span.x + span.width + tabDistance;
             stop += tabDistance)
            stops.append(QTextOption::Tab((stop - span.x) / tabScale, QTextOption::LeftTab));
        option.setTabs(stops);
    }
    return option;
}

QTextLine RowColumns::layOutSpan(QTextLayout& layout, QStringView text, const Span& span,
                                 const QList<QTextLayout::FormatRange>& formats) const
{
    layout.setText(text.mid(span.from, span.to - span.from).toString());
    layout.setFont(font);
    layout.setTextOption(option(span));
    QList<QTextLayout::FormatRange> spanned;
    for (const QTextLayout::FormatRange& range : formats) {
        const int from = qMax(range.start, span.from);
        const int to = qMin(range.start + range.length, span.to);
        if (to > from)
            spanned.append({from - span.from, to - from, range.format});
    }
    addKeptByteFormats(layout.text(), font, spanned);
    layout.setFormats(spanned);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}
