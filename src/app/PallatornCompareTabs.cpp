// The tool tabs of the main window: the tabs of the New commands, the tagging of a new tab, the
// titles that tools ask for, and closing, which never loses edits the user has not saved without
// asking.

#include "app/PallatornCompare.h"

#include "app/DropRouter.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "kit/Icons.h"
#include "kit/ToolTab.h"
#include "session/SessionTabEntry.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// The one question before unsaved edits would be lost: Save, Discard or Cancel.
QMessageBox::StandardButton askAboutUnsavedChanges(QWidget* parent, const QString& tabTitle)
{
    return QMessageBox::question(
        parent, trText("Unsaved changes"),
        trText("\"%1\" has unsaved changes. Save them before closing?").arg(tabTitle),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

} // namespace

// An empty tab: the user fills the paths and starts the tool there.
QWidget* PallatornCompare::openNewTool(const char* keyword, const QString& title)
{
    const ToolKind* kind = toolKindOf(QLatin1String(keyword));
    Q_ASSERT(kind);
    ++tabCounter;
    QWidget* tool = openToolTab(keyword, title.isEmpty() ? trText(kind->newTitle).arg(tabCounter) : title);
    tagToolTab(*kind, this, tool, QString(), QString());
    return tool;
}

QWidget* PallatornCompare::openToolTab(const char* keyword, const QString& title)
{
    const ToolKind* kind = toolKindOf(QLatin1String(keyword));
    Q_ASSERT(kind);
    QWidget* tool = kind->create();
    // Wired before it shows in a tab, so that its drops and requests reach the window from the
    // start.
    if (toolTabOf(tool)->takesRoutedDrops())
        drops->routeDropsTo(tool);
    kind->wire(tool, this);
    // Many tabs shorten their titles; the icon tells the tool and the tool tip the whole title.
    const ToolId icon = toolEntry(kind->id).tabIcon;
    tool->setProperty("toolIconId", QVariant::fromValue(icon));
    const int index = tabWidget->addTab(tool, homeTileIcon(icon), title);
    tabWidget->setTabToolTip(index, title);
    tabWidget->setCurrentIndex(index);
    return tool;
}

// A tool of another kind than the type gets the properties alone.
void PallatornCompare::registerTab(QWidget* widget, const QString& type)
{
    tabTags.tag(widget, type, QString(), QString(), QString());
    ToolTab* tool = toolTabOf(widget);
    if (!tool || tool->toolKind() != type)
        return;
    tool->recordFinishedRuns(this, [this, widget, type](const SessionTabEntry& run) {
        addSessionHistory(type, run.name, run.paths.path[Side::Left], run.paths.path[Side::Right], run.paths.base,
                          widget);
    });
}

void PallatornCompare::retitleTab(QWidget* tool, const QString& title)
{
    const int index = tabWidget->indexOf(tool);
    if (index >= 0 && tabTags.tagOf(tool).keptTitle.isEmpty()) {
        tabWidget->setTabText(index, title);
        tabWidget->setTabToolTip(index, title);
    }
}

void PallatornCompare::onCloseTab(int index)
{
    QWidget* page = tabWidget->widget(index);
    if (!page || page == homePage || !mayCloseTool(page))
        return;
    tabWidget->removeTab(index);
    // At once: a running compare is stopped and waited for by the tool's destructor.
    delete page;
    const int home = tabWidget->indexOf(homePage);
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
    ToolTab* edits = toolTabOf(tool);
    if (!edits || !edits->hasUnsavedChanges())
        return true;
    // The user sees which tab the question is about.
    const int index = tabWidget->indexOf(tool);
    tabWidget->setCurrentIndex(index);
    switch (askAboutUnsavedChanges(this, tabWidget->tabText(index))) {
    case QMessageBox::Save:
        return edits->saveUnsavedChanges();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}
