/*
 * Takes over drag and drop for the tab through an event filter and reports the outcome by signal.
 * A drag is accepted on entry once it holds a local file; the drop then collects the files again
 * and emits either filesDropped with a side or refused with a message. Returning true from the
 * filter keeps the tab's own handlers from seeing these events.
 */
#include "text/TextCompareDrops.h"

#include "core/Translate.h"
#include "text/engine/TextCompareController.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

TextCompareDrops::TextCompareDrops(QWidget* tab) : QObject(tab), m_tab(tab)
{
    tab->setAcceptDrops(true);
    tab->installEventFilter(this);
}

bool TextCompareDrops::eventFilter(QObject* watched, QEvent* event)
{
    // Only the tab's events are handled, since drop measures the position against the tab's width.
    if (watched != m_tab)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
        dragEnter(static_cast<QDragEnterEvent*>(event));
        return true;
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (move->mimeData() && move->mimeData()->hasUrls())
            move->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        drop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

void TextCompareDrops::dragEnter(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    bool anyFile = false;
    bool anyFolder = false;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        anyFile = anyFile || isExistingFile(info.filePath());
        anyFolder = anyFolder || info.isDir();
    }
    // A file wins over a folder, so a mixed drag is accepted and drop later leaves the folders
    // out. A drag with neither is left unaccepted without a message.
    if (anyFile) {
        qInfo("[TextDrop] DragEnter: 接受文件 URL");
        event->acceptProposedAction();
    } else if (anyFolder) {
        qInfo("[TextDrop] DragEnter: 文件夹 — 文本比较只接受文件，请改用「文件夹比较」标签");
        emit refused(trText("Folders are not supported here — use the Folder compare tab."));
    }
}

void TextCompareDrops::drop(QDropEvent* event)
{
    qInfo("[TextDrop] dropEvent");
    QStringList files;
    if (const QMimeData* data = event->mimeData()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile() && isExistingFile(url.toLocalFile()))
                files << url.toLocalFile();
        }
    }
    // Missing mime data also ends here, as the list is then still empty.
    if (files.isEmpty()) {
        emit refused(trText("Drop files only. Open Folder compare for folders."));
        return;
    }
    event->acceptProposedAction();
    // The middle belongs to the right side: in a tab 801 wide the limit is 400, so x = 399 goes
    // left and x = 400 right.
    const bool toLeft = qRound(event->position().x()) < m_tab->width() / 2;
    emit filesDropped(files, toLeft ? Side::Left : Side::Right);
}
