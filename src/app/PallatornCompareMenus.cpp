#include "app/PallatornCompare.h"

#include "core/AppVersion.h"
#include "core/Translate.h"
#include "foldercompare/LegendDialog.h"
#include "kit/Icons.h"
#include "text/TextCompareWidget.h"
#include "textview/DiffTextEdit.h"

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

namespace {

using Slot = void (PallatornCompare::*)();

// One entry of the New session submenu; a null text stands for a separator.
struct NewSessionEntry {
    const char* text;
    const char* icon; // file name under ":/icons/24/"
    Slot slot;
};

const NewSessionEntry kNewSessionEntries[] = {
    {QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare(&F)"), "FolderCompare", &PallatornCompare::onNewFolderCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Text compare(&I)"), "TextCompare", &PallatornCompare::onNewTextCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Text merge(&E)"), "TextMerge", &PallatornCompare::onNewThreeWayMerge},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Table compare(&T)"), "TableCompare", &PallatornCompare::onNewTableCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Hex compare(&H)"), "HexCompare", &PallatornCompare::onNewBinaryCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Image compare(&P)"), "ImageCompare", &PallatornCompare::onNewImageCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "MP3 compare(&M)"), "MP3Compare", &PallatornCompare::onNewMp3Compare},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge(&O)"), "FolderMerge", &PallatornCompare::onNewFolderMerge},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync(&Y)"), "FolderSync", &PallatornCompare::onNewFolderSync},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare(&R)"), "RegistryCompare",
     &PallatornCompare::onNewRegistryCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Version compare(&V)"), "VersionCompare",
     &PallatornCompare::onNewVersionCompare},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Git compare(&G)"), "GitCompare", &PallatornCompare::onNewGitCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare(&A)"), "ArchiveCompare",
     &PallatornCompare::onNewArchiveCompare},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Checksum(&K)"), "Checksum", &PallatornCompare::onNewChecksumTool},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Duplicate finder(&D)"), "DuplicateFinder",
     &PallatornCompare::onNewDuplicateFinder},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Folder snapshot(&N)"), "FolderSnapshot",
     &PallatornCompare::onNewFolderSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Environment compare(&E)"), "EnvironmentCompare",
     &PallatornCompare::onNewEnvSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage(&U)"), "DiskUsage", &PallatornCompare::onNewDiskUsage},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Services snapshot(&S)"), "ServicesSnapshot",
     &PallatornCompare::onNewServiceSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Startup items(&T)"), "StartupSnapshot",
     &PallatornCompare::onNewStartupSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "SFTP/SSH folder compare(&H)"), "SftpCompare",
     &PallatornCompare::onNewSftpCompare},
};

// The Tools menu's second way into some tools; a null text stands for a separator.
struct ToolsEntry {
    const char* text;
    Slot slot;
};

const ToolsEntry kToolsEntries[] = {
    {QT_TRANSLATE_NOOP("Ombrelayne", "Duplicates"), &PallatornCompare::onNewDuplicateFinder},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Snapshot"), &PallatornCompare::onNewFolderSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Environment"), &PallatornCompare::onNewEnvSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage"), &PallatornCompare::onNewDiskUsage},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Services"), &PallatornCompare::onNewServiceSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Startup"), &PallatornCompare::onNewStartupSnapshot},
    {QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare"), &PallatornCompare::onNewSftpCompare},
};

constexpr int kArchiveBrowseToolIndex = 17;
constexpr int kMenuToolIconSize = 20;

// The pane whose undo and redo "Undo" and "Redo" reach: the right one while it has the keyboard
// focus, the left one otherwise.
DiffTextEdit* focusedPane(const TextCompareWidget* compare)
{
    if (compare->rightPane && compare->rightPane->hasFocus())
        return compare->rightPane;
    return compare->leftPane;
}

