// The tool tabs of the main window: the New commands, the tagging of a new tab, the titles that
// tools ask for, and closing, which never loses edits the user has not saved without asking.

#include "app/PallatornCompare.h"
#include "kit/Icons.h"

#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareWidget.h"
#include "kit/UnsavedEdits.h"
#include "session/SessionTypes.h"

#include <QCloseEvent>
#include <QTabWidget>

void PallatornCompare::onNewTextCompare()
{
    openNewTool(SessionType::Text);
}

void PallatornCompare::onNewTextCompareEdit()
{
    openNewTool(SessionType::TextEdit);
}

void PallatornCompare::onNewFolderCompare()
{
    openNewTool(SessionType::Folder);
}

void PallatornCompare::onNewBinaryCompare()
{
    openNewTool(SessionType::Binary);
}

void PallatornCompare::onNewThreeWayMerge()
{
    openNewTool(SessionType::Merge);
}

void PallatornCompare::onNewTableCompare()
{
    openNewTool(SessionType::Table);
}

void PallatornCompare::onNewImageCompare()
{
    openNewTool(SessionType::Image);
}

void PallatornCompare::onNewFolderSync()
{
    openNewTool(SessionType::Sync);
}

void PallatornCompare::onNewRegistryCompare()
{
    openNewTool(SessionType::Registry);
}

void PallatornCompare::onNewFolderMerge()
{
    openNewTool(SessionType::FolderMerge);
}

void PallatornCompare::onNewVersionCompare()
{
    openNewTool(SessionType::Version);
}

void PallatornCompare::onNewMp3Compare()
{
    openNewTool(SessionType::Mp3);
}

void PallatornCompare::onNewGitCompare()
{
    openNewTool(SessionType::Git);
}

void PallatornCompare::onNewArchiveCompare()
{
    openNewTool(SessionType::Archive);
}

void PallatornCompare::onNewArchiveBrowse()
{
    openNewTool(SessionType::ArchiveBrowse);
}

void PallatornCompare::onNewChecksumTool()
{
    openNewTool(SessionType::Checksum);
}

void PallatornCompare::onNewDuplicateFinder()
{
    openNewTool(SessionType::Duplicate);
}

void PallatornCompare::onNewFolderSnapshot()
{
    openNewTool(SessionType::Snapshot);
}

void PallatornCompare::onNewEnvSnapshot()
{
    openNewTool(SessionType::Env);
}

void PallatornCompare::onNewDiskUsage()
{
    openNewTool(SessionType::DiskUsage);
}

void PallatornCompare::onNewServiceSnapshot()
{
    openNewTool(SessionType::Service);
}

void PallatornCompare::onNewStartupSnapshot()
{
    openNewTool(SessionType::Startup);
}

void PallatornCompare::onNewSftpCompare()
{
    openNewTool(SessionType::Sftp);
}

// An empty tab: the user fills the paths and starts the tool there.
void PallatornCompare::openNewTool(const char* keyword)
{
    const ToolKind* kind = toolKindOf(QLatin1String(keyword));
    Q_ASSERT(kind);
    ++tabCounter;
    QWidget* tool = openToolTab(keyword, trText(kind->newTitle).arg(tabCounter));
    if (kind->registeredWhenNew)
        registerTab(tool, QLatin1String(kind->keyword));
    else
        setTabSessionProperties(tool, QLatin1String(kind->keyword), QString(), QString(), QString());
}

QWidget* PallatornCompare::openToolTab(const char* keyword, const QString& title)
{
    const ToolKind* kind = toolKindOf(QLatin1String(keyword));
    Q_ASSERT(kind);
    QWidget* tool = kind->create();
    // Hooked before it shows in a tab, so that its requests reach the window from the start.
    if (auto* folder = qobject_cast<FolderCompareWidget*>(tool))
        hookFolderCompareWidget(folder);
    // Many tabs shorten their titles; the icon tells the tool and the tool tip the whole title.
    tool->setProperty("toolIconId", toolIconId(QLatin1String(keyword)));
    const int index = tabWidget->addTab(tool, homeTileIcon(toolIconId(QLatin1String(keyword))), title);
    tabWidget->setTabToolTip(index, title);
    tabWidget->setCurrentIndex(index);
    kind->wire(tool, this);
    return tool;
}

void PallatornCompare::registerTab(QWidget* widget, const QString& type)
{
    setTabSessionProperties(widget, type, QString(), QString(), QString());
    connectHistoryHook(widget, type);
}

void PallatornCompare::retitleTab(QWidget* tool, const QString& title)
{
    const int index = tabWidget->indexOf(tool);
    if (index >= 0) {
        tabWidget->setTabText(index, title);
        tabWidget->setTabToolTip(index, title);
    }
}

void PallatornCompare::onCloseTab(int index)
{
    QWidget* page = tabWidget->widget(index);
    if (!page || page->objectName() == QLatin1String("homePage") || !mayCloseTool(page))
        return;
    tabWidget->removeTab(index);
    // At once: a running compare is stopped and waited for by the tool's destructor.
    delete page;
    const int home = tabWidget->indexOf(tabWidget->findChild<QWidget*>(QStringLiteral("homePage")));
    if (home >= 0)
        homeTabIndex = home;
}

void PallatornCompare::onCloseCurrentTab()
{
    onCloseTab(tabWidget->currentIndex());
}

void PallatornCompare::closeEvent(QCloseEvent* event)
{
    for (int index = 0; index < tabWidget->count(); ++index) {
        if (!mayCloseTool(tabWidget->widget(index))) {
            event->ignore();
            return;
        }
    }
    stopTakingStarts();
    QMainWindow::closeEvent(event);
}

bool PallatornCompare::mayCloseTool(QWidget* tool)
{
    auto* edits = dynamic_cast<UnsavedEdits*>(tool);
    if (!edits || !edits->hasUnsavedChanges())
        return true;
    // The user sees which tab the question is about.
    const int index = tabWidget->indexOf(tool);
    tabWidget->setCurrentIndex(index);
    switch (askAboutUnsavedChanges(tabWidget->tabText(index))) {
    case QMessageBox::Save:
        return edits->saveUnsavedChanges();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QMessageBox::StandardButton PallatornCompare::askAboutUnsavedChanges(const QString& tabTitle)
{
    return QMessageBox::question(
        this, trText("Unsaved changes"),
        trText("\"%1\" has unsaved changes. Save them before closing?").arg(tabTitle),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}
