/*
 * Fills the window's menu bar and shows the About box and the Legend. The new-session submenu and
 * the Tools menu are not written out entry by entry: toolMenuEntries lists the tool kinds by their
 * place in the given menu, and each entry hands its kind's keyword to openNewTool, as the Home
 * tiles do. The other entries call the window, its workspace files or a dialog directly. Texts are
 * translated while the menus are built, so they keep the language in force at that time.
 */
#include "app/PallatornCompare.h"

#include "app/EditMenu.h"
#include "app/OptionsDialog.h"
#include "app/ToolKinds.h"
#include "app/WorkspaceFiles.h"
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
#include <QTabWidget>

#include <vector>

namespace {

constexpr int kMenuToolIconSize = 20;

// The entries of a menu of tools, by their places there (ToolKind); a null entry stands for a
// separator, between two places whose tens differ.
std::vector<const ToolKind*> toolMenuEntries(int ToolKind::*place)
{
    // Places 11, 12 and 21 give 11, 12, null, 21: the tens are 1, 1 and 2, so one separator falls
    // before 21. A separator is pushed only together with the kind after it, so back() is never
    // null when it is read here, and the list neither starts nor ends with a separator.
    std::vector<const ToolKind*> entries;
    for (const ToolKind* kind : toolKindsByPlace(place)) {
        if (!entries.empty() && entries.back()->*place / 10 != kind->*place / 10)
            entries.push_back(nullptr);
        entries.push_back(kind);
    }
    return entries;
}

// The submenu takes its order from menuPlace and its wording from menuText; the Tools menu has its
// own place and text fields, so changing one menu leaves the other as it is.
void addSessionMenu(PallatornCompare* window)
{
    QMenu* sessionMenu = window->menuBar()->addMenu(trText("Session(&S)"));
    QMenu* newMenu = sessionMenu->addMenu(trText("New session(&N)"));
    for (const ToolKind* kind : toolMenuEntries(&ToolKind::menuPlace)) {
        if (!kind) {
            newMenu->addSeparator();
            continue;
        }
        // The lambda holds the icon's name, not the loop's pointer, as it may run after the loop
        // has moved on. QLatin1String copies no characters, so the kind's string must live as long
        // as the icon.
        const QIcon icon = deferredIcon([name = QLatin1String(kind->menuIcon)] {
            return resourceIcon(QStringLiteral(":/icons/24/%1_24x24_32bit.ico").arg(name));
        });
        QObject::connect(newMenu->addAction(icon, trText(kind->menuText)), &QAction::triggered, window,
                         [window, keyword = kind->keyword] { window->openNewTool(keyword); });
    }

    // No tab is created here: the entry brings the Home page to the front, where a tool can be
    // chosen.
    QAction* newTab = sessionMenu->addAction(trText("New tab(&I)"));
    newTab->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    QObject::connect(newTab, &QAction::triggered, window, &PallatornCompare::showHomeTab);
    sessionMenu->addSeparator();
    QObject::connect(sessionMenu->addAction(trText("Save workspace as(&V)...")), &QAction::triggered, window,
                     [window] { window->workspaceFiles().save(); });
    QObject::connect(sessionMenu->addAction(trText("Open workspace(&O)...")), &QAction::triggered, window,
                     [window] { window->workspaceFiles().open(); });
    QObject::connect(sessionMenu->addAction(trText("Open session file(&F)...")), &QAction::triggered, window,
                     &PallatornCompare::onOpenSessionFile);
    QObject::connect(sessionMenu->addAction(trText("Save current session as(&S)...")), &QAction::triggered,
                     window, &PallatornCompare::onSaveSessionFile);
    sessionMenu->addSeparator();
    QAction* closeTab = sessionMenu->addAction(trText("Close tab"));
    closeTab->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    QObject::connect(closeTab, &QAction::triggered, window, &PallatornCompare::onCloseCurrentTab);
    QAction* exitAction = sessionMenu->addAction(trText("E&xit"));
    exitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Quits the application instead of closing one tab or window. On the way out aboutToQuit is
    // emitted, which startInstanceServer ties to stopTakingStarts.
    QObject::connect(exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void addToolsMenu(PallatornCompare* window)
{
    QMenu* toolsMenu = window->menuBar()->addMenu(trText("&Tools"));
    for (const ToolKind* kind : toolMenuEntries(&ToolKind::toolsMenuPlace)) {
        if (!kind) {
            toolsMenu->addSeparator();
            continue;
        }
        QAction* action = toolsMenu->addAction(trText(kind->toolsMenuText));
        // The icon is optional: a kind without one gets a plain text entry. The lambda copies the
        // icon's id, so it does not depend on the loop variable.
        if (kind->toolsMenuIcon)
            action->setIcon(deferredIcon([tool = *kind->toolsMenuIcon] { return toolbarIcon(tool, QColor(), kMenuToolIconSize); }));
        QObject::connect(action, &QAction::triggered, window,
                         [window, keyword = kind->keyword] { window->openNewTool(keyword); });
    }
    toolsMenu->addSeparator();
    QObject::connect(toolsMenu->addAction(trText("Options...")), &QAction::triggered, window, [window] {
        // The dialog is a temporary that lives until run() returns. It changes the theme only
        // through the callback, which passes the window's result and error text back to it.
        OptionsDialog(window, [window](ThemeMode mode, QString* error) { return window->switchTheme(mode, error); }).run();
    });
}

void showAbout(QWidget* parent)
{
    // One string for trText, markup included, so a translation has to carry the whole list with
    // its tags.
    const QString features = trText(
        "<h2>Ombrelayne</h2><p>File and folder comparison for Windows.</p><p>Features:</p><ul>"
        "<li>Text compare with syntax highlighting</li><li>Folder structure and content compare</li>"
        "<li>Binary hex compare</li><li>Table (CSV/TSV) compare</li><li>Image compare</li>"
        "<li>Folder sync and three-way merge</li><li>Git, archives, SFTP/SSH</li>"
        "<li>Registry, version info, checksums</li><li>Duplicates, snapshots, disk usage</li>"
        "<li>Environment, services, startup items</li></ul>");
    const QString version = QStringLiteral("%1 %2").arg(trText("Version"), appVersionString());
    const QString build = QStringLiteral("build %1").arg(appBuildStamp());
    // The values are escaped because the box shows rich text. Passing all three to one arg() call
    // fills the places in a single pass, so a percent sign inside a value is not taken for a
    // place.
    const QString details = QStringLiteral("<p>%1<br/>%2<br/>Qt %3</p>")
                                .arg(version.toHtmlEscaped(), build.toHtmlEscaped(),
                                     QString::fromLatin1(qVersion()).toHtmlEscaped());
    QMessageBox::about(parent, trText("About Ombrelayne"), features + details);
}

void addHelpMenu(PallatornCompare* window)
{
    QMenu* helpMenu = window->menuBar()->addMenu(trText("&Help"));
    QObject::connect(helpMenu->addAction(trText("&Legend")), &QAction::triggered, window, [window] {
        // Lives on the stack, as exec() returns only when the dialog is closed. Meanwhile it is
        // the active modal widget, so starts from other instances are held until then.
        LegendDialog legend(window);
        legend.exec();
    });
    helpMenu->addSeparator();
    QObject::connect(helpMenu->addAction(trText("&About")), &QAction::triggered, window,
                     [window] { showAbout(window); });
}

} // namespace

// The bar shows menus in the order they are added, so these calls set the order. tabWidget must
// exist before this runs, since EditMenu is given it.
void PallatornCompare::createMenus()
{
    addSessionMenu(this);
    new EditMenu(this, tabWidget);
    addToolsMenu(this);
    addHelpMenu(this);
}

void PallatornCompare::showHomeTab()
{
    // Searches for the page each time instead of relying on the index stored when it was added.
    // indexOf gives -1 when the page is not among the tabs, and then the current tab stays.
    const int home = tabWidget->indexOf(homePage);
    if (home >= 0)
        tabWidget->setCurrentIndex(home);
}
