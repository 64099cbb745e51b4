#pragma once

#include <QString>

// "1.0.0": shown in the window title, the About box and --version.
QString appVersionString();
