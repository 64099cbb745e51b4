#pragma once

#include "core/JsonFile.h"

#include <QHash>
#include <QJsonDocument>
#include <QString>

// What the snapshot formats of the system tools share beyond their file side (core/JsonFile).

// Whether every member of the object is a text, as in every snapshot this program writes.
bool holdsOnlyText(const QJsonObject& object);

// The formats that map names to texts: one member per entry. A file that opens but holds no JSON
// object, or one with a value that is not a text, fails with `invalid`; on failure the target
// keeps its content.
bool loadStringMapFile(const QString& path, QHash<QString, QString>* target, const QString& invalid,
                       QString* error);
QJsonObject objectOfStrings(const QHash<QString, QString>& entries);
