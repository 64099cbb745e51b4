/*
 * Turns a few numbers from an executable's PE headers into display texts. readPeHeader reads the
 * start of the file once, checks the DOS header, the PE offset and the PE signature in that order,
 * and hands each raw field to a label function. Characteristics are sets of bits, so their text
 * joins the label of every matching table entry; machine and subsystem are single values, which
 * match one entry or fall back to a text made from the number. The constant tables are all that
 * the functions share.
 */
#include "content/engine/PeHeader.h"

#include "content/engine/HexLabel.h"
#include "core/ByteFields.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The headers are looked for in this much of the file's start only.
constexpr qint64 kHeaderReadBytes = 8192;
constexpr qint64 kDosHeaderBytes = 64;
// These are the last four of the 64 DOS header bytes (60 to 63), so the check against
// kDosHeaderBytes also covers this read.
constexpr qint64 kPeOffsetField = 0x3C;
// The PE header must be followed by this many bytes within those read; every field taken from it
// lies within its first 96 bytes.
constexpr qint64 kBytesAfterPeOffset = 4096;
constexpr quint16 kPe32Magic = 0x10B;
constexpr quint16 kPe32PlusMagic = 0x20B;

// One table row. flagLabels tests flag as a bit mask while labelOf compares it as a whole value,
// so a table suits only one of the two.
struct FlagLabel
{
    quint16 flag;
    const char* label;
};

// Bit 0x0040 is reserved and has no label.
constexpr FlagLabel kCharacteristics[] = {
    {0x0001, "Relocations stripped"},
    {0x0002, "Executable image"},
    {0x0004, "COFF line numbers stripped"},
    {0x0008, "COFF local symbols stripped"},
    {0x0010, "AGGRESSIVE_WS_TRIM"},
    {0x0020, "Large address aware (>2 GB)"},
    {0x0080, "Little-endian (reversed word)"},
    {0x0100, "32-bit machine"},
    {0x0200, "Debug stripped"},
    {0x0400, "Run from swap if removable media"},
    {0x0800, "Run from swap if network media"},
    {0x1000, "System file"},
    {0x2000, "DLL"},
    {0x4000, "UP-only (single-processor safe)"},
    {0x8000, "Big-endian (reversed word)"},
};

constexpr FlagLabel kDllCharacteristics[] = {
    {0x0020, "High-entropy VA (HEVA)"},
    {0x0040, "Dynamic base (ASLR)"},
    {0x0080, "Force integrity check"},
    {0x0100, "NX compatible (DEP)"},
    {0x0200, "No isolation"},
    {0x0400, "No structured exception handling (NO_SEH)"},
    {0x0800, "Do not bind imports (NO_BIND)"},
    {0x1000, "AppContainer sandbox"},
    {0x2000, "WDM driver"},
    {0x4000, "Control Flow Guard (CFG)"},
    {0x8000, "Terminal Server aware"},
};

constexpr FlagLabel kMachines[] = {
    {0x014C, "i386"},
    {0x01C0, "ARM little-endian"},
    {0x01C4, "ARM Thumb-2 (ARMNT)"},
    {0x0200, "Intel Itanium (IA-64)"},
    {0x5032, "RISC-V 32"},
    {0x5064, "RISC-V 64"},
    {0x8664, "AMD64"},
    {0xAA64, "ARM64"},
};

// Subsystems 4, 6 and 15 have no name.
constexpr FlagLabel kSubsystems[] = {
    {0, "Unknown"},
    {1, "Native (driver)"},
    {2, "Windows GUI"},
    {3, "Windows CUI (console)"},
    {5, "OS/2 CUI"},
    {7, "POSIX CUI"},
    {8, "Native Win9x driver"},
    {9, "Windows CE GUI"},
    {10, "EFI application"},
    {11, "EFI boot driver"},
    {12, "EFI runtime driver"},
    {13, "EFI ROM"},
    {14, "Xbox"},
    {16, "Windows boot application"},
};

