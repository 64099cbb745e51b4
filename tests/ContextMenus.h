#pragma once

// Drives the context menu a widget opens.

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

// A menu action as the user sees it.
struct ShownAction {
    QString text;
    bool enabled = false;
};

// Runs `open`, which opens a context menu, and when the menu shows, chooses the action named
// `choice` (or closes the menu when no action has that name). Returns the menu's actions,
// separators left out; empty when no menu opened.
inline QList<ShownAction> driveContextMenu(const std::function<void()>& open, const QString& choice)
{
    QList<ShownAction> shown;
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
            shown.append({action->text(), action->isEnabled()});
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
    open();
    return shown;
}

// Asks the view for its context menu at `position` (in viewport coordinates) and, when a menu
// opens, chooses the action named `choice` (or closes the menu when no action has that name).
// Returns the names of the menu's actions, separators left out; empty when no menu opened.
inline QStringList chooseFromContextMenu(QAbstractItemView* view, const QPoint& position, const QString& choice)
{
    QStringList names;
    const QList<ShownAction> shown =
        driveContextMenu([&] { emit view->customContextMenuRequested(position); }, choice);
    for (const ShownAction& action : shown)
        names << action.text;
    return names;
}

// The actions of the context menu a right click at `position` of `widget` opens; the menu is
// closed again.
inline QList<ShownAction> contextMenuActions(QWidget* widget, const QPoint& position)
{
    return driveContextMenu(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
            QApplication::sendEvent(widget, &event);
        },
        QString());
}

// Whether the context menu at `position` of `widget` offers `text` enabled; false when it has no
// such action.
inline bool contextMenuOffers(QWidget* widget, const QPoint& position, const QString& text)
{
    for (const ShownAction& action : contextMenuActions(widget, position)) {
        if (action.text == text)
            return action.enabled;
    }
    return false;
}
