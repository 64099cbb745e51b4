#include "foldertools/ArchiveListing.h"

#include "foldertools/ArchiveNames.h"

#include <QVarLengthArray>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString memberKey(QByteArrayView name)
{
    return normalizeArchivePath(QString::fromUtf8(name));
}

// 7-Zip shows the POSIX mode of a member after its Windows attributes ("A lrwxrwxrwx"); a mode
// of type 'l' is a symbolic link.
bool attributesNameLink(QByteArrayView attributes)
{
    qsizetype i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && isBlank(attributes.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < attributes.size() && !isBlank(attributes.at(i)))
            ++i;
        if (i - start == 10 && attributes.at(start) == 'l')
            return true;
    }
    return false;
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

// bsdtar writes a backslash as "\\" and a byte it will not print as "\ooo" (octal), whatever the
// locale: undone here.
QByteArray unescapeBsdTarName(QByteArrayView name)
{
    QByteArray plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == '\\' && i + 1 < name.size() && name.at(i + 1) == '\\') {
            plain += '\\';
            ++i;
        } else if (name.at(i) == '\\' && isOctal(name, i + 1) && isOctal(name, i + 2) && isOctal(name, i + 3)) {
            plain += static_cast<char>((name.at(i + 1) - '0') * 64 + (name.at(i + 2) - '0') * 8 + (name.at(i + 3) - '0'));
            i += 3;
        } else {
            plain += name.at(i);
        }
    }
    return plain;
}

} // namespace

ArchiveListingReader::ArchiveListingReader(Layout layout, QHash<QString, qint64>* members)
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
}

void ArchiveListingReader::readLine(QByteArrayView line)
{
    // tar on Windows ends its lines with "\r\n".
    if (line.endsWith('\r'))
        line.chop(1);
    if (m_layout == Layout::SevenZipTechnical)
        readSevenZipLine(line);
    else
        readTarLine(line);
}

void ArchiveListingReader::readSevenZipLine(QByteArrayView rawLine)
{
    static constexpr QByteArrayView kPath("Path = ");
    static constexpr QByteArrayView kSize("Size = ");
    static constexpr QByteArrayView kFolder("Folder = +");
    static constexpr QByteArrayView kAttributes("Attributes = ");
    const QByteArrayView line = rawLine.trimmed();
    if (!m_inMembers) {
        m_inMembers = line == QByteArrayView("----------");
        return;
    }
    if (line.isEmpty()) {
        flushSevenZipRecord();
    } else if (line.startsWith(kPath)) {
        m_path = line.sliced(kPath.size()).trimmed().toByteArray();
    } else if (line.startsWith(kSize)) {
        bool ok = false;
        const qint64 size = line.sliced(kSize.size()).trimmed().toLongLong(&ok);
        m_size = ok ? size : 0;
    } else if (line.startsWith(kFolder)) {
        m_isFolder = true;
    } else if (line.startsWith(kAttributes)) {
        m_isLink = attributesNameLink(line.sliced(kAttributes.size()));
    }
}

void ArchiveListingReader::flushSevenZipRecord()
{
    if (!m_path.isEmpty() && !m_isFolder && !m_isLink) {
        const QString key = memberKey(m_path);
        if (!key.isEmpty())
            m_members->insert(key, m_size);
    }
    m_path.truncate(0);
    m_size = 0;
    m_isFolder = false;
    m_isLink = false;
}

void ArchiveListingReader::readTarLine(QByteArrayView line)
{
    // Regular files only: 'd' folders, 'l' and 'h' links, devices and pipes have no content of
    // their own to compare.
    if (line.isEmpty() || line.front() != '-')
        return;
    const Fields fields = leadingFields(line, 8);
    const bool gnu = fields.size() >= 5 && fields.at(1).contains('/');
    if (!gnu && fields.size() < 8)
        return;
    // GNU: mode owner/group size date time name; ls: mode links owner group size month day time name.
    bool ok = false;
    const qint64 size = fields.at(gnu ? 2 : 4).toLongLong(&ok);
    if (!ok)
        return;
    const QByteArrayView name = restAfter(line, fields.at(gnu ? 4 : 7));
    const QString key = memberKey(!gnu && name.contains('\\') ? QByteArrayView(unescapeBsdTarName(name)) : name);
    if (!key.isEmpty())
        m_members->insert(key, size);
}