// Labels come in table order, and a set bit without an entry is dropped. With kCharacteristics,
// 0x2022 gives "Executable image, Large address aware (>2 GB), DLL"; 0 gives an empty text.
template <size_t N>
QString flagLabels(const FlagLabel (&table)[N], quint16 flags)
{
    QStringList labels;
    for (const FlagLabel& entry : table) {
        if (flags & entry.flag)
            labels << QString::fromLatin1(entry.label);
    }
    return labels.join(QStringLiteral(", "));
}

// Null means no match, which differs from matching the value 0: kSubsystems lists 0 as an ordinary
// entry.
template <size_t N>
const char* labelOf(const FlagLabel (&table)[N], quint16 value)
{
    for (const FlagLabel& entry : table) {
        if (entry.flag == value)
            return entry.label;
    }
    return nullptr;
}

} // namespace

QString machineLabel(quint16 machine)
{
    if (const char* label = labelOf(kMachines, machine))
        return QString::fromLatin1(label);
    return upperHexLabel("Unknown (0x%1)", machine, 4);
}

QString characteristicsLabel(quint16 flags)
{
    return flagLabels(kCharacteristics, flags);
}

QString subsystemLabel(quint16 subsystem)
{
    if (const char* label = labelOf(kSubsystems, subsystem))
        return QString::fromLatin1(label);
    return QStringLiteral("Subsystem (%1)").arg(subsystem);
}

QString dllCharacteristicsLabel(quint16 flags)
{
    return flagLabels(kDllCharacteristics, flags);
}

PeHeaderInfo readPeHeader(const QString& path)
{
    PeHeaderInfo info;
    info.os = QStringLiteral("Windows NT");
    // A device or a pipe is never opened: its read may never end.
    if (!QFileInfo(path).isFile())
        return info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    // A short file gives fewer bytes and a failed read gives none; the size check below turns away
    // both.
    const QByteArray head = file.read(kHeaderReadBytes);
    file.close();

    const ByteFields bytes(head);
    if (bytes.size() < kDosHeaderBytes || !head.startsWith("MZ"))
        return info;
    // The signed cast makes offsets from 0x80000000 up negative, so the next check refuses them.
    const qint64 peOffset = qint32(bytes.le32(kPeOffsetField));
    // With all 8192 bytes read the offset may be at most 4096, with a 5000-byte file at most 904.
    // Below 4096 bytes the limit is negative and no offset passes.
    if (peOffset < 0 || peOffset > bytes.size() - kBytesAfterPeOffset)
        return info;
    // The explicit length keeps the two zero bytes; without it the literal would end after "PE".
    if (head.mid(peOffset, 4) != QByteArray("PE\0\0", 4))
        return info;

    info.machine = machineLabel(bytes.le16(peOffset + 4));
    const quint16 optionalHeaderSize = bytes.le16(peOffset + 20);
    info.characteristics = characteristicsLabel(bytes.le16(peOffset + 22));
    // With no room for the two-byte magic, valid stays false although machine and characteristics
    // are already filled, so callers must check valid before showing them.
    if (optionalHeaderSize < 2)
        return info;
    // The optional header starts here, after 4 signature and 20 COFF header bytes; its offset 68
    // is therefore read at 92 below.
    const quint16 magic = bytes.le16(peOffset + 24);
    // Set before the magic is judged: an unknown magic still counts as recognised, with subsystem
    // and DLL characteristics left empty.
    info.valid = true;
    if (magic != kPe32Magic && magic != kPe32PlusMagic)
        return info;
    // Offsets 68 and 70 of the optional header, the same in PE32 and PE32+.
    info.subsystem = subsystemLabel(bytes.le16(peOffset + 92));
    info.dllCharacteristics = dllCharacteristicsLabel(bytes.le16(peOffset + 94));
    return info;
}
