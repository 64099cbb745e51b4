#pragma once

#include <QString>
#include <QtGlobal>

// The short size text of a file: "512 B", "1.5 KB", "2048.00 MB" (there is no larger unit). The
// decimal point is always '.', whatever the user's locale, and the units are not translated.
QString formatFileSize(qint64 bytes);
