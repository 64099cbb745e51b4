#include "session/SessionHistory.h"

#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"

#include <QSettings>

namespace {

const QString kSessionsArray = QStringLiteral("sessions");
const QString kNameKey = QStringLiteral("name");
const QString kTypeKey = QStringLiteral("type");
const QString kLeftKey = QStringLiteral("leftPath");
const QString kRightKey = QStringLiteral("rightPath");
const QString kBaseKey = QStringLiteral("basePath");
const QString kTimestampKey = QStringLiteral("timestamp");

} // namespace

bool isSameRun(const SessionTabEntry& entry, const QString& type, const QString& leftPath, const QString& rightPath,
               const QString& basePath)
{
    return entry.leftPath == leftPath && entry.rightPath == rightPath && entry.basePath == basePath
           && entry.type == type;
}

bool appendToSessionHistory(QList<SessionTabEntry>* history, const QString& type, const QString& name,
                            const QString& leftPath, const QString& rightPath, const QString& basePath,
                            const QDateTime& when)
{
    if (!history)
        return false;
    if (!history->isEmpty() && isSameRun(history->constLast(), type, leftPath, rightPath, basePath))
        return false;
    SessionTabEntry entry;
    entry.name = name;
    entry.type = type;
    entry.leftPath = leftPath;
    entry.rightPath = rightPath;
    entry.basePath = basePath;
    entry.timestamp = when;
    history->append(entry);
    if (history->size() > kMaxSessionHistory)
        history->remove(0, history->size() - kMaxSessionHistory);
    return true;
}

bool storeSessionHistory(const QList<SessionTabEntry>& history, QString* error)
{
    QSettings store(kShellStoreName, kShellStoreName);
    // Elements of an earlier, longer array stay behind; the size written bounds every read, and
    // is written also for an empty list.
    store.beginWriteArray(kSessionsArray, int(history.size()));
    for (qsizetype i = 0; i < history.size(); ++i) {
        const SessionTabEntry& entry = history.at(i);
        store.setArrayIndex(int(i));
        store.setValue(kNameKey, entry.name);
        store.setValue(kTypeKey, entry.type);
        store.setValue(kLeftKey, entry.leftPath);
        store.setValue(kRightKey, entry.rightPath);
        store.setValue(kBaseKey, entry.basePath);
        store.setValue(kTimestampKey, entry.timestamp);
    }
    store.endArray();
    return commitSettings(store, error);
}

QList<SessionTabEntry> storedSessionHistory()
{
    QSettings store(kShellStoreName, kShellStoreName);
    const int count = store.beginReadArray(kSessionsArray);
    QList<SessionTabEntry> history;
    history.reserve(count);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        SessionTabEntry entry;
        entry.name = store.value(kNameKey).toString();
        entry.type = store.value(kTypeKey).toString();
        entry.leftPath = store.value(kLeftKey).toString();
        entry.rightPath = store.value(kRightKey).toString();
        entry.basePath = store.value(kBaseKey).toString();
        entry.timestamp = store.value(kTimestampKey).toDateTime();
        history.append(entry);
    }
    store.endArray();
    return history;
}
