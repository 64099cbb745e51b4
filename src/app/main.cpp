#include "app/AppFont.h"
#include "app/CommandLine.h"
#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"
#include "core/AppVersion.h"
#include "core/SettingsStores.h"
#include "core/Translate.h"
#include "core/UiLanguage.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QIcon>
#include <QSettings>

#include <cstdio>

namespace {

// Names, language and version, which the help and version texts need as much as the window.
void identifyApplication(QCoreApplication* application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Sorrelquintair"));
    loadUiLocale();
    installUiTranslator(application);
    QCoreApplication::setApplicationVersion(appVersionString());
}

// Without a window system Qt would abort on creating the window application, before --help or
// --version could answer; on Windows and macOS there always is one.
bool windowSystemAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// A start on a terminal without a display: the command line still goes to a running instance of
// this account, and help, version and option errors still answer; only the window cannot open.
int startWithoutDisplay(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    identifyApplication(&application);
    if (forwardToRunningInstance(QCoreApplication::arguments()))
        return 0;
    QCommandLineParser parser;
    declareCommandLine(parser);
    parser.process(application);
    std::fputs(qPrintable(trText("There is no display to show the window on (neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set). Start the program from a desktop session, "
                                 "over ssh with X forwarding (ssh -X), or in a virtual display "
                                 "(xvfb-run -a).")
                          + QLatin1Char('\n')),
               stderr);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!windowSystemAvailable())
        return startWithoutDisplay(argc, argv);

    QApplication application(argc, argv);
    identifyApplication(&application);
    QApplication::setApplicationDisplayName(trText("Ombrelayne"));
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
