#include "app/AppFont.h"
#include "app/CommandLine.h"
#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"
#include "core/AppVersion.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"
#include "core/Translate.h"
#include "core/UiLanguage.h"
#include "foldertools/engine/ExtractFolder.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QIcon>
#include <QLockFile>
#include <QSettings>

#include <cstdio>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <dlfcn.h>
#endif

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

// The X display Qt is about to use: one that is set but cannot be reached (a closed X server, a
// forwarding that is gone, no rights to it) would make Qt abort. Asked through the X client
// library Qt itself uses; where it cannot be loaded, Qt is left to try. Empty when reachable,
// else the display's name.
QString unreachableX11Display()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool usesX11 = platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                            : platform.startsWith(QLatin1String("xcb"));
    if (!usesX11 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return QString();
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return QString();
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connectTo = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    bool reached = true;
    if (connectTo && hasError && disconnect) {
        void* connection = connectTo(nullptr, nullptr);
        reached = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    ::dlclose(library);
    return reached ? QString() : qEnvironmentVariable("DISPLAY");
#else
    return QString();
#endif
}

// A start on a terminal without a display it can use: the command line still goes to a running
// instance of this account, and help, version and option errors still answer; only the window
// cannot open. `display` names a display that is set but cannot be reached; empty when none is set.
int startWithoutDisplay(int argc, char* argv[], const QString& display)
{
    QCoreApplication application(argc, argv);
    identifyApplication(&application);
    // Help, version and a wrong option answer here, on this terminal, whether or not another
    // instance runs.
    QCommandLineParser parser;
    declareCommandLine(parser);
    parser.process(application);
    if (forwardToRunningInstance(commandLineArguments(argc, argv)))
        return 0;
    const QString ways = trText("Start the program from a desktop session, over ssh with X forwarding "
                                "(ssh -X), or in a virtual display (xvfb-run -a).");
    const QString problem = display.isEmpty()
        ? trText("There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).")
        : trText("The display %1 cannot be reached.").arg(display);
    std::fputs(qPrintable(problem + QLatin1Char(' ') + ways + QLatin1Char('\n')), stderr);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!windowSystemAvailable())
        return startWithoutDisplay(argc, argv, QString());
    if (const QString display = unreachableX11Display(); !display.isEmpty())
        return startWithoutDisplay(argc, argv, display);

    QApplication application(argc, argv);
    identifyApplication(&application);
    QApplication::setApplicationDisplayName(trText("Ombrelayne"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    ensureFusionStyle();
    QApplication::setFont(defaultDisplayFont(currentUiLocale(), QFontDatabase::families()));

    // Help, version and a wrong option answer here, on this terminal; then a running instance
    // takes over the whole command line.
    QCommandLineParser parser;
    declareCommandLine(parser);
    parser.process(application);
    const QStringList arguments = commandLineArguments(argc, argv);
    if (forwardToRunningInstance(arguments))
        return 0;
    std::unique_ptr<QLockFile> channelLock = lockInstanceChannel();
    if (channelLock && forwardToRunningInstance(arguments))
        return 0;

    if (parser.isSet(QStringLiteral("theme"))) {
        const bool dark = themeValueIsDark(parser.value(QStringLiteral("theme")));
        QSettings store(kShellStoreName, kShellStoreName);
        store.setValue(QStringLiteral("theme"), dark ? 1 : 0);
        QString error;
        if (!commitSettings(store, &error))
            std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        applyTheme(&application, dark);
    }
    if (parser.isSet(QStringLiteral("lang"))) {
        const QString locale = uiLocaleForLangValue(parser.value(QStringLiteral("lang")));
        if (!locale.isEmpty())
            setCurrentUiLocale(locale);
        QString error;
        if (!saveUiLocale(&error))
            std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        installUiTranslator(&application);
        QApplication::setApplicationDisplayName(trText("Ombrelayne"));
    }

    // Archives extracted by a run that was killed still fill the temporary folder.
    removeLeftoverExtractFolders();

    PallatornCompare window;
    // Listening now: the next start in line hands over to this window.
    channelLock.reset();
    window.show();
    window.handleArguments(arguments);
    return QApplication::exec();
}
