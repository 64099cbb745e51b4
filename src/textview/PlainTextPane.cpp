#include "textview/PlainTextPane.h"

#include <QMimeData>

PlainTextPane::PlainTextPane(QWidget* parent)
    : QPlainTextEdit(parent)
{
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
