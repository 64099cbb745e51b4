/*
 * Turns the parsed data of two MP3 files into the ordered list of rows that is shown and counted
 * for differences. Each row pairs the same property of both sides as text, under the group that
 * was current when it was added. Fixed properties come in a set order, while tags with free names
 * are matched by name through addNamedRows.
 */
#include "content/engine/Mp3CompareRows.h"

#include "core/Translate.h"

#include <QStringList>

namespace {

QString sizeText(const Mp3Info& info)
{
    // A file that could not be opened gets an empty text, which keeps it apart from an opened file
    // of zero bytes.
    return info.opened ? exactByteCount(info.fileSize) : QString();
}

QString presenceText(bool present)
{
    return present ? trText("✔ Yes") : trText("✖ No");
}

// The named values of both sides, one row a name: the left side's names in their order, then
// the right side's others; a side without the name shows nothing.
template <typename Add>
void addNamedRows(const QList<QPair<QString, QString>>& left, const QList<QPair<QString, QString>>& right,
                  const Add& add)
{
    const auto valueOf = [](const QList<QPair<QString, QString>>& values, const QString& name) {
        for (const auto& [key, value] : values) {
            if (key == name)
                return value;
        }
        return QString();
    };
    // Collecting the names first gives a name found on both sides a single row. Left names A, B
    // and right names B, C give the rows A, B, C, with the right value empty for A and the left
    // one empty for C.
    QStringList names;
    for (const auto* side : {&left, &right}) {
        for (const auto& named : *side) {
            if (!names.contains(named.first))
                names << named.first;
        }
    }
    for (const QString& name : std::as_const(names))
        add(name, valueOf(left, name), valueOf(right, name));
}

} // namespace

QList<ComparedRow> mp3CompareRows(const Mp3Info& left, const Mp3Info& right)
{
    QList<ComparedRow> rows;
    QString group;
    QString groupIcon;
    // Each group has an icon of our own: emoji are missing from many a system's fonts.
    const auto section = [&](const QString& title, const char* icon) {
        // Adds no row itself: it only sets the group and icon that the following property calls
        // copy into their rows. It therefore has to come before the properties of its group, and a
        // section without properties leaves no trace in the list.
        group = title;
        groupIcon = QLatin1String(icon);
    };
    const auto property = [&](const QString& name, const QString& leftValue, const QString& rightValue) {
        rows.append({group, name, {leftValue, rightValue}, groupIcon});
    };

    section(trText("File"), ":/icons/page.png");
    property(trText("File size"), sizeText(left), sizeText(right));
    section(trText("ID3v2 tags"), ":/icons/tag.png");
    property(trText("Title"), left.title, right.title);
    property(trText("Artist"), left.artist, right.artist);
    property(trText("Album"), left.album, right.album);
    property(trText("Year"), left.year, right.year);
    property(trText("Genre"), left.genre, right.genre);
    property(trText("Track number"), left.track, right.track);
    property(trText("Comment"), left.comment, right.comment);
    // These rows join the ID3v2 group, which is still the current one. property is passed as the
    // callback, so they are built just like the fixed rows.
    addNamedRows(left.otherFrames, right.otherFrames, property);
    // The names below repeat those of the ID3v2 rows, so only the group tells the two sets apart.
    section(trText("ID3v1 tags"), ":/icons/tag.png");
    property(trText("Title"), left.id3v1.title, right.id3v1.title);
    property(trText("Artist"), left.id3v1.artist, right.id3v1.artist);
    property(trText("Album"), left.id3v1.album, right.id3v1.album);
    property(trText("Year"), left.id3v1.year, right.id3v1.year);
    property(trText("Genre"), left.id3v1.genre, right.id3v1.genre);
    property(trText("Track number"), left.id3v1.track, right.id3v1.track);
    property(trText("Comment"), left.id3v1.comment, right.id3v1.comment);
    section(trText("MPEG audio"), ":/icons/audio.png");
    property(trText("Bitrate"), left.bitrate, right.bitrate);
    property(trText("Sample rate"), left.sampleRate, right.sampleRate);
    property(trText("Duration"), left.duration, right.duration);
    property(trText("Audio data"), left.audioDigest, right.audioDigest);
    // The group appears as soon as one side has the tag, and is left out when neither does. The
    // last section reports the tag's presence in either case.
    if (left.hasApe || right.hasApe) {
        section(trText("APE tag"), ":/icons/tag.png");
        addNamedRows(left.apeItems, right.apeItems, property);
    }
    // These rows are added for every pair, so a tag that is missing on one side counts as a
    // difference even where its fields are empty on both.
    section(trText("Tag blocks"), ":/icons/drawer.png");
    property(trText("ID3v2 tag"), presenceText(left.hasId3v2), presenceText(right.hasId3v2));
    property(trText("ID3v1 tag"), presenceText(left.hasId3v1), presenceText(right.hasId3v1));
    property(trText("APE tag"), presenceText(left.hasApe), presenceText(right.hasApe));
    return rows;
}
