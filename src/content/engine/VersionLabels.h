#pragma once

#include <QString>

// Display texts of the numbers and keys of a version resource. All are fixed English texts except
// versionKeyLabel's, which are translated.

// The fixed file information's file OS field.
QString fileOsLabel(quint32 fileOs);
// Its file type and subtype fields.
QString fileTypeLabel(quint32 fileType, quint32 fileSubtype);
// A translation's language identifier: its name with its region as the resource names it
// ("English (United Kingdom)"), "Language neutral" for 0.
QString languageLabel(quint16 languageId);
// A translation's code page.
QString codePageLabel(quint16 codePage);
// The label of a string-table key ("Company name" for "CompanyName", in any case and with white
// space around it); "Unknown (%1)" with the key as given for a key without one.
QString versionKeyLabel(const QString& key);
