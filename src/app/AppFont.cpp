/*
 * Picks the UI font from its two arguments alone; neither font named here is checked beyond the
 * caller's list.
 */
#include "app/AppFont.h"

QFont defaultDisplayFont(const QString& uiLocale, const QStringList& installedFamilies)
{
    constexpr int kUiPointSize = 9;
    QFont font(QStringLiteral("Segoe UI"), kUiPointSize);
    if (!uiLocale.startsWith(QLatin1String("en"))) {
        // Listed by preference: with both installed the first wins, with neither Segoe UI stays.
        for (const QString& family : {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei")}) {
            if (installedFamilies.contains(family)) {
                font = QFont(family, kUiPointSize);
                break;
            }
        }
    }
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}
