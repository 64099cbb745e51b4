#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QStringView>
#include <QTextLayout>
#include <QTextOption>

#include <array>

// Where the characters of a row's shown text lie on its one line in a view's font, worked out
// from each character's advance without laying the row out: a view lays out only the part of a
// long row that it shows, placed where the whole row's layout puts it. Tabs stop where the whole
// row's do, a character that another font draws (a CJK one) takes that font's advance, and a kept
// byte the room of its escape. A row whose characters join or reorder as they are shaped (a
// right-to-left or joining script, a surrogate pair, a joiner) cannot be cut: it is laid out whole.
class RowColumns
{
public:
    explicit RowColumns(const QFont& font);

    // The characters [from, to) of a row that cover the pixels from `left` to `right` of its
    // line, cut between whole characters: `from` starts at `x` and the run is `width` wide. A row
    // that cannot be cut is spanned whole, and its width is its layout's to tell (-1 here), as it
    // is when the row is not `measured` (the walk then stops at the span's end).
    struct Span {
        int from = 0;
        int to = 0;
        qreal x = 0;
        qreal width = 0;
        qreal rowWidth = -1;
    };
    Span span(QStringView text, qreal left, qreal right, bool measured = true) const;
    // Where the character at `position` starts on the row's line; past the last, its end.
    qreal x(QStringView text, int position) const;
    qreal width(QStringView text) const { return x(text, int(text.size())); }
    // Lays the span of the row `text` out on one line of `layout`, with those of the whole row's
    // `formats` that fall in it and its kept bytes widened, its tabs stopping where the whole
    // row's do: drawn at the span's x on the row's line, each character lands where the row's own
    // layout puts it.
    QTextLine layOutSpan(QTextLayout& layout, QStringView text, const Span& span,
                         const QList<QTextLayout::FormatRange>& formats) const;
    // Whether the characters of `text` join or reorder as they are shaped: such a row is laid out
    // whole.
    static bool laidOutWhole(QStringView text);

private:
    QTextOption option(const Span& span) const;
    // The advance of `c` when it starts at `x` on the line.
    qreal advance(QChar c, qreal x) const;
    // Whether the character at `i` starts what a cut may not split: a combining mark goes with
    // the character before it.
    static bool startsCharacter(QStringView text, qsizetype i);

    QFont font;
    std::array<qreal, 128> asciiAdvances{};
    // The distance between tab stops as a layout applies it, and the scale it applies to the
    // stops an option gives.
    qreal tabDistance = 0;
    qreal tabScale = 1;
    qreal keptAdvance = 0;
    mutable QHash<char16_t, qreal> otherAdvances;
};
