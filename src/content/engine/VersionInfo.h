#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Everything the version compare shows of one file: its size, a few PE header fields and its
// version resource (the fixed file information, the first translation and that translation's
// string table), as display texts. Empty texts, zeros and false flags where nothing was read.
struct FileVersionInfo
{
    qint64 fileSize = 0;
    QString os;
    QString machine;
    QString characteristics;
    QString subsystem;
    QString dllCharacteristics;
    bool peValid = false;
    QString fileVersion;    // "%1.%2.%3.%4" of the fixed file information
    QString productVersion;
    QString fileOs;
    QString fileType;
    QString fileDate;
    QString translation;    // language, code page and code page name of the first translation
    quint16 language = 0;
    quint16 codePage = 0;
    QStringList keys;                // string-table keys, in the order they first occur
    QMap<QString, QString> strings;  // key to the value of its first occurrence
    bool exists = false;
};

// Reads the record of one file. Never fails visibly: a part that cannot be read stays empty and
// the rest is still filled; a missing file gives the empty record.
FileVersionInfo readVersionInfo(const QString& path);

// The version to show for a file: the "FileVersion" (or "ProductVersion") string when it is not
// empty, else the fixed file information's.
QString versionStringOf(const FileVersionInfo& info, bool fileVersionWanted);
