#include "foldersync/engine/FolderSyncRun.h"

#include "core/FileSystemName.h"
#include "core/RunProgress.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"
#include "folder/FolderListing.h"
#include "folder/ListedRemoval.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failWith(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// Whether `root` is still the folder the analysis listed; the reason when it is not.
QString rootRefusal(const QString& root, const FolderIdentity& analysed)
{
    if (analysed.inode == 0 && analysed.canonicalPath.isEmpty())
        return QString();
    FolderIdentity now;
    if (entryIdentityAt(root, &now) && now == analysed)
        return QString();
    return trText("The folder %1 is no longer the folder that was analysed (moved, renamed or its link "
                  "pointed elsewhere); nothing more is done in it.")
        .arg(readableFileSystemName(root));
}

QString parentName(const QString& name)
{
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : name.left(slash);
}

bool isBelow(const QString& name, const QString& folder)
{
    return name.size() > folder.size() && name.startsWith(folder)
           && name.at(folder.size()) == QLatin1Char('/');
}

class PlanRun
{
public:
    PlanRun(const QList<SyncPlanItem>& plan, SyncDirection direction, const QList<int>& indices,
            const PerSide<QString>& roots, const SyncRunChecks& checks, const CancelFlag* cancel,
            SyncRunOutcome* outcome)
        : m_plan(plan), m_roots(roots), m_checks(checks), m_cancel(cancel), m_outcome(outcome)
    {
        for (int index : indices)
            m_running.insert(index);
        for (const SyncPlanItem& item : plan) {
            if (!item.error.isEmpty())
                m_unreadable.insert(QLatin1Char('/') + item.name);
        }
        m_receives[Side::Right] = direction != SyncDirection::RightToLeft;
        m_receives[Side::Left] = direction != SyncDirection::LeftToRight;
    }

    // Settles at once, or leaves the step pending in the batch until the next commit().
    void copy(const SyncPlanItem& item, Side to, SyncStepOutcome step)
    {
        const QString& root = m_roots[to];
        const QString target = root + QLatin1Char('/') + item.name;
        const QString& source = item.path[otherSide(to)];
        if (refuseThroughLink(item, root, target, &step.reason)) {
            settle(step, false);
            return;
        }
        if (underRemovedFolder(item.name)) {
            settle(step, failWith(&step.reason, trText("Its folder was deleted in this run.")));
            return;
        }
        const OnDisk existing = onDisk(target);
        const std::optional<ListedState> listed = listedOnSide(item, to);
        // Of the kind listed (a folder by its kind alone), a file as listed, nothing where nothing was.
        if (!stillAsListed(existing, listed ? &*listed : nullptr)) {
            settle(step, failWith(&step.reason, changedTargetReason(existing)));
            return;
        }
        if (isReadOnlyFile(existing)) {
            settle(step, failWith(&step.reason, trText("The target file is read-only.")));
            return;
        }
        // A failure here is the copy's own failure, with the reason it then finds. The folders
        // made for a step that fails go again.
        QStringList made;
        const QString folder = target.left(target.lastIndexOf(QLatin1Char('/')));
        if (!m_knownFolders.contains(folder) && makeFolders(folder, &made))
            m_knownFolders.insert(folder);
        m_receives[to] = true;
        sweepStaleTemporaries(folder, &m_swept, &m_outcome->notes);
        const OnDisk sourceEntry = onDisk(source);
        const auto fail = [&] {
            removeMadeEntries(made);
            for (const QString& gone : std::as_const(made))
                m_knownFolders.remove(gone);
            settle(step, false);
        };
        // A link replaces a folder whole, as rsync -a --delete does, but only the folder as the
        // analysis listed it (its rows below are the link's and do not run): what was written into
        // it since stays with it, and the step fails with that reason.
        if (sourceEntry.isLink && existing.isDir && !existing.isLink
            && !removeAsAnalysed(target, item.name, rowsBelow(step.index), to, &step.reason)) {
            fail();
            return;
        }
        // A file of several names whose other name has arrived is one more name of that file.
        if (!existing.exists) {
            if (const QString earlier = m_arrived.earlierArrival(sourceEntry, target); !earlier.isEmpty()) {
                commit();
                if (::link(fileSystemBytes(earlier).constData(), fileSystemBytes(target).constData()) == 0) {
                    madeFolders(to, made, target, sourceEntry);
                    settle(step, true);
                    return;
                }
            }
        }
        std::unique_ptr<SafeFileWriter> written;
        if (!startPathCopy(source, sourceEntry, target, sourceEntry.isLink ? onDisk(target) : existing, &made, &written,
                           &step.reason, m_cancel, m_checks.afterContent)) {
            // A copy the cancel stopped inside its file is not done, and did not fail.
            step.notDone = isCancelled(m_cancel);
            m_outcome->cancelled = m_outcome->cancelled || step.notDone;
            fail();
            return;
        }
        madeFolders(to, made, target, sourceEntry);
        if (!written) {
            // A folder that takes a link's place comes whole: its rows below were the link's.
            settle(step, !(sourceEntry.isDir && !sourceEntry.isLink && existing.isLink)
                             || copyWholeFolder(source, target, &step.reason));
            return;
        }
        // Checked again at the commit, which may come many files later.
        written->checkBeforeReplacing(listedTargetCheck(target, listed, m_checks.beforeCommit));
        if (!m_batch.add(std::move(written), &step.reason)) {
            settle(step, false);
            return;
        }
        m_pending.append(int(m_outcome->steps.size()));
        m_outcome->steps.append(step);
        m_pendingBytes += sourceEntry.size;
        if (m_batch.size() >= m_batchFiles || m_pendingBytes >= kCopyBatchBytes)
            commit(false);
    }

