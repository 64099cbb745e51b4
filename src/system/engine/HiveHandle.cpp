/*
 * Turns the text of one compare side into a registry key to walk. A snapshot is copied to the
 * temporary folder and the backend loads that copy as a hive, while a live path is only parsed
 * into root and subkey. The handle ties the hive's key to its copy, so that both go together when
 * it closes.
 */
#include "system/engine/HiveHandle.h"

#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "system/engine/RegistryPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

HiveHandle::HiveHandle(HiveHandle&& other) noexcept
    : hiveKey(std::exchange(other.hiveKey, kNoRegistryKey)), copyPath(std::exchange(other.copyPath, QString()))
{
}

HiveHandle& HiveHandle::operator=(HiveHandle&& other) noexcept
{
    if (this != &other) {
        // What this handle held goes first: overwriting the members would leave its key open and
        // its copy on disk.
        close();
        hiveKey = std::exchange(other.hiveKey, kNoRegistryKey);
        copyPath = std::exchange(other.copyPath, QString());
    }
    return *this;
}

void HiveHandle::close()
{
    // The key is closed before the copy is removed, because the hive stays loaded from that file
    // until then. Both members are reset, so a second call, such as the destructor's, does
    // nothing.
    if (hiveKey != kNoRegistryKey) {
        registryBackend().closeKey(hiveKey);
        hiveKey = kNoRegistryKey;
    }
    if (!copyPath.isEmpty()) {
        QFile::remove(copyPath);
        copyPath.clear();
    }
}

namespace {

// The temporary copy lives only as long as its handle: it need not reach the disk, and waiting
// for it to do so took longer than reading the snapshot.
bool copyWithoutDiskSync(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    SafeFileWriter writer(to);
    writer.skipDiskSync();
    writer.keepOwnerOnly();
    if (!writer.open())
        return false;
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (!writer.write(chunk))
            return false;
    }
    // An empty chunk ends the loop at the end of the file and on a read error alike; the error
    // state tells them apart, so a copy cut short is not committed.
    return source.error() == QFileDevice::NoError && writer.commit();
}

} // namespace

QString hiveTempCopyPath()
{
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("Ombrelayne_hive_%1_%2.hiv.tmp")
                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
                      .arg(QRandomGenerator::global()->generate(), 0, 16));
}

bool loadHiveSnapshot(const QString& filePath, HiveHandle* hive)
{
    const QFileInfo info(filePath);
    if (!info.exists() || !nonRegularFileRefusal(filePath).isEmpty())
        return false;
    const QString copy = hiveTempCopyPath();
    if (!copyWithoutDiskSync(filePath, copy))
        return false;
    const RegistryKey key = registryBackend().loadAppHive(copy);
    if (key == kNoRegistryKey) {
        // No handle owns the copy yet, so it is removed by hand.
        QFile::remove(copy);
        return false;
    }
    *hive = HiveHandle(key, copy);
    return true;
}

bool openRegistrySide(const QString& text, RegistryKey* root, QString* subkey, HiveHandle* hive, QString* error)
{
    *root = kNoRegistryKey;
    subkey->clear();
    hive->close();
    error->clear();
    if (text.trimmed().isEmpty()) {
        *error = trText("Path is empty");
        return false;
    }
    if (isRegistrySnapshotPath(text)) {
        HiveHandle loaded;
        if (!QFileInfo::exists(text))
            *error = trText("Snapshot file not found: %1").arg(text);
        else if (!nonRegularFileRefusal(text).isEmpty())
            *error = trText("Snapshot path is not a file: %1").arg(text);
        else if (!loadHiveSnapshot(text, &loaded))
            *error = trText("Cannot load snapshot (corrupt or not a hive file): %1").arg(text);
        // The error text, cleared at the start, doubles as the failure flag. The root is read
        // before the move, which resets the key in the local handle.
        if (!error->isEmpty())
            return false;
        *root = loaded.key();
        *hive = std::move(loaded);
        return true;
    }
    if (parseRegistryRoot(text, root, subkey))
        return true;
    *error = trText("Not a registry path or snapshot file: %1").arg(text);
    return false;
}
