/*
 * Compares two folder roots beside the window and keeps the resulting rows, the filters over them
 * and their totals. A run works on copies of the roots and settings, and its finish callback
 * replaces the shown rows as a whole. Between runs, rows are appended, changed in place or marked
 * as retired, so a row index stays valid until the result is cleared. Visibility is worked out
 * from the filters on request, and the totals are cached until a row changes. Rechecks and file
 * operations have runners of their own, separate from the main run.
 */
#include "foldercompare/engine/FolderCompareController.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/FileCompare.h"
#include "folder/FolderEngine.h"
#include "folder/UnreadableEntries.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "a/b/c.txt" gives "c.txt". Without a slash lastIndexOf returns -1, so the cut starts at 0 and
// the whole name is kept.
QString lastComponent(const QString& relative)
{
    const QString name = QDir::fromNativeSeparators(relative);
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// What a run hands back to the finish callback; after a cancelled run the index and the summary
// stay empty.
struct FolderCompareController::RunResult {
    FolderTreeIndex index;
    RowSummary summary;
    bool cancelled = false;
};

FolderCompareController::FolderCompareController(QObject* parent)
    : QObject(parent)
{
}

FolderCompareController::~FolderCompareController()
{
    // The finish callback of a run uses this object, so the runners are stopped while its members
    // still exist.
    stopAll();
}

// Returns true only when the roots were changed. The comparison is by text, so the same folder
// written with a trailing slash counts as a new root.
bool FolderCompareController::takeRoots(const QString& left, const QString& right)
{
    if (busy || left.isEmpty() || right.isEmpty())
        return false;
    if (left == roots[Side::Left] && right == roots[Side::Right])
        return false;
    roots[Side::Left] = left;
    roots[Side::Right] = right;
    // The marks were collected for the old roots and say nothing about the new ones.
    unreadable = {};
    return true;
}

QStringList FolderCompareController::compileMasks()
{
    QStringList refused;
    dropRefusedMasks(&sessionSettings, &refused);
    maskRules = FolderMaskRules::fromSettings(sessionSettings, nullptr);
    // The cache is keyed by path alone, so answers found under earlier settings have to go.
    osFileCache.clear();
    return refused;
}

CompareMethod FolderCompareController::defaultCompareMethod() const
{
    // A basis other than 0 or 1, whatever its value, means Binary.
    return sessionSettings.compareBasis == 0 ? CompareMethod::Rules : sessionSettings.compareBasis == 1 ? CompareMethod::Crc : CompareMethod::Binary;
}

// Both sets hold bare names, matched against the last component of a row's path, so one name
// applies at every depth. An excluded name fails the filters in every mode, while an ignored one
// only hides rows in the Differences mode.
void FolderCompareController::setViewNames(const QSet<QString>& excludedNames, const QSet<QString>& ignoredNames)
{
    excluded = excludedNames;
    ignored = ignoredNames;
}

void FolderCompareController::setIgnored(const QString& name, bool ignore)
{
    if (ignore)
        ignored.insert(name);
    else
        ignored.remove(name);
}

QStringList FolderCompareController::setNameFilter(const QString& text)
{
    nameFilterText = text;
    QStringList refused;
    nameFilterRules = FolderNameFilter::parse(text, &refused);
    return refused;
}

void FolderCompareController::setSystemFileProbe(std::function<bool(const QString&)> probe)
{
    // The cached answers came from the previous probe. An empty probe turns the system file check
    // off.
    systemFileProbe = std::move(probe);
    osFileCache.clear();
}

bool FolderCompareController::passesFilters(const FolderDiffItem& row) const
{
    const QString name = lastComponent(row.name);
    if (excluded.contains(name) || !passesSessionRules(row))
        return false;
    // The name and range filters judge files only; a folder passes here so that matching files
    // below it can still be reached.
    if (row.isDir)
        return true;
    if (!nameFilterRules.passes(name))
        return false;
    return rangeFilter.passes(row);
}

bool FolderCompareController::passesSessionRules(const FolderDiffItem& row) const
{
    if (!maskRules.passes(row.isDir, lastComponent(row.name)))
        return false;
    // The mask has been tested by now, so the probe, which may have to look at the file, runs only
    // for files that are still in question.
    if (row.isDir || !sessionSettings.excludeOsFiles || !systemFileProbe)
        return true;
    const QString path = resolveEntryPath(row);
    if (path.isEmpty())
        return true;
    // Each path is probed once until the cache is cleared; showing the same rows again is then
    // only a look-up.
    auto cached = osFileCache.constFind(path);
    if (cached == osFileCache.cend())
        cached = osFileCache.insert(path, systemFileProbe(path));
    return !*cached;
}

QString FolderCompareController::resolveEntryPath(const FolderDiffItem& row) const
{
    // The engine's paths name what it found; a stat per row on every filter change would cost
    // more than the cache saves, so a vanished file is simply not a system file.
    for (Side side : kBothSides) {
        if (row.hasEntry(side))
            return row.path(side);
    }
    // Reached when the row has no entry on either side. The name is then joined to the left root,
    // or to the right one if the left does not exist: root "/l" and name "a/b.txt" give
    // "/l/a/b.txt".
    const QString base = QFileInfo::exists(roots[Side::Left]) ? roots[Side::Left] : roots[Side::Right];
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QDir::fromNativeSeparators(row.name));
}

