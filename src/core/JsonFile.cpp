/*
 * Loads a JSON document by reading the whole file under a size limit before parsing it, and saves
 * one through a safe writer; both return false on failure and fill the error text only if the
 * caller passed one.
 */
#include "core/JsonFile.h"

#include "core/SafeFileWriter.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "core/WholeFile.h"

#include <cerrno>

bool readJsonFile(const QString& path, QJsonDocument* document, QString* error)
{
    QByteArray bytes;
    const FileRefusal refusal = readWholeFile(path, kJsonFileSizeLimit, &bytes);
    if (refusal.kind != FileRefusal::Kind::None) {
        // On this path `document` is left untouched; a refusal carrying error code 0 is worded as
        // ENOENT.
        if (error)
            *error = refusal.refuses() ? trText("Cannot open %1: %2").arg(path, fileRefusalText(refusal))
                                       : trText("Cannot open: %1 (%2)").arg(path, systemErrorText(refusal.error ? refusal.error : ENOENT));
        return false;
    }
    *document = QJsonDocument::fromJson(bytes);
    return true;
}

bool writeJsonFile(const QString& path, const QJsonDocument& document, const QString& failure,
                   QString* error, FileAccess access)
{
    SafeFileWriter writer(path);
    if (access == FileAccess::OwnerOnly)
        writer.keepOwnerOnly();
    // The chain stops at the first failure, so commit runs only after open and write have both
    // succeeded.
    if (writer.open() && writer.write(document.toJson(QJsonDocument::Indented)) && writer.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1 (%2)").arg(failure, writer.errorString());
    return false;
}
