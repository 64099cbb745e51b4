#pragma once

#include <QStringList>

#include <functional>

class QIcon;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

// Every tool bar of the program looks the same: text under a 20 x 20 icon, buttons 48 pixels
// high and as wide as their text needs, menu buttons opening their menu from anywhere on them.

// The width a button needs for its text (and menu arrow); sets the button's 11-pixel font.
int underIconButtonWidth(QToolButton* button);
// A button that switches between texts (start and cancel) keeps the width of the widest of them,
// whichever it shows, so the buttons beside it never move. Give the texts in the current language.
void keepUnderIconButtonWidthFor(QToolButton* button, const QStringList& texts);
void styleUnderIconButton(QToolButton* button);
// A styled button without parent; the tool bar that receives it takes ownership.
QToolButton* makeUnderIconButton(const QString& text, bool checkable);
// A styled button appended to the tool bar, with its icon and tool tip when they are given.
QToolButton* addUnderIconButton(QToolBar* toolBar, const QString& text, bool checkable, const QIcon& icon,
                                const QString& toolTip);
// Styles the tool bar and every tool button below it; safe to call again, as the theme switch does.
void setupUnderIconToolBar(QToolBar* toolBar);
// Makes a push button at least as wide as its text (and icon) needs with a clear margin on each
// side, so the text never touches the frame, whatever the language.
void giveTextRoom(QPushButton* button);
// Fits a styled tool bar in `width`, one rule for every bar: its buttons show their labels when
// the whole bar fits; else the buttons that have an icon show it alone, narrower, their tool tips
// naming them; and what still does not fit goes, from the end, behind an overflow button at the
// bar's right end, whose menu offers the hidden commands as their buttons are (enabled, checked,
// their menus). A label is never shown cut. Call it on every resize and after
// setupUnderIconToolBar, which brings the labels back.
void fitUnderIconToolBar(QToolBar* toolBar, int width);
// Puts the overflow button at the bar's right end after the bar was resized; nothing when the bar
// has none.
void placeToolBarOverflow(QToolBar* toolBar);
// Keeps a styled tool bar fitted to `tool`, the widget it sits in: styled again and fitted each time
// `tool` is shown, fitted again on each of its resizes, for as long as the tool bar lives.
void keepUnderIconToolBarFitted(QToolBar* toolBar, QWidget* tool);
// A push button child of parent with a 16 x 16 icon from a UTF-8 resource path (may be null);
// onClicked runs on every click for as long as parent lives.
QPushButton* makeIconButton(QWidget* parent, const QString& text, const char* iconPath,
                            std::function<void()> onClicked);
