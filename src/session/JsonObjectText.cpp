#include "session/JsonObjectText.h"

#include "core/Translate.h"

#include <QJsonDocument>
#include <QJsonParseError>

bool jsonObjectFromText(const QByteArray& text, QJsonObject* object, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = trText("Not a valid JSON file: %1 at character %2.")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        if (error)
            *error = trText("The file does not hold a JSON object.");
        return false;
    }
    if (object)
        *object = document.object();
    return true;
}
