#pragma once

class QWidget;

// Widens a dialog about to show so that its whole title fits on its title bar. Qt adds the
// program's name to every title, and a window manager cuts a title longer than the window (openbox
// keeps its two ends: "Go to ...elayne"). Never wider than the screen; a message box sizes itself
// and is left alone.
void widenForTitle(QWidget* dialog);
