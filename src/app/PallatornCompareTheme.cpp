/*
 * Applies the light or dark theme to the running application and stores the choice. switchTheme
 * shows the theme through showTheme and then writes it, while showTheme alone changes only what is
 * on screen. The application palette is set first, then title bars, and last the widgets and tab
 * icons that have to be refreshed one by one.
 */
#include "app/PallatornCompare.h"

#include "kit/Icons.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"
#include "kit/Theme.h"
#include "kit/ThemeAware.h"
#include "platform/widgets/DarkTitleBar.h"

#include <QApplication>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

bool PallatornCompare::switchTheme(ThemeMode mode, QString* error)
{
    // Shown before it is stored: if the write fails, the new theme stays on screen and the caller
    // gets false with the reason.
    showTheme(mode);
    QSettings store(kShellStoreName, kShellStoreName);
    store.setValue(QStringLiteral("theme"), mode == ThemeMode::Dark ? 1 : 0);
    return commitSettings(store, error);
}

void PallatornCompare::showTheme(ThemeMode mode)
{
    themeMode = mode;
    const bool dark = mode == ThemeMode::Dark;
    applyTheme(qApp, dark);
    if (sessionTree)
        sessionTree->setStyleSheet(QString());
    setDarkTitleBar(this, dark);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow())
            setDarkTitleBar(widget, dark);
    }

    // The palette reaches every widget above; painted colours and themed icons need each widget's
    // own refresh. The tools implement ThemeAware, so the shell need not know their classes.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget)
            continue;
        // Widgets that do not implement the interface give null and are passed over.
        if (auto* themeAware = dynamic_cast<ThemeAware*>(widget))
            themeAware->refreshTheme();
        if (widget->objectName() == QLatin1String("homeTile")) {
            auto* tile = qobject_cast<QToolButton*>(widget);
            const QVariant iconId = widget->property("homeIconId");
            if (tile && iconId.isValid())
                tile->setIcon(homeTileIcon(iconId.value<ToolId>()));
        }
    }
    if (tabWidget && homeTabIndex >= 0 && homeTabIndex < tabWidget->count())
        tabWidget->setTabIcon(homeTabIndex, toolbarIcon(ToolId::Home, QColor(), 20));
    for (int i = 0; tabWidget && i < tabWidget->count(); ++i) {
        // openToolTab leaves the icon's id on each tool it opens; a page without one gives an
        // invalid value and keeps its icon.
        const QVariant iconId = tabWidget->widget(i)->property("toolIconId");
        if (iconId.isValid())
            tabWidget->setTabIcon(i, homeTileIcon(iconId.value<ToolId>()));
    }
}
