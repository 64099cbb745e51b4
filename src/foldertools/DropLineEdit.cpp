/*
 * Lets a drag in as soon as it carries URLs, and checks the first one on the drop itself.
 */
#include "foldertools/DropLineEdit.h"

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
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Empty for a URL that is not local, which the test below refuses.
    const QString path = urls.first().toLocalFile();
    const QFileInfo dropped(path);
    if (path.isEmpty() || !(takes == Takes::Folder ? dropped.isDir() : dropped.isFile()))
        return;
    setText(path);
    event->acceptProposedAction();
    // setText does not emit this by itself.
    emit editingFinished();
}
