#pragma once

#include <QString>
#include <QStringList>

// After 7-Zip or tar has extracted an archive into `folder`: removes every symbolic link below it
// that leads outside it (to "/", to "..", to an absolute path elsewhere, or through other links),
// so that nothing that shows or compares the folder reaches beyond it. Returns the removed links'
// paths relative to the folder. Links that stay inside are kept, except those to a folder above
// themselves.
QStringList removeLinksLeadingOutside(const QString& folder);
