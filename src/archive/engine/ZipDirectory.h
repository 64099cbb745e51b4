#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One entry of a zip's central directory: what the library reads of it but does not give.
struct ZipDirectoryEntry
{
    QByteArray name; // the bytes stored, a backslash included (the library reads it as '/')
    quint32 crc = 0; // of the content, as the writer computed it
    qint64 localOffset = 0;
};

// The entries of a zip's central directory, folders included, in the order of their content in
// the file (the order the library reads them in). Empty for a file that is no zip or whose
// directory cannot be read whole.
QList<ZipDirectoryEntry> readZipDirectory(const QString& archivePath);
