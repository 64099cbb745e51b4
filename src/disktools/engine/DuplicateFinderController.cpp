/*
 * Runs a duplicate search and the deletion of marked copies in the background, and holds the
 * groups, marks and status text between them. startSearch clears the groups, and takeSearchOutcome
 * shows the new ones with no copy marked. The marks then go through markedCopies to deletionPrompt
 * for a verdict and to startDeletion for the work. A finished deletion starts a new search, so
 * that the groups follow what is left on disk.
 */
#include "disktools/engine/DuplicateFinderController.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"

#include <QDir>

DuplicateFinderController::DuplicateFinderController(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<DuplicateFinderGroup>();
    qRegisterMetaType<QList<DuplicateFinderGroup>>();
}

DuplicateFinderController::~DuplicateFinderController() = default;

QString DuplicateFinderController::folder() const
{
    return enteredPath(folderText);
}

void DuplicateFinderController::startSearch()
{
    const QString chosen = folder();
    if (chosen.isEmpty() || !isFolderAt(chosen)) {
        // Nothing has been cleared yet, so an invalid folder leaves the groups and marks as they
        // are.
        showOutcome(trText("Select a valid folder"));
        return;
    }
    showGroups({});
    deletable = false;
    // Remembered apart from folderText, which may change during the search: the title and
    // comparisonFinished must name the folder that was searched.
    searchedFolder = chosen;
    setStatus(trText("Scanning…"));
    // A search still going is cancelled and its result dropped: only this one's is shown.
    searchRun.startWithProgress(
        this,
        [chosen](const CancelFlag& cancel, RunProgress& progress) { return findDuplicates(chosen, &cancel, &progress); },
        [this](DuplicateSearchResult result) { takeSearchOutcome(std::move(result)); },
        [this](int percent) { setStatus(trText("Scanning… %1%").arg(percent)); });
    emit runStateChanged();
}