    // Why no step may run any more: a root is not the folder analysed. Once found, it stays.
    QString rootsRefusal()
    {
        for (const Side side : kBothSides) {
            if (m_rootsRefusal.isEmpty())
                m_rootsRefusal = rootRefusal(m_roots[side], m_checks.roots[side]);
        }
        return m_rootsRefusal;
    }

    void remove(int index, const SyncPlanItem& item, Side on, SyncStepOutcome step)
    {
        settle(step, removeStep(index, item, on, &step.reason));
    }

    void settle(const SyncStepOutcome& step, bool ok)
    {
        m_outcome->steps.append(step);
        m_outcome->steps.last().ok = ok;
        count(m_outcome->steps.last());
    }

    // A step the cancel kept from starting.
    void leaveUndone(int index)
    {
        SyncStepOutcome step;
        step.index = index;
        step.notDone = true;
        settle(step, false);
    }

    // Puts the pending copies in place; after a cancel, drops them and keeps their old targets.
    // Unless `whole`, the copies written since the last batch are handed over to be synced and
    // put in place while the run goes on, and those handed over before are settled.
    void commit(bool whole = true)
    {
        const bool cancelled = isCancelled(m_cancel) && !m_pending.isEmpty();
        m_outcome->cancelled = m_outcome->cancelled || cancelled;
        const QStringList reasons = cancelled ? m_batch.discard(trText("Cancelled"))
                                    : whole   ? m_batch.commit()
                                              : m_batch.handOver();
        for (int i = 0; i < reasons.size(); ++i) {
            SyncStepOutcome& step = m_outcome->steps[m_pending.at(i)];
            step.ok = reasons.at(i).isEmpty();
            step.reason = reasons.at(i);
            step.notDone = cancelled;
            count(step);
        }
        m_pending.remove(0, reasons.size());
        m_pendingBytes = 0;
    }

    // Steps before the first pending copy are settled.
    int settledSteps() const { return m_pending.isEmpty() ? int(m_outcome->steps.size()) : m_pending.first(); }

