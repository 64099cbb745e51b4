#include "system/engine/RegistryPaths.h"

#include <QFileInfo>

namespace {

struct RootName
{
    const char* longName;
    const char* shortName;
    RegistryKey key;
};

// Tried in this order.
constexpr RootName kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", "HKLM", RegistryRoots::LocalMachine},
    {"HKEY_CURRENT_USER", "HKCU", RegistryRoots::CurrentUser},
    {"HKEY_CLASSES_ROOT", "HKCR", RegistryRoots::ClassesRoot},
    {"HKEY_USERS", "HKU", RegistryRoots::Users},
    {"HKEY_CURRENT_CONFIG", "HKCC", RegistryRoots::CurrentConfig},
};

} // namespace

bool isRegistrySnapshotPath(const QString& path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".hiv")) || lower.endsWith(QLatin1String(".dat")))
        return true;
    if ((path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char('/'))) && QFileInfo(path).isFile())
        return true;
    return path.size() >= 2 && path.at(1) == QLatin1Char(':');
}

bool parseRegistryRoot(const QString& path, RegistryKey* root, QString* subkey)
{
    *root = kNoRegistryKey;
    subkey->clear();
    if (path.isEmpty())
        return false;
    const qsizetype separator = path.indexOf(QLatin1Char('\\'));
    const QString rootPart = (separator > 0 ? path.left(separator) : path).toUpper();
    for (const RootName& name : kRootNames) {
        if (rootPart == QLatin1String(name.longName) || rootPart == QLatin1String(name.shortName)) {
            *root = name.key;
            if (separator > 0)
                *subkey = path.mid(separator + 1);
            return true;
        }
    }
    return false;
}
