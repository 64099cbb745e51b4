/*
 * Packs archive members into one growing byte buffer and finds them by key through an
 * open-addressed hash index. An insert numbers the name's folder part, hashes the key, looks up
 * its slot, marks an earlier record of that key as gone, appends the new record and points the
 * slot at it. Lookups and iteration hold byte places in that buffer and decode a record whenever
 * something is asked of it. The bytes of replaced records stay until everything is cleared, so
 * iteration steps over them.
 */
#include "archive/engine/ArchiveMembers.h"

#include "core/FileSystemName.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace {

// A record is laid out as: its flags (one byte), its size (a varint), the CRC (four bytes, where
// there is room for one), the number of its name's folder part (a varint), the length of the rest
// of the name (a varint) and its bytes, then for a link whose target is known the target's length
// and bytes.
enum RecordFlag : quint8 {
    kLink = 0x01,
    kTargetKnown = 0x02,
    // Room and value are flagged apart, so that a CRC can be taken away and set again in place
    // without the record changing its length.
    kCrcRoom = 0x04,
    kCrcKnown = 0x08,
    kRare = 0x10, // has fields kept apart
    kGone = 0x20, // a later member of the same key took its place
};

// Records start on multiples of this, so that the index's 32-bit places reach 8 GiB of them, far
// beyond what a listing held in memory comes to; the padding costs half a byte a member.
constexpr qsizetype kRecordAlign = 2;
// The index holds a place plus one in 32 bits, with 0 for an empty slot, so the highest place must
// leave space for that one.
constexpr quint64 kMostPlaces = 0xFFFFFFFEu;

// An index is grown before more than four fifths of its slots are taken: the tags keep the
// longer runs of taken slots cheap to pass over.
constexpr std::size_t kMostFifthsTaken = 4;
// Must be a power of two: slots are picked with a mask of size - 1, and growth only doubles.
constexpr std::size_t kFirstSlots = 64;

constexpr QByteArrayView kDotSlashText("./");

// Seven bits a byte, lowest first, the top bit set on all but the last byte: 300 becomes 0xAC
// 0x02. A negative size, cast to unsigned, takes ten bytes and comes back unchanged.
void putVarint(QByteArray* out, quint64 value)
{
    while (value >= 0x80) {
        out->append(char(value | 0x80));
        value >>= 7;
    }
    out->append(char(value));
}

// Moves `at` past the number it reads. It must stand where putVarint wrote, since only a byte
// below 0x80 ends the loop: 0xAC 0x02 gives 44 + (2 << 7) = 300.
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

void putBytes(QByteArray* out, QByteArrayView bytes)
{
    putVarint(out, quint64(bytes.size()));
    out->append(bytes);
}

// The view points into `data` without a copy, so it holds only until that buffer grows or is
// freed.
QByteArrayView takeBytes(const char* data, qsizetype* at)
{
    const qsizetype size = qsizetype(takeVarint(data, at));
    const QByteArrayView bytes(data + *at, size);
    *at += size;
    return bytes;
}

// A name cut after its last '/': its folder part and the rest.
std::pair<QByteArrayView, QByteArrayView> splitName(QByteArrayView name)
{
    // Without a '/' the index is -1, which makes the folder part empty and the rest the whole
    // name.
    const qsizetype slash = name.lastIndexOf('/');
    return {name.first(slash + 1), name.sliced(slash + 1)};
}

std::size_t hashOf(QByteArrayView bytes, std::size_t seed)
{
    return qHash(bytes, seed);
}

std::size_t folderHash(QByteArrayView folder)
{
    // Seeded as QHash seeds its keys: names from an archive cannot be chosen to collide.
    return hashOf(folder, QHashSeed::globalSeed());
}

// A member's key hashed in its two parts: the folder part's hash seeds that of the rest.
std::size_t memberHash(std::size_t folderKeyHash, QByteArrayView name)
{
    return hashOf(name, folderKeyHash);
}

// The hash's top seven bits, while the slot comes from its low ones, so entries crowding the same
// slots still tend to differ in tag. The 0x80 keeps a tag from being 0, which marks an empty slot.
quint8 tagOf(std::size_t hash)
{
    return quint8(0x80 | (hash >> (sizeof(std::size_t) * 8 - 7)));
}

} // namespace

