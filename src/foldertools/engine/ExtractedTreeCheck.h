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
