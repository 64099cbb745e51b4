#pragma once

#include "core/ComparePaths.h"

#include <QJsonObject>

// What a tool tab yields when it is read back for a session: its three paths (empty where the
// tool has none) and its options, empty for every tool but the text and folder compares. The
// shell copies it into a SessionTabEntry.
struct SessionCapture {
    ComparePaths paths;
    QJsonObject options;
};
