/*
 * Turns one session record into a JSON object and back. Writer and reader spell the same keys
 * separately, so a renamed key has to change in both. The reader checks the JSON types of the
 * members first, fills a local record and hands it over last, which leaves the caller's entry as
 * it was on failure. Long names are cut through keptSessionName on reading; the writer puts the
 * name out as held.
 */
#include "session/SessionTabEntry.h"

#include "core/Translate.h"

#include <QJsonValue>

QString keptSessionName(const QString& name)
{
    if (name.size() <= kSessionNameMaxChars)
        return name;
    // One place is left for the ellipsis: 300 characters become 255 plus it, 256 in all, which
    // passes whole when read again.
    qsizetype length = kSessionNameMaxChars - 1;
    // When the character at index 254 opens a surrogate pair, its other half lies beyond the cut,
    // so it goes too and the result has 255 characters.
    if (name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length) + QChar(0x2026);
}

QJsonObject sessionEntryToJson(const SessionTabEntry& entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), entry.options.isEmpty() ? 1 : 2);
    object.insert(QStringLiteral("name"), entry.name);
    object.insert(QStringLiteral("type"), entry.type);
    object.insert(QStringLiteral("leftPath"), entry.paths.path[Side::Left]);
    object.insert(QStringLiteral("rightPath"), entry.paths.path[Side::Right]);
    object.insert(QStringLiteral("basePath"), entry.paths.base);
    // ISO form of a local time: to the second, without zone suffix or milliseconds.
    object.insert(QStringLiteral("timestamp"),
                  entry.timestamp.isValid() ? entry.timestamp.toLocalTime().toString(Qt::ISODate) : QString());
    if (!entry.options.isEmpty())
        object.insert(QStringLiteral("options"), entry.options);
    return object;
}

bool sessionEntryFromJson(const QJsonObject& object, SessionTabEntry* entry, QString* error)
{
    // toString gives empty text for a member of another JSON type, so a numeric type is refused
    // like a missing one.
    const QString type = object.value(QStringLiteral("type")).toString();
    if (type.isEmpty()) {
        if (error)
            *error = trText("Session file is missing the type field.");
        return false;
    }
    if (!entry)
        return false;
    // A member of the wrong type is a damaged file, not an empty path: read as empty, it would open
    // a tool on nothing and record that as a run.
    for (const char* key : {"name", "leftPath", "rightPath", "basePath", "timestamp"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Only an absent key counts as undefined; a JSON null is refused.
        if (!value.isUndefined() && !value.isString()) {
            if (error)
                *error = trText("The session's \"%1\" is not text.").arg(QLatin1String(key));
            return false;
        }
    }
    const QJsonValue options = object.value(QStringLiteral("options"));
    if (!options.isUndefined() && !options.isObject()) {
        if (error)
            *error = trText("The session's \"%1\" is not an object.").arg(QStringLiteral("options"));
        return false;
    }
    SessionTabEntry read;
    read.name = keptSessionName(object.value(QStringLiteral("name")).toString());
    read.type = type;
    read.paths.path[Side::Left] = object.value(QStringLiteral("leftPath")).toString();
    read.paths.path[Side::Right] = object.value(QStringLiteral("rightPath")).toString();
    read.paths.base = object.value(QStringLiteral("basePath")).toString();
    read.options = object.value(QStringLiteral("options")).toObject();
    const QString stamp = object.value(QStringLiteral("timestamp")).toString();
    if (!stamp.isEmpty()) {
        // Text without a zone is taken as local time.
        const QDateTime parsed = QDateTime::fromString(stamp, Qt::ISODate);
        if (parsed.isValid())
            read.timestamp = parsed.toLocalTime();
    }
    *entry = read;
    return true;
}
