#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

// File names are bytes on Unix; most are UTF-8, but an old archive may hold Latin-1 names or a
// stray byte. Decoding those with replacement characters would lose them: two different names
// could read the same, and a path rebuilt from the text would reach another file or none. So a
// name that is not valid UTF-8 keeps each undecodable byte b as the lone surrogate U+DC00 + b,
// which no valid name can contain, and turns back into exactly the same bytes.

// The text of a name or path as the file system gave it.
QString fileSystemString(QByteArrayView bytes);
// The bytes to hand to the file system for a text made by fileSystemString (or any other text).
QByteArray fileSystemBytes(const QString& text);
// Whether the text holds a byte kept by fileSystemString.
bool holdsKeptBytes(QStringView text);
bool isKeptByte(QChar c);
// The byte a kept-byte character stands for.
uchar keptByteOf(QChar c);
// The text for people: each kept byte, and a carriage return (which would show as nothing),
// shown as "\xHH".
QString readableFileSystemName(const QString& text);
// The same on one line, for a log line, a list row or a report: each line end and every other
// control character (C0 and DEL) shown as "\xHH" too.
QString oneLineFileSystemName(const QString& text);
// How a file's content shows a kept byte: "<E9>".
QString keptByteEscape(QChar c);
// The text with each kept byte shown as its escape.
QString withKeptBytesEscaped(QStringView text);

// A settings store writes its text as UTF-8, which has no room for kept bytes: a text holding them
// is stored as its bytes instead, and read back from either form.
QVariant settingsValueOfPath(const QString& path);
QString pathOfSettingsValue(const QVariant& value);

// `path` made absolute against the current folder and cleaned, its kept bytes kept: QFileInfo and
// QDir take a relative path through the system's encoding, which has no room for them.
QString absoluteFileSystemPath(const QString& path);

class QFile;
// Opens the file at `path` for reading (with `extra` modes such as Unbuffered) through its name's
// bytes: QFile takes a name through the system's encoding, which has no room for kept bytes.
bool openForReading(QFile& file, const QString& path, QIODevice::OpenMode extra = {});

struct stat;
// The system takes a path of fewer than PATH_MAX bytes in one call and refuses a longer one ("File
// name too long"), though it reaches the same file step by step from the current folder. So a
// longer path is walked down with openat, whole names of fewer than PATH_MAX bytes at a time, and
// reaches what a shell reaches with `cd` one part after another. Each returns as the call it stands
// for: -1 with errno set on failure. Unix only.
int openFileSystemPath(const QString& path, int flags);
int statFileSystemPath(const QString& path, struct stat* info);
// Renames `from` in the folder `fromFolder` to `to` in `toFolder` (folder handles, AT_FDCWD for the
// current folder), never over an entry already at `to`: -1 with errno EEXIST then. Unix only.
int renameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);
// Why the system finds nothing it can reach at `path`: empty when something is there or when
// nothing is (a missing name or folder), else the system's reason ("File name too long",
// "Permission denied").
QString pathUnreachableReason(const QString& path);
// The same for one call that takes the whole path without following its last link, as most
// operations make: a path past PATH_MAX is out of their reach ("File name too long") though
// pathUnreachableReason finds it, and that is no sign that it is gone.
QString pathOutOfReach(const QString& path);

// A path as the user typed it: kept exactly where something exists at it (a name may begin or end
// with a blank), else without the blanks around it, which a typed or pasted path mostly has by
// accident.
QString enteredPath(const QString& text);
