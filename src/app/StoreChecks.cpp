#include "app/StoreChecks.h"

#include "core/DamagedStore.h"
#include "core/FileSystemName.h"
#include "core/PrivateFiles.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"
#include "core/Translate.h"
#include "core/WholeFile.h"
#include "folder/KeptTempFile.h"
#include "session/SessionHistory.h"
#include "session/TextOptionsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a store may not be read, nor written: what may not be read whole, and a file of another
// account, which the settings writer would write through (a link to it) and take over.
FileRefusal storeRefusal(const QString& path)
{
    FileRefusal refusal = wholeFileRefusal(path, kSettingsStoreSizeLimit);
    const QByteArray bytes = fileSystemBytes(path);
    struct stat info;
    if (refusal.kind == FileRefusal::Kind::Missing && ::lstat(bytes.constData(), &info) == 0)
        refusal.kind = FileRefusal::Kind::DanglingLink; // the writer would make its file wherever it points
    else if (refusal.kind == FileRefusal::Kind::None && ::stat(bytes.constData(), &info) == 0
             && info.st_uid != ::geteuid())
        refusal.kind = FileRefusal::Kind::OtherOwner;
    return refusal;
}

// Where the stores live for a run whose refused store could not be moved; gone at the end.
QTemporaryDir& runOnlyStoreFolder()
{
    // Named as the program's other temporary folders: a run killed before its end leaves it to
    // the next start to remove.
    static QTemporaryDir folder(keptTempPattern(QStringLiteral("ombrelayne-store")));
    static const bool marked = folder.isValid() && markKeptTempFolder(folder.path());
    Q_UNUSED(marked);
    return folder;
}

// A store's own values: the theme is 0 or 1 and the history's count holds in the shell store, the
// text options are of their types in the tool store, and every value decodes. The keys whose
// value is of no use go to `dropped`.
QStringList valueDamage(const QString& path, bool isShellStore, QStringList* dropped)
{
    QSettings store(path, QSettings::IniFormat);
    QStringList reasons;
    for (const QString& key : unreadableSettingsValues(store)) {
        reasons << trText("its \"%1\" holds a value that cannot be read").arg(key);
        *dropped << key;
    }
    if (!isShellStore) {
        reasons << textOptionsDamage(store, dropped);
        return reasons;
    }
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
    QByteArray bytes;
    // What may not be read at all was moved aside before anything opened it.
    if (readWholeFile(path, kSettingsStoreSizeLimit, &bytes).kind != FileRefusal::Kind::None)
        return QString();
    QStringList reasons;
    QStringList dropped;
    const QString form = settingsTextDamage(bytes);
    if (!form.isEmpty())
        reasons << form;
    else
        reasons << valueDamage(path, isShellStore, &dropped);
    if (reasons.isEmpty())
        return QString();
    QString error;
    const QString kept = keepDamagedStore(path, &error);
    // Once kept aside, the history is written back as it was read, entry by entry, and a value of
    // no use is dropped for the default: the next start finds the store sound and says nothing
    // more.
    if (!kept.isEmpty()) {
        QSettings store(path, QSettings::IniFormat);
        for (const QString& key : dropped)
            store.remove(key);
        if (!dropped.isEmpty())
            commitSettings(store, nullptr);
        if (isShellStore && !sessionHistoryDamage(store).isEmpty())
            storeSessionHistory(storedSessionHistory());
    }
    return damagedStoreNotice(path, reasons, kept, error);
}

} // namespace

void removeLeftTemporaryStores()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    removeLeftTemporaryStoresOf(settingsStorePath(kShellStoreName), now);
    removeLeftTemporaryStoresOf(settingsStorePath(kToolStoreName), now);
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
    const QString shellStore = settingsStorePath(kShellStoreName);
    const QString toolStore = settingsStorePath(kToolStoreName);
    QStringList notices;
    for (const QString& notice : {checkedStore(shellStore, true), checkedStore(toolStore, false)}) {
        if (!notice.isEmpty())
            notices << notice;
    }
    return notices;
}

QList<RefusedStore> setAsideRefusedStores()
{
    QList<RefusedStore> refused;
    bool stuck = false;
    for (const char* name : {kShellStoreName, kToolStoreName}) {
        for (const QString& path : settingsStoreFiles(name)) {
            RefusedStore store{path, storeRefusal(path), QString(), QString()};
            if (store.refusal.kind == FileRefusal::Kind::None || store.refusal.kind == FileRefusal::Kind::Missing)
                continue;
            store.setAsideAs = setAsideStore(path, &store.moveError);
            // Another start at the same moment moved it first: it is out of the way all the same.
            if (store.setAsideAs.isEmpty() && storeRefusal(path).kind == FileRefusal::Kind::Missing)
                continue;
            stuck = stuck || store.setAsideAs.isEmpty();
            refused << store;
        }
        // The settings writer reads the lock file beside a store to tell a stale lock: a named
        // pipe there would block the first change the user makes.
        const QString lock = settingsStorePath(name) + QStringLiteral(".lock");
        RefusedStore store{lock, wholeFileRefusal(lock, kSettingsStoreSizeLimit), QString(), QString()};
        if (store.refusal.kind == FileRefusal::Kind::Folder || store.refusal.kind == FileRefusal::Kind::NotRegular) {
            store.setAsideAs = setAsideStore(lock, &store.moveError);
            stuck = stuck || store.setAsideAs.isEmpty();
            refused << store;
        }
    }
    if (stuck && runOnlyStoreFolder().isValid())
        redirectSettingsStores(runOnlyStoreFolder().path());
    return refused;
}

QString refusedStoreText(const RefusedStore& store)
{
    return refusedStoreNotice(store.path, fileRefusalText(store.refusal), store.setAsideAs, store.moveError);
}

void keepStoresPrivate()
{
    for (const char* name : {kShellStoreName, kToolStoreName}) {
        const QString path = settingsStorePath(name);
        if (makePrivateFolder(QFileInfo(path).path()))
            keepFilePrivate(path);
    }
}