// Strips repeated parts too: "././a" gives "a", and "./" alone gives an empty key. A leading "/"
// stays.
QByteArrayView archiveMemberKey(QByteArrayView storedName)
{
    while (storedName.startsWith(kDotSlashText))
        storedName = storedName.sliced(kDotSlashText.size());
    return storedName;
}

// Probes slot after slot, wrapping at the end. It needs a table that makeRoom has already
// allocated, and ends because makeRoom always leaves some slots empty.
template <typename Same>
std::size_t ArchiveMembers::Index::slotOf(std::size_t hash, Same same) const
{
    const std::size_t mask = numbers.size() - 1;
    const quint8 tag = tagOf(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (tags[slot] == 0 || (tags[slot] == tag && same(numbers[slot])))
            return slot;
    }
}

// With 64 slots the 51st entry still fits (51 * 5 = 255 <= 256) and the 52nd doubles the table.
// Slots found earlier are worthless after that, so this comes before slotOf. `taken` stays, as the
// same entries are put back.
template <typename HashOf>
void ArchiveMembers::Index::makeRoom(HashOf hashOf)
{
    if ((taken + 1) * 5 <= numbers.size() * kMostFifthsTaken)
        return;
    const std::vector<quint32> entries = std::move(numbers);
    numbers.assign(entries.empty() ? kFirstSlots : entries.size() * 2, 0);
    tags.assign(numbers.size(), 0);
    for (const quint32 number : entries) {
        if (number == 0)
            continue;
        // This is the caller's function, which works the hash out again from the number, since the
        // index keeps only the tag.
        const std::size_t hash = hashOf(number);
        std::size_t slot = hash & (numbers.size() - 1);
        while (tags[slot] != 0)
            slot = (slot + 1) & (numbers.size() - 1);
        numbers[slot] = number;
        tags[slot] = tagOf(hash);
    }
}

// Writing over a taken slot replaces its entry, so only a formerly empty slot counts towards
// `taken`.
void ArchiveMembers::Index::put(std::size_t slot, quint32 number, std::size_t hash)
{
    if (tags[slot] == 0)
        ++taken;
    numbers[slot] = number;
    tags[slot] = tagOf(hash);
}

struct ArchiveMembers::Record
{
    quint8 flags = 0;
    qint64 size = 0;
    quint32 crc = 0;
    qsizetype crcAt = 0;
    quint32 folder = 0;
    QByteArrayView name; // after the folder part
    QByteArrayView linkTarget;
    qsizetype end = 0;
};

// The fields must be read in the order insert writes them, as each one's start depends on the
// lengths before it. The name and target are views into m_records and end with its next change.
ArchiveMembers::Record ArchiveMembers::record(qsizetype at) const
{
    const char* data = m_records.constData();
    Record read;
    read.flags = quint8(data[at++]);
    read.size = qint64(takeVarint(data, &at));
    if (read.flags & kCrcRoom) {
        read.crcAt = at;
        // Copied bytewise because the varint before it leaves the CRC at any alignment.
        std::memcpy(&read.crc, data + at, sizeof read.crc);
        at += qsizetype(sizeof read.crc);
    }
    read.folder = quint32(takeVarint(data, &at));
    read.name = takeBytes(data, &at);
    if (read.flags & kTargetKnown)
        read.linkTarget = takeBytes(data, &at);
    read.end = at;
    return read;
}

// Steps over the padding byte: a record ending at 7 is followed by one at 8, one ending at 8 by
// one at 8.
qsizetype ArchiveMembers::nextRecord(qsizetype at) const
{
    const qsizetype end = record(at).end;
    return end + (end % kRecordAlign == 0 ? 0 : kRecordAlign - end % kRecordAlign);
}

// A gone record keeps its layout, so its length can still be decoded to get past it. With none
// left this returns the buffer's size, which is cend().
qsizetype ArchiveMembers::skipGone(qsizetype at) const
{
    while (at < m_records.size() && (quint8(m_records.at(at)) & kGone))
        at = nextRecord(at);
    return at;
}

