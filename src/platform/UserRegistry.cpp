#include "platform/UserRegistry.h"

#include <QStandardPaths>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#endif

QString userRegistryStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ombrelayne/user-registry.json");
}

#if defined(Q_OS_WIN)

namespace {

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

} // namespace

bool setUserRegistryString(const QString& key, const QString& valueName, const QString& data)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        return false;
    // The stored size counts the terminating zero.
    const DWORD bytes = DWORD((data.size() + 1) * sizeof(wchar_t));
    const LONG result = RegSetValueExW(handle, valueName.isEmpty() ? nullptr : wide(valueName), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(data.utf16()), bytes);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

bool readUserRegistryString(const QString& key, const QString& valueName, QString* data)
{
    DWORD bytes = 0;
    const wchar_t* name = valueName.isEmpty() ? nullptr : wide(valueName);
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    QString text(int(bytes / sizeof(wchar_t)), QChar());
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes)
        != ERROR_SUCCESS)
        return false;
    text.truncate(int(bytes / sizeof(wchar_t)));
    while (text.endsWith(QChar()))
        text.chop(1);
    if (data)
        *data = text;
    return true;
}

bool userRegistryKeyExists(const QString& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(key), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool deleteUserRegistryTree(const QString& key)
{
    const LONG result = RegDeleteTreeW(HKEY_CURRENT_USER, wide(key));
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

#else

namespace {

// Marks the file as ours, so that a file of another kind at that place is never taken for a
// store and overwritten.
const QString kFormat = QStringLiteral("Ombrelayne user registry 1");

// Every key that holds a value is a member of "keys", named by its full path as first written,
// and holds its values by name. Keys above them exist implicitly.
struct Store {
    QJsonObject keys;
};

bool loadStore(Store* store)
{
    QFile file(userRegistryStorePath());
    if (!file.exists()) {
        store->keys = QJsonObject();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return false;
    store->keys = root.value(QStringLiteral("keys")).toObject();
    return true;
}

bool saveStore(const Store& store)
{
    const QString path = userRegistryStorePath();
    // The last key gone, the file the first key brought goes as well.
    if (store.keys.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("keys"), store.keys);
    return writeFileSafely(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString trimmedKey(const QString& key)
{
    QString trimmed = key;
    while (trimmed.startsWith(QLatin1Char('\\')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    return trimmed;
}

// The member of `object` whose name equals `name` regardless of case; empty when none does.
QString memberNamed(const QJsonObject& object, const QString& name)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}

bool isSameOrBelow(const QString& candidate, const QString& key)
{
    return candidate.compare(key, Qt::CaseInsensitive) == 0
           || candidate.startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive);
}

} // namespace

bool setUserRegistryString(const QString& key, const QString& valueName, const QString& data)
{
    const QString path = trimmedKey(key);
    Store store;
    if (path.isEmpty() || !loadStore(&store))
        return false;
    QString storedKey = memberNamed(store.keys, path);
    if (storedKey.isEmpty())
        storedKey = path;
    QJsonObject values = store.keys.value(storedKey).toObject();
    QString storedName = valueName.isEmpty() ? QString() : memberNamed(values, valueName);
    if (storedName.isEmpty())
        storedName = valueName;
    values.insert(storedName, data);
    store.keys.insert(storedKey, values);
    return saveStore(store);
}

bool readUserRegistryString(const QString& key, const QString& valueName, QString* data)
{
    Store store;
    if (!loadStore(&store))
        return false;
    const QString storedKey = memberNamed(store.keys, trimmedKey(key));
    if (storedKey.isEmpty())
        return false;
    const QJsonObject values = store.keys.value(storedKey).toObject();
    const QString storedName = valueName.isEmpty() ? QString() : memberNamed(values, valueName);
    const QJsonValue value = values.value(storedName);
    if (!value.isString())
        return false;
    if (data)
        *data = value.toString();
    return true;
}

bool userRegistryKeyExists(const QString& key)
{
    const QString path = trimmedKey(key);
    Store store;
    if (path.isEmpty() || !loadStore(&store))
        return false;
    for (auto it = store.keys.constBegin(); it != store.keys.constEnd(); ++it) {
        if (isSameOrBelow(it.key(), path))
            return true;
    }
    return false;
}

bool deleteUserRegistryTree(const QString& key)
{
    const QString path = trimmedKey(key);
    Store store;
    if (path.isEmpty() || !loadStore(&store))
        return false;
    const QStringList names = store.keys.keys();
    bool changed = false;
    for (const QString& name : names) {
        if (isSameOrBelow(name, path)) {
            store.keys.remove(name);
            changed = true;
        }
    }
    return !changed || saveStore(store);
}

#endif
