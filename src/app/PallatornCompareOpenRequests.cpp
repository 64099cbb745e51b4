// Further tabs that tools ask for: the text or hex compare of one pair of files, a folder pair to
// compare or synchronise, the three-way merge of one file. Every request opens a new tab, even for
// paths already open; the paths are used as they come, and the tool opened reports what is wrong
// with them.

#include "app/PallatornCompare.h"

#include "app/PathNames.h"
#include "app/TabSession.h"
#include "content/BinaryCompareWidget.h"
#include "core/DiagnosticLog.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldertools/DropLineEdit.h"
#include "foldertools/FolderSyncWidget.h"
#include "session/SessionTypes.h"
#include "text/TextCompareWidget.h"
#include "text/ThreeWayMergeWidget.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// A side of a text compare's title: the file's name, marked when the side is empty or names
// nothing that exists.
QString sideTitle(const QString& path)
{
    if (path.isEmpty())
        return trText("(none)");
    const QString name = fileNameOf(path);
    return QFileInfo::exists(path) ? name : name + trText(" (missing)");
}

// A side of a folder compare's title: the folder's own name.
QString folderSideTitle(const QString& path)
{
    return path.isEmpty() ? trText("(none)") : folderNameOf(path);
}

} // namespace

void PallatornCompare::hookFolderCompareWidget(FolderCompareWidget* widget)
{
    if (!widget)
        return;
    // Its children refuse drops and pass them on, so a drop anywhere on the tab reaches it.
    widget->setAcceptDrops(true);
    widget->setupDropRouting();
    const int index = tabWidget->indexOf(widget);
    qInfo().noquote() << QStringLiteral("[FolderDrop] hookFolderCompareWidget tabIndex=%1").arg(index);
    appendDiagnosticLog(QStringLiteral("Session"), QStringLiteral("hookFolderCompareWidget tabIndex=%1").arg(index));
    // Drops are decided by the folder compare and the window's router, never by the tab area.
    tabWidget->setAcceptDrops(false);
    if (auto* pages = tabWidget->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages->setAcceptDrops(false);
    connect(widget, &FolderCompareWidget::openTextCompare, this, &PallatornCompare::onOpenTextCompare);
    connect(widget, &FolderCompareWidget::openFolderCompare, this, &PallatornCompare::onOpenFolderCompare);
    connect(widget, &FolderCompareWidget::openFolderSync, this, &PallatornCompare::onOpenFolderSync);
    connect(widget, &FolderCompareWidget::comparisonStarted, this, &PallatornCompare::onFolderCompareStarted);
}

void PallatornCompare::onOpenTextCompare(const QString& leftPath, const QString& rightPath)
{
    const QString title = QStringLiteral("%1 <-> %2").arg(sideTitle(leftPath), sideTitle(rightPath));
    auto* tool = static_cast<TextCompareWidget*>(openToolTab(SessionType::Text, title));
    // The files of a folder compare are recorded with the folder compare, not one by one.
    if (!qobject_cast<FolderCompareWidget*>(sender()))
        registerTab(tool, QLatin1String(SessionType::Text));
    tool->leftPathEdit->setText(leftPath);
    tool->rightPathEdit->setText(rightPath);
    tool->onCompare();
}

// An archive browser shows a member as hex with its one copy on both sides.
void PallatornCompare::onOpenBinaryCompare(const QString& leftPath, const QString& rightPath)
{
    auto* tool = static_cast<BinaryCompareWidget*>(openToolTab(SessionType::Binary, fileNameOf(leftPath)));
    registerTab(tool, QLatin1String(SessionType::Binary));
    tool->leftPathEdit->setText(leftPath);
    tool->rightPathEdit->setText(rightPath.isEmpty() ? leftPath : rightPath);
    tool->onCompare();
}

void PallatornCompare::onOpenFolderCompare(const QString& leftPath, const QString& rightPath)
{
    const QString title = QStringLiteral("%1 <-> %2").arg(folderSideTitle(leftPath), folderSideTitle(rightPath));
    auto* tool = static_cast<FolderCompareWidget*>(openToolTab(SessionType::Folder, title));
    setTabSessionProperties(tool, QLatin1String(SessionType::Folder), leftPath, rightPath, QString());
    // A folder with nothing beside it is compared with itself.
    tool->leftPathEdit->setText(leftPath.isEmpty() ? rightPath : leftPath);
    tool->rightPathEdit->setText(rightPath.isEmpty() ? leftPath : rightPath);
    tool->applyPathsAndLoad();
}

void PallatornCompare::onOpenFolderSync(const QString& leftPath, const QString& rightPath)
{
    if (leftPath.isEmpty() || rightPath.isEmpty())
        return;
    const QString title = trText("Sync %1 <-> %2").arg(folderNameOf(leftPath), folderNameOf(rightPath));
    auto* tool = static_cast<FolderSyncWidget*>(openToolTab(SessionType::Sync, title));
    registerTab(tool, QLatin1String(SessionType::Sync));
    tool->leftPathEdit->setText(leftPath);
    tool->rightPathEdit->setText(rightPath);
    tool->onAnalyze();
}

// The merge of one file of a folder merge is not a session of its own: it is neither tagged nor
// recorded.
void PallatornCompare::onOpenThreeWayMerge(const QString& basePath, const QString& leftPath,
                                           const QString& rightPath)
{
    auto* tool = static_cast<ThreeWayMergeWidget*>(
        openToolTab(SessionType::Merge, trText("Merge: %1").arg(fileNameOf(leftPath))));
    tool->basePathEdit->setText(basePath);
    tool->leftPathEdit->setText(leftPath);
    tool->rightPathEdit->setText(rightPath);
    tool->onMerge();
}
