#pragma once

#include <QString>

// A few fields of an executable's PE headers, as display texts.
struct PeHeaderInfo
{
    QString os;                 // always "Windows NT"
    QString machine;            // the COFF machine type
    QString characteristics;    // the COFF characteristic flags that are set, joined with ", "
    QString subsystem;          // the optional header's subsystem
    QString dllCharacteristics; // the DLL characteristic flags that are set, joined with ", "
    bool valid = false;         // the PE headers were recognised
};

// Reads the PE headers from the first 8 KiB of the file. Never fails visibly: what cannot be read
// stays empty and `valid` stays false.
PeHeaderInfo readPeHeader(const QString& path);

// The display texts of the header fields.
QString machineLabel(quint16 machine);
QString characteristicsLabel(quint16 flags);
QString subsystemLabel(quint16 subsystem);
QString dllCharacteristicsLabel(quint16 flags);
