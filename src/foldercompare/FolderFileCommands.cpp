// The operations of the folder compare that change files: copy and move between the sides or to
// another folder, delete, rename, new folder, update and mirror. The disk work runs beside the
// window; whatever it leaves on disk, the view is then brought back in line with it.
#include "foldercompare/FolderFileCommands.h"
#include "foldercompare/FolderTexts.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/RunProgress.h"
#include "core/Translate.h"
#include "folder/FolderEngine.h"
#include "folder/ListedRemoval.h"
#include "folder/FolderListing.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "platform/widgets/ExternalOpener.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name typed for a rename or a new folder names one entry in one folder: no separator, and
// neither "." nor "..", which name folders that already exist elsewhere.
bool isPlainEntryName(const QString& name)
{
    // A backslash is refused too, although Unix file systems allow it in a name. An empty name
    // would pass, so both callers turn it away themselves.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

QString parentFolder(const QString& path)
{
    // "/home/a" gives "/home". For "/home" the last slash is at 0, and cutting there would leave
    // an empty string, so the root is returned instead.
    const QString absolute = absoluteFileSystemPath(path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
}

// Renames the entry at `path` to `newPath`, both reached by their names' bytes, never over
// another entry: that entry would be lost. A new name that reaches the entry itself (a change of
// case alone on a file system that ignores case) is no other entry.
bool renameEntry(const QString& path, const QString& newPath)
{
    const QByteArray from = fileSystemBytes(path);
    const QByteArray to = fileSystemBytes(newPath);
    // The first attempt refuses an existing target in the same step as the rename, so no entry can
    // appear between a check and the rename.
    if (renameWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to) == 0)
        return true;
    struct stat own;
    struct stat there;
    // errno is read first, before the lstat calls can overwrite it. When "Readme" becomes "README"
    // on a file system that ignores case, the target exists but has the same device and inode, and
    // a plain rename then changes the case. lstat looks at a symbolic link itself, not at what it
    // points to.
    return errno == EEXIST && ::lstat(from.constData(), &own) == 0 && ::lstat(to.constData(), &there) == 0
           && own.st_dev == there.st_dev && own.st_ino == there.st_ino && ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

FolderFileCommands::FolderFileCommands(FolderCompareController& controller_, FolderTreePair& trees_,
                                       QWidget* dialogParent_)
    : QObject(dialogParent_), openerInUse(std::make_shared<ExternalOpener>()), controller(controller_), trees(trees_),
      dialogParent(dialogParent_)
{
}

void FolderFileCommands::warnFailure(const QString& title, const QString& text, const QString& reason)
{
    // The reason goes on a line of its own; without one, the text stands alone and has no trailing
    // line break.
    QMessageBox::warning(dialogParent, title, reason.isEmpty() ? text : text + QLatin1Char('\n') + reason);
}

// Returns true when the caller must stop; the user has then already been told why. Callers pass
// the paths that will change: a copy passes its destination only, a move passes its source too,
// since the source disappears. The first refusal ends the check, so the user sees one message
// however many paths are refused.
bool FolderFileCommands::refuseChange(const QString& title, const QStringList& paths)
{
    for (const QString& path : paths) {
        const QString refusal = controller.changeRefusal(path);
        if (!refusal.isEmpty()) {
            QMessageBox::warning(dialogParent, title, refusal);
            return true;
        }
    }
    return false;
}

// Starts work through the controller and reports its beginning, progress and end by signals. done
// is called for failed and cancelled outcomes as well, so it has to look at the outcome itself;
// runPathOperation does that for commands on a single item or pair, while copySelectedToSide
// counts its items on its own.
void FolderFileCommands::runFileOperation(FileWork work, std::function<void(const FileOperationOutcome&)> done)
{
    emit workingChanged(true);
    emit statusShown(trText("Working..."));
    controller.startFileOperation(
        std::move(work),
        [this, done](const FileOperationOutcome& outcome) {
            // The working state ends before done runs, because done may open a warning that waits
            // for the user.
            emit workingChanged(false);
            // What was left as it was is told with the outcome, so that a success never reads as
            // "all of it".
            emit statusShown(outcome.cancelled ? trText("Operation cancelled") : outcome.notes.join(QLatin1Char(' ')));
            if (outcome.cancelled)
                emit logged(QStringLiteral("%1 operation cancelled").arg(folderLogTime()));
            for (const QString& note : outcome.notes)
                emit logged(QStringLiteral("%1 %2").arg(folderLogTime(), note));
            done(outcome);
        },
        [this](int percent) { emit statusShown(trText("Working... %1%").arg(percent)); });
}

// Runs work and calls done only when it succeeded as a whole. A failure is shown with its reasons
// and notes, a cancellation without a warning, and after both the folders are listed again.
void FolderFileCommands::runPathOperation(const QString& failTitle, const QString& failText, FileWork work,
                                          std::function<void(const FileOperationOutcome&)> done)
{
    // Callers have checked this already, but some of them open a dialog afterwards, which runs an
    // event loop of its own before control gets here.
    if (controller.fileOperationRunning())
        return;
    runFileOperation(std::move(work), [this, failTitle, failText, done](const FileOperationOutcome& outcome) {
        if (outcome.ok) {
            done(outcome);
            return;
        }
        // A cancellation was the user's own wish and needs no message box. Otherwise the reason
        // comes first and the notes follow, one per line.
        if (!outcome.cancelled)
            warnFailure(failTitle, failText, (QStringList(outcome.reason) + outcome.notes).join(QLatin1Char('\n')));
        // Some of the work may have reached the disk before it stopped; the view shows what is there.
        if (controller.hasRoots())
            emit listingNeeded();
    });
}

namespace {

// One primitive on one pair of paths, with the files it will visit as its progress.
using Primitive = std::function<bool(const QString&, const QString&, FileOperationRun*)>;

// `listed`: what the compare showed where the operation writes or removes (listedWithin); empty
// for a place it never listed, where each target must still be what it was when its copy began.
FolderCompareController::FileWork pathWork(Primitive primitive, const QString& source, const QString& destination,
                                           bool withHidden, const std::optional<ListedEntries>& listed)
{
    // Everything is captured by value, since the work runs after the calling command has returned
    // and its local variables are gone.
    return [primitive, source, destination, withHidden, listed](FileOperationRun& run) {
        // Points into the copy that the lambda itself holds, so the listing lives as long as the
        // work does. A null pointer stands for a place that was not listed.
        run.listed = listed ? &*listed : nullptr;
        // Counted before the primitive starts, so that progress has a total to be measured
        // against. The moves pass true for withHidden; copies, updates and mirrors pass false.
        run.filesTotal = countFilesBelow(source, withHidden, run.cancel);
        FolderCompareController::FileOperationOutcome outcome;
        outcome.ok = primitive(source, destination, &run);
        // A copy goes on past a failed entry: every failure is told.
        outcome.reason = run.failures.join(QLatin1Char('\n'));
        return outcome;
    };
}

using PathPair = QPair<QString, QString>; // left, right

// The disk work of copies to the other side: each copy, then its pair and the one-sided folders
// above it (which the copy has just given their other side) compared again on disk.
FolderCompareController::FileWork copyPairsWork(const QStringList& sources, const QStringList& destinations,
                                                const QList<QList<PathPair>>& ancestors, Side target,
                                                CompareMethod method, int tolerance,
                                                const QList<AlignOverride>& overrides, const ListedEntries& listed)
{
    // The [=] copies the lists, the settings and the listing, so later changes in the window do
    // not reach work that is already running.
    return [=](FileOperationRun& run) {
        run.listed = &listed;
        FolderCompareController::FileOperationOutcome outcome;
        // Starts as true and is combined with each result: one failed item makes the whole outcome
        // fail, yet the loop goes on to the next item.
        outcome.ok = true;
        // The files of all sources are added up before the first copy, so progress runs once
        // across the selection instead of starting again for each item.
        for (const QString& source : sources)
            run.filesTotal += countFilesBelow(source, false, run.cancel);
        // A cancellation ends the loop early and leaves the result lists shorter than sources.
        // Whoever reads them must go by their own size or use value().
        for (int i = 0; i < sources.size() && !run.cancelled; ++i) {
            // Cleared for each item; otherwise the second item's reason would repeat the failures
            // of the first.
            run.reason.clear();
            run.failures.clear();
            const bool ok = copyPathRecursive(sources.at(i), destinations.at(i), &run);
            outcome.ok = outcome.ok && ok;
            // Each item overwrites this, so the last one's text remains. That suits
            // copyToOtherSide with its one item; copySelectedToSide reads itemReason instead.
            outcome.reason = run.failures.join(QLatin1Char('\n'));
            outcome.itemOk << ok;
            outcome.itemReason << (ok ? QString() : outcome.reason);
            // The comparison wants left and right, the copy has source and destination. With the
            // right side as target the source is the left path; with the left side as target it is
            // the other way round.
            const QString& left = target == Side::Right ? sources.at(i) : destinations.at(i);
            const QString& right = target == Side::Right ? destinations.at(i) : sources.at(i);
            // -1 stands for a pair that was not compared because its copy failed. It keeps the
            // index in itemStatus equal to the index in sources.
            outcome.itemStatus << (ok ? int(comparePathPair(left, right, method, run.cancel, tolerance, overrides)) : -1);
            QList<int> above;
            for (const PathPair& pair : ancestors.value(i))
                above << (ok ? int(comparePathPair(pair.first, pair.second, method, run.cancel, tolerance, overrides)) : -1);
            outcome.ancestorStatus << above;
        }
        return outcome;
    };
}

} // namespace

// Reports the new status of the folders above the item first, then that of the item itself, which
// alone is sent with true. The item pointers must still belong to the current trees, so both
// callers compare the tree generation before they call this.
void FolderFileCommands::showCopiedPair(QTreeWidgetItem* item, const QList<QTreeWidgetItem*>& ancestors,
                                        const FileOperationOutcome& outcome, int index)
{
    const QList<int> above = outcome.ancestorStatus.value(index);
    // The statuses were found in the order of the ancestors, so equal positions belong together;
    // the shorter list ends the loop.
    for (int i = 0; i < ancestors.size() && i < above.size(); ++i)
        emit pairFound(ancestors.at(i), FolderItemStatus(above.at(i)), false);
    // A missing status falls back to Different, so a pair without a result is not shown as equal.
    emit pairFound(item, FolderItemStatus(outcome.itemStatus.value(index, int(FolderItemStatus::Different))), true);
}

// Copies the selected rows of the side opposite target. The lists built here run in parallel:
// position i in each belongs to the same row, and the results come back under the same index. A
// skipped row must therefore be left out of all of them.
void FolderFileCommands::copySelectedToSide(Side target)
{
    if (controller.fileOperationRunning())
        return;
    const Side source = otherSide(target);
    const QList<QTreeWidgetItem*> selected = trees.tree(source)->selectedItems();
    if (selected.isEmpty())
        return;
    const QString title = trText("Copy to %1 side").arg(target == Side::Right ? trText("Right") : trText("Left"));
    QList<QTreeWidgetItem*> items;
    QList<QList<QTreeWidgetItem*>> ancestorItems;
    QList<QList<PathPair>> ancestorPaths;
    QStringList sources;
    QStringList destinations;
    for (QTreeWidgetItem* item : selected) {
        // Rows that stand for no pair in the view have nothing to copy.
        if (trees.entryIndexOf(item) < 0)
            continue;
        const QString sourcePath = trees.resolvedSidePath(item, source);
        // A pair that exists only on the target side has a row here too, but no source on disk.
        if (sourcePath.isEmpty() || !onDisk(sourcePath).exists)
            continue;
        items << item;
        sources << sourcePath;
        destinations << trees.resolvedSidePath(item, target);
        ancestorItems << trees.oneSidedAncestors(item);
        // Paths are collected now because the work gets no tree items, only strings.
        QList<PathPair> paths;
        for (QTreeWidgetItem* up : ancestorItems.last())
            paths << PathPair(trees.resolvedSidePath(up, Side::Left), trees.resolvedSidePath(up, Side::Right));
        ancestorPaths << paths;
    }
    // One refused destination stops the whole copy before anything is written.
    if (items.isEmpty() || refuseChange(title, destinations))
        return;
    // The trees may be rebuilt while the copy runs, which would leave the item pointers dangling.
    // An unchanged generation at the end shows that they still hold.
    const int treesAtStart = trees.generation();
    runFileOperation(
        copyPairsWork(sources, destinations, ancestorPaths, target, controller.contentMethod(),
                      controller.settings().timeToleranceSec, controller.settings().alignOverrides,
                      controller.listedWithin(destinations)),
        [this, title, items, ancestorItems, sources, destinations, treesAtStart](const FileOperationOutcome& outcome) {
            int succeeded = 0;
            int failed = 0;
            QStringList reasons;
            // Goes by the results rather than by items: after a cancellation at the third of five
            // rows there are at most three results.
            for (int i = 0; i < outcome.itemOk.size(); ++i) {
                if (!outcome.itemOk.at(i)) {
                    ++failed;
                    reasons << outcome.itemReason.value(i);
                    continue;
                }
                ++succeeded;
                emit logged(QStringLiteral("%1 copy: %2 -> %3").arg(folderLogTime(), sources.at(i), destinations.at(i)));
                // After a rebuild the copy is still counted and logged; only the update of the old
                // rows is left out.
                if (treesAtStart == trees.generation())
                    showCopiedPair(items.at(i), ancestorItems.at(i), outcome, i);
            }
            if (outcome.cancelled) // part of a folder may have arrived: the view shows what is there
                emit listingNeeded();
            else if (failed > 0)
                warnFailure(title, trText("Done: %1 succeeded, %2 failed").arg(succeeded).arg(failed),
                            (reasons + outcome.notes).join(QLatin1Char('\n')));
        });
}

// Copies one entry to its counterpart and updates only its row and the one-sided folders above it,
// without listing everything again. It shares copyPairsWork with the copy of a selection, as a
// list of one.
void FolderFileCommands::copyToOtherSide(const QString& source, const QString& counterpart, QTreeWidgetItem* item)
{
    if (controller.fileOperationRunning() || refuseChange(trText("Copy failed"), {counterpart}))
        return;
    // The target decides only which path is compared as left and which as right; the copy itself
    // goes from source to counterpart in either case.
    const Side target = item && trees.sideOf(item) == Side::Left ? Side::Right : Side::Left;
    const QList<QTreeWidgetItem*> ancestors = trees.oneSidedAncestors(item);
    QList<PathPair> paths;
    for (QTreeWidgetItem* up : ancestors)
        paths << PathPair(trees.resolvedSidePath(up, Side::Left), trees.resolvedSidePath(up, Side::Right));
    const int treesAtStart = trees.generation();
    runPathOperation(
        trText("Copy failed"), trText("Cannot copy: %1").arg(source),
        copyPairsWork({source}, {counterpart}, {paths}, target, controller.contentMethod(),
                      controller.settings().timeToleranceSec, controller.settings().alignOverrides,
                      controller.listedWithin({counterpart})),
        [this, source, counterpart, item, ancestors, treesAtStart](const FileOperationOutcome& outcome) {
            emit logged(QStringLiteral("%1 copy: %2 -> %3").arg(folderLogTime(), source, counterpart));
            // The generation is tested first: after a rebuild the item may be gone, and its
            // pointer must not be used.
            if (treesAtStart == trees.generation() && trees.entryIndexOf(item) >= 0)
                showCopiedPair(item, ancestors, outcome, 0);
        });
}

void FolderFileCommands::moveToOtherSide(const QString& source, const QString& counterpart)
{
    // Both paths are checked, since a move takes the entry away from one side and writes it on the
    // other.
    if (controller.fileOperationRunning() || refuseChange(trText("Move failed"), {source, counterpart}))
        return;
    runPathOperation(trText("Move failed"), trText("Cannot move: %1").arg(source),
                     pathWork(movePath, source, counterpart, true, controller.listedWithin({counterpart})), [this, source, counterpart](const FileOperationOutcome&) {
                         emit logged(QStringLiteral("%1 move: %2 -> %3").arg(folderLogTime(), source, counterpart));
                         // Both sides have changed, so the folders are listed again rather than
                         // one row updated.
                         emit listingNeeded();
                     });
}

void FolderFileCommands::copyToFolder(const QString& source, const QString& fileName)
{
    sendToFolder(source, fileName, false);
}

void FolderFileCommands::moveToFolder(const QString& source, const QString& fileName)
{
    sendToFolder(source, fileName, true);
}

// The shared body of copyToFolder and moveToFolder. The destination is known only after the user
// has chosen, so the refusal check comes after the dialog here, while the commands between the
// sides check at once.
void FolderFileCommands::sendToFolder(const QString& source, const QString& fileName, bool move)
{
    if (controller.fileOperationRunning())
        return;
    const QString caption = trText("Select destination folder");
    // A chooseFolder that is set takes the place of the system dialog. Both start in the folder
    // that holds the source.
    const QString folder = chooseFolder ? chooseFolder(caption, parentFolder(source))
                                        : QFileDialog::getExistingDirectory(dialogParent, caption, parentFolder(source),
                                                                            QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The entry keeps its name: "/backup" and "notes.txt" give "/backup/notes.txt".
    const QString destination = QDir(folder).filePath(fileName);
    const QString title = move ? trText("Move failed") : trText("Copy failed");
    if (refuseChange(title, move ? QStringList{source, destination} : QStringList{destination}))
        return;
    // No listing is passed, because the chosen folder may lie anywhere, outside the compared
    // folders too.
    runPathOperation(title, (move ? trText("Cannot move to: %1") : trText("Cannot copy to: %1")).arg(destination),
                     move ? pathWork(movePath, source, destination, true, std::nullopt)
                          : pathWork(copyPathRecursive, source, destination, false, std::nullopt),
                     [this, source, destination, move](const FileOperationOutcome&) {
                         emit logged(QStringLiteral("%1 %2: %3 -> %4")
                                       .arg(folderLogTime(), move ? QStringLiteral("move") : QStringLiteral("copy"),
                                            source, destination));
                         // Needed for a copy as well, since the chosen folder may lie inside one
                         // of the compared folders.
                         emit listingNeeded();
                     });
}

void FolderFileCommands::deletePath(const QString& path)
{
    // Refused before the question, so the user is not asked to confirm something that will not be
    // done.
    if (controller.fileOperationRunning() || refuseChange(trText("Delete failed"), {path}))
        return;
    if (QMessageBox::question(dialogParent, trText("Confirm delete"), trText("Delete %1?").arg(path),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The entry goes as the compare listed it: a folder entry by entry, and what changed or
    // appeared since is kept.
    const ListedEntries listed = controller.listedWithin({path});
    runPathOperation(
        trText("Delete failed"), trText("Cannot delete: %1").arg(path),
        [path, listed](FileOperationRun&) {
            FileOperationOutcome outcome;
            // The reason comes straight from the removal here, not from run.failures as in
            // pathWork, and no file total is set for progress.
            outcome.ok = removeAsListed(path, listed, [](const QString&, const QString&) {}, &outcome.reason);
            return outcome;
        },
        [this, path](const FileOperationOutcome&) {
            emit logged(QStringLiteral("%1 delete: %2").arg(folderLogTime(), path));
            emit listingNeeded();
        });
}

// Renames at once in the window's own thread, without the file operation the larger commands use,
// so success and failure are known as soon as renameEntry returns.
void FolderFileCommands::renamePath(const QString& path, const QString& fileName)
{
    if (controller.fileOperationRunning() || refuseChange(trText("Rename failed"), {path}))
        return;
    bool accepted = false;
    const QString newName = QInputDialog::getText(dialogParent, trText("Rename"), trText("New name:"), QLineEdit::Normal,
                                                  fileName, &accepted);
    // Cancelling, an empty name and an unchanged name all end quietly: there is nothing to do and
    // nothing to report.
    if (!accepted || newName.isEmpty() || newName == fileName)
        return;
    if (!isPlainEntryName(newName)) {
        QMessageBox::warning(dialogParent, trText("Rename failed"), trText("Not a valid name: %1").arg(newName));
        return;
    }
    const QString folder = parentFolder(path);
    const QString newPath = joinFolderPath(folder, newName);
    // Old and new name are joined to the same folder, and isPlainEntryName has ruled out
    // separators, so the entry stays where it is and only its name changes.
    if (!renameEntry(joinFolderPath(folder, fileName), newPath)) {
        QMessageBox::warning(dialogParent, trText("Rename failed"), trText("Cannot rename: %1").arg(path));
        return;
    }
    emit logged(QStringLiteral("%1 rename: %2 -> %3").arg(folderLogTime(), path, newPath));
    emit listingNeeded();
}

void FolderFileCommands::showProperties(const QString& path)
{
    ListedEntry entry;
    listedEntryAt(path, &entry);
    const bool folder = entry.isDir;
    // An entry without a modification time gets an invalid QDateTime. Its toString is empty, so
    // the line shows no date instead of one made up from the marker value.
    const QDateTime modified = entry.modifiedMs == kNoModifiedTime ? QDateTime()
                                                                   : QDateTime::fromMSecsSinceEpoch(entry.modifiedMs);
    // Asks whether this user may write to the path. The answer covers ownership and a read-only
    // file system, not just the permission bits.
    const bool writable = ::access(fileSystemBytes(path).constData(), W_OK) == 0;
    // Each text has a single placeholder, whatever its number: arg() fills the lowest one present,
    // so a lone %4 takes the first argument.
    const QStringList lines{
        trText("Path: %1").arg(readableFileSystemName(absoluteFileSystemPath(path))),
        trText("Type: %2").arg(folder ? trText("Folder") : trText("File")),
        trText("Size: %3")
            .arg(folder ? trText("<folder>")
                        : countText(entry.size, QT_TRANSLATE_NOOP("Ombrelayne", "%1 byte"),
                                    QT_TRANSLATE_NOOP("Ombrelayne", "%1 bytes"))),
        trText("Modified: %4").arg(modified.toString(QStringLiteral("yyyy/M/d h:mm:ss"))),
        trText("Read-only: %5").arg(writable ? trText("No") : trText("Yes")),
    };
    QMessageBox::information(dialogParent, trText("Properties"), lines.join(QLatin1Char('\n')));
}

void FolderFileCommands::createFolder(const QString& path, bool isFolder, bool exists)
{
    if (controller.fileOperationRunning())
        return;
    // An existing folder receives the new one inside it. For a file, or a folder absent from this
    // side, it is made next to it: "/a/b.txt" leads to "/a".
    const QString parent = isFolder && exists ? path : parentFolder(path);
    bool accepted = false;
    const QString name = QInputDialog::getText(dialogParent, trText("New folder"), trText("Folder name:"), QLineEdit::Normal,
                                               trText("New folder"), &accepted);
    if (!accepted || name.isEmpty())
        return;
    const QString newPath = joinFolderPath(parent, name);
    if (!isPlainEntryName(name)) {
        QMessageBox::warning(dialogParent, trText("New folder failed"), trText("Not a valid name: %1").arg(name));
        return;
    }
    if (refuseChange(trText("New folder failed"), {newPath}))
        return;
    // The process umask takes bits away from 0777, so a umask of 022 gives 0755. mkdir fails when
    // the name is already taken and creates one level only, so an existing entry is not replaced
    // and a missing parent is reported as a failure.
    if (::mkdir(fileSystemBytes(newPath).constData(), 0777) != 0) {
        QMessageBox::warning(dialogParent, trText("New folder failed"), trText("Cannot create: %1").arg(newPath));
        return;
    }
    emit logged(QStringLiteral("%1 new folder: %2").arg(folderLogTime(), newPath));
    emit listingNeeded();
}

// Updates one side from the other with updateCopyNewer. Only the destination is checked for
// refusal and looked up in the listing, because the source is just read.
void FolderFileCommands::updateSide(const QString& leftPath, const QString& rightPath, Side target)
{
    // References to the parameters are enough, as the work and the lambda below keep their own
    // copies of the strings.
    const QString& source = target == Side::Right ? leftPath : rightPath;
    const QString& destination = target == Side::Right ? rightPath : leftPath;
    if (controller.fileOperationRunning() || refuseChange(trText("Update sync failed"), {destination}))
        return;
    runPathOperation(trText("Update sync failed"), trText("Update failed: %1 -> %2").arg(source, destination),
                     pathWork(updateCopyNewer, source, destination, false, controller.listedWithin({destination})),
                     [this, source, destination](const FileOperationOutcome&) {
                         emit logged(QStringLiteral("%1 update: %2 -> %3").arg(folderLogTime(), source, destination));
                         emit listingNeeded();
                     });
}

void FolderFileCommands::updateBothSides(const QString& leftPath, const QString& rightPath)
{
    // Each side is a destination in one of the two passes, so both have to allow changes.
    if (controller.fileOperationRunning() || refuseChange(trText("Update sync failed"), {leftPath, rightPath}))
        return;
    // One listing taken before the first pass covers both sides, and each pass holds its own copy
    // of it.
    const ListedEntries listed = controller.listedWithin({leftPath, rightPath});
    FileWork toRight = pathWork(updateCopyNewer, leftPath, rightPath, false, listed);
    FileWork toLeft = pathWork(updateCopyNewer, rightPath, leftPath, false, listed);
    runPathOperation(
        trText("Update sync failed"), trText("Update both sides failed: %1 <-> %2").arg(leftPath, rightPath),
        [toRight, toLeft](FileOperationRun& run) {
            // The second pass runs only after a whole first one.
            const FileOperationOutcome first = toRight(run);
            if (!first.ok)
                return first;
            // The second pass sets its own total but keeps counting from filesDone. Without the
            // reset, ten files done in the first pass would start a second pass of eight at 10 of
            // 8.
            run.filesDone = 0;
            return toLeft(run);
        },
        [this, leftPath, rightPath](const FileOperationOutcome&) {
            emit logged(QStringLiteral("%1 update both: %2 <-> %3").arg(folderLogTime(), leftPath, rightPath));
            emit listingNeeded();
        });
}

void FolderFileCommands::mirrorToSide(const QString& leftPath, const QString& rightPath, Side target)
{
    const QString& source = target == Side::Right ? leftPath : rightPath;
    const QString& destination = target == Side::Right ? rightPath : leftPath;
    if (controller.fileOperationRunning() || refuseChange(trText("Mirror sync failed"), {destination}))
        return;
    // The question names source and destination in full, so the user can see which side will lose
    // its extra items.
    const QString question =
        trText("Mirror makes the destination identical to the source; extra items on the destination will be removed.")
        + QStringLiteral("\n%1 -> %2\n\n").arg(source, destination) + trText("Continue?");
    if (QMessageBox::question(dialogParent, trText("Confirm mirror sync"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The destination's files are replaced and its extra entries go as the compare listed them:
    // what changed or appeared there since stays.
    runPathOperation(trText("Mirror sync failed"), trText("Mirror failed: %1 -> %2").arg(source, destination),
                     pathWork(mirrorCopy, source, destination, false, controller.listedWithin({destination})),
                     [this, source, destination](const FileOperationOutcome&) {
                         emit logged(QStringLiteral("%1 mirror: %2 -> %3").arg(folderLogTime(), source, destination));
                         emit listingNeeded();
                     });
}

void FolderFileCommands::openWithDefaultAfterAsking(const QString& path)
{
    // Only a file that would run as a program brings up the question; anything else opens
    // directly. No is the default button, so pressing Enter does not start the program.
    if (ExternalOpener::defaultOpenRunsFile(path)
        && QMessageBox::question(dialogParent, trText("Open with"),
                                 trText("%1 is a program: opening it runs it. Run it?").arg(QDir::toNativeSeparators(path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    openerInUse->openWithDefault(path);
}
