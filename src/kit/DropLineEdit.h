#pragma once

#include <QLineEdit>

class QMimeData;

// A path field that takes one dropped local file: the first dropped URL, when it names an existing
// file, replaces the text, and the field then emits editingFinished as if the user had typed it.
// Dragged plain text, folders and remote URLs are not taken. A field for a folder takes an
// existing folder instead, and no file.
class DropLineEdit : public QLineEdit
{
public:
    enum class Takes { File, Folder };

    using QLineEdit::QLineEdit;
    DropLineEdit(Takes takes, QWidget* parent)
        : QLineEdit(parent)
        , takes(takes)
    {
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Takes takes = Takes::File;
};

// The local path of the first dropped URL when it names an existing file (or folder, as `takes`
// says); empty otherwise.
QString droppedLocalPath(const QMimeData* data, DropLineEdit::Takes takes);
