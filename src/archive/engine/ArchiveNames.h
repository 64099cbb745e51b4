#pragma once

#include "archive/engine/ArchiveListing.h"

#include <QHash>
#include <QString>
#include <QStringList>

// What the archive tools decide from names alone: which files they take as archives, which
// members open as text, and the form of a member path.

// The lower-cased last suffix of the file name is zip, 7z, rar, tar, gz, tgz, bz2, xz, cab or iso.
bool isSupportedArchive(const QString& path);

// The lower-cased last suffix is one of the text formats that open in a text compare.
bool isTextLikeSuffix(const QString& path);

// A member's stored name as listing key: no leading "./" (a tar made of "." stores every name
// so). Nothing else changes: blanks, a leading '/', a backslash (part of a name, as the archive
// programs list it) and any byte stay.
QString normalizeArchivePath(const QString& path);

// Where a member lands below the folder it is extracted into: the programs drop the leading '/'
// of an absolute name.
QString pathBelowFolder(const QString& storedName);

// A compressed tar (name.tar.gz, .tgz, .tar.bz2, .tbz2, .tar.xz, .txz, .tar.zst and the other
// compressors' forms). 7-Zip opens only the
// compression layer of one and sees a single member, the inner .tar; tar opens both layers.
bool isCompressedTar(const QString& path);

// A tar, plain or compressed: tar lists it with names quoted whole, which 7-Zip does not.
bool isTarArchive(const QString& path);

// Whether a member, extracted into a folder, stays inside it: something below the folder (an
// absolute name lands there without its leading '/'), no drive letter, and no ".." part. An
// archive may carry any name at all.
bool isSafeMemberPath(const QString& memberPath);

// The operand that makes tar pick exactly this member: tar reads operands as patterns (GNU tar as
// told by our options, bsdtar always), so the pattern characters are escaped.
QString tarMemberOperand(const QString& memberPath);

// The file dialog filter of both archive tools.
QString archiveDialogFilter();

// The member paths of one listing or of two, each once, sorted as the tools show them: without
// regard to case, the exact order breaking ties so that the rows never depend on a hash's order.
// Called on the worker: sorting a hundred thousand paths would hold up the window.
QStringList sortedMemberPaths(const ArchiveMembers& left, const ArchiveMembers& right = {});
