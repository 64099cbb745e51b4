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
    const QTextBlock first = text->findBlock(from);
    const QTextBlock last = text->findBlock(qMax(from, from + charsAdded - 1));
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // A short block may have been long before the change only where the change began or
        // ended: one within it is new or had its formats set anew. Asking a block for its layout
        // makes one, which a short block in a large document should not get before it is shown.
        if (block == first || block == last || PlainTextPane::isSpanned(block))
            fitShaping(block);
        if (block == last)
            break;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
