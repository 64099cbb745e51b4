#pragma once

// Registry stores and hive snapshots made by a test, and a registry backend over them that can
// play a non-administrator or stop at a key.

#include "platform/JsonRegistryBackend.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QStringList>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using RegKey = JsonRegistryBackend::Key;

inline QByteArray utf16z(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text + QChar(0)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

inline QByteArray dwordBytes(quint32 number)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(number, bytes.data());
    return bytes;
}

inline RegKey::Value sz(const QString& name, const QString& text) { return {name, 1, utf16z(text)}; }
inline RegKey::Value dword(const QString& name, quint32 number) { return {name, 4, dwordBytes(number)}; }

inline RegKey regKey(QList<RegKey::Value> values, std::vector<std::pair<QString, RegKey>> subkeys = {})
{
    RegKey key;
    key.values = std::move(values);
    for (auto& [name, sub] : subkeys) {
        sub.name = name;
        key.subkeys.push_back(std::move(sub));
    }
    return key;
}

// A store document holding `keys` under their roots' long names.
inline QByteArray storeDocument(const std::vector<std::pair<QString, RegKey>>& roots)
{
    QJsonObject rootObjects;
    for (const auto& [name, key] : roots)
        rootObjects.insert(name, QJsonDocument::fromJson(JsonRegistryBackend::hiveDocument(key)).object()["key"]);
    return QJsonDocument(QJsonObject{{"format", "ombrelayne-registry-store"}, {"roots", rootObjects}}).toJson();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes `key` as a hive snapshot at `path`.
inline bool writeSnapshot(const QString& path, const RegKey& key)
{
    return writeBytes(path, JsonRegistryBackend::hiveDocument(key));
}

// The temporary copies of loaded snapshots that are still on disk.
inline QStringList hiveCopies()
{
    return QDir(QDir::tempPath()).entryList({"Ombrelayne_hive_*"}, QDir::Files);
}

class FixtureRegistry : public JsonRegistryBackend
{
public:
    using JsonRegistryBackend::JsonRegistryBackend;

    bool administrator = true;
    // Called with every path opened below a root or a hive, before it opens.
    std::function<void(const QString& path)> onOpen;
    bool backupPrivilege = false;
    QList<bool> privilegeChanges;

    RegistryKey openKey(RegistryKey parent, const QString& path) override
    {
        if (onOpen)
            onOpen(path);
        return JsonRegistryBackend::openKey(parent, path);
    }
    bool isAdministrator() override { return administrator; }
    void setBackupPrivilege(bool enabled) override
    {
        backupPrivilege = enabled;
        privilegeChanges << enabled;
    }
};

// Holds a run at its first open of one path until the test releases it (ten seconds at the
// most), so that the test can act while the run is going. The hold outlives this object, as a
// run's thread may.
class OpenGate
{
public:
    void holdAt(FixtureRegistry& registry, const QString& path)
    {
        registry.onOpen = [gate = m_gate, entered = m_entered, path](const QString& opened) {
            if (opened == path && !entered->exchange(true))
                gate->tryAcquire(1, 10000);
        };
    }
    bool reached() const { return m_entered->load(); }
    void release() { m_gate->release(); }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<bool>> m_entered = std::make_shared<std::atomic<bool>>(false);
};
