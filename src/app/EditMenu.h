#pragma once

#include "kit/ToolTab.h"

#include <QObject>

#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;

// The main window's Edit menu: there only while the current tab's tool offers it, its commands
// run in that tool, and their check and enabled states follow it: they are read again whenever
// the tool says they may have changed, the focus moves or the menu opens, so that a command's key
// answers as soon as the command can act.
class EditMenu : public QObject
{
public:
    // Adds the menu to the window's menu bar, and the commands that have keys of their own to the
    // window, so that the keys work while the menu is closed or hidden.
    EditMenu(QMainWindow* window, QTabWidget* tabs);

private:
    // Shows the menu over a tool that offers it and hides it elsewhere.
    void updateVisibility();
    // The current tab's tool when it offers the menu, or null.
    ToolTab* currentTool() const;
    void updateState();
    void switchEditing(bool on);
    void run(ToolTab::EditCommand command);

    QTabWidget* tabs = nullptr;
    // The tie to the tool now followed: dropped, and with it the tool's calls, when the tab changes.
    QObject* following = nullptr;
    QMenu* menu = nullptr;
    QAction* enableEditingAction = nullptr;
    // The command actions in the menu's order, each with its command.
    std::vector<std::pair<QAction*, ToolTab::EditCommand>> commandActions;
};
