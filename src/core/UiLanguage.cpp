#include "core/UiLanguage.h"

#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace {

const QString kDefaultLocale = QStringLiteral("en_US");

QString& localeStorage()
{
    static QString locale;
    return locale;
}

QTranslator& uiTranslator()
{
    static QTranslator translator;
    return translator;
}

// Qt's own texts: the standard buttons (Yes, No, Cancel), the file dialogs and the context menus
// of its editors. Without them a translated window keeps Qt's English ones.
QTranslator& qtTranslator()
{
    static QTranslator translator;
    return translator;
}

} // namespace

void loadUiLocale()
{
    QSettings settings(kShellStoreName, kShellStoreName);
    QString locale;
    if (settings.contains(QStringLiteral("uiLocale"))) {
        locale = settings.value(QStringLiteral("uiLocale")).toString();
    } else {
        // Older versions stored an index: 0 was Chinese, everything else English.
        const int legacy = settings.value(QStringLiteral("uiLanguage"), -1).toInt();
        locale = legacy == 0 ? QStringLiteral("zh_CN") : kDefaultLocale;
    }
    localeStorage() = locale.isEmpty() ? kDefaultLocale : locale;
}

bool saveUiLocale(QString* error)
{
    QSettings settings(kShellStoreName, kShellStoreName);
    settings.setValue(QStringLiteral("uiLocale"), localeStorage());
    settings.remove(QStringLiteral("uiLanguage"));
    return commitSettings(settings, error);
}

QString currentUiLocale()
{
    if (localeStorage().isEmpty())
        localeStorage() = kDefaultLocale;
    return localeStorage();
}

void setCurrentUiLocale(const QString& locale)
{
    localeStorage() = locale.isEmpty() ? kDefaultLocale : locale;
}

void installUiTranslator(QCoreApplication* application)
{
    if (!application)
        return;
    QCoreApplication::removeTranslator(&uiTranslator());
    QCoreApplication::removeTranslator(&qtTranslator());
    const QString locale = currentUiLocale();
    if (locale.startsWith(QLatin1String("en")))
        return;
    if (uiTranslator().load(QStringLiteral(":/i18n/ombrelayne_%1.qm").arg(locale)))
        QCoreApplication::installTranslator(&uiTranslator());
    // Debian ships them apart from Qt (qt6-translations-l10n); where they are missing Qt's texts
    // stay English and the rest is still translated.
    if (qtTranslator().load(QStringLiteral("qtbase_%1").arg(locale), qtTranslationsFolder()))
        QCoreApplication::installTranslator(&qtTranslator());
}

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QList<QPair<QString, QString>> availableUiLanguages()
{
    return {{QStringLiteral("en_US"), QStringLiteral("English")},
            {QStringLiteral("zh_CN"), QStringLiteral("简体中文")}};
}
