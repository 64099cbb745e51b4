#include "app/PallatornCompare.h"

#include "app/ToolKinds.h"
#include "core/AppVersion.h"
#include "core/Translate.h"
#include "foldercompare/LegendDialog.h"
#include "kit/Icons.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

namespace {

constexpr int kMenuToolIconSize = 20;

// The entries of a menu of tools, by their places there (ToolKind); a null entry stands for a
// separator, between two places whose tens differ.
std::vector<const ToolKind*> toolMenuEntries(int ToolKind::*place)
{
    std::vector<const ToolKind*> entries;
    for (const ToolKind* kind : toolKindsByPlace(place)) {
        if (!entries.empty() && entries.back()->*place / 10 != kind->*place / 10)
            entries.push_back(nullptr);
        entries.push_back(kind);
    }
    return entries;
}

} // namespace

void PallatornCompare::createMenus()
{
    createSessionMenu();
    createEditMenu();
    createToolsMenu();
    createHelpMenu();
    updateEditMenuVisibility();
}

void PallatornCompare::createSessionMenu()
{
    QMenu* sessionMenu = menuBar()->addMenu(trText("Session(&S)"));
    QMenu* newMenu = sessionMenu->addMenu(trText("New session(&N)"));
    for (const ToolKind* kind : toolMenuEntries(&ToolKind::menuPlace)) {
        if (!kind) {
            newMenu->addSeparator();
            continue;
        }
        const QIcon icon(QStringLiteral(":/icons/24/%1_24x24_32bit.ico").arg(QLatin1String(kind->menuIcon)));
        connect(newMenu->addAction(icon, trText(kind->menuText)), &QAction::triggered, this,
                [this, keyword = kind->keyword] { openNewTool(keyword); });
    }

    QAction* newTab = sessionMenu->addAction(trText("New tab(&I)"));
    newTab->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    connect(newTab, &QAction::triggered, this, &PallatornCompare::showHomeTab);
    sessionMenu->addSeparator();
    connect(sessionMenu->addAction(trText("Save workspace as(&V)...")), &QAction::triggered, this,
            &PallatornCompare::onSaveWorkspace);
    connect(sessionMenu->addAction(trText("Open workspace(&O)...")), &QAction::triggered, this,
            &PallatornCompare::onOpenWorkspace);
    connect(sessionMenu->addAction(trText("Open session file(&N)...")), &QAction::triggered, this,
            &PallatornCompare::onOpenSessionFile);
    connect(sessionMenu->addAction(trText("Save current session as(&S)...")), &QAction::triggered, this,
            &PallatornCompare::onSaveSessionFile);
    sessionMenu->addSeparator();
    QAction* closeTab = sessionMenu->addAction(trText("Close tab"));
    closeTab->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    connect(closeTab, &QAction::triggered, this, &PallatornCompare::onCloseCurrentTab);
    QAction* exitAction = sessionMenu->addAction(trText("E&xit"));
    exitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void PallatornCompare::createEditMenu()
{
    editMenu = menuBar()->addMenu(trText("&Edit"));
    enableEditingAction = editMenu->addAction(trText("Enable editing"));
    enableEditingAction->setCheckable(true);
    connect(enableEditingAction, &QAction::triggered, this, &PallatornCompare::onEnableEditingTriggered);
    editMenu->addSeparator();

    const auto addMenuAction = [this](const char* text, const QKeySequence& keys, auto handler) {
        QAction* action = editMenu->addAction(trText(text));
        action->setShortcut(keys);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto addEditAction = [this, addMenuAction](const char* text, const QKeySequence& keys, auto handler) {
        QAction* action = addMenuAction(text, keys, handler);
        // Also on the window, so the keys work while the menu is closed or hidden.
        addAction(action);
        return action;
    };
    using Command = ToolTab::EditCommand;
    undoAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Undo"), QKeySequence::Undo,
                               [this] { runEditCommand(Command::Undo); });
    redoAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Redo"), QKeySequence::Redo,
                               [this] { runEditCommand(Command::Redo); });
    editMenu->addSeparator();
    // A pane with the focus takes these keys itself; the menu gives them a place to be found.
    cutAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Cut"), QKeySequence::Cut,
                              [this] { runEditCommand(Command::Cut); });
    copyAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Copy"), QKeySequence::Copy,
                               [this] { runEditCommand(Command::Copy); });
    pasteAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Paste"), QKeySequence::Paste,
                                [this] { runEditCommand(Command::Paste); });
    selectAllAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Select all"), QKeySequence::SelectAll,
                                    [this] { runEditCommand(Command::SelectAll); });
    editMenu->addSeparator();
    undoLeftAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Undo left"),
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), [this] { runEditCommand(Command::UndoLeft); });
    redoLeftAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Redo left"),
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), [this] { runEditCommand(Command::RedoLeft); });
    undoRightAction =
        addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Undo right"),
                      QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Z), [this] { runEditCommand(Command::UndoRight); });
    redoRightAction =
        addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Redo right"),
                      QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Y), [this] { runEditCommand(Command::RedoRight); });
    connect(editMenu, &QMenu::aboutToShow, this, &PallatornCompare::updateEditMenuState);
}

