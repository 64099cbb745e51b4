#include "textview/PaneDocumentLayout.h"

#include "core/FileSystemName.h"
#include "textview/PlainTextPane.h"
#include "textview/RowColumns.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

const QTextCharFormat& unshapedFormat()
{
    static const QTextCharFormat format = [] {
        QTextCharFormat unshaped;
        unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
        return unshaped;
    }();
    return format;
}

} // namespace

PaneDocumentLayout::PaneDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
{
}

bool PaneDocumentLayout::isLaidOutUnshaped(QStringView text)
{
    for (const QChar c : text) {
        // A mark drawn on its own would stand beside its character, not over it.
        if (c.unicode() >= 0x80 && (c.isMark() || isKeptByte(c)))
            return false;
    }
    return !RowColumns::laidOutWhole(text);
}

void PaneDocumentLayout::fitShaping(const QTextBlock& block)
{
    QTextLayout* layout = block.layout();
    if (!layout)
        return;
    const QList<QTextLayout::FormatRange> formats = layout->formats();
    QList<QTextLayout::FormatRange> fitted;
    // Under the highlighters' formats, which set no style strategy of their own.
    if (PlainTextPane::isSpanned(block) && isLaidOutUnshaped(block.text()))
        fitted.append({0, block.length(), unshapedFormat()});
    for (const QTextLayout::FormatRange& range : formats) {
        if (range.format != unshapedFormat())
            fitted.append(range);
    }
    // New formats throw the block's layout away.
    if (fitted != formats)
        layout->setFormats(fitted);
}

void PaneDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // Before the base class lays the changed blocks out (or drops their layouts). The document
    // forgets the change that setting formats records once its layout has been told of this one.
    const QTextDocument* text = document();
    const QTextBlock last = text->findBlock(qMax(from, from + charsAdded - 1));
    for (QTextBlock block = text->findBlock(from); block.isValid(); block = block.next()) {
        fitShaping(block);
        if (block == last)
            break;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
