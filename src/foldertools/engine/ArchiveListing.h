#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <optional>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One listed member: a file or a symbolic link, as the archive stores it.
struct ArchiveMember
{
    // The name exactly as stored (undecodable bytes kept, see core/FileSystemName): what the
    // programs are given to extract it, "./" and a leading "/" included.
    QString storedName;
    // Of a file its content's; of a link the length of its target text, which is what the
    // compare compares (a link's target may lie anywhere and is never followed).
    qint64 size = 0;
    bool isLink = false;
    // Whether the listing gave the link's target: a tar listing does, 7-Zip's does for tar
    // archives only (in a zip or 7z the target text is the member's content).
    bool targetKnown = false;
    QByteArray linkTarget;
    // A hard link: the stored name of the file member whose content it shares (its size is that
    // file's). Empty for any other member.
    QString hardLinkTo;
    // The stored names of the members below this one's name ("a/b" below a file or link "a"),
    // which 7-Zip would take along when asked for this one. Empty for nearly every member.
    QStringList storedBelow;
};

// Listing key (normalizeArchivePath of the stored name) -> member.
using ArchiveMembers = QHash<QString, ArchiveMember>;

// Enters a file or link member under its listing key; nothing for a name without one. A key seen
// twice keeps the later member, as a full extraction keeps the later file. A link's target, when
// the listing gives it, is its content.
void addArchiveMember(ArchiveMembers* members, const QString& storedName, qint64 size, bool isLink,
                      const QByteArray* linkTarget = nullptr);

// What an archive's own list of its members (a zip's central directory, a 7z header) tells,
// read without the programs.
struct ArchiveIndex {
    // The file and link members, named, sized and told from folders as 7-Zip lists them; nothing
    // when 7-Zip might show a name or a kind otherwise than the index says.
    std::optional<ArchiveMembers> members;
    // Whether a stored name holds a line end (7-Zip shows one as '_'); nothing when the index
    // cannot be read: another format, a damaged or encrypted index.
    std::optional<bool> namesHoldLineEnds;
};

// Notes in each member the members below its name (ArchiveMember::storedBelow).
void noteMembersBelow(ArchiveMembers* members);

// A name as bsdtar prints it (C escapes, "\ooo" for other bytes), decoded to the stored bytes.
QByteArray unescapeBsdTarName(QByteArrayView name);

// The reader of the outside programs' listings. It adds the file and link members it finds to
// `members`; a key seen twice keeps the later member, as a full extraction keeps the later file.
// A hard link is entered as a file with the content of the file it names, when that is listed
// too. Folders, devices and pipes are never entered.
//
// 7-Zip's technical listing ("7z l -slt"): the block before the "----------" line describes the
// archive itself (its "Path = " is the archive's own name) and is not a member. Names come as
// 7-Zip prints them: its bytes exactly, but for control characters, which it shows as '_'.
//
// A tar verbose listing ("tar -tvf"), in GNU tar's layout (mode, owner/group, size, date, time,
// name) with names in its "c" quoting style, which escapes every character that could break a
// line or a field; or in the ls -l layout of bsdtar (mode, links, owner, group, size, month, day,
// time or year, name), whose names are escaped too. A link's target follows " -> ".
//
// Both programs run in a UTF-8 locale, and the reader takes the bytes as they come: pieces cut
// anywhere, inside a line or inside a character, are read while the program is still writing the
// rest, in one pass without a copy of the whole output.
class ArchiveListingReader
{
public:
    enum class Layout { SevenZipTechnical, TarVerbose };

    ArchiveListingReader(Layout layout, ArchiveMembers* members);
    void read(QByteArrayView piece);
    // Reads what is left: a last line without its line end, 7-Zip's last record.
    void finish();

private:
    void readLine(QByteArrayView line);
    void readSevenZipLine(QByteArrayView line);
    void readTarLine(QByteArrayView line);
    void flushSevenZipRecord();
    void addMember(const QByteArray& storedName, qint64 size, bool isLink, bool targetKnown,
                   const QByteArray& linkTarget);
    void addHardLinks();

    Layout m_layout;
    ArchiveMembers* m_members;
    QByteArray m_partialLine; // the start of a line whose end has not come yet
    // 7-Zip: whether the archive's own block is behind, and the record being read.
    bool m_inMembers = false;
    QByteArray m_path;
    qint64 m_size = 0;
    bool m_isFolder = false;
    bool m_isLink = false;
    QByteArray m_linkTarget;
    QByteArray m_hardLinkTarget;
    // Hard links (name, the name of the file they share), entered once every file is known.
    QList<QPair<QByteArray, QByteArray>> m_hardLinks;
};
