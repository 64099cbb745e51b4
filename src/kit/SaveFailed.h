#pragma once

#include <QString>

class QWidget;

// What every save says when the file could not be written: "Save failed", the file and the
// system's reason (a full disk, a file the user may not write, a read-only file system), and the
// offer to save under another name instead. True when the user chose "Save as...".
bool offerSaveAsAfterFailure(QWidget* parent, const QString& path, const QString& reason);
