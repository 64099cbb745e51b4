#pragma once

#include <QString>
#include <QStringList>

// After 7-Zip or tar has extracted an archive into `folder`: removes every link below it that
// leads outside it, so that nothing that shows or compares the folder reaches beyond it, and
// nothing written through the folder lands in a file elsewhere. That is every symbolic link that
// leads out (to "/", to "..", to an absolute path elsewhere, or through other links), and every
// hard link of a file that also has a name outside the folder. Returns the removed links' paths
// relative to the folder. Links that stay inside are kept, except symbolic links to a folder
// above themselves.
QStringList removeLinksLeadingOutside(const QString& folder);

// After 7-Zip has extracted an archive into `folder`: removes every entry below it that is
// neither a file, a folder nor a link (a device, a pipe, a socket: reading one can block for
// ever), and makes every folder readable, writable and searchable by its owner, so that the tree
// can be compared and removed. Names are read as their bytes, whatever they hold. Returns the
// removed entries' paths relative to the folder.
QStringList removeSpecialEntries(const QString& folder);

// Makes every folder below `folder` readable, writable and searchable by its owner, whatever the
// archive made of them, so that the tree can be removed.
void openExtractedFolders(const QString& folder);
