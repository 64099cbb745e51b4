// The folder compare's look (theme, tool-bar icons, tree lines) and the drops on the tab itself.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreePair.h"

#include "core/DiagnosticLog.h"
#include "core/Translate.h"
#include "foldercompare/FolderDropData.h"
#include "foldercompare/FolderDropRouter.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/Icons.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>
#include <QLabel>
#include <QToolButton>

namespace {

// The diagnostic file's location is told once per program run, whichever tab drops first.
bool diagnosticFileAnnounced = false;

} // namespace

// Sets what the trees' look needs beyond the palette. It runs on a theme change, through
// applyThemePalette, and again when a finished run is shown, so it must stay harmless to repeat.
void FolderCompareWidget::updateTreeDecorations()
{
    const QColor lines = isDarkTheme() ? QColor(85, 85, 85) : QColor(143, 143, 143);
    for (TreeLineTreeWidget* tree : sideTrees) {
        if (!tree)
            continue;
        // Turns off Qt's own expand controls for the top-level items, while setItemsExpandable
        // still lets the user open and close folders.
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(true);
        tree->setIndentation(18);
        tree->setLineColor(lines);
    }
    // The busy state is read at the moment of the call; the buttons do not follow the controller
    // by themselves.
    if (expandAllButton)
        expandAllButton->setEnabled(!compareController.isBusy());
    if (collapseAllButton)
        collapseAllButton->setEnabled(!compareController.isBusy());
}

void FolderCompareWidget::applyThemePalette()
{
    const QPalette palette = QApplication::palette();
    for (TreeLineTreeWidget* tree : sideTrees) {
        if (!tree)
            continue;
        // A style sheet takes precedence over a palette in Qt, so any sheet left on the tree is
        // cleared before the palette is set.
        tree->setStyleSheet(QString());
        tree->setPalette(palette);
        // Item views paint on their viewport, so that is the widget to repaint.
        tree->viewport()->update();
    }
    // The line colour is picked by theme and is not part of the palette, so it has to be set again
    // here.
    updateTreeDecorations();
}

void FolderCompareWidget::refreshThemeIcons()
{
    // Icons of the folder compare's own that the set does not draw yet fall back to the shared
    // tool-bar glyph of the same meaning.
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {showAllButton, "all.png"},         {showDiffButton, "diff.png"},
        {showSameButton, "same.png"},       {showNotComparedButton, "compare.png"},
        {refreshButton, "folder/refresh.png"},
        {frame.swapButton(), "swap.png"},   {cancelButton, "cancel.png"},
        {actionsButton, "actions.png"},     {rulesButton, "rules.png"},
        {legendButton, "legend.png"},       {expandAllButton, "expand.png"},
        {collapseAllButton, "collapse.png"}, {exportButton, "export.png"},
    };
    // The table is built anew on each call and so holds the current pointers; a button that does
    // not exist is skipped.
    for (const auto& [button, name] : buttons) {
        if (button)
            button->setIcon(themedIcon(QString::fromLatin1(name)));
    }
}

// The trees' own colours are refreshed last, when the new palette is already on both widgets.
void FolderCompareWidget::refreshTheme()
{
    refreshThemeIcons();
    applyThemePalette();
    if (trees)
        trees->refreshColors();
}

// Qt sends the later move and drop events only to a widget that accepted the enter event, so the
// decision here governs the whole drag. Copy is set as the action so that the source does not take
// the drop for a move and remove its originals.
void FolderCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (mimeHasFileDrop(event->mimeData())) {
        logFolderDrop(QStringLiteral("dragEnterEvent(root) accept | %1").arg(describeMime(event->mimeData())));
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    logFolderDrop(QStringLiteral("dragEnterEvent(root) reject | %1").arg(describeMime(event->mimeData())));
    QWidget::dragEnterEvent(event);
}

// Repeats the enter test without logging: moves arrive continuously during a drag and would flood
// the log.
void FolderCompareWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (mimeHasFileDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QWidget::dragMoveEvent(event);
}

void FolderCompareWidget::dropEvent(QDropEvent* event)
{
    logFolderDrop(QStringLiteral("dropEvent(root) | %1").arg(describeMime(event->mimeData())));
    // A drag let in by dragEnterEvent can still end here with nothing, since entering asks for a
    // file drop and this asks for folder paths.
    const QStringList folders = folderPathsFromMime(event->mimeData());
    if (folders.isEmpty()) {
        logFolderDrop(QStringLiteral("dropEvent(root) ignored: not a folder path"));
        return;
    }
    // The position is relative to this widget, and the side under it decides where the folders are
    // written.
    drops->writePaths(drops->sideAt(event->position().toPoint()), folders);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Takes two wordings of one event: `shown` goes to the log panel and the status label, `logged` to
// the debug output and the diagnostic file.
void FolderCompareWidget::logFolderLine(const QString& shown, const QString& logged)
{
    const QString line = QStringLiteral("[FolderDrop] %1").arg(shown);
    qInfo().noquote() << QStringLiteral("[FolderDrop] %1").arg(logged);
    appendDiagnosticLog(QStringLiteral("FolderDrop"), logged);
    // The flag is set even when there is no log panel yet; the location then goes to the debug
    // output alone and is not repeated later.
    if (!diagnosticFileAnnounced) {
        diagnosticFileAnnounced = true;
        const QString announcement = trText("Diagnostic log file: %1").arg(diagnosticLogFilePath());
        qInfo().noquote() << QStringLiteral("[FolderDrop] ") + announcement;
        if (logPanel)
            appendLog(QStringLiteral("[FolderDrop] %1").arg(announcement));
    }
    if (logPanel) {
        logPanel->setVisible(true);
        appendLog(line);
    }
    if (statusLabel)
        statusLabel->setText(line);
}
