#include "foldertools/engine/ArchiveListing.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/FileSystemName.h"
#include "foldertools/engine/ArchiveNames.h"

#include <QVarLengthArray>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString memberKey(QByteArrayView storedName)
{
    return normalizeArchivePath(fileSystemString(storedName));
}

// A mode as ls shows it: ten characters, the first the type.
bool isModeText(QByteArrayView token)
{
    return token.size() == 10;
}

// 7-Zip's attributes: Windows letters (D for a folder), then the POSIX mode where it has one
// ("A lrwxrwxrwx", "D drwxr-xr-x"); 7z archives mark folders by these alone, without "Folder = +".
struct SevenZipAttributes
{
    bool folder = false;
    bool link = false;
};

SevenZipAttributes readAttributes(QByteArrayView attributes)
{
    SevenZipAttributes read;
    qsizetype i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && isBlank(attributes.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < attributes.size() && !isBlank(attributes.at(i)))
            ++i;
        const QByteArrayView token = attributes.sliced(start, i - start);
        if (token.isEmpty())
            break;
        if (isModeText(token)) {
            read.link = read.link || token.front() == 'l';
            read.folder = read.folder || token.front() == 'd';
        } else {
            read.folder = read.folder || token.contains('D');
        }
    }
    return read;
}

// The blank-separated fields at the start of a line, as views into it, up to `max`.
using Fields = QVarLengthArray<QByteArrayView, 8>;
Fields leadingFields(QByteArrayView line, int max)
{
    Fields fields;
    qsizetype i = 0;
    while (fields.size() < max) {
        while (i < line.size() && isBlank(line.at(i)))
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line.at(i)))
            ++i;
        fields.append(line.sliced(start, i - start));
    }
    return fields;
}

// The rest of the line after `field` and the one blank that follows it.
QByteArrayView restAfter(QByteArrayView line, QByteArrayView field)
{
    const qsizetype end = field.data() - line.data() + field.size() + 1;
    return end <= line.size() ? line.sliced(end) : QByteArrayView();
}

bool isOctal(QByteArrayView text, qsizetype at)
{
    return at < text.size() && text.at(at) >= '0' && text.at(at) <= '7';
}

// The character a C escape letter stands for; 0 for a letter that stands for itself.
char controlOfEscape(char letter)
{
    switch (letter) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return 0;
    }
}

// Decodes the escape at `text[i]` (a backslash) onto `out` and returns the index after it. Both
// tars write C escapes: "\n" and the like, "\ooo" in octal for any other byte they will not print,
// a backslash before a backslash (and GNU tar one before a quote).
qsizetype decodeEscape(QByteArrayView text, qsizetype i, QByteArray* out)
{
    if (i + 1 >= text.size()) {
        *out += '\\';
        return i + 1;
    }
    if (isOctal(text, i + 1)) {
        int value = 0;
        qsizetype k = i + 1;
        for (; k < text.size() && k < i + 4 && isOctal(text, k); ++k)
            value = value * 8 + (text.at(k) - '0');
        *out += static_cast<char>(value);
        return k;
    }
    const char letter = text.at(i + 1);
    const char control = controlOfEscape(letter);
    *out += control ? control : letter;
    return i + 2;
}

} // namespace

QByteArray unescapeBsdTarName(QByteArrayView name)
{
    QByteArray plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        if (name.at(i) == '\\')
            i = decodeEscape(name, i, &plain);
        else
            plain += name.at(i++);
    }
    return plain;
}

namespace {

// A name in GNU tar's "c" style: a quoted string at the start of `text`. The decoded name goes to
// `out`; the result is the index after the closing quote, or -1 when the text holds no such string.
qsizetype readQuotedName(QByteArrayView text, QByteArray* out)
{
    if (text.isEmpty() || text.front() != '"')
        return -1;
    for (qsizetype i = 1; i < text.size();) {
        const char c = text.at(i);
        if (c == '"')
            return i + 1;
        if (c == '\\') {
            i = decodeEscape(text, i, out);
        } else {
            *out += c;
            ++i;
        }
    }
    return -1;
}

} // namespace

ArchiveListingReader::ArchiveListingReader(Layout layout, ArchiveMembers* members)
    : m_layout(layout), m_members(members)
{
}

