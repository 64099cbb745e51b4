#pragma once

#include <QString>
#include <QStringList>

// The temporary files handed to a compare tab: made in the user's temporary folder, named
// "<namePrefix>-<process id>-XXXXXX" with the suffix of `sourceName` (a member, a path in a
// repository) when it has one, and kept: the tab opens them after the tool is done with them, and
// may do so again later. The tab that made them removes them when it goes (KeptTempFiles), the
// program those of its own process when it quits, and the next start those of a process that no
// longer runs (removeLeftoverTempEntries), knowing them by the exact form of their names, their
// owner and, for a folder, the mark it holds.
//
// Reserves a new, empty such file and returns its full name; empty when none could be made.
QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName = QString());

// The pattern of a new temporary file or folder of this process: "<folder>/<namePrefix>-<process
// id>-XXXXXX", in the temporary location when `folder` is empty. `namePrefix` is "ombrelayne-" and
// the kind, words of lower-case letters joined by '-'. A folder made from it is marked at once
// (markKeptTempFolder).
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

// Marks a temporary folder just made as this program's, so that removeLeftoverTempEntries may take
// it: every maker of one calls it at once. False when the mark could not be written.
bool markKeptTempFolder(const QString& folder);

// Removes from `parent` (the temporary location when empty) the temporary files and folders of
// this program: of those processes no longer running, or with `ownProcess` those of this process
// (as it quits). Only an entry named exactly as the program names them
// ("ombrelayne-<kind>-<process id>-XXXXXX", with the suffix for a file, and the safe writer's
// partial file of such a file, ".ombrelayne-<kind>-<process id>-XXXXXX....tmp"), owned by the
// account running it, and, for a folder, holding the mark markKeptTempFolder leaves, is taken; a
// link is never followed, and everything else in the folder is left alone. Returns how many were
// removed.
int removeLeftoverTempEntries(const QString& parent = QString(), bool ownProcess = false);

// A path the compare tabs can open: `path` itself, or, when its name holds bytes that are not
// UTF-8 (see core/FileSystemName.h; the tabs name files to the system as UTF-8), a new kept copy
// of it named "<namePrefix>-XXXXXX" with its suffix. Empty when the copy could not be made, and
// for anything but a regular file (found so without waiting on a named pipe).
QString openableFile(const QString& path, const QString& namePrefix);