void DuplicateFinderController::takeSearchOutcome(DuplicateSearchResult result)
{
    showGroups(std::move(result.groups));
    // A cancelled search counts too: the groups it found before stopping are shown and can be
    // deleted from.
    deletable = !shownGroups.isEmpty();
    emit runStateChanged();

    int involved = 0;
    for (const DuplicateFinderGroup& group : std::as_const(shownGroups))
        involved += int(group.paths.size());
    const QString files = countText(result.fileCount, QT_TRANSLATE_NOOP("Ombrelayne", "%1 file"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 files"));
    const QString groups = countText(shownGroups.size(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 duplicate group"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 duplicate groups"));
    // A group holds two files at least: "files involved" is never one.
    QString text = result.cancelled ? trText("Cancelled. Scanned %1, found %2.").arg(files, groups)
                                    : trText("%1, %2 (%3 files involved)").arg(files, groups).arg(involved);
    if (!result.unreadableFolders.isEmpty())
        text += QLatin1String("; ") + trText("Folders that cannot be read: %1").arg(result.unreadableFolders.size());
    // Goes through showOutcome so that a search started by a deletion keeps that deletion's
    // summary in front of its own result.
    showOutcome(text);
    if (result.cancelled)
        return;
    emit tabTitleChanged(trText("Duplicates: %1").arg(readableFileSystemName(QDir(searchedFolder).dirName())));
    emit comparisonFinished(searchedFolder, QString());
}

void DuplicateFinderController::showGroups(QList<DuplicateFinderGroup> groups)
{
    // The two signals bracket the change: between them shownGroups, firstCopy and marks do not
    // agree yet, so a listener should read them again only after groupsChanged.
    emit groupsAboutToChange();
    shownGroups = std::move(groups);
    firstCopy.clear();
    firstCopy.reserve(shownGroups.size());
    int copies = 0;
    for (const DuplicateFinderGroup& group : std::as_const(shownGroups)) {
        // The marks of all groups lie in one flat list, and this is where the group's part begins:
        // groups of 2, 3 and 2 paths start at 0, 2 and 5, and marks holds 7.
        firstCopy.push_back(copies);
        copies += int(group.paths.size());
    }
    marks.assign(copies, false);
    emit groupsChanged();
}

int DuplicateFinderController::markIndex(int group, int copy) const
{
    // Bounds are checked per group, as a copy number too large would otherwise land on a mark of
    // the next group. With groups of 2 and 3 paths, group 1 copy 2 is mark 4, while group 0 copy 2
    // gives -1.
    if (group < 0 || group >= shownGroups.size() || copy < 0 || copy >= shownGroups.at(group).paths.size())
        return -1;
    return firstCopy[group] + copy;
}

bool DuplicateFinderController::isMarked(int group, int copy) const
{
    const int at = markIndex(group, copy);
    return at >= 0 && marks[at];
}

void DuplicateFinderController::setMarked(int group, int copy, bool marked)
{
    const int at = markIndex(group, copy);
    // Setting a mark to the value it has emits nothing, so a view that answers markChanged by
    // setting the same mark does not loop.
    if (at < 0 || marks[at] == marked)
        return;
    marks[at] = marked;
    emit markChanged(group, copy);
}

QList<CopiesToDelete> DuplicateFinderController::markedCopies() const
{
    QList<CopiesToDelete> all;
    all.reserve(shownGroups.size());
    for (int group = 0; group < shownGroups.size(); ++group) {
        const DuplicateFinderGroup& shown = shownGroups.at(group);
        CopiesToDelete copies;
        for (int copy = 0; copy < shown.paths.size(); ++copy) {
            const bool marked = marks[firstCopy[group] + copy];
            (marked ? copies.checked : copies.kept) << shown.paths.at(copy);
            // value() gives a default entry where listed has none for this copy, instead of
            // failing.
            if (marked && shown.listed.value(copy).hardLinked)
                ++copies.hardLinked;
        }
        // Groups without a mark are added as well, so the list has one entry per shown group, in
        // the same order; startDeletion leaves them out.
        all << copies;
    }
    return all;
}

void DuplicateFinderController::cancel()
{
    searchRun.requestCancel();
    deleteRun.requestCancel();
}

DeletionPrompt DuplicateFinderController::deletionPrompt(const QList<CopiesToDelete>& groups)
{
    int checkedCount = 0;
    int hardLinked = 0;
    for (const CopiesToDelete& copies : groups) {
        // One fully checked group refuses the whole request, whatever the others hold. Deletion
        // compares each copy with a kept one, so without any kept copy every file of the group
        // would count as failed.
        if (!copies.checked.isEmpty() && copies.kept.isEmpty())
            return {DeletionPrompt::Kind::Refusal, trText("Delete"), trText("Keep at least one unchecked copy per group.")};
        checkedCount += int(copies.checked.size());
        hardLinked += copies.hardLinked;
    }
    if (checkedCount == 0)
        return {DeletionPrompt::Kind::Hint, trText("Delete"), trText("Check copies to delete (keep one per group).")};
    QString text = trText("Permanently delete %1 file(s)?").arg(checkedCount);
    if (hardLinked > 0)
        text += QStringLiteral("\n\n")
                + countText(hardLinked,
                            QT_TRANSLATE_NOOP("Ombrelayne", "%1 of them has other hard-linked names: deleting it frees "
                                                            "no space."),
                            QT_TRANSLATE_NOOP("Ombrelayne", "%1 of them have other hard-linked names: deleting those "
                                                            "frees no space."));
    return {DeletionPrompt::Kind::Confirmation, trText("Confirm delete"), text};
}

void DuplicateFinderController::startDeletion(const QList<CopiesToDelete>& groups)
{
    QList<CopiesToDelete> checked;
    for (const CopiesToDelete& copies : groups) {
        if (!copies.checked.isEmpty())
            checked << copies;
    }
    // Stays false through the deletion and the search after it, until takeSearchOutcome finds
    // groups again.
    deletable = false;
    setStatus(trText("Deleting…"));
    // The list is captured by value, since the deletion goes on after this call has returned.
    deleteRun.start(
        this, [checked](const CancelFlag& cancel) { return deleteExtraCopies(checked, &cancel); },
        [this](DeletionOutcome outcome) { takeDeletionOutcome(outcome); });
    emit runStateChanged();
}

void DuplicateFinderController::takeDeletionOutcome(const DeletionOutcome& outcome)
{
    // Stored as well as shown, because startSearch below replaces the status with its own text at
    // once; showOutcome brings the summary back when the search ends.
    deleteSummary = trText("Delete done: %1 ok, %2 failed").arg(outcome.deleted).arg(outcome.failed);
    setStatus(deleteSummary);
    emit runStateChanged();
    startSearch();
}

void DuplicateFinderController::setStatus(const QString& text)
{
    status = text;
    emit statusChanged(status);
}

void DuplicateFinderController::showOutcome(const QString& text)
{
    setStatus(deleteSummary.isEmpty() ? text : deleteSummary + QStringLiteral(" — ") + text);
    // Used once: the outcome after a deletion reads "Delete done: 3 ok, 0 failed — " and then the
    // search's text, and the next outcome stands alone.
    deleteSummary.clear();
}
