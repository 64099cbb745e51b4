#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The UI font for a locale, given the installed font families: Segoe UI 9 pt, or a YaHei family
// for non-English locales when one is installed.
QFont defaultDisplayFont(const QString& uiLocale, const QStringList& installedFamilies);
