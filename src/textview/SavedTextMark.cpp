/*
 * mark() records the text's length and digest, and differs() asks the cheapest question first: the
 * modified flag, then the length, and the digest only when those leave it open.
 */
#include "textview/SavedTextMark.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>

// Each block's own text, not the plain text: that turns no-break spaces into spaces.
QByteArray SavedTextMark::digestNow() const
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar))));
        // Ending each block keeps "ab", "c" apart from "a", "bc", which are equally long.
        hash.addData(QByteArrayView("\n", 1));
    }
    return hash.result();
}

void SavedTextMark::mark()
{
    characters = document->characterCount();
    digest = characters <= kDigestedCharacters ? digestNow() : QByteArray();
    document->setModified(false);
}

bool SavedTextMark::differs() const
{
    if (!document->isModified())
        return false;
    // An empty digest means the marked text was over the limit.
    if (document->characterCount() != characters || digest.isEmpty())
        return true;
    return digestNow() != digest;
}
