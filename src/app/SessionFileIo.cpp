#include "app/SessionFileIo.h"

#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QFile>
#include <QJsonDocument>

bool readJsonObjectFile(const QString& path, QJsonObject* object, bool* unreadable, QString* damage)
{
    QFile file;
    *unreadable = !nonRegularFileRefusal(path).isEmpty() || !openForReading(file, path);
    if (*unreadable)
        return false;
    QJsonParseError error;
    const QByteArray bytes = file.readAll();
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (!damage)
            return false;
        if (bytes.isEmpty())
            *damage = trText("it is empty");
        else if (bytes.count('\0') == bytes.size())
            *damage = trText("it holds zero bytes");
        else if (error.error != QJsonParseError::NoError)
            *damage = trText("it does not read as JSON from byte %1 on").arg(error.offset);
        else
            *damage = trText("it holds no JSON object");
        return false;
    }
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
