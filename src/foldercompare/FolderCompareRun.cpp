// How the folder compare tab starts the controller's runs and shows their results, and looks at
// one pair of files again when it is opened.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "core/Translate.h"
#include "folder/FolderListing.h"
#include "foldercompare/CompareContentsDialog.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/FieldText.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>


namespace {

// Trims the typed text and turns the platform's separators into "/": on Windows " C:\work "
// becomes "C:/work", while elsewhere a backslash is a legal name character and stays.
QString cleanedEditPath(const QLineEdit* edit)
{
    return QDir::fromNativeSeparators(edit->text().trimmed());
}

} // namespace

void FolderCompareWidget::browseSide(Side side)
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, side == Side::Left ? trText("Select left folder") : trText("Select right folder"));
    if (folder.isEmpty())
        return;
    QLineEdit* pathEdit = frame.pathEdit(side);
    pathEdit->setText(folder);
    // setText does not emit editingFinished, so it is emitted by hand to make a picked folder take
    // the same way as a typed one.
    emit pathEdit->editingFinished();
}

// Paths the controller does not take end here, before anything is announced or loaded. Otherwise
// comparisonStarted goes out before the run begins, so listeners hear of the start ahead of any
// result.
bool FolderCompareWidget::applyPathsAndLoad()
{
    const QString left = cleanedEditPath(pathEdit(Side::Left));
    const QString right = cleanedEditPath(pathEdit(Side::Right));
    if (!compareController.takeRoots(left, right))
        return false;
    emit comparisonStarted(left, right);
    appendLog(QStringLiteral("%1 load dirs: %2 <-> %3").arg(folderLogTime(), left, right));
    loadCurrentLevel();
    return true;
}