void ArchiveListingReader::read(QByteArrayView piece)
{
    qsizetype start = 0;
    if (!m_partialLine.isEmpty()) {
        const qsizetype end = piece.indexOf('\n');
        if (end < 0) {
            m_partialLine += piece;
            return;
        }
        m_partialLine += piece.first(end);
        readLine(m_partialLine);
        m_partialLine.truncate(0);
        start = end + 1;
    }
    // Whole lines are read where they lie in the piece; only a cut line's start is kept.
    for (qsizetype end = piece.indexOf('\n', start); end >= 0; end = piece.indexOf('\n', start)) {
        readLine(piece.sliced(start, end - start));
        start = end + 1;
    }
    m_partialLine += piece.sliced(start);
}

void ArchiveListingReader::finish()
{
    if (!m_partialLine.isEmpty())
        readLine(m_partialLine);
    m_partialLine.clear();
    if (m_layout == Layout::SevenZipTechnical)
        flushSevenZipRecord();
    addHardLinks();
}

void ArchiveListingReader::addHardLinks()
{
    for (const auto& [name, fileName] : std::as_const(m_hardLinks)) {
        const auto file = m_members->constFind(memberKey(fileName));
        const QString key = memberKey(name);
        if (key.isEmpty() || file == m_members->cend() || file.value().isLink)
            continue;
        ArchiveMember member;
        member.storedName = fileSystemString(name);
        member.size = file.value().size;
        member.hardLinkTo = file.value().hardLinkTo.isEmpty() ? file.value().storedName : file.value().hardLinkTo;
        m_members->insert(key, member);
    }
    m_hardLinks.clear();
}

void ArchiveListingReader::readLine(QByteArrayView line)
{
    // tar on Windows ends its lines with "\r\n"; a name's own carriage return comes escaped.
    if (line.endsWith('\r'))
        line.chop(1);
    if (m_layout == Layout::SevenZipTechnical)
        readSevenZipLine(line);
    else
        readTarLine(line);
}

void addArchiveMember(ArchiveMembers* members, const QString& storedName, qint64 size, bool isLink,
                      const QByteArray* linkTarget)
{
    const QString key = normalizeArchivePath(storedName);
    if (key.isEmpty())
        return;
    ArchiveMember member;
    member.storedName = storedName;
    member.isLink = isLink;
    member.targetKnown = isLink && linkTarget;
    if (member.targetKnown)
        member.linkTarget = *linkTarget;
    member.size = member.targetKnown ? member.linkTarget.size() : size;
    // Moved in, not copied: a listing enters every member of a large archive this way.
    members->emplace(key, std::move(member));
}

void ArchiveListingReader::addMember(const QByteArray& storedName, qint64 size, bool isLink, bool targetKnown,
                                     const QByteArray& linkTarget)
{
    addArchiveMember(m_members, fileSystemString(storedName), size, isLink, targetKnown ? &linkTarget : nullptr);
}

void ArchiveListingReader::readSevenZipLine(QByteArrayView line)
{
    static constexpr QByteArrayView kPath("Path = ");
    static constexpr QByteArrayView kSize("Size = ");
    static constexpr QByteArrayView kFolder("Folder = +");
    static constexpr QByteArrayView kAttributes("Attributes = ");
    static constexpr QByteArrayView kSymbolicLink("Symbolic Link = ");
    static constexpr QByteArrayView kHardLink("Hard Link = ");
    if (!m_inMembers) {
        m_inMembers = line.trimmed() == QByteArrayView("----------");
        return;
    }
    // A name is taken whole, blanks at either end included.
    if (line.trimmed().isEmpty()) {
        flushSevenZipRecord();
    } else if (line.startsWith(kPath)) {
        m_path = line.sliced(kPath.size()).toByteArray();
    } else if (line.startsWith(kSize)) {
        bool ok = false;
        const qint64 size = line.sliced(kSize.size()).trimmed().toLongLong(&ok);
        m_size = ok ? size : 0;
    } else if (line.startsWith(kFolder)) {
        m_isFolder = true;
    } else if (line.startsWith(kAttributes)) {
        const SevenZipAttributes attributes = readAttributes(line.sliced(kAttributes.size()));
        m_isLink = m_isLink || attributes.link;
        m_isFolder = m_isFolder || attributes.folder;
    } else if (line.startsWith(kSymbolicLink)) {
        m_linkTarget = line.sliced(kSymbolicLink.size()).toByteArray();
        m_isLink = m_isLink || !m_linkTarget.isEmpty();
    } else if (line.startsWith(kHardLink)) {
        m_hardLinkTarget = line.sliced(kHardLink.size()).toByteArray();
    }
}

