/*
 * Both public functions hand their own preset table and tool tip to one template, which connects
 * each new action to the caller's callback.
 */
#include "kit/PresetMenus.h"

#include "core/PresetIds.h"
#include "core/Translate.h"

#include <QAction>
#include <QMenu>

namespace {

template <std::size_t N>
void fillPresetMenu(QMenu* menu, const BuiltinPreset (&presets)[N], const QString& toolTip,
                    const std::function<void(const QString&)>& onChosen)
{
    if (!menu || !onChosen)
        return;
    // A QMenu does not show the tool tips of its actions unless this is set.
    menu->setToolTipsVisible(true);
    for (const BuiltinPreset& preset : presets) {
        QAction* action = menu->addAction(trText(preset.label));
        action->setToolTip(toolTip);
        const QString id = preset.id;
        // The callback and the id are captured by copy because they are used after this function
        // has returned.
        QObject::connect(action, &QAction::triggered, menu, [onChosen, id]() { onChosen(id); });
    }
}

} // namespace

void fillTextPresetMenu(QMenu* menu, std::function<void(const QString&)> onChosen)
{
    fillPresetMenu(menu, kBuiltinTextPresets, trText("Apply built-in text comparison rules"), onChosen);
}

void fillFolderPresetMenu(QMenu* menu, std::function<void(const QString&)> onChosen)
{
    fillPresetMenu(menu, kBuiltinFolderPresets, trText("Apply built-in folder compare handling rules"), onChosen);
}