    // Once everything is in place, the folders this run made get what the listing left out of
    // their sources, then their source folder's mode and time (writing into a folder moves its
    // time, so this comes last); every folder present on both sides that receives copies gets the
    // links that lead nowhere it lacks, and what is left alone in it is counted.
    void finish()
    {
        commit();
        FileOperationRun extra;
        extra.cancel = m_cancel;
        extra.afterContent = m_checks.afterContent;
        extra.swept = m_swept;
        // By name below the roots: what is in a folder made on either side came with it.
        QSet<QString> made;
        for (const Side side : kBothSides) {
            for (const QString& folder : std::as_const(m_created[side]))
                made.insert(folder.mid(m_roots[side].size()));
        }
        const bool rootsHold = rootsRefusal().isEmpty();
        for (const Side side : {Side::Right, Side::Left}) {
            for (const QString& folder : std::as_const(m_created[side]))
                bringUnlistedEntries(sourceFolderOf(side, folder), folder, TargetFolder::Made, &extra);
            if (m_receives[side] && rootsHold)
                settleSharedFolders(side, made, &extra);
            for (auto folder = m_created[side].crbegin(); folder != m_created[side].crend(); ++folder)
                takeFolderAttributes(sourceFolderOf(side, *folder), *folder);
        }
        m_outcome->cancelled = m_outcome->cancelled || extra.cancelled;
        m_outcome->notes.add(extra.notes);
        m_outcome->unlistedFailures = extra.failures;
        m_outcome->failed += int(extra.failures.size());
    }

private:
    void count(const SyncStepOutcome& step)
    {
        ++(step.ok ? m_outcome->succeeded : step.notDone ? m_outcome->notDone : m_outcome->failed);
    }

    // The folder on the other side that `folder`, below side `side`'s root, was made or filled from.
    QString sourceFolderOf(Side side, const QString& folder) const
    {
        return m_roots[otherSide(side)] + folder.mid(m_roots[side].size());
    }

    // Every folder of side `side` that is a folder on both sides, from the root down, but for
    // those made on either side (`made`), gets what no listing showed in its source folder.
    void settleSharedFolders(Side side, const QSet<QString>& made, FileOperationRun* extra) const
    {
        QStringList folders{m_roots[side]};
        while (!folders.isEmpty() && !isCancelled(m_cancel)) {
            const QString folder = folders.takeLast();
            const QString name = folder.mid(m_roots[side].size());
            // A folder that could not be listed has failed its own step already.
            if (!made.contains(name) && !m_unreadable.contains(name))
                bringUnlistedEntries(sourceFolderOf(side, folder), folder, TargetFolder::WasThere, extra, &folders);
        }
    }

    // Folders made on side `to` for the step copying `source` to `target`, parents first: open to
    // nobody their source folders keep out.
    void madeFolders(Side to, const QStringList& made, const QString& target, const OnDisk& source)
    {
        m_created[to] << made;
        for (const QString& folder : made)
            takeFolderModeWhileWriting(folder == target ? source.mode : onDisk(sourceFolderOf(to, folder)).mode, folder);
    }

    static bool copyWholeFolder(const QString& source, const QString& target, QString* reason)
    {
        FileOperationRun run;
        if (copyPathRecursive(source, target, &run))
            return true;
        return failWith(reason, run.reason);
    }

    // A row that describes what lies behind a link, or whose path leads through one, never
    // writes or deletes there.
    static bool refuseThroughLink(const SyncPlanItem& item, const QString& root, const QString& path, QString* reason)
    {
        if (!item.insideLink.isEmpty())
            return !failWith(reason, trText("It lies behind the link %1, which is copied or deleted as one entry.")
                                         .arg(readableFileSystemName(item.insideLink)));
        const QString link = linkOnTheWay(root, path);
        if (link.isEmpty())
            return false;
        return !failWith(reason, trText("It lies in a folder reached through the link %1: nothing is written or "
                                        "deleted there.")
                                     .arg(readableFileSystemName(link)));
    }

