#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The git command line as the git compare uses it: the changed paths between a revision and the
// working tree or between two revisions, and the content of a file at a revision. git comes from
// the search path; refs always reach it as revisions, never as options or paths.

// One changed path: git's status letter ('A', 'C', 'D', 'M', 'R' or any other it prints, '?' for
// a file git does not track) and the path from the repository root, the new one for a rename or
// copy, whose old path (the left side's) is `oldPath`; empty for every other change.
struct GitChange
{
    QChar status;
    QString path;
    QString oldPath;
    // The entry's mode on each side as git writes it ("100644", "100755", "120000", "160000"),
    // where the listing gives them; empty for an untracked file.
    QString oldMode;
    QString newMode;
    // Both sides hold the same bytes: only the mode changed.
    bool sameContent = false;

    bool operator==(const GitChange& other) const
    {
        return status == other.status && path == other.path && oldPath == other.oldPath && oldMode == other.oldMode
               && newMode == other.newMode && sameContent == other.sameContent;
    }
};

// What a change is beyond its letter, for people: "Mode changed: 100644 → 100755" where only the
// mode changed, "Type changed: file → link" for a type change; empty otherwise.
QString gitChangeNote(const GitChange& change);

// The status of a file in the working tree that git does not track (nor ignore), as git status
// shows it.
inline constexpr QChar kUntrackedStatus = QLatin1Char('?');

// "WORKTREE" in any letter case stands for the files on disk; it is never passed to git.
bool isWorktreeRef(const QString& ref);
// Why a ref cannot be passed to git (empty, an option's leading "-", or a range or several
// revisions where one is wanted); empty when it can.
QString gitRefRefusal(const QString& ref);

// Runs git once in `repoPath` (absolute). True only when git ended with exit code 0; else
// `error` gets a message: git missing, not started, timed out or cancelled, or git's own.
bool runGit(const QString& repoPath, const QStringList& args, QByteArray* output, QString* error,
            const CancelFlag* cancel = nullptr);

// The root of the work tree that `repoPath` (any folder in it) belongs to; false, with the reason,
// when it is none. Given `bare`, a repository without a work tree is taken too: `root` is then
// the repository folder itself and `*bare` is set.
bool gitWorkTreeRoot(const QString& repoPath, QString* root, QString* error, const CancelFlag* cancel = nullptr,
                     bool* bare = nullptr);
// Why the working tree cannot be a side in the repository at `root`: it has none.
QString gitBareRepositoryRefusal();

// The kind of the entry at `path` in `ref`'s tree, read from the repository alone.
enum class GitEntryKind { Missing, File, Link, Folder, Submodule };
GitEntryKind gitEntryKind(const QString& repoRoot, const QString& path, const QString& ref,
                          const CancelFlag* cancel = nullptr);

// The changes between `leftRef` and `rightRef` (the working tree when it is WORKTREE) in the work
// tree whose root (as gitWorkTreeRoot gives it) is `repoRoot`, in git's order, paths from the
// root whatever the user's settings; against the working tree, followed by its untracked files.
// False, with git's message, when git fails (an unknown ref, for one).
bool gitNameStatus(const QString& repoRoot, const QString& leftRef, const QString& rightRef,
                   QList<GitChange>* changes, QString* error, const CancelFlag* cancel = nullptr);
// Reads the -z form of `git diff --name-status` or `git diff --raw` (which adds the modes and the
// objects): names come unquoted and whole.
QList<GitChange> parseGitNameStatus(const QByteArray& output);

// Streams the content of `path` at `ref` into a new kept temporary file named with the path's
// suffix; false, leaving no file, when git fails or the file cannot be written.
bool extractGitBlob(const QString& repoRoot, const QString& path, const QString& ref, QString* fileName,
                    const CancelFlag* cancel = nullptr);
// Writes `content` to a new kept temporary file named with the suffix of `pathForSuffix`.
bool writeTempBlobFile(const QByteArray& content, const QString& pathForSuffix, QString* fileName);
