#include "archive/engine/ArchiveListing.h"

#include "core/FileSystemName.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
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

// A CRC as 7-Zip prints it: eight hex digits, none for a member without one (an empty file).
std::optional<quint32> crcOf(const QByteArray& text)
{
    bool ok = false;
    const quint32 crc = text.toUInt(&ok, 16);
    return ok && text.size() == 8 ? std::optional<quint32>(crc) : std::nullopt;
}

} // namespace

ArchiveListingReader::ArchiveListingReader(ArchiveMembers* members)
    : m_members(members)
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
    flushRecord();
    addHardLinks();
}

namespace {

// Enters a member as the archive's reading meets it: a name met before counts one more copy.
void enterMember(ArchiveMembers* members, QByteArrayView storedName, ArchiveMember member)
{
    const auto earlier = members->find(archiveMemberKey(storedName));
    if (earlier != members->cend())
        member.copies = earlier.value().copies + 1;
    members->insert(storedName, member);
}

} // namespace

void addHardLinkMember(ArchiveMembers* members, const QByteArray& name, const QByteArray& fileName)
{
    if (archiveMemberKey(name).isEmpty())
        return;
    const auto file = members->find(archiveMemberKey(fileName));
    if (file == members->cend()) {
        // The file it shares is not in the archive (a tar made of part of a tree): the link is
        // listed all the same, as bsdtar and 7-Zip list it, empty, and has no content to open.
        ArchiveMember member;
        member.hardLinkTo = fileSystemString(fileName);
        enterMember(members, name, member);
        return;
    }
    if (file.isLink())
        return;
    const ArchiveMember shared = file.value();
    ArchiveMember member;
    member.size = shared.size;
    member.hardLinkTo = shared.hardLinkTo.isEmpty() ? shared.storedName : shared.hardLinkTo;
    member.crc = shared.crc;
    enterMember(members, name, member);
}

void ArchiveListingReader::addHardLinks()
{
    for (const auto& [name, fileName] : std::as_const(m_hardLinks))
        addHardLinkMember(m_members, name, fileName);
    m_hardLinks.clear();
}

void ArchiveListingReader::readLine(QByteArrayView line)
{
    // 7-Zip on Windows ends its lines with "\r\n", as its first line (an empty one) shows; elsewhere
    // a carriage return at the end of a line is a name's own.
    if (!m_lineEndKnown) {
        m_lineEndKnown = true;
        m_crlf = line == QByteArrayView("\r");
    }
    if (m_crlf && line.endsWith('\r'))
        line.chop(1);
    if (m_inBlockValue) {
        m_inBlockValue = line != QByteArrayView("}");
        return;
    }
    if (m_valueMayOpen && line == QByteArrayView("{")) {
        m_inBlockValue = true;
        m_valueMayOpen = false;
        return;
    }
    m_valueMayOpen = line.endsWith(" = ");
    if (line.trimmed() == QByteArrayView("----------")) {
        // A later separator than the one taken: the earlier one was text inside the archive's
        // block, and whatever followed it was no member.
        flushRecord();
        m_members->clear();
        m_hardLinks.clear();
        m_inMembers = true;
        return;
    }
    if (m_inMembers)
        readRecordLine(line);
}

void addArchiveMember(ArchiveMembers* members, QByteArrayView storedName, qint64 size, bool isLink,
                      const QByteArray* linkTarget, std::optional<quint32> crc)
{
    ArchiveMember member;
    member.isLink = isLink;
    member.targetKnown = isLink && linkTarget;
    if (member.targetKnown)
        member.linkTarget = *linkTarget;
    member.size = member.targetKnown ? member.linkTarget.size() : size;
    member.crc = crc;
    enterMember(members, storedName, member);
}

