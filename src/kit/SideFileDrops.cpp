/*
 * Filters the URLs of a drop down to existing local paths and writes them to two line edits.
 */
#include "kit/SideFileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

QStringList droppedPaths(const QMimeData* data, bool filesOnly)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // Gives an empty string for a URL that is not a local file, which the test below drops.
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (!path.isEmpty() && (filesOnly ? info.isFile() : info.exists()))
            paths << path;
    }
    return paths;
}

QStringList droppedFiles(const QMimeData* data)
{
    return droppedPaths(data, true);
}

bool dropFilesOnSides(QDropEvent* event, const QWidget* tool, QLineEdit* left, QLineEdit* right)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return false;
    }
    if (files.size() == 1) {
        // The position is relative to the widget that received the event, so that should be `tool`
        // itself. At a width of 800, x 399 goes left and x 400 goes right.
        QLineEdit* edit = qRound(event->position().x()) < tool->width() / 2 ? left : right;
        edit->setText(files.first());
    } else {
        left->setText(files.at(0));
        right->setText(files.at(1));
    }
    event->acceptProposedAction();
    return true;
}
