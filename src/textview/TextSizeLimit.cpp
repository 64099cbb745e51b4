#include "textview/TextSizeLimit.h"

#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

// A character the document holds takes one to three bytes in UTF-8 (a surrogate pair, two of
// them, four), a line break one: its length bounds its size on both sides.
constexpr qint64 kMostBytesPerUnit = 3;

} // namespace

TextSizeLimit::TextSizeLimit(qint64 maxBytes, QString refusal)
    : maxBytes(maxBytes)
    , refusalText(std::move(refusal))
{
}

bool TextSizeLimit::allows(const QTextCursor& at, QStringView pasted) const
{
    if (maxBytes < 0)
        return true;
    const qint64 pastedBytes = textFileBytes(pasted);
    const QTextDocument* document = at.document();
    // The document's last character is the paragraph separator that no file holds.
    const qint64 keptUnits = qint64(document->characterCount()) - 1 - (at.selectionEnd() - at.selectionStart());
    if (keptUnits + pastedBytes > maxBytes)
        return false;
    if (kMostBytesPerUnit * keptUnits + pastedBytes <= maxBytes)
        return true;
    // Between the bounds only the text itself tells; a paste this close to the limit is rare.
    const qint64 keptBytes = textFileBytes(document->toRawText()) - textFileBytes(at.selectedText());
    return keptBytes + pastedBytes <= maxBytes;
}

qint64 textFileBytes(QStringView text)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80 || unit == QChar::ParagraphSeparator)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}
