#include "platform/JsonRegistryBackend.h"

#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>

#if !defined(Q_OS_WIN)
#include <unistd.h>
#endif

namespace {

const QString kStoreFormat = QStringLiteral("ombrelayne-registry-store");
const QString kHiveFormat = QStringLiteral("ombrelayne-hive");

// Below this many subkeys a key is searched name by name; an index costs more than it saves.
constexpr int kIndexedSubkeys = 8;

constexpr RegistryKey kRoots[] = {RegistryRoots::LocalMachine, RegistryRoots::CurrentUser,
                                  RegistryRoots::ClassesRoot, RegistryRoots::Users, RegistryRoots::CurrentConfig};

bool isRoot(RegistryKey key)
{
    return std::find(std::begin(kRoots), std::end(kRoots), key) != std::end(kRoots);
}

using Key = JsonRegistryBackend::Key;

bool readKey(const QJsonObject& object, Key* key, QString* error)
{
    const QJsonValue values = object.value(QLatin1String("values"));
    const QJsonValue subkeys = object.value(QLatin1String("subkeys"));
    if ((!values.isUndefined() && !values.isArray()) || (!subkeys.isUndefined() && !subkeys.isArray())) {
        *error = QStringLiteral("values and subkeys must be arrays");
        return false;
    }
    const QJsonArray valueArray = values.toArray();
    key->values.reserve(valueArray.size());
    for (const QJsonValue& entry : valueArray) {
        const QJsonObject value = entry.toObject();
        const QJsonValue name = value.value(QLatin1String("name"));
        const QJsonValue type = value.value(QLatin1String("type"));
        const QJsonValue data = value.value(QLatin1String("data"));
        const double code = type.toDouble(-1);
        if (!name.isString() || !type.isDouble() || code < 0 || code > 0xFFFFFFFFu || code != qint64(code)
            || !data.isString()) {
            *error = QStringLiteral("a value needs a name, a type code and base64 data");
            return false;
        }
        auto bytes = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes) {
            *error = QStringLiteral("value data is not base64");
            return false;
        }
        key->values.append({name.toString(), quint32(code), *bytes});
    }
    const QJsonArray subkeyArray = subkeys.toArray();
    key->subkeys.resize(subkeyArray.size());
    for (int i = 0; i < subkeyArray.size(); ++i) {
        const QJsonObject child = subkeyArray.at(i).toObject();
        const QString name = child.value(QLatin1String("name")).toString();
        if (name.isEmpty() || name.contains(QLatin1Char('\\'))) {
            *error = QStringLiteral("a subkey needs a name without backslashes");
            return false;
        }
        Key& sub = key->subkeys[size_t(i)];
        sub.name = name;
        if (!readKey(child, &sub, error))
            return false;
    }
    if (key->subkeys.size() >= size_t(kIndexedSubkeys)) {
        // The first of two names equal but for case is the one that opens.
        for (int i = int(key->subkeys.size()) - 1; i >= 0; --i)
            key->subkeyIndex.insert(key->subkeys[size_t(i)].name.toLower(), i);
    }
    return true;
}

QJsonObject keyObject(const Key& key)
{
    QJsonArray values;
    for (const Key::Value& value : key.values)
        values.append(QJsonObject{{QStringLiteral("name"), value.name},
                                  {QStringLiteral("type"), double(value.type)},
                                  {QStringLiteral("data"), QString::fromLatin1(value.data.toBase64())}});
    QJsonArray subkeys;
    for (const Key& sub : key.subkeys) {
        QJsonObject child = keyObject(sub);
        child.insert(QStringLiteral("name"), sub.name);
        subkeys.append(child);
    }
    return {{QStringLiteral("values"), values}, {QStringLiteral("subkeys"), subkeys}};
}

QJsonObject parseObject(const QByteArray& document, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parse);
    if (parse.error != QJsonParseError::NoError || !json.isObject()) {
        *error = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object");
        return {};
    }
    return json.object();
}

} // namespace

const Key* Key::subkey(const QString& wanted) const
{
    if (!subkeyIndex.isEmpty()) {
        const auto found = subkeyIndex.constFind(wanted.toLower());
        return found == subkeyIndex.cend() ? nullptr : &subkeys[size_t(*found)];
    }
    for (const Key& sub : subkeys) {
        if (sub.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &sub;
    }
    return nullptr;
}

JsonRegistryBackend::JsonRegistryBackend(const QString& path) : storePath(path) { }

QString JsonRegistryBackend::defaultStorePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share/Ombrelayne");
    return base + QStringLiteral("/registry.json");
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

QByteArray JsonRegistryBackend::hiveDocument(const Key& key)
{
    const QJsonObject document{{QStringLiteral("format"), kHiveFormat}, {QStringLiteral("key"), keyObject(key)}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

std::shared_ptr<const Key> JsonRegistryBackend::parseHiveDocument(const QByteArray& document, QString* error)
{
    QString reason;
    const QJsonObject object = parseObject(document, &reason);
    auto key = std::make_shared<Key>();
    if (reason.isEmpty() && object.value(QLatin1String("format")).toString() != kHiveFormat)
        reason = QStringLiteral("not a hive document");
    if (reason.isEmpty() && !object.value(QLatin1String("key")).isObject())
        reason = QStringLiteral("the hive holds no key");
    if (reason.isEmpty())
        readKey(object.value(QLatin1String("key")).toObject(), key.get(), &reason);
    if (reason.isEmpty())
        return key;
    if (error)
        *error = reason;
    return nullptr;
}

std::shared_ptr<const Key> JsonRegistryBackend::liveRoot(RegistryKey root)
{
    // The store may be edited while the program runs: it is read again whenever it changed.
    const QFileInfo info(storePath);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (!storeRead || modified != storeModified || size != storeSize) {
        storeRead = true;
        storeModified = modified;
        storeSize = size;
        liveRoots.clear();
        QFile file(storePath);
        QString error;
        QJsonObject roots;
        if (info.isFile() && file.open(QIODevice::ReadOnly)) {
            const QJsonObject store = parseObject(file.readAll(), &error);
            if (store.value(QLatin1String("format")).toString() == kStoreFormat)
                roots = store.value(QLatin1String("roots")).toObject();
        }
        for (RegistryKey each : kRoots) {
            auto key = std::make_shared<Key>();
            key->name = rootName(each);
            // A root the store spells wrongly reads as empty, like the rest of a bad store.
            if (!readKey(roots.value(key->name).toObject(), key.get(), &error))
                key = std::make_shared<Key>();
            liveRoots.insert(each, key);
        }
    }
    return liveRoots.value(root);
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
    for (const QStringView name : QStringView(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        found.key = found.key->subkey(name.toString());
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
    const QList<Key::Value>& values = open.key->values;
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
    std::shared_ptr<const Key> tree = parseHiveDocument(file.readAll());
    if (!tree)
        return kNoRegistryKey;
    QMutexLocker locker(&mutex);
    const Key* root = tree.get();
    return remember({std::move(tree), root});
}

bool JsonRegistryBackend::saveKey(RegistryKey key, const QString& path)
{
    if (QFileInfo::exists(path))
        return false;
    OpenKey open;
    {
        QMutexLocker locker(&mutex);
        open = resolve(key);
    }
    return open.key && writeFileSafely(path, hiveDocument(*open.key));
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
