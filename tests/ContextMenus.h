#pragma once

// Drives the context menu a widget opens from its customContextMenuRequested signal.

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

// Asks the view for its context menu at `position` (in viewport coordinates) and, when a menu
// opens, chooses the action named `choice` (or closes the menu when no action has that name).
// Returns the names of the menu's actions, separators left out; empty when no menu opened.
inline QStringList chooseFromContextMenu(QAbstractItemView* view, const QPoint& position, const QString& choice)
{
    QStringList names;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            names << action->text();
            if (action->text() == choice)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    poll.start();
    emit view->customContextMenuRequested(position);
    return names;
}
