/*
 * Describes menu lines as plain values and turns a list of them into live menu items. The static
 * makers fill in an entry, the && setters refine it in a chain, and addMenuEntries walks the
 * finished list, calling itself for a submenu. Text, icon and callback are copied into the menu,
 * so the list may be dropped once it is filled.
 */
#include "kit/MenuEntries.h"

#include <QAction>
#include <QMenu>

#include <utility>

MenuEntry MenuEntry::action(const QString& text, std::function<void()> run, bool shown)
{
    MenuEntry entry;
    entry.text = text;
    entry.shown = shown;
    // The wrapper swallows the checked flag, so that a plain callback fits the one callback type.
    // `run` must not be empty: the wrapper around it counts as set in addMenuEntries.
    entry.run = [run = std::move(run)](bool) { run(); };
    return entry;
}

MenuEntry MenuEntry::separator(bool shown)
{
    MenuEntry entry;
    entry.kind = Kind::Separator;
    entry.shown = shown;
    return entry;
}

MenuEntry MenuEntry::submenu(const QString& text, QList<MenuEntry> entries, bool shown)
{
    MenuEntry entry;
    entry.kind = Kind::Submenu;
    entry.text = text;
    entry.shown = shown;
    entry.entries = std::move(entries);
    return entry;
}

MenuEntry MenuEntry::checkable(const QString& text, bool checkedNow, std::function<void(bool)> run)
{
    MenuEntry entry;
    entry.text = text;
    entry.checked = checkedNow ? 1 : 0;
    entry.run = std::move(run);
    return entry;
}

MenuEntry MenuEntry::withIcon(const QIcon& value) &&
{
    icon = value;
    // Moving the entry on keeps a chain of setters from copying its submenu lines each time.
    return std::move(*this);
}

MenuEntry MenuEntry::withShortcut(const QKeySequence& value) &&
{
    shortcut = value;
    return std::move(*this);
}

MenuEntry MenuEntry::enabledWhen(bool value) &&
{
    enabled = value;
    return std::move(*this);
}

MenuEntry MenuEntry::withToolTip(const QString& value) &&
{
    toolTip = value;
    return std::move(*this);
}

void addMenuEntries(QMenu* menu, const QList<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        if (!entry.shown)
            continue;
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Submenu:
            // The icon is the only chained setting a submenu takes; the others are read for
            // actions alone.
            addMenuEntries(entry.icon.isNull() ? menu->addMenu(entry.text) : menu->addMenu(entry.icon, entry.text),
                           entry.entries);
            break;
        case MenuEntry::Kind::Action: {
            QAction* action = menu->addAction(entry.text);
            if (!entry.icon.isNull())
                action->setIcon(entry.icon);
            if (!entry.shortcut.isEmpty())
                action->setShortcut(entry.shortcut);
            if (!entry.toolTip.isEmpty())
                action->setToolTip(entry.toolTip);
            action->setEnabled(entry.enabled);
            if (entry.checked >= 0) {
                action->setCheckable(true);
                // Set before the connection below, so that an entry opening checked does not run
                // its callback.
                action->setChecked(entry.checked == 1);
            }
            // A checkable action answers every change of its state, also one made in code.
            if (entry.run)
                QObject::connect(action, entry.checked >= 0 ? &QAction::toggled : &QAction::triggered, menu,
                                 entry.run);
            break;
        }
        }
    }
}
