/*
 * Keeps the one backend the process uses, created on first request, and converts between QString
 * and the registry's string bytes. The base class's bulk reads are built here on the virtual calls
 * that fetch one item at a time.
 */
#include "platform/RegistryBackend.h"

#include "platform/JsonRegistryBackend.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

namespace {

QMutex& backendMutex()
{
    static QMutex mutex;
    return mutex;
}

// Read or replaced only while backendMutex is held.
std::shared_ptr<RegistryBackend>& installed()
{
    static std::shared_ptr<RegistryBackend> backend;
    return backend;
}

} // namespace

QByteArray registryStringData(const QString& text)
{
    // "A" becomes 41 00 00 00: the low byte first, then two zero bytes as terminator.
    QByteArray bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

QString registryStringText(const QByteArray& data)
{
    // Halving drops an odd last byte. Only zeros at the end are cut; those between the strings of
    // a multi-string value stay in the text.
    qsizetype size = data.size() / 2;
    while (size > 0 && qFromLittleEndian<quint16>(data.constData() + 2 * (size - 1)) == 0)
        --size;
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(data.constData() + 2 * i));
    return text;
}

QList<RegistryValue> RegistryBackend::keyValues(RegistryKey key)
{
    QList<RegistryValue> values;
    QString name;
    for (int index = 0; valueName(key, index, &name); ++index) {
        RegistryValue value;
        value.name = name;
        queryValue(key, name, &value.type, &value.data);
        values.append(std::move(value));
    }
    return values;
}

QStringList RegistryBackend::subkeyNames(RegistryKey key)
{
    QStringList names;
    const int count = subkeyCount(key);
    names.reserve(count);
    QString name;
    for (int index = 0; index < count; ++index) {
        // A name that cannot be read is left out, as the registry skips it.
        if (subkeyName(key, index, &name))
            names.append(name);
    }
    return names;
}

QString RegistryBackend::lastWriteError()
{
    return QString();
}

RegistryBackend& registryBackend()
{
    QMutexLocker locker(&backendMutex());
    std::shared_ptr<RegistryBackend>& backend = installed();
    if (!backend)
        backend = std::make_shared<JsonRegistryBackend>(JsonRegistryBackend::defaultStorePath(),
                                                        JsonRegistryBackend::earlierUserStorePath());
    // The reference carries no ownership, so it must not be kept across setRegistryBackend.
    return *backend;
}

void setRegistryBackend(std::shared_ptr<RegistryBackend> backend)
{
    QMutexLocker locker(&backendMutex());
    // Releasing the previous backend may destroy it under the lock, so its destructor must not
    // call registryBackend.
    installed() = std::move(backend);
}
