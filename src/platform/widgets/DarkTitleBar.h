#pragma once

class QWidget;

// Asks the window manager to draw the window's title bar dark or light. Windows honours it
// through the desktop window manager; elsewhere the title bar follows the desktop theme and this
// does nothing.
void setDarkTitleBar(QWidget* window, bool dark);