void ArchiveListingReader::flushSevenZipRecord()
{
    if (!m_path.isEmpty() && !m_isFolder && !m_hardLinkTarget.isEmpty())
        m_hardLinks.append({m_path, m_hardLinkTarget});
    else if (!m_path.isEmpty() && !m_isFolder)
        addMember(m_path, m_size, m_isLink, !m_linkTarget.isEmpty(), m_linkTarget);
    m_path.truncate(0);
    m_size = 0;
    m_isFolder = false;
    m_isLink = false;
    m_linkTarget.truncate(0);
    m_hardLinkTarget.truncate(0);
}

void ArchiveListingReader::readTarLine(QByteArrayView line)
{
    // Files, symbolic links ('l') and hard links ('h'): folders, devices and pipes have no
    // content of their own to compare.
    if (line.isEmpty() || (line.front() != '-' && line.front() != 'l' && line.front() != 'h'))
        return;
    const bool isLink = line.front() == 'l';
    const bool isHardLink = line.front() == 'h';
    const Fields fields = leadingFields(line, 8);
    const bool gnu = fields.size() >= 5 && fields.at(1).contains('/');
    if (!gnu && fields.size() < 8)
        return;
    // GNU: mode owner/group size date time name; ls: mode links owner group size month day time name.
    bool ok = false;
    const qint64 size = fields.at(gnu ? 2 : 4).toLongLong(&ok);
    if (!ok)
        return;
    // What stands between a link's name and its target.
    const QByteArrayView separator = isHardLink ? QByteArrayView(" link to ") : QByteArrayView(" -> ");
    const bool named = isLink || isHardLink;
    const QByteArrayView rest = restAfter(line, fields.at(gnu ? 4 : 7));
    QByteArray name;
    QByteArray target;
    const qsizetype quotedEnd = gnu ? readQuotedName(rest, &name) : -1;
    if (quotedEnd >= 0) {
        // A quoted name ends at its closing quote, whatever arrows it holds.
        if (named
            && (!rest.sliced(quotedEnd).startsWith(separator)
                || readQuotedName(rest.sliced(quotedEnd + separator.size()), &target) < 0))
            return;
    } else {
        // Unquoted (bsdtar, or a tar told otherwise), a link's name ends at the first separator.
        const qsizetype at = named ? rest.indexOf(separator) : -1;
        if (named && at < 0)
            return;
        const QByteArrayView plainName = named ? rest.first(at) : rest;
        const QByteArrayView plainTarget = named ? rest.sliced(at + separator.size()) : QByteArrayView();
        name = gnu ? plainName.toByteArray() : unescapeBsdTarName(plainName);
        target = gnu ? plainTarget.toByteArray() : unescapeBsdTarName(plainTarget);
    }
    if (isHardLink)
        m_hardLinks.append({name, target});
    else
        addMember(name, size, isLink, isLink, target);
}

void noteMembersBelow(ArchiveMembers* members)
{
    // A member has members below it only where another name goes on past its name with a '/':
    // most archives have none, and the names are sorted only when one has. Each name's leading
    // parts are noted from the longest on, until one already noted: its own are noted with it.
    const auto units = [](const QString& text) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    };
    std::unordered_set<std::u16string_view> leadingParts;
    for (auto it = members->keyBegin(); it != members->keyEnd(); ++it) {
        const std::u16string_view key = units(*it);
        for (std::size_t slash = key.rfind(u'/'); slash != std::u16string_view::npos && slash > 0;
             slash = key.rfind(u'/', slash - 1)) {
            if (!leadingParts.insert(key.substr(0, slash)).second)
                break;
        }
    }
    QStringList above;
    for (auto it = members->keyBegin(); it != members->keyEnd(); ++it) {
        if (leadingParts.count(units(*it)))
            above.append(*it);
    }
    if (above.isEmpty())
        return;
    QStringList keys = members->keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& key : std::as_const(above)) {
        const QString prefix = key + QLatin1Char('/');
        for (auto below = std::lower_bound(keys.cbegin(), keys.cend(), prefix);
             below != keys.cend() && below->startsWith(prefix); ++below)
            (*members)[key].storedBelow.append(members->value(*below).storedName);
    }
}
