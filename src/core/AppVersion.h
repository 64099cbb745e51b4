#pragma once

#include <QString>

// "1.0.0": shown in the window title, the About box and --version.
QString appVersionString();

// When this program was built: month abbreviation, day, year and hh:mm:ss, separated by blanks
// ("Dec 4 2026 09:30:00").
QString appBuildStamp();
