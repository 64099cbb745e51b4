#pragma once

#include "core/ToolTable.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// Icons come from the built-in resources in a light and a dark variant; each call answers for the
// theme in force at that moment, so a widget re-fetches its icons after a theme switch. Only the
// decoding and scaling of each built-in picture is kept, by its path.
//
// A tool's pictures are those of its entry in the tool table (core/ToolTable.h); an id outside
// the table has none but the default painted tile.

// ":/icons/<dark|light>/<name>" when that loads, else ":/icons/<name>" when that loads, else the
// themed path. A leading "icons/" in the name is dropped.
QString themedIconPath(const QString& name);
// The themed icon at 20 x 20.
QIcon themedIcon(const QString& name);

// Themed path of the tool's tool-bar icon; empty where it has none.
QString toolbarIconName(ToolId tool);
// The tool-bar icon at size x size; the colour is accepted for callers that pass one and unused.
QIcon toolbarIcon(ToolId tool, const QColor& colour, int size);
// Themed path of the tool's Home icon; empty where the tool has none.
QString homeIconName(ToolId tool);
// The theme-neutral large Home image of the tool; empty where none.
QString homeIconResource(ToolId tool);
QIcon iconAt64(const QString& path);
// A 64 x 64 rounded tile in the tool's colour with its short label; never null.
QIcon paintFallbackTile(ToolId tool);
// The Home icon, else the large Home image, else the tool-bar icon, else the painted tile.
QIcon homeTileIcon(ToolId tool);
// Every size a built-in picture (":/...") holds, as one icon; null where it holds none.
QIcon resourceIcon(const QString& path);
// The icon `make` gives, made when it is first painted or asked about: an icon in a menu that is
// never opened costs nothing.
QIcon deferredIcon(std::function<QIcon()> make);
// The icon of a file or resource path, or a null icon when the path gives no image (a QIcon made
// from a missing file is not null by itself).
QIcon loadedIcon(const QString& path);
// The session tree's icon of a session type keyword or its alias, trimmed and in any case; null
// for a word that names no tool.
QIcon sessionKindIcon(const QString& type);

// Gives the button the themed icon `name` and remembers the name, so that refreshThemedIcons
// can fetch the icon again for another theme.
void setThemedIcon(QAbstractButton* button, const QString& name);
// Re-fetches the icon of every button below `root` that setThemedIcon gave one.
void refreshThemedIcons(QWidget* root);