// The filters come first and apply in every mode; the mode can only hide more. The index must be
// in range.
bool FolderCompareController::rowVisible(int rowIndex) const
{
    const FolderDiffItem& row = shownRows.at(rowIndex);
    if (!passesFilters(row))
        return false;
    switch (mode) {
    case ShowMode::Differences:
        // A pair not compared yet may differ: it is never hidden as the same.
        return (row.isDir || row.status != FolderItemStatus::Same) && !ignored.contains(lastComponent(row.name));
    case ShowMode::NotCompared:
        // A folder holding such a pair is NotCompared itself, or Different when something else
        // differs. A pair that could not be read is still undecided.
        return row.status == FolderItemStatus::NotCompared || row.status == FolderItemStatus::CannotRead
               || (row.isDir && row.status == FolderItemStatus::Different);
    case ShowMode::Identical:
        // A folder whose items are not made yet stays visible when something identical waits
        // below it, as its shown descendants would keep it visible.
        return row.status == FolderItemStatus::Same
               || (row.isDir && identicalBelow.contains(QDir::fromNativeSeparators(row.name)));
    default:
        return true;
    }
}

// A listing empties the shown result at once. A content compare leaves the old rows up until new
// ones arrive and remembers its method for later rechecks, so cancelling it keeps the previous
// result.
void FolderCompareController::startRun(RunKind runKind, CompareMethod contentMethod)
{
    // An earlier run is dropped first, which emits busyChanged(false) before the busyChanged(true)
    // below.
    stopRun();
    if (runKind == RunKind::Listing)
        clearResult();
    else
        method = contentMethod;
    kind = runKind;
    busy = true;
    emit busyChanged(true);
    const QString left = roots[Side::Left];
    const QString right = roots[Side::Right];
    const QList<AlignOverride> overrides = sessionSettings.alignOverrides;
    overridesShown = overrides;
    const int tolerance = sessionSettings.timeToleranceSec;
    // A listing decides what the session's basis decides without reading contents.
    const CompareMethod basis = defaultCompareMethod();
    // Everything the work needs is captured by value and `this` is not, so settings changed in the
    // meantime do not reach a run already under way.
    const auto work = [runKind, left, right, overrides, contentMethod, basis, tolerance, marks = unreadable,
                       counts = runCounts.start()](const CancelFlag& cancel) {
        RunResult result;
        QList<FolderDiffItem> rows =
            runKind == RunKind::Listing
                ? scanFolderPair(left, right, basis, &cancel, tolerance, overrides, counts.get())
                : compareFolderTree(left, right, QString(), contentMethod, &cancel, tolerance, overrides,
                                    counts.get());
        // The marks go in before the rows are moved into the index.
        markUnreadableEntries(&rows, Side::Left, left, marks[Side::Left]);
        markUnreadableEntries(&rows, Side::Right, right, marks[Side::Right]);
        result.cancelled = cancel.load();
        // A stopped walk's rows are never shown: indexing a large part of a tree would only keep
        // a closing window waiting.
        if (!result.cancelled) {
            result.index = indexFolderRows(std::move(rows));
            // A pass over every row, done here so that showing the result does not hold the window.
            result.summary = summarize(result.index.rows, {});
        }
        return result;
    };
    runner.start(this, work, [this](RunResult result) {
        runCounts.finish();
        // Cleared before the signals, so a slot that answers them already finds the controller
        // idle.
        busy = false;
        if (!result.cancelled) {
            // Also drops the retired indexes, which would otherwise hide unrelated rows of the new
            // result.
            clearResult();
            shownRows = std::move(result.index.rows);
            identicalBelow = std::move(result.index.identicalBelow);
            rowSummary = std::move(result.summary);
        }
        emit busyChanged(false);
        // The rows and identicalBelow have been moved out of the index by now: a listener has to
        // read those from the controller.
        emit runFinished(result.index, result.cancelled);
    });
}

