#include "core/JsonFile.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QFile>

bool readJsonFile(const QString& path, QJsonDocument* document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = trText("Cannot open: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    *document = QJsonDocument::fromJson(file.readAll());
    return true;
}

bool writeJsonFile(const QString& path, const QJsonDocument& document, const QString& failure,
                   QString* error, FileAccess access)
{
    SafeFileWriter writer(path);
    if (access == FileAccess::OwnerOnly)
        writer.keepOwnerOnly();
    if (writer.open() && writer.write(document.toJson(QJsonDocument::Indented)) && writer.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1 (%2)").arg(failure, writer.errorString());
    return false;
}
