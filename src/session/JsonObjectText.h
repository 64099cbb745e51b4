#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Parses the text of a JSON file whose top level must be an object (session, workspace and
// importance rule files). False, with `object` untouched and `error` saying what is wrong and
// where, for text that is not JSON (truncated, or not JSON at all) or whose top level is not
// an object.
bool jsonObjectFromText(const QByteArray& text, QJsonObject* object, QString* error = nullptr);

// Whether a JSON value is a whole number within [low, high]; `number` then takes it. A number too
// large for any integer, a fraction or another type is not.
bool jsonWholeNumber(const QJsonValue& value, int low, int high, int* number = nullptr);
