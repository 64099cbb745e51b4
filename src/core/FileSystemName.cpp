#include "core/FileSystemName.h"

#include "core/SystemError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence starting at `i`, 0 when none starts there.
int validSequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&bytes](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    uint minimum = 0;
    uint code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The text with each kept byte written as `escape` gives it; the text itself when it holds none.
QString withKeptBytesShown(QStringView text, QString (*escape)(QChar))
{
    if (!holdsKeptBytes(text))
        return text.toString();
    QString shown;
    shown.reserve(text.size() + 16);
    for (QChar c : text)
        shown += isKeptByte(c) ? escape(c) : QString(c);
    return shown;
}

QString hexEscape(QChar c)
{
    return QStringLiteral("\\x") + QString::number(keptByteOf(c), 16).toUpper();
}

} // namespace

// A file's content in an encoding whose units span two bytes (UTF-16) may keep a byte below 0x80
// the same way, as U+DC00 + b; a name never holds one, and never gets one back as a byte.
bool isKeptByte(QChar c)
{
    return c.unicode() >= kEscapeBase && c.unicode() <= kEscapeBase + 0xFF;
}

uchar keptByteOf(QChar c)
{
    return uchar(c.unicode() - kEscapeBase);
}

QString fileSystemString(QByteArrayView bytes)
{
    // A listing turns every name of a tree into text, and most names are plain ASCII, which
    // widens without any decoding.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; }))
        return QString::fromLatin1(bytes);
    // Each valid stretch is decoded in one call: nearly every name is one valid stretch.
    QString text;
    qsizetype stretch = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = validSequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        text.append(QString::fromUtf8(bytes.sliced(stretch, i - stretch)));
        text.append(QChar(char16_t(kEscapeBase + uchar(bytes.at(i)))));
        stretch = ++i;
    }
    if (stretch == 0)
        return QString::fromUtf8(bytes);
    text.append(QString::fromUtf8(bytes.sliced(stretch)));
    return text;
}

QByteArray fileSystemBytes(const QString& text)
{
    // A kept byte below 0x80 could only have come from a file's content: written into a name it
    // could make a slash or a NUL of a character, so it goes as any other lone surrogate does.
    const auto keptInName = [](QChar c) { return isKeptByte(c) && keptByteOf(c) >= 0x80; };
    if (std::none_of(text.cbegin(), text.cend(), keptInName))
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!keptInName(text.at(i)))
            continue;
        bytes.append(QStringView(text).mid(start, i - start).toUtf8());
        bytes.append(char(keptByteOf(text.at(i))));
        start = i + 1;
    }
    bytes.append(QStringView(text).mid(start).toUtf8());
    return bytes;
}

bool holdsKeptBytes(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), isKeptByte);
}

QVariant settingsValueOfPath(const QString& path)
{
    return holdsKeptBytes(path) ? QVariant(fileSystemBytes(path)) : QVariant(path);
}

QString pathOfSettingsValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? fileSystemString(value.toByteArray()) : value.toString();
}

