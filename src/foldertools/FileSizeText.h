#pragma once

#include <QString>
#include <QtGlobal>

// The short size text of the folder tools' lists: "512 B", "1.5 KB", "2048.00 MB" (no larger
// unit), with a '.' whatever the locale; the units are not translated.
QString formatFileSize(qint64 bytes);