// Gives the run up at once and emits no runFinished here. requestCancel() leaves busy set instead,
// and the finish callback then reports the run as cancelled.
void FolderCompareController::stopRun()
{
    if (!busy)
        return;
    runner.cancel();
    runCounts.stop();
    busy = false;
    emit busyChanged(false);
}

void FolderCompareController::requestCancel()
{
    if (busy)
        runner.requestCancel();
}

void FolderCompareController::stopAll()
{
    // The runs end (or are left to end on their own) before what they report to goes away.
    runner.stopAndWait();
    recheckRunner.stopAndWait();
    fileOperationRunner.stopAndWait();
}

void FolderCompareController::clearResult()
{
    shownRows.clear();
    identicalBelow.clear();
    // These are indexes into shownRows and lose their meaning together with it.
    retiredRows.clear();
    rowSummary.reset();
}

int FolderCompareController::appendRow(const FolderDiffItem& row)
{
    shownRows.append(row);
    rowSummary.reset();
    return int(shownRows.size()) - 1;
}

// The index is not checked and must be valid. A retired row stays retired.
void FolderCompareController::replaceRow(int rowIndex, const FolderDiffItem& row)
{
    shownRows[rowIndex] = row;
    rowSummary.reset();
}

// The row keeps its place in the list, since removing it would shift the index of each row after
// it.
void FolderCompareController::retireRow(int rowIndex)
{
    retiredRows.insert(rowIndex);
    rowSummary.reset();
}

void FolderCompareController::setRowStatus(int rowIndex, FolderItemStatus status, const PairReadFailure& failure)
{
    if (rowIndex < 0 || rowIndex >= shownRows.size())
        return;
    rowSummary.reset();
    FolderDiffItem& row = shownRows[rowIndex];
    row.status = status;
    // Both sides are written: a failure on the left stores its reason there and clears an older
    // error on the right, and a status without a failure clears both.
    for (Side side : kBothSides)
        row.setError(side, failure.failed() && failure.side == side ? failure.reason : QString());
}

FolderCompareController::RowTally FolderCompareController::rowTally() const
{
    return summary().tally;
}

PerSide<FootprintTotal> FolderCompareController::sideTotals() const
{
    return summary().totals;
}

// Computed on the first request after a change. Code that alters shownRows or retiredRows must
// reset rowSummary, or old totals would be returned.
const FolderCompareController::RowSummary& FolderCompareController::summary() const
{
    if (!rowSummary)
        rowSummary = summarize(shownRows, retiredRows);
    return *rowSummary;
}

