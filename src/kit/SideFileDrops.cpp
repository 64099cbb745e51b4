#include "kit/SideFileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            files << path;
    }
    return files;
}

bool dropFilesOnSides(QDropEvent* event, const QWidget* tool, QLineEdit* left, QLineEdit* right)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return false;
    }
    if (files.size() == 1) {
        QLineEdit* edit = qRound(event->position().x()) < tool->width() / 2 ? left : right;
        edit->setText(files.first());
    } else {
        left->setText(files.at(0));
        right->setText(files.at(1));
    }
    event->acceptProposedAction();
    return true;
}
