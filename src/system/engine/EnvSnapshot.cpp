/*
 * Captures this process's environment as a map of names to values, reads and writes such maps as
 * JSON, and bundles these steps for a snapshot store.
 */
#include "system/engine/EnvSnapshot.h"

#include "core/Translate.h"
#include "system/engine/SnapshotJson.h"

#include <QJsonObject>
#include <QProcessEnvironment>

EnvSnapshot captureEnvironment()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    EnvSnapshot snapshot;
    const QStringList names = environment.keys();
    snapshot.reserve(names.size());
    for (const QString& name : names)
        snapshot.insert(name, environment.value(name));
    return snapshot;
}

bool loadEnvSnapshot(const QString& path, EnvSnapshot* target, QString* error)
{
    return loadStringMapFile(path, target, trText("Invalid environment snapshot format"), error);
}

bool saveEnvSnapshot(const QString& path, const EnvSnapshot& snapshot, QString* error)
{
    return writeJsonFile(path, QJsonDocument(objectOfStrings(snapshot)), trText("Cannot write: %1").arg(path),
                         error, FileAccess::OwnerOnly);
}

SnapshotFormat<EnvSnapshot> envSnapshotFormat()
{
    // Reading the environment has no failure to report, so the error argument is unused and even
    // an empty result returns true. The last function returns the map as it stands, since a
    // compare needs no other form.
    return {[](EnvSnapshot* target, QString*) {
                *target = captureEnvironment();
                return true;
            },
            loadEnvSnapshot, saveEnvSnapshot, [](const EnvSnapshot& snapshot) { return snapshot; }};
}
