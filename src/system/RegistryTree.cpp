#include "system/RegistryTree.h"

#include <utility>
#include <vector>

bool readRegistryTree(RegistryKey root, const QString& subkey, RegistryTree* tree, const CancelFlag* cancel)
{
    if (root == kNoRegistryKey)
        return false;
    RegistryBackend& registry = registryBackend();
    // An explicit stack, so that a deep key cannot exhaust the thread's own stack. Each entry is
    // the key's path below the root (to open it) and its path below the starting key.
    std::vector<std::pair<QString, QString>> pending;
    pending.emplace_back(subkey, QString());
    QString name;
    while (!pending.empty()) {
        if (isCancelled(cancel))
            return false;
        const auto [path, relative] = std::move(pending.back());
        pending.pop_back();
        const RegistryKey key = registry.openKey(root, path);
        if (key == kNoRegistryKey)
            continue;

        QList<RegistryValue> values;
        for (int index = 0; registry.valueName(key, index, &name); ++index) {
            // The registry's name buffer ends the enumeration at a name it cannot hold.
            if (name.size() >= kRegistryValueNameLimit)
                break;
            RegistryValue value;
            value.name = name;
            registry.queryValue(key, name, &value.type, &value.data);
            values.append(std::move(value));
        }
        tree->insert(relative, std::move(values));

        // Pushed from the last to the first, so that they come off in the registry's order.
        for (int index = registry.subkeyCount(key) - 1; index >= 0; --index) {
            if (!registry.subkeyName(key, index, &name) || name.size() >= kRegistryKeyNameLimit)
                continue;
            pending.emplace_back(path.isEmpty() ? name : path + QLatin1Char('\\') + name,
                                 relative.isEmpty() ? name : relative + QLatin1Char('\\') + name);
        }
        registry.closeKey(key);
    }
    return true;
}
