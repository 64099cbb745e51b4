#include "app/AppFont.h"
#include "core/AppVersion.h"
#include "app/CommandLine.h"
#include "app/PallatornCompare.h"
#include "core/SettingsStores.h"
#include "app/SingleInstance.h"
#include "kit/Theme.h"
#include "core/Translate.h"
#include "core/UiLanguage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QIcon>
#include <QSettings>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorrelquintair"));
    loadUiLocale();
    installUiTranslator(&application);
    QApplication::setApplicationDisplayName(trText("Ombrelayne"));
    QApplication::setApplicationVersion(appVersionString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    ensureFusionStyle();
    QApplication::setFont(defaultDisplayFont(currentUiLocale(), QFontDatabase::families()));

    // A running instance takes over the whole command line, unparsed.
    if (forwardToRunningInstance(QCoreApplication::arguments()))
        return 0;

    QCommandLineParser parser;
    declareCommandLine(parser);
    parser.process(application);

    if (parser.isSet(QStringLiteral("theme"))) {
        const bool dark = themeValueIsDark(parser.value(QStringLiteral("theme")));
        QSettings(kShellStoreName, kShellStoreName).setValue(QStringLiteral("theme"), dark ? 1 : 0);
        applyTheme(&application, dark);
    }
    if (parser.isSet(QStringLiteral("lang"))) {
        const QString locale = uiLocaleForLangValue(parser.value(QStringLiteral("lang")));
        if (!locale.isEmpty())
            setCurrentUiLocale(locale);
        saveUiLocale();
        installUiTranslator(&application);
        QApplication::setApplicationDisplayName(trText("Ombrelayne"));
    }

    PallatornCompare window;
    window.show();
    window.handleArguments(QCoreApplication::arguments());
    return QApplication::exec();
}
