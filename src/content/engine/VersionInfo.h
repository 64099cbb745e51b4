#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One string table of a version resource: its key ("080904b0", lower case), the language and
// code page that key names, as a display text, and its strings.
struct VersionStrings
{
    QString tableKey;
    QString label;                   // "English (United Kingdom), 1200 (Unicode UTF-16 LE)"
    QStringList keys;                // string keys, in the order they first occur
    QMap<QString, QString> strings;  // key to the value of its first occurrence
};

// Everything the version compare shows of one file: its size, a few PE header fields and its
// version resource (the fixed file information, the first translation and every string table),
// as display texts. Empty texts, zeros and false flags where nothing was read.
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
    QString translations;   // those of every translation, in the list's order, separated by "; "
    quint16 language = 0;
    quint16 codePage = 0;
    // The main string table: the one the first translation names, else the first the resource
    // holds, whatever its language (many a file lists one translation and holds its strings under
    // another). Empty texts without one.
    QString stringTable;             // its label
    QString stringTableKey;          // its key
    QStringList keys;                // its keys, in the order they first occur
    QMap<QString, QString> strings;  // key to the value of its first occurrence
    QList<VersionStrings> otherTables; // the resource's other string tables, in its order
    bool exists = false;
};

// Reads the record of one file. Never fails visibly: a part that cannot be read stays empty and
// the rest is still filled; a missing file gives the empty record.
FileVersionInfo readVersionInfo(const QString& path);

// The version to show for a file: the "FileVersion" (or "ProductVersion") string when it is not
// empty, else the fixed file information's.
QString versionStringOf(const FileVersionInfo& info, bool fileVersionWanted);
