#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

// The theme the user chose. The numbers are those stored under the shell's "theme" key and the
// rows of the Options dialog's theme choice; any other number reads as Light.
enum class ThemeMode : int { Light = 0, Dark = 1 };

// The running theme lives in the application property "appDarkTheme"; painters ask at paint time.
bool isDarkTheme();
QPalette darkPalette();

// A colour with a variant of the same meaning for each theme, picked when it is painted: one
// colour for both themes cannot be read on both backgrounds.
struct ThemeColour {
    QColor light;
    QColor dark;
    QColor current() const { return isDarkTheme() ? dark : light; }
};

// The edge of a check box or radio button in the dark theme, drawn over the style's own, which
// is barely darker than the window: it stands out from the window and from a view's base.
QColor darkControlOutline();
void ensureFusionStyle();
void applyTheme(QApplication* app, bool dark);
