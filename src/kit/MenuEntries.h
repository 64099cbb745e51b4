#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QMenu;

// One line of a menu built from a table: an action, a separator or a submenu of further lines.
// The table is made each time the menu opens, so whether a line is shown, enabled or checked is
// settled then, from what the menu is opened on.
struct MenuEntry
{
    enum class Kind { Action, Separator, Submenu };

    Kind kind = Kind::Action;
    QString text;
    bool shown = true;
    std::function<void(bool checked)> run;
    QIcon icon;
    QKeySequence shortcut;
    bool enabled = true;
    QString toolTip;
    int checked = -1; // -1: not checkable; else the state the action opens with
    QList<MenuEntry> entries; // the lines of a submenu

    static MenuEntry action(const QString& text, std::function<void()> run, bool shown = true);
    static MenuEntry separator(bool shown = true);
    static MenuEntry submenu(const QString& text, QList<MenuEntry> entries, bool shown = true);
    // A checkable action; `run` gets the state it turns to.
    static MenuEntry checkable(const QString& text, bool checkedNow, std::function<void(bool)> run);

    MenuEntry withIcon(const QIcon& value) &&;
    MenuEntry withShortcut(const QKeySequence& value) &&;
    MenuEntry enabledWhen(bool value) &&;
    MenuEntry withToolTip(const QString& value) &&;
};

// Adds the shown entries to `menu` in their order; their actions belong to the menu.
void addMenuEntries(QMenu* menu, const QList<MenuEntry>& entries);
