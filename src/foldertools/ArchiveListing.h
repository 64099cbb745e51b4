#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// The readers of the outside programs' listings. Each adds the file members it finds to
// `members` (normalised member path -> size in bytes; a path seen twice keeps the later size).
// Folders and links are never entered: a link is no content to compare, and its target may lie
// anywhere. One pass over the text, line by line.

// 7-Zip's technical listing ("7z l -slt"). The block before the "----------" line describes the
// archive itself (its "Path = " is the archive's own name) and is not a member.
void read7ZipTechnicalListing(QStringView output, QHash<QString, qint64>* members);

// A tar verbose listing ("tar -tvf"), in GNU tar's layout (mode, owner/group, size, date, time,
// name) or in the ls -l layout of bsdtar (mode, links, owner, group, size, month, day,
// time or year, name). The name is the rest of the line after the time, taken exactly: runs of
// spaces inside it stay.
void readTarVerboseListing(QStringView output, QHash<QString, qint64>* members);
