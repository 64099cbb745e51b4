#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QAbstractButton;
class QWidget;

// Icons come from the built-in resources in a light and a dark variant; each call answers for the
// theme in force at that moment and caches nothing, so a widget re-fetches its icons after a theme
// switch.
//
// A tool index (0 to 24, named in ToolIcon.h) names a tool for icons, Home tiles and menus.

// ":/icons/<dark|light>/<name>" when that loads, else ":/icons/<name>" when that loads, else the
// themed path. A leading "icons/" in the name is dropped.
QString themedIconPath(const QString& name);
// The themed icon at 20 x 20.
QIcon themedIcon(const QString& name);

// Themed path of the tool's tool-bar icon; empty outside 0 to 24.
QString toolbarIconName(int toolIndex);
// The tool-bar icon at size x size; the colour is accepted for callers that pass one and unused.
QIcon toolbarIcon(int toolIndex, const QColor& colour, int size);
// Themed path of the tool's Home icon; empty where the tool has none.
QString homeIconName(int toolIndex);
// The theme-neutral large Home image of the tool; empty where none.
QString homeIconResource(int toolIndex);
QIcon iconAt64(const QString& path);
// A 64 x 64 rounded tile in the tool's colour with its short label; never null.
QIcon paintFallbackTile(int toolIndex);
// The Home icon, else the large Home image, else the tool-bar icon, else the painted tile.
QIcon homeTileIcon(int toolIndex);
// The icon of a file or resource path, or a null icon when the path gives no image (a QIcon made
// from a missing file is not null by itself).
QIcon loadedIcon(const QString& path);
// The session tree's icon of a session type keyword; null for an unknown keyword.
QIcon sessionKindIcon(const QString& type);

// Gives the button the themed icon `name` and remembers the name, so that refreshThemedIcons
// can fetch the icon again for another theme.
void setThemedIcon(QAbstractButton* button, const QString& name);
// Re-fetches the icon of every button below `root` that setThemedIcon gave one.
void refreshThemedIcons(QWidget* root);
