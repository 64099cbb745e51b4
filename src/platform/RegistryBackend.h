#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// What the registry compare needs of the system registry: reading keys, loading a hive file as a
// private hive, saving a key as a hive file, and the two questions about the process's rights.
// On Windows these are the advapi32 registry, token and group functions; elsewhere the registry
// is our own store (see JsonRegistryBackend.h), so the tool is built and tested everywhere.
//
// Keys are opaque handles, as the system's are. A handle that names a predefined root is never
// closed; every other handle that openKey or loadAppHive returns is closed exactly once.
using RegistryKey = quintptr;
inline constexpr RegistryKey kNoRegistryKey = 0;

// The predefined roots, with the numbers the system gives them.
namespace RegistryRoots {
inline constexpr RegistryKey ClassesRoot = 0x80000000;
inline constexpr RegistryKey CurrentUser = 0x80000001;
inline constexpr RegistryKey LocalMachine = 0x80000002;
inline constexpr RegistryKey Users = 0x80000003;
inline constexpr RegistryKey CurrentConfig = 0x80000005;
} // namespace RegistryRoots

// The registry's type codes of the values the program shows by name.
namespace RegistryTypes {
inline constexpr quint32 None = 0;
inline constexpr quint32 String = 1;       // REG_SZ
inline constexpr quint32 ExpandString = 2; // REG_EXPAND_SZ
inline constexpr quint32 Binary = 3;       // REG_BINARY
inline constexpr quint32 Dword = 4;        // REG_DWORD
inline constexpr quint32 MultiString = 7;  // REG_MULTI_SZ
inline constexpr quint32 Qword = 11;       // REG_QWORD
} // namespace RegistryTypes

// The registry's limits on names, in UTF-16 units: longer names are not enumerated.
inline constexpr int kRegistryValueNameLimit = 16384;
inline constexpr int kRegistryKeyNameLimit = 256;

// One value of one key, as the registry holds it.
struct RegistryValue
{
    QString name;      // empty for the key's default value
    quint32 type = 0;  // the registry's type code
    QByteArray data;   // raw bytes: UTF-16LE strings with their zeros, numbers little-endian
};

// A string value's bytes as the registry stores them: UTF-16LE with the terminating zero; and the
// text of such bytes, without the zeros that end it.
QByteArray registryStringData(const QString& text);
QString registryStringText(const QByteArray& data);

// Every function may be called from any thread.
class RegistryBackend
{
public:
    virtual ~RegistryBackend() = default;

    // Opens `path` (names joined by backslashes; empty opens `parent` itself again) below `parent`
    // for reading. kNoRegistryKey when it does not exist or may not be read.
    virtual RegistryKey openKey(RegistryKey parent, const QString& path) = 0;
    virtual void closeKey(RegistryKey key) = 0;
    // The name of the value at `index` in the key's own order; false past the last one.
    virtual bool valueName(RegistryKey key, int index, QString* name) = 0;
    // The type and the raw bytes of a value, in the registry's layout (UTF-16LE strings with their
    // terminating zeros, numbers little-endian). False when the key has no such value.
    virtual bool queryValue(RegistryKey key, const QString& name, quint32* type, QByteArray* data) = 0;
    virtual int subkeyCount(RegistryKey key) = 0;
    // The name of the direct subkey at `index`; false when there is none.
    virtual bool subkeyName(RegistryKey key, int index, QString* name) = 0;

    // A whole key at once, for a walk that reads every key: its values in the key's own order, and
    // the names of its direct subkeys in theirs. What the calls above give one by one, which is how
    // these read them unless a backend can hand them over in one piece.
    virtual QList<RegistryValue> keyValues(RegistryKey key);
    virtual QStringList subkeyNames(RegistryKey key);

    // Writing, below a predefined root (a loaded hive is read-only). `path` names the key as
    // openKey does. Setting a value creates the key and the keys above it when missing, and
    // replaces a value whose name matches without regard to case. Deleting a key takes everything
    // below it; deleting what is missing is no failure. False when nothing could be written.
    virtual bool createKey(RegistryKey root, const QString& path) = 0;
    virtual bool setValue(RegistryKey root, const QString& path, const RegistryValue& value) = 0;
    virtual bool deleteValue(RegistryKey root, const QString& path, const QString& name) = 0;
    virtual bool deleteKey(RegistryKey root, const QString& path) = 0;
    // Why the calling thread's last write or save failed, in the user's words, as the system's
    // last-error code tells it; empty when the backend knows no reason (then only the false says
    // that it failed). Each write starts with it empty.
    virtual QString lastWriteError();
    // Why the live registry cannot be read at all (its store is damaged), as a text for the user;
    // empty when it can. A registry that cannot be read is never shown as an empty one.
    virtual QString unreadableRegistry() { return QString(); }
    // Why the live registry's store is damaged though it reads (a member of the wrong type: what
    // holds it is passed over and the store is never written), with where its copy is kept, as a
    // text for the user; empty when it is not.
    virtual QString damagedRegistry() { return QString(); }

    // Loads a hive file as a private hive and returns its root key, which is read-only; the hive
    // stays loaded while any key opened in it is open. kNoRegistryKey when the file is not a hive.
    virtual RegistryKey loadAppHive(const QString& path) = 0;
    // Saves a key and everything below it as a hive file at `path`, which must not exist yet. On
    // failure anything written there is the caller's to remove.
    virtual bool saveKey(RegistryKey key, const QString& path) = 0;

    // Whether the process runs with administrator rights.
    virtual bool isAdministrator() = 0;
    // The backup privilege lets a save read keys that the account itself may not. It is held only
    // around a save: enabled before, dropped after.
    virtual void setBackupPrivilege(bool enabled) = 0;
};

// The backend the program uses: the system registry, or on other systems the store in the user's
// application data folder.
RegistryBackend& registryBackend();
// Puts another backend in place (tests point the registry at their fixtures); null restores the
// program's own. Not to be called while a run reads the registry.
void setRegistryBackend(std::shared_ptr<RegistryBackend> backend);
