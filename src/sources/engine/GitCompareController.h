#pragma once

#include "core/BackgroundRun.h"
#include "core/Side.h"
#include "folder/KeptTempFile.h"
#include "sources/engine/GitRunner.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// What a git tab compares: the working tree against HEAD, or two refs the user types.
enum class GitCompareMode { WorkingTree, Refs };

// What the user is told where a double-clicked path cannot be opened in a text compare.
struct GitNotice {
    enum class Kind { Information, Warning };
    Kind kind = Kind::Information;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(GitNotice)

// What a git tab holds and runs, without its widgets: the repository and refs its fields hold,
// the mode, the listing of the changed paths and the extraction of a path's two versions, both by
// git in the background. The view shows the inputs, fills its tree from the changes and shows
// the notices.
class GitCompareController : public QObject
{
    Q_OBJECT
public:
    explicit GitCompareController(QObject* parent = nullptr);
    ~GitCompareController() override;

    // The repository field as typed.
    void setRepositoryText(const QString& text) { repoText = text; }
    QString repositoryText() const { return repoText; }
    GitCompareMode mode() const { return compareMode; }
    // The working-tree mode puts HEAD and WORKTREE back in the ref fields: they show what it
    // compares.
    void setMode(GitCompareMode mode);
    // A ref field as typed; it counts in the refs mode only.
    void setRefText(Side side, const QString& text) { refTexts[side] = text; }
    QString refText(Side side) const { return refTexts[side]; }
    // The ref compared on a side: its field in the refs mode, else HEAD on the left and WORKTREE
    // (the files on disk) on the right.
    QString ref(Side side) const;
    // The refs as a session keeps them, "left|right" ("HEAD|WORKTREE" in the working-tree mode).
    QString sessionRefs() const;

    // Takes the repository's absolute path and the mode and refs that `refsSpec` names, as
    // selectRefs does, then refreshes.
    void setRepository(const QString& path, const QString& refsSpec);
    // Selects the mode and the refs that `refsSpec` names ("left|right", or "WORKTREE" alone);
    // runs nothing.
    void selectRefs(const QString& refsSpec);

    // Lists the changes between the refs in the repository the field names, in the background;
    // a listing still going is dropped. An empty field is refused with a status.
    void refresh();
    // Extracts the two versions of a listed path in the background, then opens them (or tells why
    // it cannot): the content at `oldPath` on the left for a rename or a copy.
    void openChange(const QString& path, QChar status, const QString& oldPath = QString());
    // Asks the running git to stop; its outcome, which says so, still comes.
    void cancel();
    void showStatus(const QString& text);

    bool isBusy() const { return listRun.isRunning() || openRun.isRunning(); }
    const QList<GitChange>& changes() const { return shownChanges; }
    QString statusText() const { return status; }

signals:
    // The repository, the mode or the refs changed other than by the user's typing.
    void inputsChanged();
    void statusChanged(const QString& text);
    void busyChanged();
    // The changes shown were replaced, or dropped after a failure.
    void changesChanged();
    void noticeRaised(const GitNotice& notice);
    void openTextCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString repoPath, QString rightPath);

private:
    QString repoText;
    // The folder git runs in: the field's text as of the last refresh or double-click.
    QString repoPath;
    GitCompareMode compareMode = GitCompareMode::WorkingTree;
    PerSide<QString> refTexts;
    QList<GitChange> shownChanges;
    QString status;
    // Last, so that they are destroyed first: they stop their git and wait for it.
    // The temporary files handed to the text compare, removed with the tab; declared before
    // the runs, which end first.
    KeptTempFiles keptFiles;
    BackgroundRun listRun;
    BackgroundRun openRun;
};
