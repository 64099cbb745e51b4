// Hooks of the main window that later features fill: the menu bar, the session tree and the Home
// page's recent-session row. Each moves out into a file of its own when it is built; until then
// it does nothing, and the window works without it.

#include "app/PallatornCompare.h"

void PallatornCompare::createMenus() {}

void PallatornCompare::rebuildSessionTree() {}

void PallatornCompare::updateRecentSessionRow() {}

void PallatornCompare::fitSessionTreeColumn() {}

void PallatornCompare::onSessionItemClicked(QTreeWidgetItem*, int) {}

void PallatornCompare::onSessionTreeContextMenu(const QPoint&) {}

void PallatornCompare::updateEditMenuVisibility() {}

void PallatornCompare::showRecentSession(const SessionTabEntry&) {}
