#pragma once

#include <QStringList>

class QDropEvent;
class QLineEdit;
class QMimeData;
class QWidget;

// Files dropped on a tool with a left and a right side field.

// The local paths of the dropped URLs that name existing regular files (or, with `filesOnly`
// false, anything that exists), in their order.
QStringList droppedPaths(const QMimeData* data, bool filesOnly);
QStringList droppedFiles(const QMimeData* data);

// Puts the dropped files in the side fields: one file goes to the side of the tool's half it was
// dropped on, two or more fill the left and the right field with the first two. Accepts the drop
// when it held a file and ignores it otherwise; returns whether it did. Starts nothing.
bool dropFilesOnSides(QDropEvent* event, const QWidget* tool, QLineEdit* left, QLineEdit* right);
