#pragma once

#include "diff/DiffLine.h"

#include <QList>
#include <QStringList>
#include <QTextFormat>

class QTextBlock;
class QTextDocument;

// The filler mark of a pane's text blocks: a marked block stands for a row where the pane's side
// has no line. The mark lives in the document, so an undo restores it with the text, and a block
// split off a marked one inherits it. A marked block counts as a line once it holds text.
class FillerBlocks
{
public:
    // The block-format property that carries the mark.
    static constexpr int kProperty = QTextFormat::UserProperty + 0x71;

    static void setMark(const QTextBlock& block, bool filler);
    // Gives each of the first blocks the mark its row of `rows` calls for on that side.
    static void markRows(QTextDocument* document, const QList<DiffLine>& rows, Side side);
    // The document's lines as the user sees them: every block but the empty filler blocks.
    static QStringList lineTexts(const QTextDocument* document);
};
