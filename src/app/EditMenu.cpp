/*
 * Builds a menu whose contents are fixed at construction and whose visibility, enabled states and
 * check mark then follow the current tab. A tab change goes through updateVisibility, which ties
 * the menu to the new tool; the tool's own reports, focus moves and the opening of the menu go
 * straight to updateState. Commands take the opposite way, from a triggered action through run or
 * switchEditing into whichever tool is current at that moment.
 */
#include "app/EditMenu.h"

#include "app/ToolKinds.h"
#include "core/Translate.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <vector>

namespace {

using Command = ToolTab::EditCommand;

struct CommandEntry {
    // The untranslated source text, marked for extraction; the constructor translates it when it
    // makes the action.
    const char* text;
    QKeySequence keys;
    Command command;
    // Also on the window, so the keys work while the menu is closed or hidden. A pane with the
    // focus takes the others' keys itself; the menu gives them a place to be found.
    bool onWindow;
    // Starts a new group above this entry. Undo needs none, as the constructor already puts a
    // separator after "Enable editing".
    bool separatorBefore;
};

// Made when the menu is, since key sequences need the application.
std::vector<CommandEntry> commandEntries()
{
    return {
        {QT_TRANSLATE_NOOP("Ombrelayne", "Undo"), QKeySequence::Undo, Command::Undo, true, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Redo"), QKeySequence::Redo, Command::Redo, true, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Cut"), QKeySequence::Cut, Command::Cut, false, true},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Copy"), QKeySequence::Copy, Command::Copy, false, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Paste"), QKeySequence::Paste, Command::Paste, false, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Select all"), QKeySequence::SelectAll, Command::SelectAll, false, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Undo left"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), Command::UndoLeft,
         true, true},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Redo left"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), Command::RedoLeft,
         true, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Undo right"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Z),
         Command::UndoRight, true, false},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Redo right"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Y),
         Command::RedoRight, true, false},
    };
}

} // namespace

EditMenu::EditMenu(QMainWindow* window, QTabWidget* tabs)
    : QObject(window)
    , tabs(tabs)
{
    menu = window->menuBar()->addMenu(trText("&Edit"));
    enableEditingAction = menu->addAction(trText("Enable editing"));
    enableEditingAction->setCheckable(true);
    // Bound to triggered, which setChecked does not emit, so updateState can set the check mark
    // without switching the tool's editing.
    connect(enableEditingAction, &QAction::triggered, this, &EditMenu::switchEditing);
    menu->addSeparator();
    for (const CommandEntry& entry : commandEntries()) {
        if (entry.separatorBefore)
            menu->addSeparator();
        QAction* action = menu->addAction(trText(entry.text));
        action->setShortcut(entry.keys);
        // Disabled until updateState has asked a tool; a disabled action does not answer its key.
        action->setEnabled(false);
        // The command is copied into the lambda, because entry refers to a list that is gone after
        // the loop.
        connect(action, &QAction::triggered, this, [this, command = entry.command] { run(command); });
        if (entry.onWindow)
            window->addAction(action);
        commandActions.emplace_back(action, entry.command);
    }
    connect(menu, &QMenu::aboutToShow, this, &EditMenu::updateState);
    // Undo and the clipboard commands act on the pane with the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (currentTool())
            updateState();
    });
    connect(tabs, &QTabWidget::currentChanged, this, &EditMenu::updateVisibility);
    // The tab that is already current sends no currentChanged, so the first state is read here.
    updateVisibility();
}

ToolTab* EditMenu::currentTool() const
{
    ToolTab* tool = toolTabOf(tabs->currentWidget());
    return tool && tool->offersEditMenu() ? tool : nullptr;
}

void EditMenu::updateVisibility()
{
    // Dropped before the new tool is looked at, so that two tools are never followed at once.
    delete following;
    following = nullptr;
    ToolTab* tool = currentTool();
    menu->menuAction()->setVisible(tool != nullptr);
    if (!tool) {
        // Hiding the menu does not silence the actions that also sit on the window; disabling them
        // does.
        for (const auto& [action, command] : commandActions)
            action->setEnabled(false);
        return;
    }
    following = new QObject(this);
    tool->followEditState(following, [this] { updateState(); });
    updateState();
}

void EditMenu::updateState()
{
    ToolTab* tool = currentTool();
    // Ends without a loop: with no tool, updateVisibility returns before it would call
    // updateState.
    if (!tool) {
        updateVisibility();
        return;
    }
    {
        const QSignalBlocker blocker(enableEditingAction);
        enableEditingAction->setChecked(tool->isEditingOn());
    }
    for (const auto& [action, command] : commandActions)
        action->setEnabled(tool->canRunEditCommand(command));
}

void EditMenu::switchEditing(bool on)
{
    if (ToolTab* tool = currentTool())
        tool->switchEditing(on);
    // The click has already flipped the check mark; reading the tool again sets it to the state
    // the tool really has.
    updateState();
}

void EditMenu::run(ToolTab::EditCommand command)
{
    if (ToolTab* tool = currentTool())
        tool->runEditCommand(command);
}
