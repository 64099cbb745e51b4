#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

// The reader of the outside programs' listings. It adds the file members it finds to
// `members` (normalised member path -> size in bytes; a path seen twice keeps the later size, as
// a full extraction keeps the later file). Folders and links are never entered: a link is no
// content to compare, and its target may lie anywhere.
//
// 7-Zip's technical listing ("7z l -slt"): the block before the "----------" line describes the
// archive itself (its "Path = " is the archive's own name) and is not a member.
//
// A tar verbose listing ("tar -tvf"), in GNU tar's layout (mode, owner/group, size, date, time,
// name) or in the ls -l layout of bsdtar (mode, links, owner, group, size, month, day, time or
// year, name). The name is the rest of the line after the time, taken exactly: runs of spaces
// inside it stay.
//
// Both programs write UTF-8 here (they run in a UTF-8 locale), and the reader takes the bytes as
// they come: pieces cut anywhere, inside a line or inside a character, are read while the program
// is still writing the rest, in one pass without a copy of the whole output.
class ArchiveListingReader
{
public:
    enum class Layout { SevenZipTechnical, TarVerbose };

    ArchiveListingReader(Layout layout, QHash<QString, qint64>* members);
    void read(QByteArrayView piece);
    // Reads what is left: a last line without its line end, 7-Zip's last record.
    void finish();

private:
    void readLine(QByteArrayView line);
    void readSevenZipLine(QByteArrayView line);
    void readTarLine(QByteArrayView line);
    void flushSevenZipRecord();

    Layout m_layout;
    QHash<QString, qint64>* m_members;
    QByteArray m_partialLine; // the start of a line whose end has not come yet
    // 7-Zip: whether the archive's own block is behind, and the record being read.
    bool m_inMembers = false;
    QByteArray m_path;
    qint64 m_size = 0;
    bool m_isFolder = false;
    bool m_isLink = false;
};
