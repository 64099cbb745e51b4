#include "system/engine/SnapshotJson.h"

#include "core/Translate.h"

#include <QFile>
#include <QJsonObject>

#include <algorithm>

bool holdsOnlyText(const QJsonObject& object)
{
    return std::all_of(object.constBegin(), object.constEnd(), [](const QJsonValue& value) { return value.isString(); });
}

bool loadStringMapFile(const QString& path, QHash<QString, QString>* target, const QString& invalid,
                       QString* error)
{
    QJsonDocument document;
    if (!readJsonFile(path, &document, error))
        return false;
    if (!document.isObject()) {
        if (error)
            *error = invalid;
        return false;
    }
    const QJsonObject object = document.object();
    // A value that is no text is no snapshot this program wrote: it would read as empty.
    if (!holdsOnlyText(object)) {
        if (error)
            *error = invalid;
        return false;
    }
    target->clear();
    target->reserve(object.size());
    for (auto member = object.constBegin(); member != object.constEnd(); ++member)
        target->insert(member.key(), member.value().toString());
    return true;
}

QJsonObject objectOfStrings(const QHash<QString, QString>& entries)
{
    QJsonObject object;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        object.insert(entry.key(), entry.value());
    return object;
}