    bool removeStep(int index, const SyncPlanItem& item, Side on, QString* reason)
    {
        const QString& path = item.path[on];
        if (path.isEmpty())
            return failWith(reason, trText("There is nothing to delete."));
        if (refuseThroughLink(item, m_roots[on], path, reason))
            return false;
        // Decided when its folder's row went through the folder entry by entry.
        if (const auto decided = m_decidedBelow.constFind(index); decided != m_decidedBelow.cend())
            return decided->isEmpty() || failWith(reason, *decided);
        const OnDisk entry = onDisk(path);
        if (!entry.exists)
            return failWith(reason, trText("There is nothing to delete."));
        if (entry.isDir && !entry.isLink) {
            const QString other = m_roots[otherSide(on)] + QLatin1Char('/') + item.name;
            if (onDisk(other).isDir)
                return failWith(reason, trText("The folder exists on the other side."));
            if (!wholeSubtreeGoes(index, on == Side::Right ? SyncAction::DeleteRight : SyncAction::DeleteLeft))
                return failWith(reason, trText("The folder holds entries that are not to be deleted."));
            return removeAsAnalysed(path, item.name, rowsBelow(index), on, reason);
        }
        // The same check as every removal of a listed entry: as listed, and no read-only file.
        const ListedEntries listed{{path, listedOnSide(item, on)}};
        return removeAsListed(path, listed, [](const QString&, const QString&) {}, reason);
    }

    // The rows below the folder row at `index`, by name.
    QHash<QString, int> rowsBelow(int index) const
    {
        QHash<QString, int> rows;
        const QString& folder = m_plan.at(index).name;
        for (int below = index + 1; below < m_plan.size() && isBelow(m_plan.at(below).name, folder); ++below)
            rows.insert(m_plan.at(below).name, below);
        return rows;
    }

    // Removes the folder `name` at `path` the way the analysis saw it (removeFolderAsListed): each
    // row below gets the outcome its entry met, which its own step reports when the run reaches
    // it, and a folder below that went counts as removed for the rows under it.
    bool removeAsAnalysed(const QString& path, const QString& name, const QHash<QString, int>& rows, Side on,
                          QString* reason)
    {
        ListedEntries listed;
        QHash<QString, int> rowAt; // by the entry's path
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            const SyncPlanItem& item = m_plan.at(row.value());
            const QString& entryPath = item.path[on];
            if (entryPath.isEmpty())
                continue;
            listed.insert(entryPath, listedOnSide(item, on));
            rowAt.insert(entryPath, row.value());
        }
        const auto decided = [&](const QString& entryPath, const QString& why) {
            const int row = rowAt.value(entryPath, -1);
            if (row < 0)
                return;
            m_decidedBelow.insert(row, why);
            if (why.isEmpty() && m_plan.at(row).isDir)
                m_removed.insert(m_plan.at(row).name);
        };
        if (!removeFolderAsListed(path, listed, decided, reason))
            return false;
        m_removed.insert(name);
        return true;
    }

    bool underRemovedFolder(const QString& name) const
    {
        for (QString folder = parentName(name); !folder.isEmpty(); folder = parentName(folder)) {
            if (m_removed.contains(folder))
                return true;
        }
        return false;
    }

    // Whether every row below the folder row at `index` is a delete of the same side in this run:
    // only then may the folder go with everything in it (hidden entries included).
    bool wholeSubtreeGoes(int index, SyncAction action) const
    {
        const QString& folder = m_plan.at(index).name;
        for (int below = index + 1; below < m_plan.size() && isBelow(m_plan.at(below).name, folder);
             ++below) {
            const SyncPlanItem& item = m_plan.at(below);
            // What lies behind a link below goes with nothing: the link's own row decides.
            if (!item.insideLink.isEmpty())
                continue;
            if (item.action != action || !m_running.contains(below) || !item.error.isEmpty())
                return false;
        }
        return true;
    }

    const QList<SyncPlanItem>& m_plan;
    PerSide<QString> m_roots;
    const SyncRunChecks& m_checks;
    const CancelFlag* m_cancel;
    QString m_rootsRefusal;
    SyncRunOutcome* m_outcome;
    QSet<int> m_running;
    QSet<QString> m_removed; // names of folders removed with everything below them
    QSet<QString> m_unreadable; // "/" and the name of each row that could not be listed
    // Rows below a folder removed entry by entry: why each was kept, empty for one that went.
    QHash<int, QString> m_decidedBelow;
    QSet<QString> m_knownFolders; // target folders known to exist
    PerSide<QStringList> m_created; // folders this run made, parents before their children
    PerSide<bool> m_receives{}; // the side takes copies: by the direction, or a step that copies to it
    QSet<QString> m_swept; // folders cleared of a killed run's temporary files
    ArrivedFiles m_arrived;
    SafeFileBatch m_batch;
    const int m_batchFiles = copyBatchFiles();
    QList<int> m_pending; // into m_outcome->steps, for the copies in m_batch
    qint64 m_pendingBytes = 0;
};

} // namespace

