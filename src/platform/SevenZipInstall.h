#pragma once

#include <QStringList>

// Where the 7-Zip installer puts the program on Windows, in the order they are tried after the
// search path: the 64-bit folder, then the 32-bit one. Other systems have no such folders: 7-Zip
// is found on the search path alone there.
QStringList sevenZipInstallPaths();
