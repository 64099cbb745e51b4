#pragma once

#include "diff/TextSessionSettings.h"
#include "folder/FolderSessionSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The JSON forms of a text compare's importance rules and options and of a folder compare's
// options, as session files, workspaces and importance rule files carry them.
//
// Writers never fail. Readers apply an object key by key to an existing record: a key that is
// missing, or holds a value of the wrong JSON type, leaves its field as it was (a string or list
// key present with the wrong type empties its field). Enumerations are clamped to their range,
// since the JSON may come from anywhere. A reader refuses (false, record untouched, `error`
// saying why) a null record and an object without keys; the importance reader also refuses a
// foreign schema.

// The schema id of importance rule files; a file without one is taken as this schema.
inline constexpr char kImportanceRulesSchema[] = "PallatornCompare.TextImportance/1";

// One string per element, in order; an element that is not a string gives an empty string.
QStringList jsonArrayToStringList(const QJsonArray& array);

QJsonObject importanceRulesToJson(const TextSessionSettings& settings);
bool importanceRulesFromJson(const QJsonObject& object, TextSessionSettings* settings,
                             QString* error = nullptr);

// Every option but the paths and the description.
QJsonObject textSessionSettingsToJson(const TextSessionSettings& settings);
bool textSessionSettingsFromJson(const QJsonObject& object, TextSessionSettings* settings,
                                 QString* error = nullptr);

// The read-only flags, compare basis and tolerance, system-file exclusion, the four mask lists
// and the alignment overrides, plus the two name lists the folder compare keeps beside the
// record ("excludedNames" and "ignoredNames", written only when not empty). The reader fills a
// name list only when the caller passes one and the object has its key.
QJsonObject folderSessionSettingsToJson(const FolderSessionSettings& settings, const QStringList& excludedNames,
                                        const QStringList& ignoredNames);
bool folderSessionSettingsFromJson(const QJsonObject& object, FolderSessionSettings* settings,
                                   QStringList* excludedNames = nullptr, QStringList* ignoredNames = nullptr,
                                   QString* error = nullptr);