void PallatornCompare::createToolsMenu()
{
    QMenu* toolsMenu = menuBar()->addMenu(trText("&Tools"));
    for (const ToolKind* kind : toolMenuEntries(&ToolKind::toolsMenuPlace)) {
        if (!kind) {
            toolsMenu->addSeparator();
            continue;
        }
        QAction* action = toolsMenu->addAction(trText(kind->toolsMenuText));
        if (kind->toolsMenuIcon)
            action->setIcon(toolbarIcon(*kind->toolsMenuIcon, QColor(), kMenuToolIconSize));
        connect(action, &QAction::triggered, this, [this, keyword = kind->keyword] { openNewTool(keyword); });
    }
    toolsMenu->addSeparator();
    connect(toolsMenu->addAction(trText("Options...")), &QAction::triggered, this, &PallatornCompare::onOptions);
}

void PallatornCompare::createHelpMenu()
{
    QMenu* helpMenu = menuBar()->addMenu(trText("&Help"));
    connect(helpMenu->addAction(trText("&Legend")), &QAction::triggered, this, [this] {
        LegendDialog legend(this);
        legend.exec();
    });
    helpMenu->addSeparator();
    connect(helpMenu->addAction(trText("&About")), &QAction::triggered, this, &PallatornCompare::onAbout);
}

ToolTab* PallatornCompare::currentEditingTool() const
{
    ToolTab* tool = tabWidget ? toolTabOf(tabWidget->currentWidget()) : nullptr;
    return tool && tool->offersEditMenu() ? tool : nullptr;
}

void PallatornCompare::updateEditMenuVisibility()
{
    if (!editMenu)
        return;
    const bool editing = currentEditingTool() != nullptr;
    editMenu->menuAction()->setVisible(editing);
    // Only disabled here: what may be enabled is worked out when the menu opens.
    if (!editing) {
        for (QAction* action : {undoAction, redoAction, cutAction, copyAction, pasteAction, selectAllAction,
                                undoLeftAction, redoLeftAction, undoRightAction, redoRightAction})
            action->setEnabled(false);
    }
}

void PallatornCompare::updateEditMenuState()
{
    ToolTab* tool = currentEditingTool();
    if (!tool) {
        updateEditMenuVisibility();
        return;
    }
    {
        const QSignalBlocker blocker(enableEditingAction);
        enableEditingAction->setChecked(tool->isEditingOn());
    }
    using Command = ToolTab::EditCommand;
    const std::pair<QAction*, Command> actions[] = {
        {undoAction, Command::Undo},           {redoAction, Command::Redo},
        {cutAction, Command::Cut},             {copyAction, Command::Copy},
        {pasteAction, Command::Paste},         {selectAllAction, Command::SelectAll},
        {undoLeftAction, Command::UndoLeft},   {redoLeftAction, Command::RedoLeft},
        {undoRightAction, Command::UndoRight}, {redoRightAction, Command::RedoRight},
    };
    for (const auto& [action, command] : actions)
        action->setEnabled(tool->canRunEditCommand(command));
}

void PallatornCompare::onEnableEditingTriggered(bool checked)
{
    if (ToolTab* tool = currentEditingTool())
        tool->switchEditing(checked);
    updateEditMenuState();
}

void PallatornCompare::runEditCommand(ToolTab::EditCommand command)
{
    if (ToolTab* tool = currentEditingTool())
        tool->runEditCommand(command);
}

void PallatornCompare::showHomeTab()
{
    const int home = tabWidget->indexOf(homePage);
    if (home >= 0)
        tabWidget->setCurrentIndex(home);
}

void PallatornCompare::onAbout()
{
    const QString features = trText(
        "<h2>Ombrelayne</h2><p>File and folder comparison for Windows.</p><p>Features:</p><ul>"
        "<li>Text compare with syntax highlighting</li><li>Folder structure and content compare</li>"
        "<li>Binary hex compare</li><li>Table (CSV/TSV) compare</li><li>Image compare</li>"
        "<li>Folder sync and three-way merge</li><li>Git, archives, SFTP/SSH</li>"
        "<li>Registry, version info, checksums</li><li>Duplicates, snapshots, disk usage</li>"
        "<li>Environment, services, startup items</li></ul>");
    const QString version = QStringLiteral("%1 %2").arg(trText("Version"), appVersionString());
    const QString build = QStringLiteral("build %1").arg(appBuildStamp());
    const QString details = QStringLiteral("<p>%1<br/>%2<br/>Qt %3</p>")
                                .arg(version.toHtmlEscaped(), build.toHtmlEscaped(),
                                     QString::fromLatin1(qVersion()).toHtmlEscaped());
    QMessageBox::about(this, trText("About Ombrelayne"), features + details);
}