// Also called by the run's work, so it must rely on its arguments only and not on the controller's
// state. Example: a Different folder pair holding a Same file and a LeftOnly file gives two
// entries, one of them differing; the left total takes both files, the right total one.
FolderCompareController::RowSummary FolderCompareController::summarize(const QList<FolderDiffItem>& rows,
                                                                       const QSet<int>& retired)
{
    RowSummary summary;
    RowTally& tally = summary.tally;
    for (int index = 0; index < rows.size(); ++index) {
        const FolderDiffItem& row = rows.at(index);
        if (retired.contains(index))
            continue;
        // Each file once, however many names reach it; a link as the link it is.
        if (!row.isDir) {
            if (row.status != FolderItemStatus::RightOnly)
                summary.totals[Side::Left].add(row.footprint(Side::Left));
            if (row.status != FolderItemStatus::LeftOnly)
                summary.totals[Side::Right].add(row.footprint(Side::Right));
        }
        const bool folderPair = row.isDir && row.hasEntry(Side::Left) && row.hasEntry(Side::Right)
                                && row.status != FolderItemStatus::LeftOnly && row.status != FolderItemStatus::RightOnly;
        // A folder pair counts through the rows below it; one that cannot be read has none.
        if (folderPair && row.status != FolderItemStatus::CannotRead)
            continue;
        ++tally.entries;
        switch (row.status) {
        case FolderItemStatus::Same:
            break;
        case FolderItemStatus::NotCompared:
            ++tally.notCompared;
            break;
        case FolderItemStatus::CannotRead:
            ++tally.cannotRead;
            break;
        // One-sided rows are counted here together with those that are Different.
        default:
            ++tally.differ;
        }
    }
    return summary;
}

// Expects "/" between the components. The folder's own row is kept, and an empty path retires
// nothing.
void FolderCompareController::retireRowsBelow(const QString& relative)
{
    if (relative.isEmpty())
        return;
    // With the slash, "a/b" matches "a/b/c" but not the neighbour "a/bc".
    const QString prefix = relative + QLatin1Char('/');
    for (int index = 0; index < shownRows.size(); ++index) {
        if (QDir::fromNativeSeparators(shownRows.at(index).name).startsWith(prefix))
            retiredRows.insert(index);
    }
    rowSummary.reset();
}

ListedEntries FolderCompareController::listedWithin(const QStringList& paths) const
{
    // By each row's own path and the folders above it, so that many selected places cost no more
    // than one per row.
    QSet<QString> places;
    for (const QString& place : paths) {
        if (!place.isEmpty())
            places.insert(place);
    }
    const auto within = [&places](const QString& path) {
        // Tests the path and then each folder above it: "/l/a/b.txt", "/l/a", "/l". The loop ends
        // when the slash found is at 0 or there is none, so "/" alone is never tested.
        for (qsizetype end = path.size(); end > 0; end = path.lastIndexOf(QLatin1Char('/'), end - 1)) {
            if (places.contains(path.left(end)))
                return true;
        }
        return false;
    };
    ListedEntries listed;
    for (int index = 0; index < shownRows.size(); ++index) {
        // A folder listed again has rows of its own instead.
        if (retiredRows.contains(index))
            continue;
        const FolderDiffItem& row = shownRows.at(index);
        // What the filters keep out of view was never shown: an operation keeps it.
        if (!passesFilters(row))
            continue;
        for (const Side side : kBothSides) {
            if (!row.hasEntry(side)) {
                // Shown as missing on this side: nothing may be there now.
                const QString missing = joinFolderPath(roots[side], QDir::fromNativeSeparators(row.name));
                // The empty optional records that the path was listed as absent, which differs
                // from a path that is not in the result at all.
                if (!missing.isEmpty() && within(missing))
                    listed.insert(missing, std::nullopt);
                continue;
            }
            const QString path = row.path(side);
            if (within(path))
                listed.insert(path, listedOnSide(row, side));
        }
    }
    return listed;
}