namespace {

// The text with each kept byte, and each character `escaped` takes, shown as "\xHH".
template<typename Escaped>
QString withBytesShown(const QString& text, Escaped escaped)
{
    if (std::none_of(text.cbegin(), text.cend(), escaped))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (QChar c : text) {
        if (isKeptByte(c))
            shown += hexEscape(c);
        else if (escaped(c))
            shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

} // namespace

QString readableFileSystemName(const QString& text)
{
    // A carriage return in a name shows as nothing at all where a line feed breaks the line: it
    // is shown as the byte it is, so that "cr\rname.txt" does not pass for "crname.txt".
    return withBytesShown(text, [](QChar c) { return isKeptByte(c) || c == QLatin1Char('\r'); });
}

QString oneLineFileSystemName(const QString& text)
{
    // A line end in a name would split the line that shows it (a log line, a plan row, a report's
    // cell), and another control character shows as nothing or is not allowed there at all: each
    // is shown as the byte it is, like a byte that is not UTF-8.
    return withBytesShown(text, [](QChar c) { return isKeptByte(c) || c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QString keptByteEscape(QChar c)
{
    return QStringLiteral("<%1>").arg(keptByteOf(c), 2, 16, QLatin1Char('0')).toUpper();
}

QString withKeptBytesEscaped(QStringView text)
{
    return withKeptBytesShown(text, keptByteEscape);
}

QString absoluteFileSystemPath(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
#if defined(Q_OS_UNIX)
    // The current folder as the system names it, which need not be UTF-8 either.
    if (const std::unique_ptr<char, void (*)(void*)> current{::getcwd(nullptr, 0), std::free})
        return QDir::cleanPath(fileSystemString(QByteArrayView(current.get())) + QLatin1Char('/') + path);
#endif
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

#if defined(Q_OS_UNIX)
namespace {

// The folder to look up the last part of `bytes` in (the current folder's AT_FDCWD for a path the
// system takes whole), with that part in `rest`; -1 with errno set when a folder on the way
// cannot be opened. A folder handle returned is the caller's to close.
int folderOfLastPart(const QByteArray& bytes, QByteArray* rest)
{
    if (bytes.size() < PATH_MAX) {
        *rest = bytes;
        return AT_FDCWD;
    }
    int folder = AT_FDCWD;
    qsizetype start = 0;
    if (bytes.startsWith('/')) {
        folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return -1;
        start = 1;
    }
    while (bytes.size() - start >= PATH_MAX) {
        // The most whole names that the system takes in one call.
        const qsizetype cut = bytes.lastIndexOf('/', start + PATH_MAX - 2);
        int next = -1;
        int error = ENAMETOOLONG; // one name longer than any path the system takes
        if (cut > start) {
            next = ::openat(folder, bytes.mid(start, cut - start).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            error = errno;
        }
        if (folder != AT_FDCWD)
            ::close(folder);
        if (next < 0) {
            errno = error;
            return -1;
        }
        folder = next;
        start = cut + 1;
    }
    *rest = bytes.mid(start);
    return folder;
}

} // namespace

int openFileSystemPath(const QString& path, int flags)
{
    QByteArray rest;
    const int folder = folderOfLastPart(fileSystemBytes(path), &rest);
    if (folder == -1)
        return -1;
    const int descriptor = ::openat(folder, rest.constData(), flags);
    const int error = errno;
    if (folder != AT_FDCWD)
        ::close(folder);
    errno = error;
    return descriptor;
}

int statFileSystemPath(const QString& path, struct stat* info)
{
    QByteArray rest;
    const int folder = folderOfLastPart(fileSystemBytes(path), &rest);
    if (folder == -1)
        return -1;
    const int result = ::fstatat(folder, rest.constData(), info, 0);
    const int error = errno;
    if (folder != AT_FDCWD)
        ::close(folder);
    errno = error;
    return result;
}

int renameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Some file systems (FUSE ones among them) know no such rename: a hard link refuses to take
    // the place of an entry, and the old name goes once the new one stands. A folder has no hard
    // link: its new name is looked up first, which leaves a moment in which one made under it
    // would be replaced.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) == 0)
        return ::unlinkat(fromFolder, from.constData(), 0);
    if (errno == EEXIST)
        return -1;
    struct stat info;
    if (::fstatat(toFolder, to.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromFolder, from.constData(), toFolder, to.constData());
}
#endif

#if defined(Q_OS_UNIX)
namespace {

// The reason of a lookup that returned `result`: none when it found something or nothing is there.
QString reasonUnlessMissing(int result)
{
    if (result == 0 || errno == ENOENT || errno == ENOTDIR)
        return QString();
    return systemErrorText(errno);
}

} // namespace
#endif

QString pathUnreachableReason(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat info;
    return path.isEmpty() ? QString() : reasonUnlessMissing(statFileSystemPath(path, &info));
#else
    Q_UNUSED(path);
    return QString();
#endif
}

QString pathOutOfReach(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat own;
    return path.isEmpty() ? QString() : reasonUnlessMissing(::lstat(fileSystemBytes(path).constData(), &own));
#else
    Q_UNUSED(path);
    return QString();
#endif
}

bool openForReading(QFile& file, const QString& path, QIODevice::OpenMode extra)
{
#if defined(Q_OS_UNIX)
    const int descriptor = openFileSystemPath(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    if (file.open(descriptor, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
#else
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly | extra);
#endif
}

QString enteredPath(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() == text.size() || trimmed.isEmpty())
        return trimmed;
#if defined(Q_OS_UNIX)
    struct stat info;
    if (::lstat(fileSystemBytes(text).constData(), &info) == 0)
        return text;
#else
    if (QFileInfo::exists(text))
        return text;
#endif
    return trimmed;
}
