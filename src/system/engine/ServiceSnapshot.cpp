#include "system/engine/ServiceSnapshot.h"

#include "core/Translate.h"
#include "platform/ServiceList.h"
#include "system/engine/SnapshotJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

QString listingFailure(const ServiceListing& listing)
{
    switch (listing.outcome) {
    case ServiceListing::Outcome::NotFound:
        return trText("Cannot start %1").arg(listing.program);
    case ServiceListing::Outcome::TimedOut:
        return trText("%1 timed out").arg(listing.program);
    case ServiceListing::Outcome::Failed:
        return listing.failure;
    case ServiceListing::Outcome::Listed:
        break;
    }
    return QString();
}

} // namespace

bool captureServices(ServiceSnapshot* target, QString* error)
{
    target->clear();
    const ServiceListing listing = listServices();
    QString failure;
    if (listing.outcome != ServiceListing::Outcome::Listed)
        failure = listingFailure(listing);
    else if (listing.services.isNull())
        failure = trText("Cannot parse service list JSON");
    if (failure.isEmpty()) {
        if (listing.services.isArray()) {
            for (const QJsonValue record : listing.services.array())
                readServiceRecord(target, record.toObject());
        } else {
            readServiceRecord(target, listing.services.object());
        }
        if (target->isEmpty())
            failure = trText("No services found");
    }
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

void readServiceRecord(ServiceSnapshot* target, const QJsonObject& record)
{
    const QString name = record.value(QLatin1String("Name")).toString();
    if (name.isEmpty())
        return;
    target->insert(name, ServiceInfo{record.value(QLatin1String("State")).toString(),
                                     record.value(QLatin1String("StartMode")).toString(),
                                     record.value(QLatin1String("DisplayName")).toString()});
}

bool loadServiceSnapshot(const QString& path, ServiceSnapshot* target, QString* error)
{
    QJsonDocument document;
    if (!readJsonFile(path, &document, error))
        return false;
    // Each service an object whose fields, where present, are texts, and a name among them: any
    // other value is no snapshot this program wrote.
    const auto isService = [](const QJsonValue& element) {
        return element.isObject() && element.toObject().value(QLatin1String("name")).isString()
               && holdsOnlyText(element.toObject());
    };
    if (!document.isArray() || !std::all_of(document.array().cbegin(), document.array().cend(), isService)) {
        if (error)
            *error = trText("Invalid service snapshot format");
        return false;
    }
    target->clear();
    for (const QJsonValue element : document.array()) {
        const QJsonObject service = element.toObject();
        target->insert(service.value(QLatin1String("name")).toString(),
                       ServiceInfo{service.value(QLatin1String("state")).toString(),
                                   service.value(QLatin1String("startMode")).toString(),
                                   service.value(QLatin1String("displayName")).toString()});
    }
    return true;
}

bool saveServiceSnapshot(const QString& path, const ServiceSnapshot& snapshot, QString* error)
{
    QJsonArray services;
    for (auto service = snapshot.cbegin(); service != snapshot.cend(); ++service) {
        services.append(QJsonObject{{QStringLiteral("name"), service.key()},
                                    {QStringLiteral("state"), service->state},
                                    {QStringLiteral("startMode"), service->startMode},
                                    {QStringLiteral("displayName"), service->displayName}});
    }
    // Owner-only, as every snapshot of the system is: what runs on it is the owner's business.
    return writeJsonFile(path, QJsonDocument(services), trText("Cannot write: %1").arg(path), error,
                         FileAccess::OwnerOnly);
}

QString serviceValueText(const ServiceInfo& service)
{
    return QStringLiteral("%1 / %2").arg(service.state, service.startMode);
}

SnapshotFormat<ServiceSnapshot> serviceSnapshotFormat()
{
    return {captureServices, loadServiceSnapshot, saveServiceSnapshot, [](const ServiceSnapshot& snapshot) {
                SnapshotValues values;
                values.reserve(snapshot.size());
                for (auto service = snapshot.cbegin(); service != snapshot.cend(); ++service)
                    values.insert(service.key(), serviceValueText(*service));
                return values;
            }};
}
