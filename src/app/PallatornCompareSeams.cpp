// Hooks of the main window that later features fill: the menu bar. Each moves out into a file of
// its own when it is built; until then it does nothing, and the window works without it.

#include "app/PallatornCompare.h"

void PallatornCompare::createMenus() {}

void PallatornCompare::updateEditMenuVisibility() {}
