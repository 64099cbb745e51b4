// Hooks of the main window that later features fill: the menu bar, the session tree, drop
// routing and the command-line dispatch. Each moves out into a
// file of its own when it is built; until then it does nothing, and the window works without it.

#include "app/PallatornCompare.h"

void PallatornCompare::createMenus() {}

void PallatornCompare::rebuildSessionTree() {}

void PallatornCompare::updateRecentSessionRow() {}

void PallatornCompare::fitSessionTreeColumn() {}

void PallatornCompare::handleArguments(const QStringList&) {}

void PallatornCompare::onSessionItemClicked(QTreeWidgetItem*, int) {}

void PallatornCompare::onSessionTreeContextMenu(const QPoint&) {}

void PallatornCompare::updateEditMenuVisibility() {}
