#pragma once

#include <QPalette>

class QApplication;

// The running theme lives in the application property "appDarkTheme"; painters ask at paint time.
bool isDarkTheme();
QPalette darkPalette();
void ensureFusionStyle();
void applyTheme(QApplication* app, bool dark);