void FolderCompareWidget::onCompare()
{
    const QString left = fieldText(pathEdit(Side::Left));
    const QString right = fieldText(pathEdit(Side::Right));
    if (left.isEmpty() || right.isEmpty()) {
        statusLabel->setText(trText("Select two folders to compare"));
        return;
    }
    // The plain listing is started before the question is asked, and exec keeps handling events
    // while the dialog is open. Cancelling the dialog leaves that listing as it is; accepting it
    // starts a content compare.
    applyPathsAndLoad();
    CompareContentsDialog dialog(left, right, compareController.defaultCompareMethod(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    startContentCompare(dialog.selectedMethod());
}

void FolderCompareWidget::loadCurrentLevel()
{
    // The earlier run is stopped before the trees are emptied. The content-compared mark goes too,
    // since onRefresh would otherwise repeat a content compare for folders that were only listed.
    compareController.stopRun();
    trees->clear();
    statusBar->setContentCompared(false);
    compareController.startRun(FolderCompareController::RunKind::Listing, CompareMethod::Rules);
    runStatus = trText("Reading directories...");
    statusLabel->setText(runStatus);
}

// Unlike loadCurrentLevel, this neither clears the trees nor touches the content-compared mark;
// both are brought up to date in showRunResult when the run is through.
void FolderCompareWidget::startContentCompare(CompareMethod method)
{
    compareController.startRun(FolderCompareController::RunKind::ContentCompare, method);
    const QString label = folderMethodName(method);
    runStatus = trText("Comparing contents (%1)...").arg(label);
    statusLabel->setText(runStatus);
    appendLog(QStringLiteral("%1 content compare (%2): %3 <-> %4")
                  .arg(folderLogTime(), label, compareController.root(Side::Left),
                       compareController.root(Side::Right)));
}

void FolderCompareWidget::onCancelCompare()
{
    // A file operation is looked for first because it has a cancel call of its own. Either way
    // this only asks: a cancelled compare is reported as such by showRunResult.
    if (compareController.fileOperationRunning()) {
        compareController.cancelFileOperation();
        statusLabel->setText(trText("Cancelling..."));
        return;
    }
    if (!compareController.isBusy())
        return;
    compareController.requestCancel();
    statusLabel->setText(trText("Cancelling..."));
}

void FolderCompareWidget::onRefresh()
{
    if (!compareController.hasRoots())
        return;
    // A reading of the folders alone would drop the verdicts a content compare found (a file
    // that differs would look equal again): they are worked out anew, with the same method.
    if (statusBar->contentCompared()) {
        startContentCompare(compareController.contentMethod());
        return;
    }
    loadCurrentLevel();
}

// Shows the outcome of either kind of run. A cancelled one returns early, so the trees, the
// content-compared mark and the side summary keep their state and comparisonFinished is not
// emitted.
void FolderCompareWidget::showRunResult(const FolderTreeIndex& layout, bool cancelled)
{
    if (cancelled) {
        statusLabel->setText(trText("Compare cancelled"));
        appendLog(QStringLiteral("%1 compare cancelled").arg(folderLogTime()));
        return;
    }
    updateTreeDecorations();
    // The layout does not tell which kind of run made it, so the controller is asked. The answer
    // decides how the trees are filled and, through the status bar, what onRefresh does next:
    // after a binary compare it compares contents again instead of just listing.
    const bool contentCompared = compareController.runKind() == FolderCompareController::RunKind::ContentCompare;
    trees->populate(layout, contentCompared);
    appendLog(QStringLiteral("%1 tree mode: %2 items (folders %3, nested %4)")
                  .arg(folderLogTime())
                  .arg(compareController.rows().size())
                  .arg(layout.folders)
                  .arg(layout.nested));
    statusBar->setContentCompared(contentCompared);
    updateSideSummary();
    if (contentCompared) {
        const FolderCompareController::RowTally tally = compareController.rowTally();
        appendLog(QStringLiteral("%1 content compare done: %2 of %3 entries differ, %4 cannot be read")
                      .arg(folderLogTime())
                      .arg(tally.differ)
                      .arg(tally.entries)
                      .arg(tally.cannotRead));
    }
    emit comparisonFinished(compareController.root(Side::Left), compareController.root(Side::Right));
}

void FolderCompareWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    if (item->data(0, FolderRole::IsDir).toBool()) {
        // Done before childCount is read below, so that rows this call creates are counted and the
        // folder is not taken for an empty one.
        trees->materializeChildren(item);
        // Only a folder that is not loaded, has no rows and is not marked unreadable is expanded
        // lazily. A loaded but empty folder or an unreadable one is merely toggled, so
        // double-clicking it again does not start another reading.
        if (!item->data(0, FolderRole::Loaded).toBool() && item->childCount() == 0
            && !item->data(0, FolderRole::Unreadable).toBool())
            trees->expandFolderLazily(item, false);
        else
            item->setExpanded(!item->isExpanded());
        return;
    }
    // A file present on one side only leaves the other path empty and can still be opened; with
    // both empty there is nothing to open.
    const QString left = trees->resolvedSidePath(item, Side::Left);
    const QString right = trees->resolvedSidePath(item, Side::Right);
    if (left.isEmpty() && right.isEmpty())
        return;
    ListedEntry leftEntry;
    ListedEntry rightEntry;
    // The recheck needs an entry from each side; when either lookup fails, the pair keeps its
    // status and is opened all the same.
    if (listedEntryAt(left, &leftEntry) && listedEntryAt(right, &rightEntry)) {
        // The answer lands on the pair only if the trees were not rebuilt meanwhile.
        const int treesAtStart = trees->generation();
        QPointer<QTreeWidget> ownerTree(item->treeWidget());
        compareController.recheckFiles(leftEntry, rightEntry,
                                       [this, item, treesAtStart, ownerTree](FolderItemStatus status,
                                                                             const PairReadFailure& failure) {
            // The item is a bare pointer that a rebuild of the trees leaves dangling, so it is
            // used only after both tests. If the recheck began at generation 4 and the trees are
            // at 5 when it answers, the answer is dropped. The guarded tree pointer turns null
            // when the widget itself is gone.
            if (ownerTree && treesAtStart == trees->generation())
                trees->setPairStatus(item, status, failure);
        });
    }
    // Does not wait for the recheck, whose answer may come after the text compare has been asked
    // for.
    emit openTextCompare(left, right);
}

