#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// One listed member: a file or a symbolic link, as the archive stores it.
struct ArchiveMember
{
    // The name exactly as stored (undecodable bytes kept, see core/FileSystemName): what the
    // member is found by to extract it, "./" and a leading "/" included.
    QString storedName;
    // Of a file its content's; of a link the length of its target text, which is what the
    // compare compares (a link's target may lie anywhere and is never followed).
    qint64 size = 0;
    bool isLink = false;
    // Whether the listing gave the link's target: the library's always does, 7-Zip's for tar
    // archives only (in a zip or 7z the target text is the member's content).
    bool targetKnown = false;
    QByteArray linkTarget;
    // A hard link: the stored name of the file member whose content it shares (its size is that
    // file's). Empty for any other member.
    QString hardLinkTo;
    // The CRC-32 of the content as the archive stores it (zip and 7z do, tar does not): two
    // members of one size are told apart by it without being read.
    std::optional<quint32> crc;
    // The stored names of the members below this one's name ("a/b" below a file or link "a"),
    // which 7-Zip would take along when asked for this one. Empty for nearly every member.
    QStringList storedBelow;
    // How many members the archive stores under this key: the listing keeps the last, as a full
    // extraction does, and a compare of the name says it stands for more than one member.
    int copies = 1;
};

// A member's listing key as bytes: its stored name without the leading "./" parts (as
// normalizeArchivePath).
QByteArrayView archiveMemberKey(QByteArrayView storedName);

// The members of one listing, each under its listing key (normalizeArchivePath of its stored
// name), each key once. An archive may hold hundreds of thousands of members, and a listing
// keeps them all: so each is one record of a few bytes packed one after another, with its size,
// its kind and its stored name, the key being that name without its leading "./" rather than a
// copy of it. A name's folder part (up to its last '/') is kept once for all the members of that
// folder, and the record holds its number; a link's target is in the link's record; the fields few
// members have (a hard link's file, the names below it) are kept apart, for those members only. A
// member is handed out whole, as an ArchiveMember made when it is asked for.
class ArchiveMembers
{
public:
    class const_iterator
    {
    public:
        QString key() const;
        ArchiveMember value() const;
        ArchiveMember operator*() const { return value(); }
        // The key as the bytes kept, in two parts: its folder part up to its last '/' (included,
        // empty without one) and the rest. Valid while the members are not changed.
        std::pair<QByteArrayView, QByteArrayView> keyParts() const;
        qint64 size() const;
        bool isLink() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        friend class ArchiveMembers;
        const_iterator(const ArchiveMembers* members, qsizetype at) : m_members(members), m_at(at) { }
        const ArchiveMembers* m_members;
        qsizetype m_at; // where the member's record starts
    };
    using iterator = const_iterator;

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    void clear();

    const_iterator cbegin() const;
    const_iterator cend() const { return const_iterator(this, m_records.size()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }

    bool contains(const QString& key) const { return constFind(key) != cend(); }
    // The member of the key; an empty one where there is none.
    ArchiveMember value(const QString& key) const;
    const_iterator constFind(const QString& key) const;
    const_iterator find(QByteArrayView keyBytes) const;
    QStringList keys() const;

    // Enters `member` with the stored name `storedName` (its own storedName is not read) in place
    // of the member entered before under the same key, if any; nothing for a name without a key.
    void insert(QByteArrayView storedName, const ArchiveMember& member);
    void setCrc(const_iterator member, std::optional<quint32> crc);
    void setStoredBelow(const_iterator member, const QStringList& storedBelow);

private:
    struct Record;
    struct Rare
    {
        QString hardLinkTo;
        QStringList storedBelow;
        int copies = 1;
    };
    // An open-addressed index of numbers (0: an empty slot) by a hash, with a few bits of that
    // hash beside each, which rule out nearly every other entry without reading it.
    struct Index
    {
        // The slot of the entry for which `same(number)` holds, or the empty one it would take.
        template <typename Same>
        std::size_t slotOf(std::size_t hash, Same same) const;
        // Grows the index, before one more entry would fill too many of its slots.
        template <typename HashOf>
        void makeRoom(HashOf hashOf);
        void put(std::size_t slot, quint32 number, std::size_t hash);
        bool holds(std::size_t slot) const { return tags[slot] != 0; }

        std::vector<quint32> numbers;
        std::vector<quint8> tags;
        std::size_t taken = 0;
    };

    Record record(qsizetype at) const;
    qsizetype nextRecord(qsizetype at) const;
    qsizetype skipGone(qsizetype at) const;
    QByteArrayView folderAt(quint32 folder) const;
    QByteArray storedNameAt(qsizetype at) const;
    quint32 folderOf(QByteArrayView folder);
    // The slot of the member whose key is `folderKey` + `name`: the one that holds it, or the empty
    // one it would take.
    std::size_t memberSlot(QByteArrayView folderKey, QByteArrayView name, std::size_t hash) const;
    std::size_t recordHash(qsizetype at) const;

    // The records, one after another, each starting on an even byte so that a 32-bit place in the
    // index reaches 8 GiB of them.
    QByteArray m_records;
    Index m_members; // a record's place, in units of two bytes, plus one
    // The folder parts of the names, one after another: folder n (from 1) ends at
    // m_folderEnds[n] and starts where folder n - 1 ends; 0 stands for no folder part.
    QByteArray m_folders;
    std::vector<qsizetype> m_folderEnds{0};
    std::vector<std::size_t> m_folderKeyHashes; // the hash of each folder's part of the key
    Index m_folderIndex;
    quint32 m_lastFolder = 0; // the members of a folder mostly come one after another
    QHash<qsizetype, Rare> m_rare; // by the record's place
    qsizetype m_count = 0;
};
