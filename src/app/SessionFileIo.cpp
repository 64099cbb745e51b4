/*
 * Turns session and workspace files into JSON objects and back, and sorts each failure into a
 * result the caller can act on. readJsonObjectFile does the reading; the readout functions wrap it
 * and return everything by value, and readSessionFile goes on to turn the object into a session
 * record. Writing goes through a writer whose commit comes last.
 */
#include "app/SessionFileIo.h"

#include "core/DamagedStore.h"
#include "core/SafeFileWriter.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "core/WholeFile.h"

#include <QJsonDocument>

bool readJsonObjectFile(const QString& path, QJsonObject* object, FileRefusal* refusal, QString* damage)
{
    QByteArray bytes;
    *refusal = readWholeFile(path, kSessionFileSizeLimit, &bytes);
    // A kind other than None covers two cases: the file was refused, or the system reported an
    // error. refuses() tells them apart, here for the wording and in readSessionFile for
    // Unreadable against Missing.
    if (refusal->kind != FileRefusal::Kind::None) {
        if (damage)
            *damage = refusal->refuses() ? fileRefusalText(*refusal) : systemErrorText(refusal->error);
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Both tests are needed: "[1]" parses without error and still is no object.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (!damage)
            return false;
        // Emptiness is tested first, since an empty file would also pass the zero-byte test with 0
        // == 0.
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

SessionFileReadout readSessionFile(const QString& path)
{
    SessionFileReadout readout;
    const JsonFileReadout json = readJsonObjectFileReadout(path);
    if (!json.read) {
        readout.why = json.damage;
        // Not read, yet nothing refused: the bytes arrived but held no object.
        if (json.refusal.kind == FileRefusal::Kind::None)
            readout.result = SessionFileRead::NotAnObject;
        else
            readout.result = json.refusal.refuses() ? SessionFileRead::Unreadable : SessionFileRead::Missing;
        return readout;
    }
    readout.result = sessionEntryFromJson(json.object, &readout.record, &readout.why) ? SessionFileRead::Read
                                                                                       : SessionFileRead::Refused;
    return readout;
}

JsonFileReadout readJsonObjectFileReadout(const QString& path)
{
    JsonFileReadout readout;
    readout.read = readJsonObjectFile(path, &readout.object, &readout.refusal, &readout.damage);
    return readout;
}

QString damagedJsonFileText(const QString& lead, const QString& path, const QString& damage)
{
    QString copyError;
    // The copy is made first because the notice reports how that went.
    const QString kept = keepDamagedStore(path, &copyError);
    return lead + QStringLiteral("\n\n") + damagedStoreNotice(path, {damage}, kept, copyError);
}

bool writeJsonFile(const QString& path, const QJsonObject& object, QString* error)
{
    // It names the user's files and folders: no one else reads it.
    SafeFileWriter writer(path);
    writer.keepOwnerOnly();
    // The chain stops at the first step that fails, so commit is reached only after a complete
    // write.
    if (writer.open() && writer.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) && writer.commit())
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

QString withFileExtension(const QString& path, const QString& extension)
{
    // With ".json", "Plan.JSON" stays as it is and "plan" becomes "plan.json".
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}
