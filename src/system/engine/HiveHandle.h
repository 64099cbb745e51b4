#pragma once

#include "platform/RegistryBackend.h"

#include <QString>

// A loaded hive snapshot: the root key of a privately loaded hive and the temporary copy of the
// snapshot file it was loaded from. Closing it (also by destruction, or by putting something else
// in its place) closes the key, which unloads the hive, and deletes the copy. Move-only, so that
// exactly one owner holds a hive at any time.
class HiveHandle
{
public:
    HiveHandle() = default;
    HiveHandle(RegistryKey key, const QString& tempCopyPath) : hiveKey(key), copyPath(tempCopyPath) { }
    ~HiveHandle() { close(); }
    HiveHandle(HiveHandle&& other) noexcept;
    HiveHandle& operator=(HiveHandle&& other) noexcept;
    HiveHandle(const HiveHandle&) = delete;
    HiveHandle& operator=(const HiveHandle&) = delete;

    void close();
    bool isEmpty() const { return hiveKey == kNoRegistryKey && copyPath.isEmpty(); }
    // The loaded hive's root key, and the temporary copy it was loaded from.
    RegistryKey key() const { return hiveKey; }
    QString tempCopyPath() const { return copyPath; }

private:
    RegistryKey hiveKey = kNoRegistryKey;
    QString copyPath;
};

// Where the next temporary copy of a snapshot goes: "Ombrelayne_hive_<time>_<random>.hiv.tmp" in
// the temporary folder.
QString hiveTempCopyPath();

// Copies the snapshot file to a temporary file and loads the copy as a private hive, so that the
// snapshot itself is only ever read. On success `hive` (closed first) owns both; on failure it is
// untouched and no copy is left.
bool loadHiveSnapshot(const QString& filePath, HiveHandle* hive);

// Turns the (trimmed) text of one compare side into what readRegistryTree walks: a snapshot file,
// loaded into `hive`, or a live key. On failure `error` holds the message for the user.
bool openRegistrySide(const QString& text, RegistryKey* root, QString* subkey, HiveHandle* hive, QString* error);
