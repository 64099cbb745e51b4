#include "content/engine/ApeTag.h"

#include "content/engine/ComparedRow.h"
#include "core/ByteFields.h"

#include <QCryptographicHash>

namespace {

constexpr qint64 kFooterBytes = 32;
constexpr qint64 kItemHeaderBytes = 8; // value size and flags
// Cover pictures make tags of a few megabytes; far past that the footer is damage.
constexpr qint64 kMaxTagBytes = 16 << 20;
constexpr quint32 kHasHeaderFlag = 0x80000000u;
// Bits 1 and 2 of an item's flags: 0 text in UTF-8, 1 binary, 2 a link as text.
constexpr quint32 kItemKindMask = 0x6;
constexpr quint32 kBinaryItem = 0x2;

} // namespace

std::optional<ApeTag> readApeTagEndingAt(QFile& file, qint64 end, qint64 notBefore)
{
    if (end - notBefore < kFooterBytes || !file.seek(end - kFooterBytes))
        return std::nullopt;
    const QByteArray footer = file.read(kFooterBytes);
    if (footer.size() < kFooterBytes || !footer.startsWith("APETAGEX"))
        return std::nullopt;
    const ByteFields footerFields(footer);
    // The size counts the items and the footer; a header of the same size may stand before them.
    const qint64 size = footerFields.le32(12);
    const qint64 headerBytes = (footerFields.le32(20) & kHasHeaderFlag) ? kFooterBytes : 0;
    if (size < kFooterBytes || size > kMaxTagBytes || size + headerBytes > end - notBefore)
        return std::nullopt;
    ApeTag tag;
    tag.start = end - size - headerBytes;
    if (!file.seek(end - size))
        return std::nullopt;
    const QByteArray items = file.read(size - kFooterBytes);
    const ByteFields fields(items);
    const qint64 itemCount = footerFields.le32(16);
    qint64 at = 0;
    for (qint64 i = 0; i < itemCount && fields.holds(at, kItemHeaderBytes); ++i) {
        const qint64 valueBytes = fields.le32(at);
        const quint32 flags = fields.le32(at + 4);
        const qsizetype keyEnd = items.indexOf('\0', at + kItemHeaderBytes);
        if (keyEnd < 0 || valueBytes > items.size() - keyEnd - 1)
            break;
        const QString key = QString::fromLatin1(items.mid(at + kItemHeaderBytes, keyEnd - at - kItemHeaderBytes));
        const QByteArray value = items.mid(keyEnd + 1, valueBytes);
        const QString shown = (flags & kItemKindMask) == kBinaryItem
                                  ? byteDigestText(value.size(), QCryptographicHash::hash(value, QCryptographicHash::Sha256))
                                  : QString::fromUtf8(value).replace(QChar(0), QLatin1Char('/'));
        tag.items.append({key, shown});
        at = keyEnd + 1 + valueBytes;
    }
    return tag;
}