void ArchiveListingReader::readRecordLine(QByteArrayView line)
{
    static constexpr QByteArrayView kPath("Path = ");
    static constexpr QByteArrayView kSize("Size = ");
    static constexpr QByteArrayView kFolder("Folder = +");
    static constexpr QByteArrayView kAttributes("Attributes = ");
    static constexpr QByteArrayView kSymbolicLink("Symbolic Link = ");
    static constexpr QByteArrayView kHardLink("Hard Link = ");
    static constexpr QByteArrayView kCrc("CRC = ");
    // A name is taken whole, blanks at either end included.
    if (line.trimmed().isEmpty()) {
        flushRecord();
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
    } else if (line.startsWith(kCrc)) {
        m_crc = line.sliced(kCrc.size()).trimmed().toByteArray();
    }
}

void ArchiveListingReader::flushRecord()
{
    if (!m_path.isEmpty() && !m_isFolder && !m_hardLinkTarget.isEmpty())
        m_hardLinks.append({m_path, m_hardLinkTarget});
    else if (!m_path.isEmpty() && !m_isFolder)
        addArchiveMember(m_members, m_path, m_size, m_isLink,
                         m_linkTarget.isEmpty() ? nullptr : &m_linkTarget, crcOf(m_crc));
    m_path.truncate(0);
    m_size = 0;
    m_isFolder = false;
    m_isLink = false;
    m_linkTarget.truncate(0);
    m_hardLinkTarget.truncate(0);
    m_crc.truncate(0);
}

void noteMembersBelow(ArchiveMembers* members)
{
    // A member has members below it only where another name goes on past its name with a '/':
    // most archives have none, and the names are sorted only when one has. Each name's leading
    // parts are noted from the longest on, until one already noted: its own are noted with it.
    // They lie in its folder part, which the members keep once for the whole folder and which
    // noting the names below leaves in place.
    const auto view = [](QByteArrayView bytes) { return std::string_view(bytes.data(), std::size_t(bytes.size())); };
    std::unordered_set<std::string_view> leadingParts;
    const char* lastFolder = nullptr;
    for (auto it = members->cbegin(); it != members->cend(); ++it) {
        const std::string_view folder = view(it.keyParts().first);
        if (folder.empty() || folder.data() == lastFolder)
            continue;
        lastFolder = folder.data();
        for (std::size_t slash = folder.rfind('/'); slash != std::string_view::npos && slash > 0;
             slash = folder.rfind('/', slash - 1)) {
            if (!leadingParts.insert(folder.substr(0, slash)).second)
                break;
        }
    }
    const auto keyOf = [](ArchiveMembers::const_iterator member, std::string* key) {
        const auto [folder, name] = member.keyParts();
        key->assign(folder.data(), std::size_t(folder.size())).append(name.data(), std::size_t(name.size()));
    };
    std::vector<ArchiveMembers::const_iterator> above;
    for (const std::string_view part : leadingParts) {
        const auto member = members->find(QByteArrayView(part.data(), qsizetype(part.size())));
        if (member != members->cend())
            above.push_back(member);
    }
    if (above.empty())
        return;
    std::string key;
    std::vector<std::pair<std::string, ArchiveMembers::const_iterator>> sorted;
    sorted.reserve(std::size_t(members->size()));
    for (auto it = members->cbegin(); it != members->cend(); ++it) {
        keyOf(it, &key);
        sorted.emplace_back(key, it);
    }
    const auto byKey = [](const auto& one, const auto& other) { return one.first < other.first; };
    std::sort(sorted.begin(), sorted.end(), byKey);
    for (const ArchiveMembers::const_iterator& member : above) {
        keyOf(member, &key);
        const std::string prefix = key + '/';
        QStringList storedBelow;
        for (auto below = std::lower_bound(sorted.cbegin(), sorted.cend(), std::make_pair(prefix, member), byKey);
             below != sorted.cend() && below->first.compare(0, prefix.size(), prefix) == 0; ++below)
            storedBelow.append(below->second.value().storedName);
        members->setStoredBelow(member, storedBelow);
    }
}
