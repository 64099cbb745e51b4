#pragma once

#include <QString>
#include <QStringList>

// The temporary files handed to a compare tab: made in the user's temporary folder, named
// "<namePrefix>-<process id>-XXXXXX" with the suffix of `sourceName` (a member, a path in a
// repository) when it has one, and kept: the tab opens them after the tool is done with them, and
// may do so again later. The tab that made them removes them when it goes (KeptTempFiles), the
// program those of its own process when it quits, and the next start those of a process that no
// longer runs (removeLeftoverTempEntries), knowing them by the process id in their names.
//
// Reserves a new, empty such file and returns its full name; empty when none could be made.
QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName = QString());

// The pattern of a new temporary file or folder of this process: "<folder>/<namePrefix>-<process
// id>-XXXXXX", in the temporary location when `folder` is empty.
QString keptTempPattern(const QString& namePrefix, const QString& folder = QString());

// The temporary files a tab has handed out, removed when it goes. Only files of this process's
// name form directly in the temporary folder are taken: a path that is the user's own file (a
// working-tree side, a local file with a name that is UTF-8) is never removed.
class KeptTempFiles
{
public:
    KeptTempFiles() = default;
    ~KeptTempFiles();
    KeptTempFiles(const KeptTempFiles&) = delete;
    KeptTempFiles& operator=(const KeptTempFiles&) = delete;

    void add(const QString& path);

private:
    QStringList m_paths;
};

// Removes from `parent` (the temporary location when empty) the temporary files and folders of
// this program ("ombrelayne-<kind>-<process id>-...", and the safe writer's partial files of such
// a file, ".ombrelayne-<kind>-<process id>-....tmp") that belong to the user running it: those of
// processes no longer running, or with `ownProcess` those of this process (as it quits). Returns
// how many were removed.
int removeLeftoverTempEntries(const QString& parent = QString(), bool ownProcess = false);

// A path the compare tabs can open: `path` itself, or, when its name holds bytes that are not
// UTF-8 (see core/FileSystemName.h; the tabs name files to the system as UTF-8), a new kept copy
// of it named "<namePrefix>-XXXXXX" with its suffix. Empty when the copy could not be made.
QString openableFile(const QString& path, const QString& namePrefix);
