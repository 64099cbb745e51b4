#include "platform/RegistryBackend.h"

#include "platform/JsonRegistryBackend.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& backendMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<RegistryBackend>& installed()
{
    static std::shared_ptr<RegistryBackend> backend;
    return backend;
}

} // namespace

RegistryBackend& registryBackend()
{
    QMutexLocker locker(&backendMutex());
    std::shared_ptr<RegistryBackend>& backend = installed();
    if (!backend)
        backend = std::make_shared<JsonRegistryBackend>();
    return *backend;
}

void setRegistryBackend(std::shared_ptr<RegistryBackend> backend)
{
    QMutexLocker locker(&backendMutex());
    installed() = std::move(backend);
}
