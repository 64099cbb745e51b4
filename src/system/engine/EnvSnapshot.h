#pragma once

#include "system/engine/SnapshotFormat.h"

#include <QHash>
#include <QString>

// Environment variables by name, as captured or as read from an ".sqenv" file.
using EnvSnapshot = QHash<QString, QString>;

// The environment of this program's own process.
EnvSnapshot captureEnvironment();

// ".sqenv": one JSON object, a member per variable. A file that opens but holds no JSON object
// is refused ("Invalid environment snapshot format"); on failure the target keeps its content.
bool loadEnvSnapshot(const QString& path, EnvSnapshot* target, QString* error);
// Written for its owner's eyes only: an environment holds tokens and passwords in the clear.
bool saveEnvSnapshot(const QString& path, const EnvSnapshot& snapshot, QString* error);

SnapshotFormat<EnvSnapshot> envSnapshotFormat();
