#include "app/SessionFileIo.h"

#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"

#include <QFile>
#include <QJsonDocument>

bool readJsonObjectFile(const QString& path, QJsonObject* object, bool* unreadable)
{
    QFile file;
    *unreadable = !nonRegularFileRefusal(path).isEmpty() || !openForReading(file, path);
    if (*unreadable)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

SessionFileRead readSessionFile(const QString& path, SessionTabEntry* record, QString* why)
{
    QJsonObject object;
    bool unreadable = false;
    if (!readJsonObjectFile(path, &object, &unreadable))
        return unreadable ? SessionFileRead::Unreadable : SessionFileRead::NotAnObject;
    return sessionEntryFromJson(object, record, why) ? SessionFileRead::Read : SessionFileRead::Refused;
}

bool writeJsonFile(const QString& path, const QJsonObject& object, QString* error)
{
    return writeFileSafely(path, QJsonDocument(object).toJson(QJsonDocument::Indented), error);
}

QString withFileExtension(const QString& path, const QString& extension)
{
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}
