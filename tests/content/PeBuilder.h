#pragma once

// Small PE files made byte by byte: a DOS header, the PE headers, one resource section and in it
// a version resource built from its parts, so that each test shows the bytes it reads.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>

namespace pe {

inline void putLe16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

inline void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

inline QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    putLe16(bytes, 0, value);
    return bytes;
}

inline QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    putLe32(bytes, 0, value);
    return bytes;
}

inline void padTo4(QByteArray& bytes)
{
    while (bytes.size() % 4)
        bytes.append('\0');
}

// UTF-16 little-endian, with a terminating zero unit when asked.
inline QByteArray utf16(const QString& text, bool terminated = true)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += le16(c.unicode());
    if (terminated)
        bytes += le16(0);
    return bytes;
}

// One node of a VS_VERSIONINFO tree: length, value length, type, key, value and children, each
// part on a 32-bit boundary. The children are given whole (see stringEntry, node).
inline QByteArray node(const QString& key, const QByteArray& value, quint16 valueLength, quint16 type,
                       const QList<QByteArray>& children = {})
{
    QByteArray bytes = le16(0) + le16(valueLength) + le16(type) + utf16(key);
    padTo4(bytes);
    bytes += value;
    for (const QByteArray& child : children) {
        padTo4(bytes);
        bytes += child;
    }
    putLe16(bytes, 0, quint16(bytes.size()));
    return bytes;
}

// A string-table entry; its length is left unpadded, as real files have it.
inline QByteArray stringEntry(const QString& key, const QString& value)
{
    return node(key, utf16(value), quint16(value.size() + 1), 1);
}

struct FixedInfo
{
    quint32 fileVersionMs = 0x00010002;
    quint32 fileVersionLs = 0x00030004;
    quint32 productVersionMs = 0x00050006;
    quint32 productVersionLs = 0x00070008;
    quint32 fileOs = 0x40004;
    quint32 fileType = 1;
    quint32 fileSubtype = 0;
    quint32 dateMs = 0;
    quint32 dateLs = 0;
};

inline QByteArray fixedInfoBytes(const FixedInfo& fixed)
{
    QByteArray bytes(52, '\0');
    putLe32(bytes, 0, 0xFEEF04BD);
    putLe32(bytes, 4, 0x00010000);
    putLe32(bytes, 8, fixed.fileVersionMs);
    putLe32(bytes, 12, fixed.fileVersionLs);
    putLe32(bytes, 16, fixed.productVersionMs);
    putLe32(bytes, 20, fixed.productVersionLs);
    putLe32(bytes, 32, fixed.fileOs);
    putLe32(bytes, 36, fixed.fileType);
    putLe32(bytes, 40, fixed.fileSubtype);
    putLe32(bytes, 44, fixed.dateMs);
    putLe32(bytes, 48, fixed.dateLs);
    return bytes;
}

struct VersionSpec
{
    VersionSpec() { translations.append(qMakePair(quint16(0x0409), quint16(1200))); }

    bool hasFixed = true;
    FixedInfo fixed;
    QList<QPair<quint16, quint16>> translations;
    // The string table's key; by default the one the first translation names.
    QString tableKey;
    QList<QPair<QString, QString>> strings;
    // When set, the string table's entries exactly as given, in place of `strings`.
    QByteArray rawEntries;
    // More string tables after that one, each a key and its strings.
    QList<QPair<QString, QList<QPair<QString, QString>>>> otherTables;
};

inline QByteArray versionBlock(const VersionSpec& spec)
{
    QString tableKey = spec.tableKey;
    if (tableKey.isEmpty() && !spec.translations.isEmpty())
        tableKey = QStringLiteral("%1%2")
                       .arg(spec.translations.first().first, 4, 16, QLatin1Char('0'))
                       .arg(spec.translations.first().second, 4, 16, QLatin1Char('0'));
    QList<QByteArray> entries;
    if (!spec.rawEntries.isEmpty()) {
        entries << spec.rawEntries;
    } else {
        for (const auto& [key, value] : spec.strings)
            entries << stringEntry(key, value);
    }
    QByteArray pairs;
    for (const auto& [language, codePage] : spec.translations)
        pairs += le16(language) + le16(codePage);
    const QByteArray fixed = spec.hasFixed ? fixedInfoBytes(spec.fixed) : QByteArray();
    QList<QByteArray> tables{node(tableKey, {}, 0, 1, entries)};
    for (const auto& [key, strings] : spec.otherTables) {
        QList<QByteArray> more;
        for (const auto& [name, value] : strings)
            more << stringEntry(name, value);
        tables << node(key, {}, 0, 1, more);
    }
    return node(QStringLiteral("VS_VERSION_INFO"), fixed, quint16(fixed.size()), 0,
                {node(QStringLiteral("StringFileInfo"), {}, 0, 1, tables),
                 node(QStringLiteral("VarFileInfo"), {}, 0, 1,
                      {node(QStringLiteral("Translation"), pairs, quint16(pairs.size()), 0)})});
}

