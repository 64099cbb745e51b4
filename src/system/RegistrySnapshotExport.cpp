#include "system/RegistrySnapshotExport.h"

#include "core/CountText.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "kit/WaitCursor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>

namespace {

// Whole kilobytes, or bytes below one: a small snapshot must not read "0 KB".
QString savedSizeText(qint64 bytes)
{
    return bytes < 1024
        ? countText(bytes, QT_TRANSLATE_NOOP("Ombrelayne", "%1 byte"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 bytes"))
        : QStringLiteral("%1 KB").arg(bytes / 1024);
}

// The save writes only files that do not exist yet: a free name beside the target.
QString freshNameBeside(const QString& target)
{
    QString name;
    do {
        name = QStringLiteral("%1.%2.new").arg(target).arg(QRandomGenerator::global()->generate(), 0, 16);
    } while (QFileInfo::exists(name));
    return name;
}

// Puts the saved hive in the place of the existing file through the safe writer, so that the old
// file stays whole until the new content is complete. `reason` receives why it could not.
bool replaceWith(const QString& target, const QString& saved, QString* reason)
{
    QFile source(saved);
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = source.errorString();
        return false;
    }
    // Owner-only: a hive holds whatever the programs keep in it, credentials included.
    SafeFileWriter writer(target);
    writer.keepOwnerOnly();
    bool written = writer.open();
    constexpr qint64 kBlock = 1 << 20;
    while (written && !source.atEnd()) {
        const QByteArray block = source.read(kBlock);
        written = !block.isEmpty() && writer.write(block);
    }
    if (written && writer.commit())
        return true;
    *reason = writer.errorString().isEmpty() ? source.errorString() : writer.errorString();
    return false;
}

// The key saved to `path`: false, with nothing left at `path` and the system's reason (when it
// gave one) in `reason`, when it could not be.
bool saveKeyAs(RegistryKey root, const QString& subkey, const QString& path, QString* reason)
{
    RegistryBackend& registry = registryBackend();
    const RegistryKey key = registry.openKey(root, subkey);
    if (key == kNoRegistryKey)
        return false;
    // The privilege is held only for the save itself.
    registry.setBackupPrivilege(true);
    const bool saved = registry.saveKey(key, path);
    registry.setBackupPrivilege(false);
    if (!saved)
        *reason = registry.lastWriteError();
    registry.closeKey(key);
    if (!saved)
        QFile::remove(path);
    return saved;
}

} // namespace

QString defaultSnapshotFileName()
{
    return QStringLiteral("snapshot_%1.hiv").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

void exportRegistrySnapshot(QWidget* parent, const QString& pathText, RegistryKey root, const QString& subkey,
                            const SaveFileChooser& chooseFile)
{
    const QString title = trText("Export snapshot");
    if (root == kNoRegistryKey) {
        QMessageBox::warning(parent, title, trText("Invalid registry path: %1").arg(pathText));
        return;
    }
    if (!registryBackend().isAdministrator()) {
        const auto answer = QMessageBox::warning(
            parent, trText("Administrator rights required"),
            trText("Exporting registry snapshots (especially HKLM / HKU) usually requires administrator rights.\n"
                   "You are not running as administrator; subkeys may fail due to insufficient access.\n"
                   "Continue?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    const QString dialogTitle = trText("Save registry snapshot");
    const QString filter = trText("Registry snapshots (*.hiv);;All files (*.*)");
    const QString target = chooseFile ? chooseFile(dialogTitle, defaultSnapshotFileName(), filter)
                                      : QFileDialog::getSaveFileName(parent, dialogTitle, defaultSnapshotFileName(), filter);
    if (target.isEmpty())
        return;

    WaitCursor waitCursor;
    waitCursor.show();
    bool saved = false;
    QString reason;
    if (QFileInfo::exists(target)) {
        const QString fresh = freshNameBeside(target);
        saved = saveKeyAs(root, subkey, fresh, &reason) && replaceWith(target, fresh, &reason);
        QFile::remove(fresh);
    } else {
        saved = saveKeyAs(root, subkey, target, &reason);
    }
    const QFileInfo written(target);
    waitCursor.hide();
    if (saved && written.isFile()) {
        QMessageBox::information(parent, title,
                                 trText("Snapshot saved\n\n%1\n%2")
                                     .arg(QDir::toNativeSeparators(target), savedSizeText(written.size())));
        return;
    }
    QString message = trText("Export failed. Possible causes:\n"
                             "1. Insufficient access to the key — try running as administrator\n"
                             "2. Read-only destination — choose another save location\n"
                             "3. Protected hives (SAM/SECURITY) — require SYSTEM privileges");
    // The system's own reason, when it gave one, says which of them it was.
    if (!reason.isEmpty())
        message += QStringLiteral("\n\n") + reason;
    QMessageBox::warning(parent, title, message);
}
