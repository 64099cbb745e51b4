#include "textview/PlainTextPane.h"

#include "textview/PaneDocumentLayout.h"

#include <QMimeData>
#include <QTextDocument>

PlainTextPane::PlainTextPane(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

QTextDocument* PlainTextPane::useDocumentOfItsOwn()
{
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new PaneDocumentLayout(text));
    text->setDefaultFont(font());
    setDocument(text);
    return text;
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
