#pragma once

#include <QString>

#include <functional>

class QMenu;

// Appends one action per built-in preset to `menu`, in table order, with the translated label;
// choosing one calls `onChosen` with the preset's current id. Nothing happens for a null menu or
// an empty callback. Menus filled twice list every preset twice.
void fillTextPresetMenu(QMenu* menu, std::function<void(const QString&)> onChosen);
void fillFolderPresetMenu(QMenu* menu, std::function<void(const QString&)> onChosen);