void FolderCompareController::recheckFiles(const ListedEntry& left, const ListedEntry& right,
                                           std::function<void(FolderItemStatus, const PairReadFailure&)> done)
{
    // Both files may be large: they are read beside the window.
    const CompareMethod contentMethod = method;
    const int tolerance = sessionSettings.timeToleranceSec;
    // If either side is a folder, the verdict is Different with no failure, and nothing is read.
    const bool bothFiles = !left.isDir && !right.isDir;
    recheckRunner.start(this, [left, right, contentMethod, tolerance, bothFiles](const CancelFlag& cancel) {
        std::pair<FolderItemStatus, PairReadFailure> verdict{FolderItemStatus::Different, {}};
        if (bothFiles)
            verdict.first = fileCompareStatus(left, right, contentMethod, &cancel, tolerance, &verdict.second);
        return verdict;
    }, [done = std::move(done)](const std::pair<FolderItemStatus, PairReadFailure>& verdict) {
        done(verdict.first, verdict.second);
    });
}

void FolderCompareController::recheckPair(const QString& left, const QString& right,
                                          std::function<void(FolderItemStatus)> done)
{
    // The method of the last content compare and the current settings are copied, so later changes
    // do not affect this recheck.
    const CompareMethod contentMethod = method;
    const int tolerance = sessionSettings.timeToleranceSec;
    const QList<AlignOverride> overrides = sessionSettings.alignOverrides;
    recheckRunner.start(this, [left, right, contentMethod, tolerance, overrides](const CancelFlag& cancel) {
        return comparePathPair(left, right, contentMethod, &cancel, tolerance, overrides);
    }, std::move(done));
}

void FolderCompareController::startFileOperation(FileWork work, std::function<void(const FileOperationOutcome&)> done,
                                                 std::function<void(int)> progress)
{
    const FileCopier copier = fileCopier;
    const BeforeCommit hook = beforeCommit;
    // The copier and the hook are copied as well, so replacing them later does not affect this
    // operation. The run object lives only for this call, so the work must not keep pointers to
    // it.
    fileOperationRunner.startWithProgress(
        this,
        [work, copier, hook](const CancelFlag& cancel, RunProgress& runProgress) {
            FileOperationRun run;
            run.copyFile = copier;
            run.beforeCommit = hook;
            run.cancel = &cancel;
            run.progress = &runProgress;
            FileOperationOutcome outcome = work(run);
            // Either the work itself or the run may have noticed the cancellation. The notes, in
            // contrast, come from the run alone and replace those set by the work.
            outcome.cancelled = outcome.cancelled || run.cancelled;
            outcome.notes = run.notes.lines();
            return outcome;
        },
        [done](FileOperationOutcome outcome) { done(outcome); }, std::move(progress));
}

// An empty string means that the change may go ahead; otherwise the text is ready to be shown.
QString FolderCompareController::changeRefusal(const QString& path) const
{
    // Each side is tested by itself: if one root lies inside the other, a path within both is
    // refused as soon as either side is read-only.
    const bool locked = (sessionSettings.readOnly[Side::Left] && pathLiesWithin(path, roots[Side::Left]))
                        || (sessionSettings.readOnly[Side::Right] && pathLiesWithin(path, roots[Side::Right]));
    if (locked)
        return trText("Cannot change %1: its side is read-only.").arg(readableFileSystemName(path));
    // Both roots are tried, whichever side the path belongs to, and the first link found is named
    // in the message.
    for (const Side side : kBothSides) {
        const QString link = linkOnTheWay(absoluteFolderPath(roots[side]), path);
        if (!link.isEmpty())
            return trText("Cannot change %1: it lies in a folder reached through the link %2.")
                .arg(readableFileSystemName(path), readableFileSystemName(link));
    }
    return QString();
}
