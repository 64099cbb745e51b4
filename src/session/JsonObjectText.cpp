/*
 * Parses JSON text into an object and checks numbers strictly, reporting failure by return value
 * and filling the optional outputs only where they are given.
 */
#include "session/JsonObjectText.h"

#include <cmath>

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
    // Text such as [1] parses without an error but has an array at the top, so it is refused here.
    if (!document.isObject()) {
        if (error)
            *error = trText("The file does not hold a JSON object.");
        return false;
    }
    if (object)
        *object = document.object();
    return true;
}

bool jsonWholeNumber(const QJsonValue& value, int low, int high, int* number)
{
    if (!value.isDouble())
        return false;
    const double read = value.toDouble();
    // Checked before any cast: a double beyond an integer's range has no integer value.
    if (!std::isfinite(read) || std::trunc(read) != read || read < double(low) || read > double(high))
        return false;
    // The value is now whole and lies between two ints, so the cast is exact: 3.0 gives 3, while
    // 3.5 was refused above.
    if (number)
        *number = int(read);
    return true;
}
