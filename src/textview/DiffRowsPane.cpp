#include "textview/DiffRowsPane.h"

#include <QtGlobal>

namespace {

// Ctrl+wheel zoom stays within these sizes: below 6 points text is unreadable, above 48 a
// screen holds too few rows to compare anything.
constexpr int kMinZoomPointSize = 6;
constexpr int kMaxZoomPointSize = 48;

} // namespace

int zoomedPointSize(int current, int wheelDelta)
{
    return qBound(kMinZoomPointSize, current + (wheelDelta > 0 ? 1 : -1), kMaxZoomPointSize);
}

QFont diffViewFont()
{
    QFont font(QStringLiteral("Consolas"), 10);
    font.setStyleHint(QFont::Monospace);
    return font;
}
