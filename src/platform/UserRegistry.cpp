/*
 * Reads, writes, probes and deletes string values and keys under the current user's hive, with one
 * set of functions for Windows and another for other systems. The Windows set calls the registry
 * API directly. The other set first strips outer backslashes from the key, then goes through the
 * shared registry backend, closing each key handle it opens before it returns.
 */
#include "platform/UserRegistry.h"

#include "platform/JsonRegistryBackend.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

QString userRegistryStorePath()
{
    return JsonRegistryBackend::defaultStorePath();
}

#if defined(Q_OS_WIN)

namespace {

// The pointer is into the string's own buffer, so it holds only while that string lives and is
// unchanged. The cast relies on wchar_t being 16 bits wide, as it is on Windows.
const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

} // namespace

bool setUserRegistryString(const QString& key, const QString& valueName, const QString& data, QString* error)
{
    HKEY handle = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (result == ERROR_SUCCESS) {
        // The stored size counts the terminating zero.
        const DWORD bytes = DWORD((data.size() + 1) * sizeof(wchar_t));
        // A null name addresses the key's default value.
        result = RegSetValueExW(handle, valueName.isEmpty() ? nullptr : wide(valueName), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(data.utf16()), bytes);
        RegCloseKey(handle);
    }
    if (result != ERROR_SUCCESS && error)
        *error = qt_error_string(int(result));
    return result == ERROR_SUCCESS;
}

// Asks twice: first for the size alone, then for the data into a buffer of that size. Values of a
// type other than REG_SZ count as not found, and the caller's string is left untouched on failure.
bool readUserRegistryString(const QString& key, const QString& valueName, QString* data)
{
    DWORD bytes = 0;
    const wchar_t* name = valueName.isEmpty() ? nullptr : wide(valueName);
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and counts the terminating zero: "abc" gives 8 bytes, so 4 units.
    QString text(int(bytes / sizeof(wchar_t)), QChar());
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes)
        != ERROR_SUCCESS)
        return false;
    // The second call sets the size to what it really copied, which can be less than the buffer.
    // The terminating zeros then go, since QString would keep them as characters.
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
    // A key that is already gone is the state the caller wanted.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

#else

namespace {

// The verbs' keys live in the registry store the registry compare reads (JsonRegistryBackend.h).
RegistryKey userRoot()
{
    return RegistryRoots::CurrentUser;
}

// Turns "\Software\Classes\" into "Software\Classes". A key of backslashes alone becomes empty,
// and the callers refuse an empty path because it would mean the hive's root.
QString trimmedKey(const QString& key)
{
    QString trimmed = key;
    while (trimmed.startsWith(QLatin1Char('\\')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    return trimmed;
}

} // namespace

bool setUserRegistryString(const QString& key, const QString& valueName, const QString& data, QString* error)
{
    const QString path = trimmedKey(key);
    // Refused before the store is reached, so the error text is left as it was.
    if (path.isEmpty())
        return false;
    RegistryBackend& registry = registryBackend();
    if (registry.setValue(userRoot(), path, {valueName, RegistryTypes::String, registryStringData(data)}))
        return true;
    if (error)
        *error = registry.lastWriteError();
    return false;
}

bool readUserRegistryString(const QString& key, const QString& valueName, QString* data)
{
    const QString path = trimmedKey(key);
    RegistryBackend& registry = registryBackend();
    const RegistryKey handle = path.isEmpty() ? kNoRegistryKey : registry.openKey(userRoot(), path);
    if (handle == kNoRegistryKey)
        return false;
    quint32 type = RegistryTypes::None;
    QByteArray bytes;
    // A value of another type is treated as missing, matching the REG_SZ filter on Windows.
    const bool found = registry.queryValue(handle, valueName, &type, &bytes) && type == RegistryTypes::String;
    registry.closeKey(handle);
    if (found && data)
        *data = registryStringText(bytes);
    return found;
}

bool userRegistryKeyExists(const QString& key)
{
    const QString path = trimmedKey(key);
    RegistryBackend& registry = registryBackend();
    const RegistryKey handle = path.isEmpty() ? kNoRegistryKey : registry.openKey(userRoot(), path);
    if (handle == kNoRegistryKey)
        return false;
    registry.closeKey(handle);
    return true;
}

bool deleteUserRegistryTree(const QString& key)
{
    QString path = trimmedKey(key);
    RegistryBackend& registry = registryBackend();
    if (path.isEmpty() || !registry.deleteKey(userRoot(), path))
        return false;
    // The keys above that were made only to hold this one go with it, so that writing and then
    // removing the verbs leaves the store as it was.
    for (qsizetype cut = path.lastIndexOf(QLatin1Char('\\')); cut > 0; cut = path.lastIndexOf(QLatin1Char('\\'))) {
        // For "Software\Classes\*\shell\Verb" the climb looks at "Software\Classes\*\shell" first
        // and at "Software" last, where no backslash is left to cut.
        path.truncate(cut);
        const RegistryKey parent = registry.openKey(userRoot(), path);
        if (parent == kNoRegistryKey)
            break;
        // One remaining subkey or value is enough to keep the parent, and with it everything
        // above.
        const bool empty = registry.subkeyCount(parent) == 0 && registry.keyValues(parent).isEmpty();
        registry.closeKey(parent);
        if (!empty || !registry.deleteKey(userRoot(), path))
            break;
    }
    return true;
}

#endif
