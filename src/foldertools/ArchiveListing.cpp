#include "foldertools/ArchiveListing.h"

#include "foldertools/ArchiveNames.h"

#include <QVarLengthArray>

namespace {

// Calls `take(line)` for every line of `text`, split at '\n' with a '\r' before it dropped
// (tar on Windows ends its lines so).
template <typename Take>
void forEachLine(QStringView text, Take take)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        take(line);
        start = end + 1;
    }
}

struct SevenZipRecord
{
    QString path;
    qint64 size = 0;
    bool isFolder = false;
    bool isLink = false;

    void flushInto(QHash<QString, qint64>* members)
    {
        if (!path.isEmpty() && !isFolder && !isLink) {
            const QString key = normalizeArchivePath(path);
            if (!key.isEmpty())
                members->insert(key, size);
        }
        *this = SevenZipRecord();
    }
};

// 7-Zip shows the POSIX mode of a member after its Windows attributes ("A lrwxrwxrwx"); a mode
// of type 'l' is a symbolic link.
bool attributesNameLink(QStringView attributes)
{
    for (QStringView word : attributes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.size() == 10 && word.front() == QLatin1Char('l'))
            return true;
    }
    return false;
}

// The white-space separated fields at the start of a line, as views into it, up to `max`.
using Fields = QVarLengthArray<QStringView, 9>;
Fields leadingFields(QStringView line, int max)
{
    Fields fields;
    qsizetype i = 0;
    while (fields.size() < max) {
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && !line.at(i).isSpace())
            ++i;
        fields.append(line.mid(start, i - start));
    }
    return fields;
}

// The rest of the line after `field` and the one blank that follows it.
QStringView restAfter(QStringView line, QStringView field)
{
    const qsizetype end = field.data() - line.data() + field.size() + 1;
    return end <= line.size() ? line.mid(end) : QStringView();
}

// bsdtar writes a backslash as "\\" and a byte it will not print as "\ooo" (octal), whatever the
// locale: undone here, the bytes decoded as UTF-8.
QString unescapeBsdTarName(QStringView name)
{
    if (!name.contains(QLatin1Char('\\')))
        return name.toString();
    const QByteArray bytes = name.toUtf8();
    QByteArray plain;
    plain.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '7'; };
        if (bytes[i] == '\\' && i + 1 < bytes.size() && bytes[i + 1] == '\\') {
            plain += '\\';
            ++i;
        } else if (bytes[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            plain += static_cast<char>(bytes.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            plain += bytes[i];
        }
    }
    return QString::fromUtf8(plain);
}

} // namespace

void read7ZipTechnicalListing(QStringView output, QHash<QString, qint64>* members)
{
    static const QLatin1String kPath("Path = ");
    static const QLatin1String kSize("Size = ");
    static const QLatin1String kFolder("Folder = +");
    static const QLatin1String kAttributes("Attributes = ");
    SevenZipRecord record;
    bool inMembers = false;
    forEachLine(output, [&](QStringView rawLine) {
        const QStringView line = rawLine.trimmed();
        if (!inMembers) {
            inMembers = line == QLatin1String("----------");
            return;
        }
        if (line.isEmpty()) {
            record.flushInto(members);
        } else if (line.startsWith(kPath)) {
            record.path = line.mid(kPath.size()).trimmed().toString();
        } else if (line.startsWith(kSize)) {
            bool ok = false;
            const qint64 size = line.mid(kSize.size()).trimmed().toLongLong(&ok);
            record.size = ok ? size : 0;
        } else if (line.startsWith(kFolder)) {
            record.isFolder = true;
        } else if (line.startsWith(kAttributes)) {
            record.isLink = attributesNameLink(line.mid(kAttributes.size()));
        }
    });
    record.flushInto(members);
}

void readTarVerboseListing(QStringView output, QHash<QString, qint64>* members)
{
    forEachLine(output, [&](QStringView line) {
        // Regular files only: 'd' folders, 'l' and 'h' links, devices and pipes have no content
        // of their own to compare.
        if (line.isEmpty() || line.front() != QLatin1Char('-'))
            return;
        const Fields fields = leadingFields(line, 8);
        QStringView sizeField;
        QString name;
        if (fields.size() >= 5 && fields.at(1).contains(QLatin1Char('/'))) {
            sizeField = fields.at(2); // GNU: mode owner/group size date time name
            name = restAfter(line, fields.at(4)).toString();
        } else if (fields.size() >= 8) {
            sizeField = fields.at(4); // ls: mode links owner group size month day time name
            name = unescapeBsdTarName(restAfter(line, fields.at(7)));
        } else {
            return;
        }
        bool ok = false;
        const qint64 size = sizeField.toLongLong(&ok);
        if (!ok)
            return;
        const QString key = normalizeArchivePath(name);
        if (!key.isEmpty())
            members->insert(key, size);
    });
}
