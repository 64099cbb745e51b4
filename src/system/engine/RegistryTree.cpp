#include "system/engine/RegistryTree.h"

#include <algorithm>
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
    while (!pending.empty()) {
        if (isCancelled(cancel))
            return false;
        const auto [path, relative] = std::move(pending.back());
        pending.pop_back();
        const RegistryKey key = registry.openKey(root, path);
        if (key == kNoRegistryKey)
            continue;

        // The whole key in one call: a per-value call through the backend costs more than the
        // value itself.
        QList<RegistryValue> values = registry.keyValues(key);
        // The registry's name buffer ends the enumeration at a name it cannot hold.
        const auto tooLong = std::find_if(values.cbegin(), values.cend(), [](const RegistryValue& value) {
            return value.name.size() >= kRegistryValueNameLimit;
        });
        if (tooLong != values.cend())
            values.resize(tooLong - values.cbegin());
        tree->insert(relative, std::move(values));

        // Pushed from the last to the first, so that they come off in the registry's order.
        const QStringList names = registry.subkeyNames(key);
        for (auto name = names.crbegin(); name != names.crend(); ++name) {
            if (name->size() >= kRegistryKeyNameLimit)
                continue;
            pending.emplace_back(path.isEmpty() ? *name : path + QLatin1Char('\\') + *name,
                                 relative.isEmpty() ? *name : relative + QLatin1Char('\\') + *name);
        }
        registry.closeKey(key);
    }
    return true;
}
