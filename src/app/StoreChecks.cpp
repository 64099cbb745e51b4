#include "app/StoreChecks.h"

#include "core/DamagedStore.h"
#include "core/SettingsStores.h"
#include "core/Translate.h"
#include "session/SessionHistory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <unistd.h>

namespace {

QByteArray storeBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shell store's own values: the theme is 0 or 1, and the history's count holds.
QStringList shellValueDamage(const QString& path)
{
    QSettings store(path, QSettings::IniFormat);
    QStringList reasons;
    const QVariant theme = store.value(QStringLiteral("theme"));
    if (theme.isValid() && !storedInteger(theme, 0, 1))
        reasons << trText("its theme (%1) is neither 0 nor 1").arg(theme.toString());
    const QString history = sessionHistoryDamage(store);
    if (!history.isEmpty())
        reasons << history;
    return reasons;
}

QString checkedStore(const QString& path, bool isShellStore)
{
    if (!QFile::exists(path))
        return QString();
    QStringList reasons;
    const QString form = settingsTextDamage(storeBytes(path));
    if (!form.isEmpty())
        reasons << form;
    else if (isShellStore)
        reasons << shellValueDamage(path);
    if (reasons.isEmpty())
        return QString();
    QString error;
    const QString kept = keepDamagedStore(path, &error);
    // Once kept aside, the history is written back as it was read, entry by entry: the next
    // start finds it sound and says nothing more.
    if (isShellStore && form.isEmpty() && !kept.isEmpty()) {
        QSettings store(path, QSettings::IniFormat);
        if (!sessionHistoryDamage(store).isEmpty())
            storeSessionHistory(storedSessionHistory());
    }
    return damagedStoreNotice(path, reasons, kept, error);
}

} // namespace

void removeLeftTemporaryStores()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    removeLeftTemporaryStoresOf(QSettings(kShellStoreName, kShellStoreName).fileName(), now);
    removeLeftTemporaryStoresOf(QSettings(kToolStoreName, kToolStoreName).fileName(), now);
}

void removeLeftTemporaryStoresOf(const QString& store, const QDateTime& now)
{
    // Longer than any write of a store takes, even on a slow disk.
    constexpr int kWriteSeconds = 120;
    const QFileInfo info(store);
    const QDir folder = info.dir();
    const QString prefix = info.fileName() + QLatin1Char('.');
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    for (const QFileInfo& left : folder.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        if (!suffix.match(left.fileName().mid(prefix.size())).hasMatch() || left.isSymLink())
            continue;
        if (left.ownerId() != uint(::geteuid()) || left.lastModified().secsTo(now) < kWriteSeconds)
            continue;
        QFile::remove(left.absoluteFilePath());
    }
}

QStringList keepDamagedSettingsStores()
{
    const QString shellStore = QSettings(kShellStoreName, kShellStoreName).fileName();
    const QString toolStore = QSettings(kToolStoreName, kToolStoreName).fileName();
    QStringList notices;
    for (const QString& notice : {checkedStore(shellStore, true), checkedStore(toolStore, false)}) {
        if (!notice.isEmpty())
            notices << notice;
    }
    return notices;
}
