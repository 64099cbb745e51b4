/*
 * Carries out the chosen rows of a sync plan one after another and collects a result for each
 * attempted step. runSyncPlan reads the cancel flag, then hands each copy or delete to one
 * PlanRun, which compares the disk with the plan before it writes or removes. That object
 * remembers the names it deleted, so a later step below a deleted folder is settled without
 * touching the disk. A folder has to stand directly before its contents in the plan, since the
 * subtree check scans forward from its row.
 */
#include "foldertools/FolderSyncRun.h"

#include "core/RunProgress.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

bool failWith(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// The side as the analysis saw it: a file of that size and time, or nothing when `path` was
// empty. A folder is not checked: its time moves with every change inside it.
bool unchangedSinceAnalysis(const QString& expectedPath, const QString& actualPath, qint64 size,
                            const QDateTime& modified)
{
    const QFileInfo now(actualPath);
    // An empty path in the plan means that nothing may stand at the actual path now. exists()
    // follows links and is false for a broken one, so isSymLink() is asked as well.
    if (expectedPath.isEmpty())
        return !now.exists() && !now.isSymLink();
    if (!now.exists())
        return false;
    if (now.isDir())
        return true;
    // Times are compared in milliseconds. Without a valid recorded time the file counts as
    // changed, so the step fails rather than relying on the size alone.
    return now.size() == size && modified.isValid()
           && now.lastModified().toMSecsSinceEpoch() == modified.toMSecsSinceEpoch();
}

QString parentName(const QString& name)
{
    // For "a/b/c" the slash is at 3 and the result is "a/b"; a name without a slash gives an empty
    // string, which ends the loop in underRemovedFolder.
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : name.left(slash);
}

bool isBelow(const QString& name, const QString& folder)
{
    // The slash test keeps siblings apart: "src2/a" starts with "src" but has '2' at position 3,
    // so it is not below it, while "src/a" is.
    return name.size() > folder.size() && name.startsWith(folder)
           && name.at(folder.size()) == QLatin1Char('/');
}

} // namespace

namespace {

class PlanRun
{
public:
    PlanRun(const QList<SyncPlanItem>& plan, const QList<int>& indices, const QString& leftRoot,
            const QString& rightRoot)
        : m_plan(plan), m_leftRoot(leftRoot), m_rightRoot(rightRoot)
    {
        for (int index : indices)
            m_running.insert(index);
    }

    bool copy(const SyncPlanItem& item, bool toRight, QString* reason)
    {
        const QString& root = toRight ? m_rightRoot : m_leftRoot;
        const QString target = root + QLatin1Char('/') + item.name;
        const QString& source = toRight ? item.leftPath : item.rightPath;
        const QString& expected = toRight ? item.rightPath : item.leftPath;
        // A folder deleted earlier in this run would otherwise be created again by mkpath below.
        if (underRemovedFolder(item.name))
            return failWith(reason, trText("Its folder was deleted in this run."));
        if (!unchangedSinceAnalysis(expected, target, toRight ? item.rightSize : item.leftSize,
                                    toRight ? item.rightModified : item.leftModified))
            return failWith(reason, trText("The target changed since the analysis."));
        const QFileInfo existing(target);
        if (isReadOnlyFile(existing))
            return failWith(reason, trText("The target file is read-only."));
        QDir().mkpath(QFileInfo(target).absolutePath());
        return copyPathEntry(source, target, reason);
    }

    bool remove(int index, const SyncPlanItem& item, bool onRight, QString* reason)
    {
        const QString& path = onRight ? item.rightPath : item.leftPath;
        if (path.isEmpty())
            return failWith(reason, trText("There is nothing to delete."));
        // The folder went with all its contents, so this delete is already done and counts as a
        // success; the existence test below would report a failure instead.
        if (underRemovedFolder(item.name))
            return true;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return failWith(reason, trText("There is nothing to delete."));
        // isDir() follows links, so a link to a folder is told apart here and goes through the
        // checks for files.
        if (info.isDir() && !info.isSymLink()) {
            const QString other = (onRight ? m_leftRoot : m_rightRoot) + QLatin1Char('/') + item.name;
            if (QFileInfo(other).isDir())
                return failWith(reason, trText("The folder exists on the other side."));
            if (!wholeSubtreeGoes(index, onRight ? DeleteRight : DeleteLeft))
                return failWith(reason, trText("The folder holds entries that are not to be deleted."));
        } else {
            if (!unchangedSinceAnalysis(path, path, onRight ? item.rightSize : item.leftSize,
                                        onRight ? item.rightModified : item.leftModified))
                return failWith(reason, trText("The file changed since the analysis."));
            if (isReadOnlyFile(info))
                return failWith(reason, trText("The file is read-only."));
        }
        if (!removePath(path, reason))
            return false;
        // Recorded only once removePath has succeeded: after a failed folder delete, the rows
        // below it are still tried one by one.
        m_removed.insert(item.name);
        return true;
    }

private:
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
    bool wholeSubtreeGoes(int index, int action) const
    {
        const QString& folder = m_plan.at(index).name;
        // The rows below a folder follow it without a gap, so the scan stops at the first name
        // outside it. A folder without such rows passes.
        for (int below = index + 1; below < m_plan.size() && isBelow(m_plan.at(below).name, folder);
             ++below) {
            const SyncPlanItem& item = m_plan.at(below);
            if (item.action != action || !m_running.contains(below) || !item.error.isEmpty())
                return false;
        }
        return true;
    }

    const QList<SyncPlanItem>& m_plan;
    QString m_leftRoot;
    QString m_rightRoot;
    QSet<int> m_running;
    QSet<QString> m_removed; // names removed with everything below them
};

} // namespace

SyncRunOutcome runSyncPlan(const QList<SyncPlanItem>& plan, const QList<int>& indices,
                           const QString& leftRoot, const QString& rightRoot,
                           const CancelFlag* cancel, RunProgress* progress)
{
    SyncRunOutcome outcome;
    PlanRun run(plan, indices, leftRoot, rightRoot);
    const qint64 total = indices.size();
    qint64 done = 0;
    for (int index : indices) {
        if (isCancelled(cancel)) {
            outcome.cancelled = true;
            break;
        }
        if (index < 0 || index >= plan.size())
            continue;
        const SyncPlanItem& item = plan.at(index);
        SyncStepOutcome step;
        step.index = index;
        if (!item.error.isEmpty()) {
            step.reason = item.error;
        } else {
            switch (item.action) {
            case CopyToRight:
                step.ok = run.copy(item, true, &step.reason);
                break;
            case CopyToLeft:
                step.ok = run.copy(item, false, &step.reason);
                break;
            case DeleteRight:
                step.ok = run.remove(index, item, true, &step.reason);
                break;
            case DeleteLeft:
                step.ok = run.remove(index, item, false, &step.reason);
                break;
            default:
                // Skip and unknown actions leave no step behind: they count neither as success nor
                // as failure and do not advance the progress.
                continue;
            }
        }
        if (step.ok)
            ++outcome.succeeded;
        else
            ++outcome.failed;
        outcome.steps.append(step);
        reportProgress(progress, ++done, total);
    }
    return outcome;
}