// A side's pane when its own undo may run: editing is on, no compare is running, the side is
// not read-only in the session options and the pane exists.
DiffTextEdit* editableSidePane(const TextCompareWidget* compare, bool left)
{
    const bool readOnly =
        left ? compare->sessionSettings().leftReadOnly : compare->sessionSettings().rightReadOnly;
    if (!compare->isEditing() || compare->isComparing() || readOnly)
        return nullptr;
    return left ? compare->leftPane : compare->rightPane;
}

bool canUndoOrRedo(const DiffTextEdit* pane, bool redo)
{
    return pane && (redo ? pane->document()->isRedoAvailable() : pane->document()->isUndoAvailable());
}

void undoOrRedo(DiffTextEdit* pane, bool redo)
{
    if (redo)
        pane->redoEdit();
    else
        pane->undoEdit();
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
    for (const NewSessionEntry& entry : kNewSessionEntries) {
        if (!entry.text) {
            newMenu->addSeparator();
            continue;
        }
        const QIcon icon(QStringLiteral(":/icons/24/%1_24x24_32bit.ico").arg(QLatin1String(entry.icon)));
        connect(newMenu->addAction(icon, trText(entry.text)), &QAction::triggered, this, entry.slot);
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
    undoAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Undo"), QKeySequence::Undo,
                               [this] { undoRedoFocused(false); });
    redoAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Redo"), QKeySequence::Redo,
                               [this] { undoRedoFocused(true); });
    editMenu->addSeparator();
    // A pane with the focus takes these keys itself; the menu gives them a place to be found.
    cutAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Cut"), QKeySequence::Cut,
                              [this] { runOnFocusedPane(PaneCommand::Cut); });
    copyAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Copy"), QKeySequence::Copy,
                               [this] { runOnFocusedPane(PaneCommand::Copy); });
    pasteAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Paste"), QKeySequence::Paste,
                                [this] { runOnFocusedPane(PaneCommand::Paste); });
    selectAllAction = addMenuAction(QT_TRANSLATE_NOOP("Ombrelayne", "Select all"), QKeySequence::SelectAll,
                                    [this] { runOnFocusedPane(PaneCommand::SelectAll); });
    editMenu->addSeparator();
    undoLeftAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Undo left"),
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), [this] { undoRedoSide(true, false); });
    redoLeftAction = addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Redo left"),
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), [this] { undoRedoSide(true, true); });
    undoRightAction =
        addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Undo right"),
                      QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Z), [this] { undoRedoSide(false, false); });
    redoRightAction =
        addEditAction(QT_TRANSLATE_NOOP("Ombrelayne", "Redo right"),
                      QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Y), [this] { undoRedoSide(false, true); });
    connect(editMenu, &QMenu::aboutToShow, this, &PallatornCompare::updateEditMenuState);
}

