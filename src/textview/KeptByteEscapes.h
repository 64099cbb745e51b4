#pragma once

#include <QList>
#include <QTextLayout>

#include <functional>

class QFont;
class QPainter;
class QPalette;
class QPointF;
class QTextBlock;

// A byte that did not decode stays in a pane's text as a character of its own, one for each byte
// value, so that a save writes it back. Its glyph would be the same replacement mark whatever the
// byte: the panes draw an escape such as "<E9>" over it instead, on a chip of its own, so that two
// different bytes never look alike.

// Formats that hide each kept byte of `text` and widen it to room for its escape in `font`.
void addKeptByteFormats(QStringView text, const QFont& font, QList<QTextLayout::FormatRange>& formats);
// How wide a kept byte lies on a line in `font`, widened as those formats widen it.
qreal keptByteAdvance(const QFont& font);

// Paints the escapes of the kept bytes of `text`, laid out in `layout` in `font` and drawn at
// `position` (a document's block layout holds neither its text nor its font). A kept byte that no
// format widened gets its two hex digits alone, in a smaller font if need be.
void paintKeptByteEscapes(QPainter& painter, const QTextLayout& layout, const QString& text,
                          const QFont& font, const QPointF& position, const QPalette& palette);

// The same for the blocks of a plain text view from `first` (its first one in view) down to
// `bottom`, each drawn at `originOf(block)`.
void paintKeptByteEscapes(QPainter& painter, const QTextBlock& first,
                          const std::function<QPointF(const QTextBlock&)>& originOf, qreal bottom,
                          const QPalette& palette);