struct PeSpec
{
    qint32 peOffset = 0x80;
    quint16 machine = 0x8664;
    quint16 characteristics = 0x0022;
    quint16 magic = 0x20B;
    // Negative takes the size of a whole optional header of the magic's kind.
    int optionalHeaderSize = -1;
    quint16 subsystem = 2;
    quint16 dllCharacteristics = 0x8160;
    // Without a block the file has no resource section.
    QByteArray versionBlock;
    // The file is made at least this long; by default long enough for the header rule (offset +
    // 4096 bytes).
    qint64 minimumSize = -1;
    // Where the resource section's data starts in the file.
    qint64 resourceOffset = 0x1200;
};

constexpr quint32 kResourceAddress = 0x1000;

// A resource section whose tree leads to one version resource: type 16, name 1, language 0x409.
inline QByteArray resourceSection(const QByteArray& block)
{
    const auto directory = [](quint32 id, quint32 target) {
        QByteArray bytes(16, '\0');
        putLe16(bytes, 14, 1); // one id entry
        return bytes + le32(id) + le32(target);
    };
    QByteArray section;
    section += directory(16, 0x80000000u | 0x18);
    section += directory(1, 0x80000000u | 0x30);
    section += directory(0x409, 0x48);
    section += le32(kResourceAddress + 0x58) + le32(quint32(block.size())) + le32(0) + le32(0);
    section += QByteArray(0x58 - section.size(), '\0');
    return section + block;
}

inline QByteArray peFile(const PeSpec& spec)
{
    const bool pe32 = spec.magic == 0x10B;
    const quint16 optionalSize = quint16(spec.optionalHeaderSize >= 0 ? spec.optionalHeaderSize : pe32 ? 224 : 240);
    const qint64 peOffset = spec.peOffset;
    const qint64 sectionTable = peOffset + 24 + optionalSize;
    const QByteArray section = spec.versionBlock.isEmpty() ? QByteArray() : resourceSection(spec.versionBlock);
    // A header offset far out (or negative) only writes the DOS header.
    const bool headersWritten = peOffset >= 0 && peOffset < 0x10000;
    qint64 size = 64;
    if (headersWritten) {
        size = qMax(size, sectionTable + 40);
        if (!section.isEmpty())
            size = qMax(size, spec.resourceOffset + section.size());
    }
    size = qMax(size, spec.minimumSize >= 0 ? spec.minimumSize : headersWritten ? peOffset + 4096 : 8192);

    QByteArray bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    putLe32(bytes, 0x3C, quint32(spec.peOffset));
    if (!headersWritten || peOffset + 24 > size)
        return bytes;
    bytes.replace(peOffset, 4, QByteArray("PE\0\0", 4));
    putLe16(bytes, peOffset + 4, spec.machine);
    putLe16(bytes, peOffset + 6, section.isEmpty() ? 0 : 1);
    putLe16(bytes, peOffset + 20, optionalSize);
    putLe16(bytes, peOffset + 22, spec.characteristics);
    const qint64 optional = peOffset + 24;
    const auto put16 = [&](qint64 at, quint16 value) {
        if (at + 2 <= optional + optionalSize && at + 2 <= size)
            putLe16(bytes, at, value);
    };
    const auto put32 = [&](qint64 at, quint32 value) {
        if (at + 4 <= optional + optionalSize && at + 4 <= size)
            putLe32(bytes, at, value);
    };
    put16(optional, spec.magic);
    put16(optional + 68, spec.subsystem);
    put16(optional + 70, spec.dllCharacteristics);
    const qint64 directories = optional + (pe32 ? 96 : 112);
    put32(directories - 4, 16);
    if (section.isEmpty())
        return bytes;
    put32(directories + 16, kResourceAddress);
    put32(directories + 20, quint32(section.size()));
    QByteArray header(40, '\0');
    header.replace(0, 5, ".rsrc");
    putLe32(header, 8, quint32(section.size()));
    putLe32(header, 12, kResourceAddress);
    putLe32(header, 16, quint32(section.size()));
    putLe32(header, 20, quint32(spec.resourceOffset));
    bytes.replace(sectionTable, 40, header);
    bytes.replace(spec.resourceOffset, section.size(), section);
    return bytes;
}

} // namespace pe
