#pragma once

#include <QHash>
#include <QString>

// The CRC-32 a zip stores for each member, read from its central directory, which the library
// does not give. Keys are listing keys (normalizeArchivePath of the stored name, its bytes as
// they are, see core/FileSystemName); folders are left out. A name the library would take for
// another one (a backslash it reads as '/') gives no CRC to either, so that no member is judged
// by another's. Empty for a file that is no zip or whose directory cannot be read whole.
QHash<QString, quint32> readZipCrcs(const QString& archivePath);