SyncRunOutcome runSyncPlan(const QList<SyncPlanItem>& plan, SyncDirection direction, const QList<int>& indices,
                           const QString& leftRoot, const QString& rightRoot,
                           const CancelFlag* cancel, RunProgress* progress, const SyncStepsSink& settled,
                           const SyncRunChecks& checks)
{
    SyncRunOutcome outcome;
    PlanRun run(plan, direction, indices, {{leftRoot, rightRoot}}, checks, cancel, &outcome);
    // The first settled step goes at once, so the log starts with the run; later ones gather.
    int sent = 0;
    QElapsedTimer sinceSent;
    const auto send = [&](bool whenDue) {
        const int ready = run.settledSteps();
        if (!settled || ready == sent
            || (whenDue && sinceSent.isValid() && !sinceSent.hasExpired(RunProgress::kMinIntervalMs)))
            return;
        settled(outcome.steps.mid(sent, ready - sent));
        sent = ready;
        sinceSent.start();
    };
    const qint64 total = indices.size();
    qint64 done = 0;
    for (int index : indices) {
        if (index < 0 || index >= plan.size())
            continue;
        const SyncPlanItem& item = plan.at(index);
        // What the cancel keeps from starting is not done, an unreadable folder's row included.
        if (isCancelled(cancel) && (item.action != SyncAction::Skip || !item.error.isEmpty())) {
            outcome.cancelled = true;
            run.leaveUndone(index);
            continue;
        }
        SyncStepOutcome step;
        step.index = index;
        if (!item.error.isEmpty()) {
            step.reason = item.error;
            run.settle(step, false);
        } else if (item.action == SyncAction::Skip) {
            continue;
        } else if (const QString refusal = run.rootsRefusal(); !refusal.isEmpty()) {
            // What is pending goes in or away now; nothing more is written below a root that moved.
            run.commit();
            step.reason = refusal;
            run.settle(step, false);
        } else {
            switch (item.action) {
            case SyncAction::CopyToRight:
                run.copy(item, Side::Right, step);
                break;
            case SyncAction::CopyToLeft:
                run.copy(item, Side::Left, step);
                break;
            case SyncAction::DeleteRight:
                run.remove(index, item, Side::Right, step);
                break;
            case SyncAction::DeleteLeft:
                run.remove(index, item, Side::Left, step);
                break;
            default:
                continue;
            }
        }
        reportProgress(progress, ++done, total);
        send(true);
    }
    run.finish();
    // A cancel that came once nothing was left to stop stopped nothing: the log says so.
    outcome.cancelledWhenDone = !outcome.cancelled && isCancelled(cancel);
    send(false);
    return outcome;
}
