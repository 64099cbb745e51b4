#include "app/PallatornCompare.h"

#include "app/DialogTitleFit.h"
#include "app/DropRouter.h"
#include "app/SessionHistoryPanel.h"
#include "app/StartFileQueue.h"
#include "app/WindowFit.h"
#include "app/WorkspaceFiles.h"
#include "core/AppVersion.h"
#include "core/BackgroundRun.h"
#include "core/DiagnosticLog.h"
#include "core/SettingsStores.h"
#include "core/Translate.h"
#include "platform/widgets/DarkTitleBar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The usual size, taken where the screen has room for it with the window's frame.
constexpr int kUsualWidth = 1280;
constexpr int kUsualHeight = 800;
// Every tool bar's commands stay reachable at this width (those that do not fit go behind an
// overflow arrow). The height is low enough to leave a 768-line screen room for the frame and a
// task bar, so that the user can still move and shrink the window there.
constexpr int kMinimumWidth = 1280;
constexpr int kMinimumHeight = 600;
constexpr int kSessionTreeIndentation = 20;

void logStartBanner()
{
    const QString buildInfo = QStringLiteral("build %1 | Qt %2 | exe %3")
                                  .arg(appBuildStamp(), QString::fromLatin1(qVersion()),
                                       QCoreApplication::applicationFilePath());
    logDiagnosticSessionStart(buildInfo);
    const QString enabled = QStringLiteral("Main window acceptDrops + app event filter enabled");
    appendDiagnosticLog(QStringLiteral("Session"), enabled);
    qInfo().noquote() << QStringLiteral("[FolderDrop] ") + enabled;
    qInfo().noquote() << QStringLiteral("[FolderDrop] Diagnostic log file:") << diagnosticLogFilePath();
}

} // namespace

PallatornCompare::PallatornCompare()
    : QMainWindow(nullptr, Qt::WindowFlags())
{
    baseWindowTitle = QStringLiteral("%1 %2").arg(trText("Ombrelayne"), appVersionString());
    setWindowTitle(baseWindowTitle);
    setAcceptDrops(true);

    sessionPanel = new QWidget(this);
    sessionPanel->setObjectName(QStringLiteral("sessionPanel"));
    sessionPanel->setMinimumWidth(180);
    sessionPanel->setMaximumWidth(320);
    sessionPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* panelLayout = new QVBoxLayout(sessionPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    sessionHeader = new QLabel(trText("Sessions"), sessionPanel);
    sessionHeader->setObjectName(QStringLiteral("sessionHeader"));
    panelLayout->addWidget(sessionHeader);
    auto* treeHost = new QWidget(sessionPanel);
    auto* treeLayout = new QVBoxLayout(treeHost);
    treeLayout->setContentsMargins(4, 2, 4, 4);
    treeLayout->setSpacing(0);
    panelLayout->addWidget(treeHost, 1);

    sessionTree = new QTreeWidget(treeHost);
    sessionTree->setHeaderHidden(true);
    sessionTree->setRootIsDecorated(true);
    sessionTree->setIndentation(kSessionTreeIndentation);
    sessionTree->setAnimated(true);
    sessionTree->setUniformRowHeights(true);
    sessionTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sessionTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sessionTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sessionTree->setTextElideMode(Qt::ElideNone);
    sessionTree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    sessionTree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    sessionTree->header()->setStretchLastSection(false);
    sessionTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    sessionTree->header()->setMinimumSectionSize(40);
    // The session panel's double-click handler toggles the groups, once.
    sessionTree->setExpandsOnDoubleClick(false);
    sessionTree->setContextMenuPolicy(Qt::CustomContextMenu);
    sessionTree->viewport()->installEventFilter(this);
    treeLayout->addWidget(sessionTree);
    // Placing the tree in its layout resets the indentation to the style's default.
    sessionTree->setIndentation(kSessionTreeIndentation);

    tabWidget = new QTabWidget(this);
    tabWidget->setAcceptDrops(false);
    tabWidget->setTabsClosable(true);
    tabWidget->setMovable(true);
    tabWidget->setDocumentMode(true);
    tabWidget->setElideMode(Qt::ElideRight);
    tabWidget->tabBar()->setExpanding(false);
    tabWidget->tabBar()->setUsesScrollButtons(true);
    tabWidget->tabBar()->setDrawBase(false);
    connect(tabWidget, &QTabWidget::tabCloseRequested, this, &PallatornCompare::onCloseTab);
    drops = new DropRouter(this, tabWidget);

    auto* tabHost = new QWidget(this);
    tabHost->setObjectName(QStringLiteral("tabHost"));
    auto* hostLayout = new QVBoxLayout(tabHost);
    hostLayout->setContentsMargins(2, 2, 2, 2);
    hostLayout->setSpacing(0);
    hostLayout->addWidget(tabWidget);
    setCentralWidget(tabHost);

    createMenus();
    buildHomePage();
    workspaces = new WorkspaceFiles(this, tabWidget, homePage);
    history = new SessionHistoryPanel(this, sessionTree, recentSessionRow);

    QSettings settings(kShellStoreName, kShellStoreName);
    bool isInt = false;
    const int storedTheme = settings.value(QStringLiteral("theme")).toInt(&isInt);
    const ThemeMode shown = isInt && storedTheme == int(ThemeMode::Dark) ? ThemeMode::Dark : ThemeMode::Light;
    // The store says which theme is shown; it is written only where it does not say so already (a
    // first start, a value of no theme): a write waits for the disk.
    if (isInt && storedTheme == int(shown))
        showTheme(shown);
    else
        switchTheme(shown);

    statusBar()->setSizeGripEnabled(false);
    statusBar()->showMessage(trText("Ready"));

    startInstanceServer();
    qApp->installEventFilter(this);
    logStartBanner();

    new WindowFit(this, QSize(kUsualWidth, kUsualHeight), QSize(kMinimumWidth, kMinimumHeight));
}

PallatornCompare::~PallatornCompare() = default;

void PallatornCompare::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    setDarkTitleBar(this, themeMode == ThemeMode::Dark);
}

bool PallatornCompare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            setDarkTitleBar(widget, themeMode == ThemeMode::Dark);
            widenForTitle(widget);
        }
    }
    // The session tree is watched from before the tab area and its drop router exist.
    if (drops && drops->route(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
