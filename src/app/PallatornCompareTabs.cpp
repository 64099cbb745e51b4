// The tool tabs of the main window: the New commands, the tagging of a new tab, the titles that
// tools ask for, and closing, which never loses edits the user has not saved without asking.

#include "app/PallatornCompare.h"

#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareWidget.h"
#include "kit/UnsavedEdits.h"

#include <QCloseEvent>
#include <QTabWidget>

void PallatornCompare::onNewTextCompare()
{
    openNewTool("text");
}

void PallatornCompare::onNewTextCompareEdit()
{
    openNewTool("textedit");
}

void PallatornCompare::onNewFolderCompare()
{
    openNewTool("folder");
}

void PallatornCompare::onNewBinaryCompare()
{
    openNewTool("binary");
}

void PallatornCompare::onNewThreeWayMerge()
{
    openNewTool("merge");
}

void PallatornCompare::onNewTableCompare()
{
    openNewTool("table");
}

void PallatornCompare::onNewImageCompare()
{
    openNewTool("image");
}

void PallatornCompare::onNewFolderSync()
{
    openNewTool("sync");
}

void PallatornCompare::onNewRegistryCompare()
{
    openNewTool("registry");
}

void PallatornCompare::onNewFolderMerge()
{
    openNewTool("foldermerge");
}

void PallatornCompare::onNewVersionCompare()
{
    openNewTool("version");
}

void PallatornCompare::onNewMp3Compare()
{
    openNewTool("mp3");
}

void PallatornCompare::onNewGitCompare()
{
    openNewTool("git");
}

void PallatornCompare::onNewArchiveCompare()
{
    openNewTool("archive");
}

void PallatornCompare::onNewArchiveBrowse()
{
    openNewTool("archivebrowse");
}

void PallatornCompare::onNewChecksumTool()
{
    openNewTool("checksum");
}

void PallatornCompare::onNewDuplicateFinder()
{
    openNewTool("duplicate");
}

void PallatornCompare::onNewFolderSnapshot()
{
    openNewTool("snapshot");
}

void PallatornCompare::onNewEnvSnapshot()
{
    openNewTool("env");
}

void PallatornCompare::onNewDiskUsage()
{
    openNewTool("diskusage");
}

void PallatornCompare::onNewServiceSnapshot()
{
    openNewTool("service");
}

void PallatornCompare::onNewStartupSnapshot()
{
    openNewTool("startup");
}

void PallatornCompare::onNewSftpCompare()
{
    openNewTool("sftp");
}

// An empty tab: the user fills the paths and starts the tool there.
void PallatornCompare::openNewTool(const char* keyword)
{
    const ToolKind* kind = toolKindOf(QLatin1String(keyword));
    Q_ASSERT(kind);
    ++tabCounter;
    QWidget* tool = openToolTab(*kind, trText(kind->newTitle).arg(tabCounter));
    if (kind->registeredWhenNew)
        registerTab(tool, QLatin1String(kind->keyword));
    else
        setTabSessionProperties(tool, QLatin1String(kind->keyword), QString(), QString(), QString());
}

QWidget* PallatornCompare::openToolTab(const ToolKind& kind, const QString& title)
{
    QWidget* tool = kind.create();
    // Before the tab exists, as drops on the folder compare are routed from the start.
    if (auto* folder = qobject_cast<FolderCompareWidget*>(tool))
        hookFolderCompareWidget(folder);
    tabWidget->setCurrentIndex(tabWidget->addTab(tool, title));
    kind.wire(tool, this);
    return tool;
}

QWidget* PallatornCompare::openToolTab(const char* keyword, const QString& title)
{
    return openToolTab(*toolKindOf(QLatin1String(keyword)), title);
}

void PallatornCompare::registerTab(QWidget* widget, const QString& type)
{
    setTabSessionProperties(widget, type, QString(), QString(), QString());
    connectHistoryHook(widget, type);
}

void PallatornCompare::retitleTab(QWidget* tool, const QString& title)
{
    const int index = tabWidget->indexOf(tool);
    if (index >= 0)
        tabWidget->setTabText(index, title);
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
