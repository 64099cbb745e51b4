#pragma once

#include "platform/RegistryBackend.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

#include <vector>

// The registry where the system has none: an in-memory tree read from a JSON store file, one
// document for the five roots. A missing store is an empty registry, so every root opens and is
// empty. Hive files are JSON documents of the same shape holding one key, written and read as
// ".hiv". The store is also written: the program's own keys (the file-manager verbs) live in it,
// so the registry compare sees them.
//
// Store:  {"format": "ombrelayne-registry-store", "roots": {"HKEY_CURRENT_USER": KEY, ...}}
// Hive:   {"format": "ombrelayne-hive", "key": KEY}
// KEY:    {"values": [{"name": "", "type": 1, "data": "<base64>"}, ...],
//          "subkeys": [{"name": "Child", "values": [...], "subkeys": [...]}, ...]}
class JsonRegistryBackend : public RegistryBackend
{
public:
    // One key of a tree. A loaded tree never changes, so any thread may read it; a write makes a
    // changed copy of its root.
    struct Key
    {
        using Value = RegistryValue;
        QString name;
        QList<RegistryValue> values;
        std::vector<Key> subkeys;
        // Lower-cased subkey name to position, for keys with many subkeys: names are matched
        // without regard to case, as the registry matches them.
        QHash<QString, int> subkeyIndex;
        // Two subkeys in the index are equal but for case.
        bool caseTwins = false;

        // The position of the subkey of that name, or -1.
        int subkeyPosition(QStringView name) const;
        const Key* subkey(QStringView name) const;
        // To be called whenever the subkeys changed.
        void reindex();
        bool isEmpty() const { return values.isEmpty() && subkeys.empty(); }
    };

    // `earlierUserStore`, when given, is the store the file-manager verbs kept before they moved
    // into this one ("user-registry.json"): its keys are read into HKEY_CURRENT_USER, without
    // replacing anything, until the first write records that they are part of this store. The
    // file itself is never changed.
    explicit JsonRegistryBackend(const QString& storePath = defaultStorePath(),
                                 const QString& earlierUserStore = QString());

    // "registry.json" in the user's application data folder.
    static QString defaultStorePath();
    // Where the file-manager verbs kept their keys before: "user-registry.json" in the user's
    // configuration folder.
    static QString earlierUserStorePath();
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
    QList<RegistryValue> keyValues(RegistryKey key) override;
    QStringList subkeyNames(RegistryKey key) override;
    bool createKey(RegistryKey root, const QString& path) override;
    bool setValue(RegistryKey root, const QString& path, const RegistryValue& value) override;
    bool deleteValue(RegistryKey root, const QString& path, const QString& name) override;
    bool deleteKey(RegistryKey root, const QString& path) override;
    RegistryKey loadAppHive(const QString& path) override;
    bool saveKey(RegistryKey key, const QString& path) override;
    QString lastWriteError() override;
    QString unreadableRegistry() override;
    QString damagedRegistry() override;
    bool isAdministrator() override;
    void setBackupPrivilege(bool enabled) override;

    // The five roots of a store, by their handles' order in kStoreRoots.
    using Roots = std::array<std::shared_ptr<const Key>, 5>;

private:
    // An open key: the tree it lies in, kept alive while it is open, and the key itself.
    struct OpenKey
    {
        std::shared_ptr<const Key> tree;
        const Key* key = nullptr;
        int lastValue = -1;
    };
    enum class Change { Failed, Unchanged, Changed };
    // What tells that the store file changed; all zero when there is none.
    struct StoreStamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 inode = 0;
        qint64 modified = 0;
        bool operator==(const StoreStamp& other) const
        {
            return exists == other.exists && size == other.size && inode == other.inode && modified == other.modified;
        }
    };
    StoreStamp storeStamp() const;

    // The open key (or root) a handle names; empty when it names none. Caller holds the lock.
    OpenKey resolve(RegistryKey handle);
    // The store's tree of one root, read again when the file changed. Caller holds the lock.
    std::shared_ptr<const Key> liveRoot(RegistryKey root);
    void refreshStore();
    RegistryKey remember(OpenKey key);
    // Applies `change` to a copy of a root and writes the store with it.
    bool changeStore(RegistryKey root, const std::function<Change(Key* root)>& change);

    QMutex mutex;
    QString storePath;
    QByteArray encodedStorePath;
    QString earlierStorePath;
    StoreStamp readStamp;
    bool storeRead = false;
    // False when the store holds something this program does not read: writing it back would lose
    // that, so it is never written.
    bool storeWritable = true;
    // The store file exists but is no store document of ours (damaged, cut short, another file).
    bool storeUnreadable = false;
    // Why the store that reads is damaged; empty when it is not.
    QString storeDamage;
    bool earlierStoreMerged = false;
    Roots liveRoots;
    QHash<RegistryKey, OpenKey> openKeys;
    RegistryKey nextHandle = 1;
};

// The predefined roots in the order a store lists them.
inline constexpr RegistryKey kStoreRoots[] = {RegistryRoots::LocalMachine, RegistryRoots::CurrentUser,
                                             RegistryRoots::ClassesRoot, RegistryRoots::Users,
                                             RegistryRoots::CurrentConfig};

// The store document of the five roots and its parse (JsonRegistryDocument.cpp). A store that is
// not a document of ours reads as five empty roots; a member of the wrong type drops only the
// value, subkey or root that holds it.
struct RegistryStoreDocument
{
    JsonRegistryBackend::Roots roots;
    // False when anything in the document was not understood (see storeWritable above).
    bool complete = true;
    // False when the document is no store at all: not JSON, cut short, or of another format.
    bool readable = true;
    // Why a store that reads is damaged (the first member of the wrong type or out of range, and
    // where); empty when it is not. What holds it is passed over, the rest is read.
    QString damage;
    bool earlierUserStoreMerged = false;
};
RegistryStoreDocument parseRegistryStore(const QByteArray& document);
QByteArray registryStoreDocument(const JsonRegistryBackend::Roots& roots, bool earlierUserStoreMerged);
