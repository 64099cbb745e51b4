// The main window's Edit menu over a text compare: undo and redo in the pane that has the focus
// or in one side, cut, copy, paste and select all in the focused pane, and the editing switch.

#include "text/TextCompareWidget.h"

#include "text/TextComparePanes.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QToolButton>

namespace {

using Command = ToolTab::EditCommand;

// The view that undo, redo and the clipboard commands reach: the right one while it has the
// keyboard focus, the left one otherwise.
template <class View>
View* focusedPane(View* left, View* right)
{
    return right && right->hasFocus() ? right : left;
}

// A result shown read-only offers copying and selecting only.
bool rowsViewAllows(const DiffRowsView* view, Command command)
{
    return command == Command::SelectAll || (command == Command::Copy && view->hasSelection());
}

bool canUndoOrRedo(const DiffTextEdit* pane, bool redo)
{
    return pane && (redo ? pane->document()->isRedoAvailable() : pane->document()->isUndoAvailable());
}

void undoOrRedo(DiffTextEdit* pane, bool redo)
{
    if (redo)
        pane->editHistory().redo();
    else
        pane->editHistory().undo();
}

// Whether a clipboard command can act on the pane now.
bool paneAllows(const DiffTextEdit* pane, Command command)
{
    if (!pane)
        return false;
    switch (command) {
    case Command::Cut:
        return !pane->isReadOnly() && pane->textCursor().hasSelection();
    case Command::Copy:
        return pane->textCursor().hasSelection();
    case Command::Paste:
        return !pane->isReadOnly() && pane->canPaste();
    case Command::SelectAll:
        return true;
    default:
        return false;
    }
}

bool isRedo(Command command)
{
    return command == Command::Redo || command == Command::RedoLeft || command == Command::RedoRight;
}

bool isOneSide(Command command)
{
    return command == Command::UndoLeft || command == Command::RedoLeft || command == Command::UndoRight
        || command == Command::RedoRight;
}

// The side a one-side command is for.
Side sideOf(Command command)
{
    return command == Command::UndoLeft || command == Command::RedoLeft ? Side::Left : Side::Right;
}

// A side's pane when its own undo may run: editing is on, no compare is running, the side is
// not read-only in the session options and the pane exists.
DiffTextEdit* editableSidePane(const TextCompareWidget* compare, const TextComparePanes& panes, Side side)
{
    if (!compare->isEditing() || compare->isComparing() || isSideReadOnly(compare->sessionSettings(), side))
        return nullptr;
    return panes.pane(side);
}

} // namespace

void TextCompareWidget::switchEditing(bool on)
{
    // The button's own toggle switches the editing, so button and menu never disagree.
    if (editButton)
        editButton->setChecked(on);
    else
        onEditModeToggled(on);
}

bool TextCompareWidget::canRunEditCommand(EditCommand command) const
{
    if (panes->rowsReadOnly())
        return rowsViewAllows(focusedPane(panes->rowsView(Side::Left), panes->rowsView(Side::Right)), command);
    if (isOneSide(command))
        return canUndoOrRedo(editableSidePane(this, *panes, sideOf(command)), isRedo(command));
    const DiffTextEdit* pane = focusedPane(panes->pane(Side::Left), panes->pane(Side::Right));
    if (command == Command::Undo || command == Command::Redo)
        return pane && !pane->isReadOnly() && canUndoOrRedo(pane, isRedo(command));
    return paneAllows(pane, command);
}

void TextCompareWidget::followEditState(QObject* context, const std::function<void()>& changed)
{
    connect(this, &TextCompareWidget::editStateChanged, context, changed);
}

void TextCompareWidget::runEditCommand(EditCommand command)
{
    if (panes->rowsReadOnly()) {
        DiffRowsView* view = focusedPane(panes->rowsView(Side::Left), panes->rowsView(Side::Right));
        if (!rowsViewAllows(view, command))
            return;
        if (command == Command::Copy)
            view->copy();
        else
            view->selectAll();
        return;
    }
    if (isOneSide(command)) {
        if (DiffTextEdit* pane = editableSidePane(this, *panes, sideOf(command)))
            undoOrRedo(pane, isRedo(command));
        return;
    }
    DiffTextEdit* pane = focusedPane(panes->pane(Side::Left), panes->pane(Side::Right));
    if (command == Command::Undo || command == Command::Redo) {
        if (pane && !pane->isReadOnly())
            undoOrRedo(pane, isRedo(command));
        return;
    }
    if (!paneAllows(pane, command))
        return;
    switch (command) {
    case Command::Cut:
        pane->cut();
        break;
    case Command::Copy:
        pane->copy();
        break;
    case Command::Paste:
        pane->paste();
        break;
    case Command::SelectAll:
        pane->selectAll();
        break;
    default:
        break;
    }
}
