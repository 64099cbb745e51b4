#pragma once

#include "archive/engine/ArchiveMembers.h"

#include <QByteArray>
#include <QByteArrayView>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Enters a file or link member under its listing key; nothing for a name without one. A key seen
// twice keeps the later member, as a full extraction keeps the later file. A link's target, when
// the listing gives it, is its content; `crc` is the content's as stored, where it is.
void addArchiveMember(ArchiveMembers* members, QByteArrayView storedName, qint64 size, bool isLink,
                      const QByteArray* linkTarget = nullptr, std::optional<quint32> crc = std::nullopt);

// Enters a hard link `name` with the content of the file member `fileName`, when that is listed
// (the archives list the file first), or empty when the archive does not hold that file; a link
// to a link is left out.
void addHardLinkMember(ArchiveMembers* members, const QByteArray& name, const QByteArray& fileName);

// Notes in each member the members below its name (ArchiveMember::storedBelow).
void noteMembersBelow(ArchiveMembers* members);

// The reader of 7-Zip's technical listing ("7z l -slt"), for the archives the library cannot
// read, and for the CRCs of a 7z archive's members, which the library does not give. It adds the file and link members it finds to `members`; a key seen twice keeps the later
// member, as a full extraction keeps the later file. A hard link is entered as a file with the
// content of the file it names, when that is listed too. Folders are never entered.
//
// The block before the "----------" line describes the archive itself (its "Path = " is the
// archive's own name) and is never read as members. Its comment may hold any text at all, lines
// that look like members included: a value spread over lines comes between a "{" and a "}" line
// and is passed over, and only what follows the last "----------" line outside such a value is
// taken, so that no text in a comment adds a member. Names come as 7-Zip prints them: its bytes
// exactly, but for control characters, which it shows as '_'.
//
// 7-Zip runs in a UTF-8 locale, and the reader takes the bytes as they come: pieces cut anywhere,
// inside a line or inside a character, are read while the program is still writing the rest, in
// one pass without a copy of the whole output.
class ArchiveListingReader
{
public:
    explicit ArchiveListingReader(ArchiveMembers* members);
    void read(QByteArrayView piece);
    // Reads what is left: a last line without its line end, the last record.
    void finish();

private:
    void readLine(QByteArrayView line);
    void readRecordLine(QByteArrayView line);
    void flushRecord();
    void addHardLinks();

    ArchiveMembers* m_members;
    QByteArray m_partialLine; // the start of a line whose end has not come yet
    bool m_lineEndKnown = false;
    bool m_crlf = false; // lines end with "\r\n"
    // Whether a "----------" line was seen, and whether a value spread over lines (a comment) is
    // being passed over.
    bool m_inMembers = false;
    bool m_inBlockValue = false;
    bool m_valueMayOpen = false; // the line before was a property with no value on it
    // The record being read.
    QByteArray m_path;
    qint64 m_size = 0;
    bool m_isFolder = false;
    bool m_isLink = false;
    QByteArray m_linkTarget;
    QByteArray m_hardLinkTarget;
    QByteArray m_crc; // as printed, in hex; empty where none is stored
    // Hard links (name, the name of the file they share), entered once every file is known.
    QList<QPair<QByteArray, QByteArray>> m_hardLinks;
};
