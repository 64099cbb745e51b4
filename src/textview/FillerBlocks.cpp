/*
 * Records in a text block's format whether it stands for a missing line, and uses that mark to
 * read the real lines back.
 */
#include "textview/FillerBlocks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void FillerBlocks::setMark(const QTextBlock& block, bool filler)
{
    QTextBlockFormat format = block.blockFormat();
    if (filler)
        format.setProperty(kProperty, true);
    else
        format.clearProperty(kProperty);
    QTextCursor(block).setBlockFormat(format);
}

void FillerBlocks::markRows(QTextDocument* document, const QList<DiffLine>& rows, Side side)
{
    int row = 0;
    for (QTextBlock block = document->begin(); block.isValid() && row < rows.size(); block = block.next(), ++row) {
        const bool filler = rows[row].line[side] < 1;
        // Setting a block format changes the document, so blocks that already carry the right mark
        // are left alone.
        if (block.blockFormat().boolProperty(kProperty) != filler)
            setMark(block, filler);
    }
}

QStringList FillerBlocks::lineTexts(const QTextDocument* document)
{
    QStringList texts;
    texts.reserve(document->blockCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // An empty block without the mark is a real empty line and stays in the list.
        if (!text.isEmpty() || !block.blockFormat().boolProperty(kProperty))
            texts.append(text);
    }
    return texts;
}
