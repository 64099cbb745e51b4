#pragma once

#include <QLineEdit>

// A path field that takes one dropped local file: the first dropped URL, when it names an existing
// file, replaces the text, and the field then emits editingFinished as if the user had typed it.
// Dragged plain text, folders and remote URLs are not taken.
class DropLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
