#pragma once

// Drops local files on a widget as a file manager would: a drag enters, then the files are let go.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

struct FileDropOutcome
{
    bool entered = false;  // the widget took the drag when it entered
    bool accepted = false; // and then the drop
};

inline FileDropOutcome dropFiles(QWidget* target, const QStringList& paths, const QPoint& at)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}
