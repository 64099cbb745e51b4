#pragma once

// A widget whose look is not carried by the palette alone (painted colours, themed icons)
// implements this. After a theme switch has set the new palette on every widget, the main window
// calls refreshTheme() on each widget that implements it, so the shell never needs to know the
// tools' classes.
class ThemeAware
{
public:
    virtual ~ThemeAware() = default;
    virtual void refreshTheme() = 0;
};
