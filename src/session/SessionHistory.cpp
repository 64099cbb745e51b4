#include "session/SessionHistory.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/SettingsStores.h"
#include "core/DamagedStore.h"
#include "core/SettingsWrite.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString kSessionsArray = QStringLiteral("sessions");
const QString kNameKey = QStringLiteral("name");
const QString kTypeKey = QStringLiteral("type");
const PerSide<QString> kSideKeys{{QStringLiteral("leftPath"), QStringLiteral("rightPath")}};
const QString kBaseKey = QStringLiteral("basePath");
const QString kTimestampKey = QStringLiteral("timestamp");

} // namespace

bool isSameRun(const SessionTabEntry& entry, const QString& type, const QString& leftPath, const QString& rightPath,
               const QString& basePath)
{
    return entry.paths.path[Side::Left] == leftPath && entry.paths.path[Side::Right] == rightPath
           && entry.paths.base == basePath && entry.type == type;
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
    entry.paths.path[Side::Left] = leftPath;
    entry.paths.path[Side::Right] = rightPath;
    entry.paths.base = basePath;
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
        return a.timestamp == b.timestamp && a.name == b.name
               && isSameRun(a, b.type, b.paths.path[Side::Left], b.paths.path[Side::Right], b.paths.base);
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
        for (const Side side : kBothSides)
            store.setValue(kSideKeys[side], settingsValueOfPath(entry.paths.path[side]));
        store.setValue(kBaseKey, settingsValueOfPath(entry.paths.base));
        store.setValue(kTimestampKey, entry.timestamp);
    }
    store.endArray();
    return commitSettings(store, error);
}

namespace {

// Another window holds the lock for one read, merge and write of a few kilobytes: this is long
// past any such step, and short of a window that would seem hung.
constexpr int kHistoryLockWaitMs = 10000;

} // namespace

bool saveSessionHistory(QList<SessionTabEntry>* ours, const QList<SessionTabEntry>& baseline, bool* othersAdded,
                        QString* error)
{
    if (othersAdded)
        *othersAdded = false;
    // Not the settings reader's own lock, which it takes for each of its writes and would wait
    // for this one.
    const QString storePath = settingsStorePath(kShellStoreName);
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    QLockFile lock(storePath + QStringLiteral(".history-lock"));
    if (!lock.tryLock(kHistoryLockWaitMs)) {
        if (error)
            *error = trText("The session history was not saved: another window keeps its store locked (%1).")
                         .arg(readableFileSystemName(storePath));
        return false;
    }
    *ours = mergedSessionHistory(*ours, baseline, storedSessionHistory(), othersAdded);
    return storeSessionHistory(*ours, error);
}

namespace {

// The entry in the store's current group.
SessionTabEntry readEntry(const QSettings& store)
{
    SessionTabEntry entry;
    entry.name = keptSessionName(pathOfSettingsValue(store.value(kNameKey)));
    entry.type = store.value(kTypeKey).toString();
    for (const Side side : kBothSides)
        entry.paths.path[side] = pathOfSettingsValue(store.value(kSideKeys[side]));
    entry.paths.base = pathOfSettingsValue(store.value(kBaseKey));
    entry.timestamp = store.value(kTimestampKey).toDateTime();
    return entry;
}

// What the store holds of the "sessions" array: the numbers of the entries there (from 1, in
// order) and the count line, which decides only while it agrees with them.
struct StoredShape
{
    std::vector<int> numbers;
    bool hasCount = false;
    bool countReads = false;
    qint64 count = 0;
    QString countText;

    // The count names entries 1 to count, all there (entries beyond it are left from a longer
    // list written before, and are not part of the history).
    bool countHolds() const
    {
        if (!countReads || count > qint64(numbers.size()))
            return false;
        return count == 0 || numbers.at(size_t(count - 1)) == count;
    }
};

StoredShape storedShape(QSettings& store)
{
    StoredShape shape;
    store.beginGroup(kSessionsArray);
    for (const QString& group : store.childGroups()) {
        bool isNumber = false;
        const int number = group.toInt(&isNumber);
        if (isNumber && number > 0)
            shape.numbers.push_back(number);
    }
    const QVariant count = store.value(QStringLiteral("size"));
    store.endGroup();
    std::sort(shape.numbers.begin(), shape.numbers.end());
    shape.hasCount = count.isValid();
    shape.countText = count.toString();
    // Never past the entries there: a count is only believed where it names them.
    shape.countReads = storedInteger(count, 0, std::numeric_limits<int>::max(), &shape.count);
    return shape;
}

} // namespace

QList<SessionTabEntry> storedSessionHistory()
{
    QSettings store(kShellStoreName, kShellStoreName);
    const StoredShape shape = storedShape(store);
    QList<SessionTabEntry> history;
    const qsizetype taken = shape.countHolds() ? qsizetype(shape.count) : qsizetype(shape.numbers.size());
    history.reserve(taken);
    store.beginGroup(kSessionsArray);
    for (qsizetype i = 0; i < taken; ++i) {
        store.beginGroup(QString::number(shape.numbers.at(size_t(i))));
        SessionTabEntry entry = readEntry(store);
        store.endGroup();
        // Every entry is written with its type: in a store cut short (its count, written last,
        // does not hold) one without is what is left of the entry the cut went through, and
        // written back it would stay an entry of nothing.
        if (!entry.type.isEmpty() || shape.countHolds())
            history.append(entry);
    }
    store.endGroup();
    return history;
}

QString sessionHistoryDamage(QSettings& store)
{
    const StoredShape shape = storedShape(store);
    if (!shape.hasCount)
        return shape.numbers.empty() ? QString()
                                     : countText(shape.numbers.size(),
                                                 QT_TRANSLATE_NOOP("Ombrelayne", "the count of its session history is "
                                                                                 "missing; %1 entry was read"),
                                                 QT_TRANSLATE_NOOP("Ombrelayne", "the count of its session history is "
                                                                                 "missing; %1 entries were read"));
    if (!shape.countReads)
        return countText(shape.numbers.size(),
                         QT_TRANSLATE_NOOP("Ombrelayne", "the count of its session history (%2) is not a number of "
                                                         "entries; %1 entry was read"),
                         QT_TRANSLATE_NOOP("Ombrelayne", "the count of its session history (%2) is not a number of "
                                                         "entries; %1 entries were read"))
            .arg(shape.countText);
    if (!shape.countHolds())
        return trText("its session history counts %1 where %2")
            .arg(countText(shape.count, QT_TRANSLATE_NOOP("Ombrelayne", "%1 entry"),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 entries")),
                 countText(shape.numbers.size(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 is there; that one was read"),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 are there; those %1 were read")));
    return QString();
}
