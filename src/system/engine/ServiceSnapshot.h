#pragma once

#include "system/engine/SnapshotFormat.h"

#include <QHash>
#include <QString>

class QJsonObject;

struct ServiceInfo
{
    QString state;
    QString startMode;
    QString displayName;
};

// Services by name, as captured or as read from an ".sqsvc" file.
using ServiceSnapshot = QHash<QString, ServiceInfo>;

// Lists the system's services into the target. Fails with the reason when they cannot be listed,
// and with "No services found" when there are none.
bool captureServices(ServiceSnapshot* target, QString* error);
// One listed service; a record without a name is skipped.
void readServiceRecord(ServiceSnapshot* target, const QJsonObject& record);

// ".sqsvc": a JSON array with one object per service. A file that opens but holds no array is
// refused ("Invalid service snapshot format"); on failure the target keeps its content.
bool loadServiceSnapshot(const QString& path, ServiceSnapshot* target, QString* error);
bool saveServiceSnapshot(const QString& path, const ServiceSnapshot& snapshot, QString* error);

// A service is compared by its state and start mode; its display name is not compared.
QString serviceValueText(const ServiceInfo& service);

SnapshotFormat<ServiceSnapshot> serviceSnapshotFormat();