// With the folders "a/" and "./b/" the ends are 0, 2 and 6, so folder 2 is the four bytes from 2.
QByteArrayView ArchiveMembers::folderAt(quint32 folder) const
{
    if (folder == 0)
        return QByteArrayView();
    const qsizetype start = m_folderEnds[folder - 1];
    return QByteArrayView(m_folders).sliced(start, m_folderEnds[folder] - start);
}

QByteArray ArchiveMembers::storedNameAt(qsizetype at) const
{
    const Record read = record(at);
    const QByteArrayView folder = folderAt(read.folder);
    QByteArray stored;
    stored.reserve(folder.size() + read.name.size());
    return stored.append(folder).append(read.name);
}

// Numbers the folder as stored, so "./a/" and "a/" get two numbers; the names must come back
// exactly. Their key hashes are equal, which lets their members meet in the member index.
quint32 ArchiveMembers::folderOf(QByteArrayView folder)
{
    if (folder.isEmpty())
        return 0;
    if (m_lastFolder != 0 && folderAt(m_lastFolder) == folder)
        return m_lastFolder;
    const std::size_t hash = folderHash(folder);
    const auto same = [&](quint32 number) { return folderAt(number) == folder; };
    m_folderIndex.makeRoom([this](quint32 number) { return folderHash(folderAt(number)); });
    const std::size_t slot = m_folderIndex.slotOf(hash, same);
    if (!m_folderIndex.holds(slot)) {
        m_folders.append(folder);
        m_folderEnds.push_back(m_folders.size());
        m_folderKeyHashes.push_back(folderHash(archiveMemberKey(folder)));
        m_folderIndex.put(slot, quint32(m_folderEnds.size() - 1), hash);
    }
    m_lastFolder = m_folderIndex.numbers[slot];
    return m_lastFolder;
}

// Must give the same hash as insert and find do for this key, or entries would be lost when the
// index grows. Only the name is hashed again, the folder's hash being kept.
std::size_t ArchiveMembers::recordHash(qsizetype at) const
{
    const Record read = record(at);
    const std::size_t keyHash =
        read.folder == 0 ? folderHash(QByteArrayView()) : m_folderKeyHashes[read.folder - 1];
    return memberHash(keyHash, read.name);
}

// Compares folder parts without their leading "./", so a member stored as "./a/b" is found under
// "a/b".
std::size_t ArchiveMembers::memberSlot(QByteArrayView folderKey, QByteArrayView name, std::size_t hash) const
{
    return m_members.slotOf(hash, [&](quint32 place) {
        const auto [otherFolder, otherName] = const_iterator(this, qsizetype(place - 1) * kRecordAlign).keyParts();
        return otherName == name && otherFolder == folderKey;
    });
}

void ArchiveMembers::clear()
{
    *this = ArchiveMembers();
}

ArchiveMembers::const_iterator ArchiveMembers::cbegin() const
{
    return const_iterator(this, skipGone(0));
}

