/*
 * Keeps an archive's members as packed records in one growing byte array, beside an
 * open-addressing index that leads from a key to its record. Inserting appends a record and points
 * the key's slot at it; a replaced record stays in the bytes, marked gone, and iteration steps
 * over it. Lookups hash the key's bytes, probe the slots and compare with the key read back from
 * the record. Link targets, hard links and names below lie in a table keyed by the record's
 * offset, so a record never moves within the array.
 */
#include "foldertools/engine/ArchiveMembers.h"

#include "core/FileSystemName.h"

#include <QHashFunctions>

#include <cstring>

namespace {

// A record is laid out as: its flags (one byte), its size (a varint), the CRC (four bytes, where
// there is room for one), the length of the name bytes kept (a varint), those bytes.
enum RecordFlag : quint8 {
    kLink = 0x01,
    kTargetKnown = 0x02,
    kCrcRoom = 0x04,
    // Room can outlast the value: setCrc() without a CRC clears this flag alone, and a later CRC
    // is written into the same four bytes.
    kCrcKnown = 0x08,
    kRare = 0x10,     // has fields kept apart
    kGone = 0x20,     // a later member of the same key took its place
    kDotSlash = 0x40, // the stored name starts with "./", which is not kept: a tar made of "."
                      // stores every name so
};

// Records start on multiples of this, so that the index's 32-bit places reach 8 GiB of them, far
// beyond what a listing held in memory comes to; the padding costs half a byte a member.
constexpr qsizetype kRecordAlign = 2;
// A slot holds the place plus one, 0 being a free slot, so the places stop short of the full
// 32-bit range.
constexpr quint64 kMostPlaces = 0xFFFFFFFEu;

// The index is grown before more than this share of its slots is taken (in fifths).
constexpr std::size_t kMostFifthsTaken = 4;
// A power of two, and doubling keeps it one: the probes wrap by masking with the slot count minus
// one.
constexpr std::size_t kFirstSlots = 64;

constexpr QByteArrayView kDotSlashText("./");

// Writes seven bits a byte, lowest first, with the high bit set on each byte but the last: 300
// becomes 0xAC 0x02.
void putVarint(QByteArray* out, quint64 value)
{
    while (value >= 0x80) {
        out->append(char(value | 0x80));
        value >>= 7;
    }
    out->append(char(value));
}

// Leaves `at` just past the number. It stops only at a byte without the high bit, so `at` must
// stand where putVarint() began.
quint64 takeVarint(const char* data, qsizetype* at)
{
    quint64 value = 0;
    for (int shift = 0;; shift += 7) {
        const uchar byte = uchar(data[(*at)++]);
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

std::size_t hashOf(QByteArrayView key)
{
    // Seeded as QHash seeds its keys: names from an archive cannot be chosen to collide.
    return qHash(key, QHashSeed::globalSeed());
}

// The set high bit keeps a tag from ever being 0, which marks a free slot. The other bits are the
// hash's top seven, while the slot comes from its lowest, so keys that crowd into neighbouring
// slots still tend to differ in their tags.
quint8 tagOf(std::size_t hash)
{
    return quint8(0x80 | (hash >> (sizeof(std::size_t) * 8 - 7)));
}

} // namespace

QByteArrayView archiveMemberKey(QByteArrayView storedName)
{
    // Repeated prefixes go too: "././a" and "a" share the key "a", and "./" alone leaves an empty
    // key, which insert() turns away. The result is a view into the caller's bytes.
    while (storedName.startsWith(kDotSlashText))
        storedName = storedName.sliced(kDotSlashText.size());
    return storedName;
}

// A record's head, decoded. The places are offsets into the whole byte array, not into the record,
// and crcAt means something only with kCrcRoom set.
struct ArchiveMembers::Record
{
    quint8 flags = 0;
    qint64 size = 0;
    quint32 crc = 0;
    qsizetype crcAt = 0;
    qsizetype nameAt = 0;
    qsizetype nameSize = 0;
    qsizetype end = 0;

    QByteArrayView name(const QByteArray& records) const { return QByteArrayView(records).sliced(nameAt, nameSize); }
};

ArchiveMembers::Record ArchiveMembers::record(qsizetype at) const
{
    const char* data = m_records.constData();
    Record read;
    read.flags = quint8(data[at++]);
    read.size = qint64(takeVarint(data, &at));
    if (read.flags & kCrcRoom) {
        read.crcAt = at;
        // Copied bytewise, since the varint before it can leave the CRC at an unaligned address.
        std::memcpy(&read.crc, data + at, sizeof read.crc);
        at += qsizetype(sizeof read.crc);
    }
    read.nameSize = qsizetype(takeVarint(data, &at));
    read.nameAt = at;
    read.end = at + read.nameSize;
    return read;
}

qsizetype ArchiveMembers::nextRecord(qsizetype at) const
{
    // Rounds up past the padding append() wrote: a record ending at 13 is followed by one at 14.
    const qsizetype end = record(at).end;
    return end + (end % kRecordAlign == 0 ? 0 : kRecordAlign - end % kRecordAlign);
}

// Gives the size of the byte array when no live record is left.
qsizetype ArchiveMembers::skipGone(qsizetype at) const
{
    while (at < m_records.size() && (quint8(m_records.at(at)) & kGone))
        at = nextRecord(at);
    return at;
}

QByteArray ArchiveMembers::storedNameAt(qsizetype at) const
{
    const Record read = record(at);
    const QByteArrayView name = read.name(m_records);
    if (!(read.flags & kDotSlash))
        return name.toByteArray();
    QByteArray stored;
    stored.reserve(kDotSlashText.size() + name.size());
    return stored.append(kDotSlashText).append(name);
}

void ArchiveMembers::clear()
{
    m_records = QByteArray();
    m_slots = {};
    m_tags = {};
    m_rare.clear();
    m_count = 0;
}

ArchiveMembers::const_iterator ArchiveMembers::cbegin() const
{
    return const_iterator(this, skipGone(0));
}

// Returns the key's slot, or the free one where it would go. The probe ends only at a match or a
// free slot, so the index must have slots and at least one of them free; insert() sees to that by
// growing first.
std::size_t ArchiveMembers::slotOf(QByteArrayView keyBytes, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const quint8 tag = tagOf(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (m_tags[slot] == 0)
            return slot;
        // The tag is compared first, so that a record is decoded only for a likely match.
        if (m_tags[slot] == tag && const_iterator(this, qsizetype(m_slots[slot] - 1) * kRecordAlign).keyBytes() == keyBytes)
            return slot;
    }
}

void ArchiveMembers::growIndex()
{
    const std::vector<quint32> places = std::move(m_slots);
    m_slots.assign(places.empty() ? kFirstSlots : places.size() * 2, 0);
    m_tags.assign(m_slots.size(), 0);
    // Gone records have no slot and drop out here. The places belong to different keys, so a free
    // slot is all each needs, without comparing; the hash is computed anew, as the tag holds only
    // seven bits of it.
    for (const quint32 place : places) {
        if (place == 0)
            continue;
        const QByteArrayView key = const_iterator(this, qsizetype(place - 1) * kRecordAlign).keyBytes();
        const std::size_t hash = hashOf(key);
        std::size_t slot = hash & (m_slots.size() - 1);
        while (m_tags[slot] != 0)
            slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = place;
        m_tags[slot] = tagOf(hash);
    }
}

ArchiveMembers::const_iterator ArchiveMembers::find(QByteArrayView keyBytes) const
{
    // An index never filled has no slots, and slotOf() would have nothing to probe.
    if (m_count == 0)
        return cend();
    const std::size_t slot = slotOf(keyBytes, hashOf(keyBytes));
    return m_tags[slot] == 0 ? cend() : const_iterator(this, qsizetype(m_slots[slot] - 1) * kRecordAlign);
}

ArchiveMembers::const_iterator ArchiveMembers::constFind(const QString& key) const
{
    return find(fileSystemBytes(key));
}

ArchiveMember ArchiveMembers::value(const QString& key) const
{
    const const_iterator found = constFind(key);
    return found == cend() ? ArchiveMember() : found.value();
}

QStringList ArchiveMembers::keys() const
{
    QStringList keys;
    keys.reserve(m_count);
    for (const_iterator it = cbegin(); it != cend(); ++it)
        keys.append(it.key());
    return keys;
}

void ArchiveMembers::append(QByteArrayView storedName, const ArchiveMember& member, const Rare* rare)
{
    // Only one "./" is turned into the flag: "././a" keeps "./a" in the record, so storedNameAt()
    // can give back the exact name while keyBytes() strips the rest.
    const bool dotSlash = storedName.startsWith(kDotSlashText);
    const QByteArrayView kept = dotSlash ? storedName.sliced(kDotSlashText.size()) : storedName;
    quint8 flags = dotSlash ? kDotSlash : 0;
    if (member.isLink)
        flags |= kLink;
    if (member.targetKnown)
        flags |= kTargetKnown;
    if (member.crc)
        flags |= kCrcRoom | kCrcKnown;
    if (rare)
        flags |= kRare;
    m_records.append(char(flags));
    putVarint(&m_records, quint64(member.size));
    if (member.crc) {
        const quint32 crc = *member.crc;
        m_records.append(reinterpret_cast<const char*>(&crc), sizeof crc);
    }
    putVarint(&m_records, quint64(kept.size()));
    m_records.append(kept);
    // Without the padding the next record could start at an odd offset, which a halved place
    // cannot express.
    if (m_records.size() % kRecordAlign != 0)
        m_records.append(kRecordAlign - m_records.size() % kRecordAlign, '\0');
}

void ArchiveMembers::insert(QByteArrayView storedName, const ArchiveMember& member)
{
    const QByteArrayView key = archiveMemberKey(storedName);
    if (key.isEmpty())
        return;
    if (quint64(m_records.size() / kRecordAlign) >= kMostPlaces)
        qBadAlloc();
    // Must come before slotOf(), as growing moves the slots. The first member makes the 64 slots;
    // the 52nd doubles them, since 52 * 5 = 260 exceeds 64 * 4 = 256.
    if ((std::size_t(m_count) + 1) * 5 > m_slots.size() * kMostFifthsTaken)
        growIndex();
    const std::size_t hash = hashOf(key);
    const std::size_t slot = slotOf(key, hash);
    // The key is there already: its old record is marked gone and its slot reused, so the count
    // falls here and rises again below, and stays equal to the slots taken.
    if (m_tags[slot] != 0) {
        const qsizetype earlier = qsizetype(m_slots[slot] - 1) * kRecordAlign;
        m_records[earlier] = char(quint8(m_records.at(earlier)) | kGone);
        m_rare.remove(earlier);
        --m_count;
    }
    // Taken before appending, this is the new record's offset, the key for both m_rare and the
    // slot.
    const qsizetype at = m_records.size();
    Rare rare{member.targetKnown ? member.linkTarget : QByteArray(), member.hardLinkTo, member.storedBelow};
    const bool hasRare = !rare.linkTarget.isEmpty() || !rare.hardLinkTo.isEmpty() || !rare.storedBelow.isEmpty();
    append(storedName, member, hasRare ? &rare : nullptr);
    if (hasRare)
        m_rare.insert(at, std::move(rare));
    // An offset of 10 is place 5 and is stored as 6.
    m_slots[slot] = quint32(at / kRecordAlign + 1);
    m_tags[slot] = tagOf(hash);
    ++m_count;
}

void ArchiveMembers::setCrc(const_iterator member, std::optional<quint32> crc)
{
    const Record read = record(member.m_at);
    if (read.flags & kCrcRoom) {
        const quint32 value = crc.value_or(0);
        std::memcpy(m_records.data() + read.crcAt, &value, sizeof value);
        m_records[member.m_at] = char(crc ? read.flags | kCrcKnown : read.flags & ~kCrcKnown);
        return;
    }
    if (!crc)
        return;
    // No room for one: the member is entered anew, with room, in place of this record.
    ArchiveMember changed = member.value();
    changed.crc = crc;
    // The name is passed as a copy, because appending may move the record bytes. The caller's
    // iterator is left on the gone record; the new one lies at the end of the bytes.
    insert(storedNameAt(member.m_at), changed);
}

void ArchiveMembers::setStoredBelow(const_iterator member, const QStringList& storedBelow)
{
    // The entry is made if the record had none, and the flag has to follow, as value() looks into
    // m_rare only when it is set.
    m_rare[member.m_at].storedBelow = storedBelow;
    m_records[member.m_at] = char(quint8(m_records.at(member.m_at)) | kRare);
}

// The view points into the record bytes and holds only until they next change.
QByteArrayView ArchiveMembers::const_iterator::keyBytes() const
{
    return archiveMemberKey(m_members->record(m_at).name(m_members->m_records));
}

QString ArchiveMembers::const_iterator::key() const
{
    return fileSystemString(keyBytes());
}

qint64 ArchiveMembers::const_iterator::size() const
{
    return m_members->record(m_at).size;
}

bool ArchiveMembers::const_iterator::isLink() const
{
    return m_members->record(m_at).flags & kLink;
}

ArchiveMember ArchiveMembers::const_iterator::value() const
{
    const Record read = m_members->record(m_at);
    ArchiveMember member;
    member.storedName = fileSystemString(m_members->storedNameAt(m_at));
    member.size = read.size;
    member.isLink = read.flags & kLink;
    member.targetKnown = read.flags & kTargetKnown;
    if (read.flags & kCrcKnown)
        member.crc = read.crc;
    if (read.flags & kRare) {
        const Rare rare = m_members->m_rare.value(m_at);
        member.linkTarget = rare.linkTarget;
        member.hardLinkTo = rare.hardLinkTo;
        member.storedBelow = rare.storedBelow;
    }
    return member;
}

ArchiveMembers::const_iterator& ArchiveMembers::const_iterator::operator++()
{
    m_at = m_members->skipGone(m_members->nextRecord(m_at));
    return *this;
}
