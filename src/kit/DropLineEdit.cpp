/*
 * Lets in any drag that carries URLs and checks the path only on the drop, when droppedLocalPath()
 * gives a path of the wanted kind or an empty string.
 */
#include "kit/DropLineEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

void DropLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DropLineEdit::dropEvent(QDropEvent* event)
{
    const QString path = droppedLocalPath(event->mimeData(), takes);
    if (path.isEmpty())
        return;
    setText(path);
    event->acceptProposedAction();
    // setText() does not emit this signal by itself, so listeners would otherwise miss the dropped
    // path.
    emit editingFinished();
}

QString droppedLocalPath(const QMimeData* data, DropLineEdit::Takes takes)
{
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return {};
    const QString path = urls.first().toLocalFile();
    const QFileInfo dropped(path);
    if (path.isEmpty() || !(takes == DropLineEdit::Takes::Folder ? dropped.isDir() : dropped.isFile()))
        return {};
    return path;
}