// Takes a finished key: "./a" finds nothing, because the leading "./" is not stripped here.
ArchiveMembers::const_iterator ArchiveMembers::find(QByteArrayView keyBytes) const
{
    // Before the first insert the index has no slots to probe.
    if (m_count == 0)
        return cend();
    const auto [folderKey, name] = splitName(keyBytes);
    const std::size_t slot = memberSlot(folderKey, name, memberHash(folderHash(folderKey), name));
    return m_members.holds(slot) ? const_iterator(this, qsizetype(m_members.numbers[slot] - 1) * kRecordAlign) : cend();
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

// In the order of the records, so a member that replaced an earlier one stands at its own later
// place.
QStringList ArchiveMembers::keys() const
{
    QStringList keys;
    keys.reserve(m_count);
    for (const_iterator it = cbegin(); it != cend(); ++it)
        keys.append(it.key());
    return keys;
}

// Does not count replaced members: `copies` is stored as the caller gives it.
void ArchiveMembers::insert(QByteArrayView storedName, const ArchiveMember& member)
{
    if (archiveMemberKey(storedName).isEmpty())
        return;
    if (quint64(m_records.size() / kRecordAlign) >= kMostPlaces)
        qBadAlloc();
    const auto [folderPart, name] = splitName(storedName);
    const quint32 folder = folderOf(folderPart);
    const QByteArrayView folderKey = archiveMemberKey(folderAt(folder));
    const std::size_t hash =
        memberHash(folder == 0 ? folderHash(QByteArrayView()) : m_folderKeyHashes[folder - 1], name);
    m_members.makeRoom([this](quint32 place) { return recordHash(qsizetype(place - 1) * kRecordAlign); });
    const std::size_t slot = memberSlot(folderKey, name, hash);
    if (m_members.holds(slot)) {
        // Undoes the plus one and the halving: a record at byte 10 is entered as 6, and (6 - 1) *
        // 2 = 10.
        const qsizetype earlier = qsizetype(m_members.numbers[slot] - 1) * kRecordAlign;
        m_records[earlier] = char(quint8(m_records.at(earlier)) | kGone);
        m_rare.remove(earlier);
        --m_count;
    }
    const qsizetype at = m_records.size();
    quint8 flags = 0;
    if (member.isLink)
        flags |= kLink;
    if (member.targetKnown)
        flags |= kTargetKnown;
    if (member.crc)
        flags |= kCrcRoom | kCrcKnown;
    const bool rare = !member.hardLinkTo.isEmpty() || !member.storedBelow.isEmpty() || member.copies > 1;
    if (rare)
        flags |= kRare;
    m_records.append(char(flags));
    putVarint(&m_records, quint64(member.size));
    if (member.crc) {
        const quint32 crc = *member.crc;
        m_records.append(reinterpret_cast<const char*>(&crc), sizeof crc);
    }
    putVarint(&m_records, folder);
    putBytes(&m_records, name);
    if (member.targetKnown)
        putBytes(&m_records, member.linkTarget);
    // Keeps the next record's start even, which the halved places rely on.
    if (m_records.size() % kRecordAlign != 0)
        m_records.append(kRecordAlign - m_records.size() % kRecordAlign, '\0');
    if (rare)
        m_rare.insert(at, Rare{member.hardLinkTo, member.storedBelow, member.copies});
    m_members.put(slot, quint32(at / kRecordAlign + 1), hash);
    ++m_count;
}

// With room the CRC is written in place. Otherwise the member moves to the buffer's end, and the
// iterator passed in is left on a gone record.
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
    // The name is passed as a copy of its own, since insert appends to the buffer it was read
    // from.
    insert(storedNameAt(member.m_at), changed);
}

// Keeps a hard link's file and the copies already noted. The flag has to be set as well, because
// value() looks in m_rare only when it is there.
void ArchiveMembers::setStoredBelow(const_iterator member, const QStringList& storedBelow)
{
    m_rare[member.m_at].storedBelow = storedBelow;
    m_records[member.m_at] = char(quint8(m_records.at(member.m_at)) | kRare);
}

std::pair<QByteArrayView, QByteArrayView> ArchiveMembers::const_iterator::keyParts() const
{
    const Record read = m_members->record(m_at);
    return {archiveMemberKey(m_members->folderAt(read.folder)), read.name};
}

QString ArchiveMembers::const_iterator::key() const
{
    const auto [folder, name] = keyParts();
    // Nearly every key is ASCII, which widens straight into the text: a listing of 200,000
    // members asks for every key to sort them.
    const auto ascii = [](QByteArrayView bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; });
    };
    if (ascii(folder) && ascii(name)) {
        QString text(folder.size() + name.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        out = std::transform(folder.begin(), folder.end(), out, [](char byte) { return char16_t(uchar(byte)); });
        std::transform(name.begin(), name.end(), out, [](char byte) { return char16_t(uchar(byte)); });
        return text;
    }
    // The two parts are joined before decoding, so the bytes are converted as one name.
    QByteArray key;
    key.reserve(folder.size() + name.size());
    return fileSystemString(key.append(folder).append(name));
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
    member.linkTarget = read.linkTarget.toByteArray();
    if (read.flags & kCrcKnown)
        member.crc = read.crc;
    if (read.flags & kRare) {
        const Rare rare = m_members->m_rare.value(m_at);
        member.hardLinkTo = rare.hardLinkTo;
        member.storedBelow = rare.storedBelow;
        member.copies = rare.copies;
    }
    return member;
}

// Works from a gone record too, as its length is still readable.
ArchiveMembers::const_iterator& ArchiveMembers::const_iterator::operator++()
{
    m_at = m_members->skipGone(m_members->nextRecord(m_at));
    return *this;
}
