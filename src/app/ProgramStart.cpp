#include "app/ProgramStart.h"

#include "app/AppFont.h"
#include "app/CommandLine.h"
#include "app/CommandLineRequest.h"
#include "app/ModePaths.h"
#include "app/PallatornCompare.h"
#include "app/ReportAnswer.h"
#include "app/SingleInstance.h"
#include "app/StoreChecks.h"
#include "app/ToolKinds.h"
#include "core/AppVersion.h"
#include "core/MemoryAdvice.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"
#include "core/Translate.h"
#include "core/UiLanguage.h"
#include "folder/KeptTempFile.h"
#include "kit/Icons.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QLockFile>
#include <QSettings>

#include <cstdio>
#include <optional>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <dlfcn.h>
#include <signal.h>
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
        // A display that closes the connection as soon as it is reached (one refusing its clients,
        // a server going down) would end this process by SIGPIPE when the library writes its
        // greeting to it; ignored, the write fails, and the library reports the error said below.
        struct sigaction ignorePipe {};
        ignorePipe.sa_handler = SIG_IGN;
        sigemptyset(&ignorePipe.sa_mask);
        struct sigaction previous {};
        ::sigaction(SIGPIPE, &ignorePipe, &previous);
        void* connection = connectTo(nullptr, nullptr);
        reached = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
        ::sigaction(SIGPIPE, &previous, nullptr);
    }
    ::dlclose(library);
    return reached ? QString() : qEnvironmentVariable("DISPLAY");
#else
    return QString();
#endif
}

// A start that cannot show its window because there is no display it can use: help, version and
// option errors have answered and no running instance took the command line. `display` names a
// display that is set but cannot be reached; empty when none is set.
int refuseWithoutDisplay(const QString& display)
{
    const QString ways = trText("Start the program from a desktop session, over ssh with X forwarding "
                                "(ssh -X), or in a virtual display (xvfb-run -a).");
    const QString problem = display.isEmpty()
        ? trText("There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).")
        : trText("The display %1 cannot be reached.").arg(display);
    std::fputs(qPrintable(problem + QLatin1Char(' ') + ways + QLatin1Char('\n')), stderr);
    return 1;
}

// Why the command line's --report cannot be met: its mode's tool writes no report, and the
// compare would open with nothing written and nothing said. Empty when it can.
QString reportRefusal(const CommandLineRequest& request)
{
    if (!asksForReport(request) || !request.tool)
        return QString();
    const ToolKind* kind = toolKindOf(QLatin1String(toolEntry(*request.tool).keyword));
    if (!kind || kind->writesReport)
        return QString();
    return trText("--report: the %1 mode writes no report; only the text and folder compares do")
        .arg(QLatin1String(kind->flag ? kind->flag : kind->keyword));
}

// What the start learnt before the window's application exists.
struct StartPlan
{
    // The start ends here: handed over, or no window can open; `exitCode` says which.
    bool ends = false;
    int exitCode = 0;
    QStringList arguments;
    std::optional<QString> theme;
    std::optional<QString> lang;
    QStringList notices;
    std::unique_ptr<QLockFile> channelLock;
    // The command line asks for a report: its outcome is this start's to tell on its terminal.
    bool reportAsked = false;
};

// The exit status of a start whose report was not written.
constexpr int kReportNotWrittenExitCode = 1;
// The exit status of a start whose mode cannot open the paths given with it.
constexpr int kModeRefusedExitCode = 1;

// Says on the terminal what the running window told of the report this start handed it, and
// gives the start's exit status.
int toldReportOutcome(const ReportOutcome& outcome, const CommandLineRequest& request)
{
    if (outcome.kind == ReportOutcome::Kind::Written)
        return 0;
    QString message = outcome.message;
    if (outcome.kind == ReportOutcome::Kind::Untold) {
        QString target;
        for (const CommandLineRequest::Step& step : request.steps) {
            if (step.kind == CommandLineRequest::StepKind::Report)
                target = step.path;
        }
        message = reportNotWrittenText(
            target, trText("the running window ended before it said whether the report was written"));
    }
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    return kReportNotWrittenExitCode;
}

// The answer of the report this process's own command line asks for: a report not written ends the
// run with the reason on the terminal and a failure status, so that a script never waits on a
// window nobody looks at. One given up (its tab closed, the window quit first) is said there too,
// and the run ends with that status when the window is closed. Null when no report is asked for.
ReportAnswerPtr ownReportAnswer(bool reportAsked, bool* givenUp)
{
    if (!reportAsked)
        return nullptr;
    return std::make_shared<ReportAnswer>([givenUp](ReportAnswer::Outcome outcome, const QString& message) {
        if (outcome == ReportAnswer::Outcome::Written)
            return;
        std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
        if (outcome == ReportAnswer::Outcome::GivenUp) {
            *givenUp = true;
            return;
        }
        // Queued: the dispatch may run before the event loop does, which an exit asked for now
        // would not end.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(kReportNotWrittenExitCode); }, Qt::QueuedConnection);
    });
}