void PallatornCompare::createToolsMenu()
{
    QMenu* toolsMenu = menuBar()->addMenu(trText("&Tools"));
    connect(toolsMenu->addAction(toolbarIcon(kArchiveBrowseToolIndex, QColor(), kMenuToolIconSize),
                                 trText("Archive browse")),
            &QAction::triggered, this, &PallatornCompare::onNewArchiveBrowse);
    toolsMenu->addSeparator();
    for (const ToolsEntry& entry : kToolsEntries)
        connect(toolsMenu->addAction(trText(entry.text)), &QAction::triggered, this, entry.slot);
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

TextCompareWidget* PallatornCompare::currentTextCompare() const
{
    return tabWidget ? qobject_cast<TextCompareWidget*>(tabWidget->currentWidget()) : nullptr;
}

void PallatornCompare::updateEditMenuVisibility()
{
    if (!editMenu)
        return;
    const bool textCompare = currentTextCompare() != nullptr;
    editMenu->menuAction()->setVisible(textCompare);
    // Only disabled here: what may be enabled is worked out when the menu opens.
    if (!textCompare) {
        for (QAction* action : {undoAction, redoAction, cutAction, copyAction, pasteAction, selectAllAction,
                                undoLeftAction, redoLeftAction, undoRightAction, redoRightAction})
            action->setEnabled(false);
    }
}

void PallatornCompare::updateEditMenuState()
{
    TextCompareWidget* compare = currentTextCompare();
    if (!compare) {
        updateEditMenuVisibility();
        return;
    }
    {
        const QSignalBlocker blocker(enableEditingAction);
        enableEditingAction->setChecked(compare->isEditing());
    }
    const DiffTextEdit* focused = focusedPane(compare);
    const bool focusedWritable = focused && !focused->isReadOnly();
    undoAction->setEnabled(focusedWritable && canUndoOrRedo(focused, false));
    redoAction->setEnabled(focusedWritable && canUndoOrRedo(focused, true));
    cutAction->setEnabled(paneAllows(focused, PaneCommand::Cut));
    copyAction->setEnabled(paneAllows(focused, PaneCommand::Copy));
    pasteAction->setEnabled(paneAllows(focused, PaneCommand::Paste));
    selectAllAction->setEnabled(paneAllows(focused, PaneCommand::SelectAll));
    undoLeftAction->setEnabled(canUndoOrRedo(editableSidePane(compare, true), false));
    redoLeftAction->setEnabled(canUndoOrRedo(editableSidePane(compare, true), true));
    undoRightAction->setEnabled(canUndoOrRedo(editableSidePane(compare, false), false));
    redoRightAction->setEnabled(canUndoOrRedo(editableSidePane(compare, false), true));
}

void PallatornCompare::onEnableEditingTriggered(bool checked)
{
    if (TextCompareWidget* compare = currentTextCompare()) {
        // The button's own toggle switches the editing, so button and menu never disagree.
        if (compare->editButton)
            compare->editButton->setChecked(checked);
        else
            compare->onEditModeToggled(checked);
    }
    updateEditMenuState();
}

void PallatornCompare::undoRedoFocused(bool redo)
{
    TextCompareWidget* compare = currentTextCompare();
    DiffTextEdit* pane = compare ? focusedPane(compare) : nullptr;
    if (pane && !pane->isReadOnly())
        undoOrRedo(pane, redo);
}

void PallatornCompare::undoRedoSide(bool left, bool redo)
{
    TextCompareWidget* compare = currentTextCompare();
    if (DiffTextEdit* pane = compare ? editableSidePane(compare, left) : nullptr)
        undoOrRedo(pane, redo);
}

bool PallatornCompare::paneAllows(const DiffTextEdit* pane, PallatornCompare::PaneCommand command)
{
    if (!pane)
        return false;
    switch (command) {
    case PaneCommand::Cut:
        return !pane->isReadOnly() && pane->textCursor().hasSelection();
    case PaneCommand::Copy:
        return pane->textCursor().hasSelection();
    case PaneCommand::Paste:
        return !pane->isReadOnly() && pane->canPaste();
    case PaneCommand::SelectAll:
        return true;
    }
    return false;
}

void PallatornCompare::runOnFocusedPane(PaneCommand command)
{
    TextCompareWidget* compare = currentTextCompare();
    DiffTextEdit* pane = compare ? focusedPane(compare) : nullptr;
    if (!paneAllows(pane, command))
        return;
    switch (command) {
    case PaneCommand::Cut:
        pane->cut();
        break;
    case PaneCommand::Copy:
        pane->copy();
        break;
    case PaneCommand::Paste:
        pane->paste();
        break;
    case PaneCommand::SelectAll:
        pane->selectAll();
        break;
    }
}

void PallatornCompare::showHomeTab()
{
    for (int i = 0; i < tabWidget->count(); ++i) {
        if (tabWidget->widget(i)->objectName() == QLatin1String("homePage")) {
            tabWidget->setCurrentIndex(i);
            return;
        }
    }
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
