#pragma once

#include <QStringList>

class QDropEvent;
class QLineEdit;
class QMimeData;
class QWidget;

// The local paths of the dropped URLs that name existing regular files, in their order; other
// URLs and folders are left out.
QStringList droppedFiles(const QMimeData* data);

// Puts the files of a drop on a two-file tool into its path fields: two or more fill the left
// and the right field in their order, the rest is ignored; a single file goes to the field of the
// half of the tool it was let go over. Accepts the drop when a path was set; ignores it when
// there was no file to set.
bool placeDroppedFiles(QDropEvent* event, const QWidget* tool, QLineEdit* left, QLineEdit* right);
