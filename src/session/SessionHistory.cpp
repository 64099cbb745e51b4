#include "session/SessionHistory.h"

#include "core/FileSystemName.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <vector>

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

QList<SessionTabEntry> mergedSessionHistory(const QList<SessionTabEntry>& ours, const QList<SessionTabEntry>& baseline,
                                            const QList<SessionTabEntry>& stored, bool* othersAdded)
{
    const auto sameEntry = [](const SessionTabEntry& a, const SessionTabEntry& b) {
        return a.timestamp == b.timestamp && a.name == b.name && isSameRun(a, b.type, b.leftPath, b.rightPath, b.basePath);
    };
    const auto holds = [&sameEntry](const QList<SessionTabEntry>& list, const SessionTabEntry& entry) {
        return std::any_of(list.cbegin(), list.cend(), [&](const SessionTabEntry& e) { return sameEntry(e, entry); });
    };
    QList<SessionTabEntry> merged = ours;
    bool added = false;
    for (const SessionTabEntry& entry : stored) {
        if (!holds(baseline, entry) && !holds(ours, entry)) {
            merged.append(entry);
            added = true;
        }
    }
    if (othersAdded)
        *othersAdded = added;
    if (!added)
        return merged;
    std::stable_sort(merged.begin(), merged.end(),
                     [](const SessionTabEntry& a, const SessionTabEntry& b) { return a.timestamp < b.timestamp; });
    if (merged.size() > kMaxSessionHistory)
        merged.remove(0, merged.size() - kMaxSessionHistory);
    return merged;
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
        store.setValue(kNameKey, settingsValueOfPath(entry.name));
        store.setValue(kTypeKey, entry.type);
        store.setValue(kLeftKey, settingsValueOfPath(entry.leftPath));
        store.setValue(kRightKey, settingsValueOfPath(entry.rightPath));
        store.setValue(kBaseKey, settingsValueOfPath(entry.basePath));
        store.setValue(kTimestampKey, entry.timestamp);
    }
    store.endArray();
    return commitSettings(store, error);
}

namespace {

// The entry in the store's current group.
SessionTabEntry readEntry(const QSettings& store)
{
    SessionTabEntry entry;
    entry.name = pathOfSettingsValue(store.value(kNameKey));
    entry.type = store.value(kTypeKey).toString();
    entry.leftPath = pathOfSettingsValue(store.value(kLeftKey));
    entry.rightPath = pathOfSettingsValue(store.value(kRightKey));
    entry.basePath = pathOfSettingsValue(store.value(kBaseKey));
    entry.timestamp = store.value(kTimestampKey).toDateTime();
    return entry;
}

// The entries of an array whose count is gone, by their numbers (from 1), in order.
QList<SessionTabEntry> entriesWithoutCount(QSettings& store)
{
    store.beginGroup(kSessionsArray);
    std::vector<int> numbers;
    for (const QString& group : store.childGroups()) {
        bool isNumber = false;
        const int number = group.toInt(&isNumber);
        if (isNumber && number > 0)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    QList<SessionTabEntry> history;
    for (const int number : numbers) {
        store.beginGroup(QString::number(number));
        history.append(readEntry(store));
        store.endGroup();
    }
    store.endGroup();
    return history;
}

} // namespace

QList<SessionTabEntry> storedSessionHistory(QString* damage)
{
    QSettings store(kShellStoreName, kShellStoreName);
    if (damage)
        damage->clear();
    if (!store.contains(kSessionsArray + QStringLiteral("/size"))) {
        QList<SessionTabEntry> recovered = entriesWithoutCount(store);
        if (recovered.isEmpty())
            return recovered;
        const QString kept = store.fileName() + QStringLiteral(".damaged-")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const bool copied = QFile::copy(store.fileName(), kept);
        if (damage)
            *damage = copied ? trText("The session history was cut short; %1 entries were read from it, and it is "
                                      "kept as %2.")
                                   .arg(recovered.size())
                                   .arg(kept)
                             : trText("The session history was cut short; %1 entries were read from it.")
                                   .arg(recovered.size());
        return recovered;
    }
    const int count = store.beginReadArray(kSessionsArray);
    QList<SessionTabEntry> history;
    history.reserve(count);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        history.append(readEntry(store));
    }
    store.endArray();
    return history;
}
