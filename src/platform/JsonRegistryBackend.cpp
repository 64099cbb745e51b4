#include "platform/JsonRegistryBackend.h"

#include "core/DamagedStore.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QTimeZone>
#endif

namespace {

// Below this many subkeys a key is searched name by name; an index costs more than it saves.
constexpr int kIndexedSubkeys = 8;

bool isRoot(RegistryKey key)
{
    return std::find(std::begin(kStoreRoots), std::end(kStoreRoots), key) != std::end(kStoreRoots);
}

using Key = JsonRegistryBackend::Key;

// The reason of the calling thread's last failed write, as the system keeps its last error.
thread_local QString lastFailure;

bool failWith(const QString& reason)
{
    lastFailure = reason;
    return false;
}

bool writeWithReason(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (writeFileSafely(path, bytes, &reason))
        return true;
    return failWith(trText("Cannot write file: %1").arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') + reason);
}

// Windows refuses keys nested deeper than this; a store of deeper keys could not be read back.
constexpr int kKeyDepthLimit = 500;

size_t rootPosition(RegistryKey root)
{
    return size_t(std::find(std::begin(kStoreRoots), std::end(kStoreRoots), root) - std::begin(kStoreRoots));
}

// The names of a path below a key; none for a path that may not be written.
QList<QStringView> pathNames(const QString& path)
{
    if (path.startsWith(QLatin1Char('\\')))
        return {};
    return QStringView(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The key at the end of `names`, made with every key above it where missing.
Key* makeKey(Key* key, const QList<QStringView>& names)
{
    for (const QStringView name : names) {
        int position = key->subkeyPosition(name);
        if (position < 0) {
            // Among the subkeys in their names' order, as the registry lists them, so that a key
            // made again lands where it was.
            const auto after = std::find_if(key->subkeys.cbegin(), key->subkeys.cend(), [name](const Key& sub) {
                return name.compare(sub.name, Qt::CaseInsensitive) < 0;
            });
            position = int(after - key->subkeys.cbegin());
            key->subkeys.emplace(after)->name = name.toString();
            key->reindex();
        }
        key = &key->subkeys[size_t(position)];
    }
    return key;
}

Key* findKey(Key* key, const QList<QStringView>& names)
{
    for (const QStringView name : names) {
        const int position = key->subkeyPosition(name);
        if (position < 0)
            return nullptr;
        key = &key->subkeys[size_t(position)];
    }
    return key;
}

int valuePosition(const QList<RegistryValue>& values, const QString& name)
{
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The keys of the store the file-manager verbs kept before: {"format": "Ombrelayne user
// registry 1", "keys": {"Software\\...": {"": "text", "Icon": "text"}}}, string values only.
// Read into `root` where it has no such value yet; a file that is not such a store adds nothing.
void mergeEarlierUserStore(const QString& path, Key* root)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.object().value(QLatin1String("format")).toString() != QLatin1String("Ombrelayne user registry 1"))
        return;
    const QJsonObject keys = document.object().value(QLatin1String("keys")).toObject();
    for (auto entry = keys.begin(); entry != keys.end(); ++entry) {
        const QString path = entry.key();
        const QList<QStringView> names = pathNames(path);
        if (names.isEmpty() || names.size() > kKeyDepthLimit)
            continue;
        Key* key = makeKey(root, names);
        const QJsonObject values = entry.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value) {
            if (value.value().isString() && valuePosition(key->values, value.key()) < 0)
                key->values.append({value.key(), RegistryTypes::String, registryStringData(value.value().toString())});
        }
    }
}

} // namespace

int Key::subkeyPosition(QStringView wanted) const
{
    // A damaged store may hold names equal but for case: each opens as itself, the name's own
    // spelling first.
    int found = -1;
    if (!subkeyIndex.isEmpty()) {
        found = subkeyIndex.value(wanted.toString().toLower(), -1);
        if (found < 0 || !caseTwins || subkeys[size_t(found)].name == wanted)
            return found;
    }
    for (size_t i = 0; i < subkeys.size(); ++i) {
        if (subkeys[i].name == wanted)
            return int(i);
        if (found < 0 && wanted.compare(subkeys[i].name, Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    return found;
}

const Key* Key::subkey(QStringView wanted) const
{
    const int position = subkeyPosition(wanted);
    return position < 0 ? nullptr : &subkeys[size_t(position)];
}

void Key::reindex()
{
    subkeyIndex.clear();
    caseTwins = false;
    if (subkeys.size() < size_t(kIndexedSubkeys))
        return;
    // The first of two names equal but for case is the one the index gives.
    for (int i = int(subkeys.size()) - 1; i >= 0; --i) {
        const QString lower = subkeys[size_t(i)].name.toLower();
        caseTwins = caseTwins || subkeyIndex.contains(lower);
        subkeyIndex.insert(lower, i);
    }
}

JsonRegistryBackend::JsonRegistryBackend(const QString& path, const QString& earlierUserStore)
    : storePath(path), encodedStorePath(QFile::encodeName(path)), earlierStorePath(earlierUserStore)
{
}

QString JsonRegistryBackend::defaultStorePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share/Ombrelayne");
    return base + QStringLiteral("/registry.json");
}

QString JsonRegistryBackend::earlierUserStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ombrelayne/user-registry.json");
}

QString JsonRegistryBackend::rootName(RegistryKey root)
{
    switch (root) {
    case RegistryRoots::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoots::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoots::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoots::Users: return QStringLiteral("HKEY_USERS");
    case RegistryRoots::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    default: return QString();
    }
}

JsonRegistryBackend::StoreStamp JsonRegistryBackend::storeStamp() const
{
    // A walk opens every key from its root, so this runs once per key: a bare stat, where a
    // QFileInfo and its local modification time cost more than reading the key.
#if defined(Q_OS_UNIX)
    struct stat status;
    if (::stat(encodedStorePath.constData(), &status) != 0)
        return {};
    return {true, qint64(status.st_size), qint64(status.st_ino),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
#else
    const QFileInfo info(storePath);
    if (!info.exists())
        return {};
    return {true, info.size(), 0, info.lastModified(QTimeZone::UTC).toMSecsSinceEpoch()};
#endif
}

void JsonRegistryBackend::refreshStore()
{
    // The store may be edited while the program runs: it is read again whenever it changed. A
    // safe write replaces the file, so its inode tells a rewrite within the same tick apart.
    const StoreStamp stamp = storeStamp();
    if (storeRead && stamp == readStamp)
        return;
    storeRead = true;
    readStamp = stamp;
    const QFileInfo info(storePath);
    RegistryStoreDocument store;
    QFile file(storePath);
    if (!info.exists()) {
        for (auto& root : store.roots)
            root = std::make_shared<Key>();
    } else if (info.isFile() && file.open(QIODevice::ReadOnly)) {
        store = parseRegistryStore(file.readAll());
    } else {
        store = parseRegistryStore(QByteArray());
    }
    storeWritable = store.complete;
    storeUnreadable = info.exists() && !store.readable;
    storeDamage = store.damage;
    earlierStoreMerged = store.earlierUserStoreMerged;
    if (!earlierStoreMerged && !earlierStorePath.isEmpty() && QFileInfo(earlierStorePath).isFile()) {
        const size_t user = rootPosition(RegistryRoots::CurrentUser);
        auto merged = std::make_shared<Key>(*store.roots[user]);
        mergeEarlierUserStore(earlierStorePath, merged.get());
        store.roots[user] = std::move(merged);
    }
    liveRoots = std::move(store.roots);
}

std::shared_ptr<const Key> JsonRegistryBackend::liveRoot(RegistryKey root)
{
    refreshStore();
    return liveRoots[rootPosition(root)];
}

JsonRegistryBackend::OpenKey JsonRegistryBackend::resolve(RegistryKey handle)
{
    if (isRoot(handle)) {
        std::shared_ptr<const Key> tree = liveRoot(handle);
        return {tree, tree.get()};
    }
    return openKeys.value(handle);
}

RegistryKey JsonRegistryBackend::remember(OpenKey key)
{
    RegistryKey handle = nextHandle++;
    if (isRoot(handle) || handle == kNoRegistryKey) {
        nextHandle = RegistryRoots::CurrentConfig + 1;
        handle = nextHandle++;
    }
    openKeys.insert(handle, std::move(key));
    return handle;
}

RegistryKey JsonRegistryBackend::openKey(RegistryKey parent, const QString& path)
{
    QMutexLocker locker(&mutex);
    OpenKey found = resolve(parent);
    if (!found.key || path.startsWith(QLatin1Char('\\')))
        return kNoRegistryKey;
    for (const QStringView name : pathNames(path)) {
        found.key = found.key->subkey(name);
        if (!found.key)
            return kNoRegistryKey;
    }
    return remember(std::move(found));
}

void JsonRegistryBackend::closeKey(RegistryKey key)
{
    QMutexLocker locker(&mutex);
    openKeys.remove(key);
}

bool JsonRegistryBackend::valueName(RegistryKey key, int index, QString* name)
{
    QMutexLocker locker(&mutex);
    const OpenKey open = resolve(key);
    if (!open.key || index < 0 || index >= open.key->values.size())
        return false;
    *name = open.key->values.at(index).name;
    // A value is almost always asked for right after it was enumerated: that one is tried first.
    if (const auto found = openKeys.find(key); found != openKeys.end())
        found->lastValue = index;
    return true;
}

bool JsonRegistryBackend::queryValue(RegistryKey key, const QString& name, quint32* type, QByteArray* data)
{
    QMutexLocker locker(&mutex);
    const OpenKey open = resolve(key);
    if (!open.key)
        return false;
    const QList<RegistryValue>& values = open.key->values;
    if (open.lastValue >= 0 && open.lastValue < values.size() && values.at(open.lastValue).name == name) {
        *type = values.at(open.lastValue).type;
        *data = values.at(open.lastValue).data;
        return true;
    }
    for (const Key::Value& value : values) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0) {
            *type = value.type;
            *data = value.data;
            return true;
        }
    }
    return false;
}

QList<RegistryValue> JsonRegistryBackend::keyValues(RegistryKey key)
{
    QMutexLocker locker(&mutex);
    const OpenKey open = resolve(key);
    // The tree's own list, shared: nothing is copied.
    return open.key ? open.key->values : QList<RegistryValue>();
}

QStringList JsonRegistryBackend::subkeyNames(RegistryKey key)
{
    QMutexLocker locker(&mutex);
    const OpenKey open = resolve(key);
    QStringList names;
    if (!open.key)
        return names;
    names.reserve(qsizetype(open.key->subkeys.size()));
    for (const Key& sub : open.key->subkeys)
        names.append(sub.name);
    return names;
}

bool JsonRegistryBackend::changeStore(RegistryKey root, const std::function<Change(Key* root)>& change)
{
    QMutexLocker locker(&mutex);
    if (!isRoot(root))
        return false;
    refreshStore();
    if (!storeWritable) {
        return failWith(trText("The registry store %1 holds entries this program does not read; it is left unchanged")
                            .arg(QDir::toNativeSeparators(storePath)));
    }
    const size_t position = rootPosition(root);
    // Keys open in the old tree keep reading it; the change goes to a copy.
    auto changed = std::make_shared<Key>(*liveRoots[position]);
    const Change outcome = change(changed.get());
    if (outcome != Change::Changed)
        return outcome == Change::Unchanged;
    Roots roots = liveRoots;
    roots[position] = std::move(changed);
    const bool keepsEarlierOut = !earlierStorePath.isEmpty();
    const bool empty = std::all_of(roots.cbegin(), roots.cend(), [](const auto& key) { return key->isEmpty(); });
    // An empty registry is a missing store: the file the first key brought goes with the last one,
    // unless it must remember that the earlier store was taken in.
    const QString folder = QFileInfo(storePath).absolutePath();
    if (empty && !(keepsEarlierOut && QFileInfo::exists(earlierStorePath))) {
        QFile file(storePath);
        if (file.exists() && !file.remove()) {
            return failWith(trText("Cannot delete: %1").arg(QDir::toNativeSeparators(storePath)) + QLatin1Char('\n')
                            + file.errorString());
        }
    } else if (!QDir().mkpath(folder)) {
        return failWith(trText("Cannot create: %1").arg(QDir::toNativeSeparators(folder)));
    } else if (!writeWithReason(storePath, registryStoreDocument(roots, keepsEarlierOut))) {
        return false;
    }
    liveRoots = std::move(roots);
    earlierStoreMerged = keepsEarlierOut;
    readStamp = storeStamp();
    return true;
}

bool JsonRegistryBackend::createKey(RegistryKey root, const QString& path)
{
    lastFailure.clear();
    const QList<QStringView> names = pathNames(path);
    if (names.size() > kKeyDepthLimit || path.startsWith(QLatin1Char('\\')))
        return false;
    return changeStore(root, [&names](Key* key) {
        return findKey(key, names) ? Change::Unchanged : (makeKey(key, names), Change::Changed);
    });
}

bool JsonRegistryBackend::setValue(RegistryKey root, const QString& path, const RegistryValue& value)
{
    lastFailure.clear();
    const QList<QStringView> names = pathNames(path);
    if (names.size() > kKeyDepthLimit || path.startsWith(QLatin1Char('\\')))
        return false;
    return changeStore(root, [&names, &value](Key* key) {
        QList<RegistryValue>& values = makeKey(key, names)->values;
        const int position = valuePosition(values, value.name);
        if (position < 0) {
            values.append(value);
            return Change::Changed;
        }
        RegistryValue& old = values[position];
        if (old.type == value.type && old.data == value.data)
            return Change::Unchanged;
        // The name keeps the spelling it was first written with, as the registry keeps it.
        old.type = value.type;
        old.data = value.data;
        return Change::Changed;
    });
}

bool JsonRegistryBackend::deleteValue(RegistryKey root, const QString& path, const QString& name)
{
    lastFailure.clear();
    const QList<QStringView> names = pathNames(path);
    return changeStore(root, [&names, &name](Key* key) {
        key = findKey(key, names);
        const int position = key ? valuePosition(key->values, name) : -1;
        if (position < 0)
            return Change::Unchanged;
        key->values.removeAt(position);
        return Change::Changed;
    });
}

bool JsonRegistryBackend::deleteKey(RegistryKey root, const QString& path)
{
    lastFailure.clear();
    QList<QStringView> names = pathNames(path);
    // The root itself cannot go.
    if (names.isEmpty())
        return false;
    const QStringView last = names.takeLast();
    return changeStore(root, [&names, last](Key* key) {
        key = findKey(key, names);
        const int position = key ? key->subkeyPosition(last) : -1;
        if (position < 0)
            return Change::Unchanged;
        key->subkeys.erase(key->subkeys.begin() + position);
        key->reindex();
        return Change::Changed;
    });
}

int JsonRegistryBackend::subkeyCount(RegistryKey key)
{
    QMutexLocker locker(&mutex);
    const OpenKey open = resolve(key);
    return open.key ? int(open.key->subkeys.size()) : 0;
}

bool JsonRegistryBackend::subkeyName(RegistryKey key, int index, QString* name)
{
    QMutexLocker locker(&mutex);
    const OpenKey open = resolve(key);
    if (!open.key || index < 0 || size_t(index) >= open.key->subkeys.size())
        return false;
    *name = open.key->subkeys[size_t(index)].name;
    return true;
}

RegistryKey JsonRegistryBackend::loadAppHive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoRegistryKey;
    const std::shared_ptr<const Key> tree = parseHiveDocument(file.readAll());
    if (!tree)
        return kNoRegistryKey;
    QMutexLocker locker(&mutex);
    const Key* root = tree.get();
    return remember({tree, root});
}

bool JsonRegistryBackend::saveKey(RegistryKey key, const QString& path)
{
    lastFailure.clear();
    if (QFileInfo::exists(path))
        return false;
    OpenKey open;
    {
        QMutexLocker locker(&mutex);
        open = resolve(key);
    }
    return open.key && writeWithReason(path, hiveDocument(*open.key));
}

QString JsonRegistryBackend::unreadableRegistry()
{
    QMutexLocker locker(&mutex);
    refreshStore();
    if (!storeUnreadable)
        return QString();
    return trText("The registry store %1 cannot be read (it is damaged or no store of this program); it is left "
                  "as it is")
        .arg(QDir::toNativeSeparators(storePath));
}

QString JsonRegistryBackend::damagedRegistry()
{
    QMutexLocker locker(&mutex);
    refreshStore();
    if (storeDamage.isEmpty())
        return QString();
    QString error;
    const QString kept = keepDamagedStore(storePath, &error);
    return damagedStoreNotice(storePath, {storeDamage}, kept, error);
}

QString JsonRegistryBackend::lastWriteError()
{
    return lastFailure;
}

bool JsonRegistryBackend::isAdministrator()
{
#if defined(Q_OS_WIN)
    return false;
#else
    return geteuid() == 0;
#endif
}

void JsonRegistryBackend::setBackupPrivilege(bool)
{
    // The store has no rights of its own to lift.
}
