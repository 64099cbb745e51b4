#include "textview/PlainTextPane.h"

#include "textview/PaneDocumentLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QMimeData>
#include <QTextDocument>

PlainTextPane::PlainTextPane(QWidget* parent)
    : QPlainTextEdit(parent)
{
    quietBeforeAhead.setSingleShot(true);
    quietBeforeAhead.setInterval(kQuietBeforeAheadMs);
    connect(&quietBeforeAhead, &QTimer::timeout, this, [this] { layingAhead.schedule(); });
}

QTextDocument* PlainTextPane::useDocumentOfItsOwn()
{
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new PaneDocumentLayout(text));
    text->setDefaultFont(font());
    setDocument(text);
    return text;
}

bool PlainTextPane::layOutAhead()
{
    const QTextBlock first = firstVisibleBlock();
    if (!first.isValid() || !isVisible())
        return false;
    // Rows of one line each, as long lines are never wrapped.
    const int page = viewport()->height() / qMax(1, QFontMetrics(font()).lineSpacing()) + 1;
    // Lays out the first long block not laid out yet among `count` from `block` on, going down or up.
    const auto layOutFirst = [this](QTextBlock block, int count, bool down) {
        for (; count > 0 && block.isValid(); --count, block = down ? block.next() : block.previous()) {
            if (block.isVisible() && isSpanned(block) && block.layout()->lineCount() == 0) {
                document()->documentLayout()->blockBoundingRect(block);
                return true;
            }
        }
        return false;
    };
    // The view and the page below it first: a reader goes on down more often than back up.
    return layOutFirst(first, 2 * page, true) || layOutFirst(first.previous(), page, false);
}

void PlainTextPane::setSizeLimit(const TextSizeLimit& limit)
{
    sizeLimit = limit;
}

bool PlainTextPane::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void PlainTextPane::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    if (!sizeLimit.allows(cursor, text)) {
        emit pasteRefused(sizeLimit.refusal());
        return;
    }
    pasting.paste(cursor, text);
}
