#include "app/PallatornCompare.h"

#include "app/SettingsStores.h"
#include "app/Theme.h"
#include "platform/DarkTitleBar.h"

#include <QApplication>
#include <QSettings>
#include <QTreeWidget>

void PallatornCompare::switchTheme(int mode)
{
    themeMode = mode;
    const bool dark = mode == 1;
    applyTheme(qApp, dark);
    if (sessionTree)
        sessionTree->setStyleSheet(QString());
    QSettings(kShellStoreName, kShellStoreName).setValue(QStringLiteral("theme"), dark ? 1 : 0);
    setDarkTitleBar(this, dark);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow())
            setDarkTitleBar(widget, dark);
    }
}