// Everything a start does before it may open the display, on a plain application that never
// connects to it: help, version and a wrong option answer on this terminal; then the command line
// goes to a running instance of this account. Opening the display first would let a burst of
// starts exhaust it (an X server refuses connections beyond a point) before they hand over.
StartPlan planStart(int argc, char* argv[])
{
    StartPlan plan;
    std::vector<char*> withoutWindowOptions = coreApplicationArguments(argc, argv);
    int coreArgc = int(withoutWindowOptions.size()) - 1;
    QCoreApplication application(coreArgc, withoutWindowOptions.data());
    // Before anything opens a store: reading the language opens one, and a named pipe in its place
    // would block that open for ever.
    const QList<RefusedStore> refusedStores = setAsideRefusedStores();
    keepStoresPrivate();
    identifyApplication(&application);
    for (const RefusedStore& store : refusedStores) {
        const QString notice = refusedStoreText(store);
        std::fputs(qPrintable(notice + QLatin1Char('\n')), stderr);
        plan.notices << notice;
    }
    QCommandLineParser parser;
    declareCommandLine(parser);
    parser.process(application);
    if (parser.isSet(QStringLiteral("theme")))
        plan.theme = parser.value(QStringLiteral("theme"));
    if (parser.isSet(QStringLiteral("lang")))
        plan.lang = parser.value(QStringLiteral("lang"));
    plan.arguments = commandLineArguments(coreArgc, withoutWindowOptions.data());
    const CommandLineRequest request = commandLineRequest(plan.arguments, QDir::current());
    // Refused before any window opens or a running one is asked: a mode never opens another tool.
    if (const QString refusal = modeRefusal(request); !refusal.isEmpty()) {
        std::fputs(qPrintable(refusal + QLatin1Char('\n')), stderr);
        plan.ends = true;
        plan.exitCode = kModeRefusedExitCode;
        return plan;
    }
    if (const QString refusal = reportRefusal(request); !refusal.isEmpty()) {
        std::fputs(qPrintable(refusal + QLatin1Char('\n')), stderr);
        plan.ends = true;
        plan.exitCode = kReportNotWrittenExitCode;
        return plan;
    }
    // Said on the terminal the user typed in, whichever window opens the compare.
    if (const QString note = ignoredPathsNote(request); !note.isEmpty())
        std::fputs(qPrintable(note + QLatin1Char('\n')), stderr);

    // A report's outcome is a batch job's result: a start that hands one over waits for it.
    plan.reportAsked = asksForReport(request);
    ReportOutcome outcome;
    ReportOutcome* const reportOutcome = plan.reportAsked ? &outcome : nullptr;
    Handover handover = forwardToRunningInstance(plan.arguments, reportOutcome);
    if (handover == Handover::NoInstance) {
        // Starts at the same moment queue here; the one ahead may have become the window.
        plan.channelLock = lockInstanceChannel();
        if (plan.channelLock)
            handover = forwardToRunningInstance(plan.arguments, reportOutcome);
    }
    if (handover == Handover::Taken) {
        plan.ends = true;
        if (plan.reportAsked)
            plan.exitCode = toldReportOutcome(outcome, request);
        return plan;
    }
    if (handover == Handover::NotAnswering) {
        const QString notice = trText("The running window does not answer; this start opens a window of its own.");
        std::fputs(qPrintable(notice + QLatin1Char('\n')), stderr);
        plan.notices << notice;
    }
    if (!windowSystemAvailable()) {
        plan.ends = true;
        plan.exitCode = refuseWithoutDisplay(QString());
    } else if (const QString display = unreachableX11Display(); !display.isEmpty()) {
        plan.ends = true;
        plan.exitCode = refuseWithoutDisplay(display);
    }
    return plan;
}

} // namespace

int runProgram(int argc, char* argv[], const std::function<void(PallatornCompare&)>& windowShown)
{
    keepLargeBlocksMapped();
    StartPlan plan = planStart(argc, argv);
    if (plan.ends)
        return plan.exitCode;

    QApplication application(argc, argv);
    identifyApplication(&application);
    QApplication::setApplicationDisplayName(trText("Ombrelayne"));
    QApplication::setWindowIcon(resourceIcon(QStringLiteral(":/icons/app.png")));
    ensureFusionStyle();
    QApplication::setFont(defaultDisplayFont(currentUiLocale(), QFontDatabase::families()));

    // What a start killed while it wrote a store left behind; then a damaged store is kept aside
    // before this start writes anything to it.
    removeLeftTemporaryStores();
    for (const QString& notice : keepDamagedSettingsStores()) {
        std::fputs(qPrintable(notice + QLatin1Char('\n')), stderr);
        plan.notices << notice;
    }

    if (plan.theme) {
        const bool dark = themeValueIsDark(*plan.theme);
        QSettings store(kShellStoreName, kShellStoreName);
        store.setValue(QStringLiteral("theme"), dark ? 1 : 0);
        QString error;
        if (!commitSettings(store, &error))
            std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        applyTheme(&application, dark);
    }
    if (plan.lang) {
        const QString locale = uiLocaleForLangValue(*plan.lang);
        if (!locale.isEmpty())
            setCurrentUiLocale(locale);
        QString error;
        if (!saveUiLocale(&error))
            std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        installUiTranslator(&application);
        QApplication::setApplicationDisplayName(trText("Ombrelayne"));
    }

    // Archives extracted and members taken out by a run that was killed still fill the
    // temporary folder.
    removeLeftoverTempEntries();

    int exitCode = 0;
    bool reportGivenUp = false;
    {
        PallatornCompare window;
        // Listening now: the next start in line hands over to this window.
        plan.channelLock.reset();
        window.show();
        window.showStartNotices(plan.notices);
        window.handleArguments(plan.arguments, ownReportAnswer(plan.reportAsked, &reportGivenUp));
        if (windowShown)
            windowShown(window);
        exitCode = QApplication::exec();
    }
    if (reportGivenUp && exitCode == 0)
        exitCode = kReportNotWrittenExitCode;
    // The tabs are gone and their runs ended: what a run cut off by the quit had made goes too.
    removeLeftoverTempEntries(QString(), true);
    return exitCode;
}
