#pragma once

#include "platform/RegistryBackend.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>

#include <vector>

// The registry where the system has none: an in-memory tree read from a JSON store file, one
// document for the five roots. A missing store is an empty registry, so every root opens and is
// empty. Hive files are JSON documents of the same shape holding one key, written and read as
// ".hiv".
//
// Store:  {"format": "ombrelayne-registry-store", "roots": {"HKEY_CURRENT_USER": KEY, ...}}
// Hive:   {"format": "ombrelayne-hive", "key": KEY}
// KEY:    {"values": [{"name": "", "type": 1, "data": "<base64>"}, ...],
//          "subkeys": [{"name": "Child", "values": [...], "subkeys": [...]}, ...]}
class JsonRegistryBackend : public RegistryBackend
{
public:
    // One key of a loaded tree. Trees never change once loaded, so any thread may read them.
    struct Key
    {
        struct Value
        {
            QString name;
            quint32 type = 0;
            QByteArray data;
        };
        QString name;
        QList<Value> values;
        std::vector<Key> subkeys;
        // Lower-cased subkey name to position, for keys with many subkeys: names are matched
        // without regard to case, as the registry matches them.
        QHash<QString, int> subkeyIndex;

        const Key* subkey(const QString& name) const;
    };

    explicit JsonRegistryBackend(const QString& storePath = defaultStorePath());

    // "registry.json" in the user's application data folder.
    static QString defaultStorePath();
    // The roots' names in a store document.
    static QString rootName(RegistryKey root);

    // A hive document of `key`; the parse of one (null, with the reason, when it is not one).
    static QByteArray hiveDocument(const Key& key);
    static std::shared_ptr<const Key> parseHiveDocument(const QByteArray& document, QString* error = nullptr);

    RegistryKey openKey(RegistryKey parent, const QString& path) override;
    void closeKey(RegistryKey key) override;
    bool valueName(RegistryKey key, int index, QString* name) override;
    bool queryValue(RegistryKey key, const QString& name, quint32* type, QByteArray* data) override;
    int subkeyCount(RegistryKey key) override;
    bool subkeyName(RegistryKey key, int index, QString* name) override;
    RegistryKey loadAppHive(const QString& path) override;
    bool saveKey(RegistryKey key, const QString& path) override;
    bool isAdministrator() override;
    void setBackupPrivilege(bool enabled) override;

private:
    // An open key: the tree it lies in, kept alive while it is open, and the key itself.
    struct OpenKey
    {
        std::shared_ptr<const Key> tree;
        const Key* key = nullptr;
        int lastValue = -1;
    };

    // The open key (or root) a handle names; empty when it names none. Caller holds the lock.
    OpenKey resolve(RegistryKey handle);
    // The store's tree of one root, read again when the file changed. Caller holds the lock.
    std::shared_ptr<const Key> liveRoot(RegistryKey root);
    RegistryKey remember(OpenKey key);

    QMutex mutex;
    QString storePath;
    QDateTime storeModified;
    qint64 storeSize = -1;
    bool storeRead = false;
    QHash<RegistryKey, std::shared_ptr<const Key>> liveRoots;
    QHash<RegistryKey, OpenKey> openKeys;
    RegistryKey nextHandle = 1;
};
