/*
 * Turns each request to open something into a detached program start, a shell call or a D-Bus
 * message, chosen by platform. Outside Windows most requests end at xdg-open, looked up on the
 * search path by startFound. Showing an item tries the file manager's D-Bus service first and
 * falls back to browsing its folder, and both editor requests share one editor choice.
 */
#include "platform/widgets/ExternalOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifndef Q_OS_WIN
#include "platform/TextEditorCommand.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace {

#ifdef Q_OS_WIN
// A program of the system folder by its full path: a same-named file in the current folder or
// beside the program must never stand in for it.
QString systemProgram(const QString& relative)
{
    const QString root = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    return QDir::toNativeSeparators(root + QLatin1Char('/') + relative);
}

void startSystemProgram(const QString& relative, const QStringList& arguments)
{
    QProcess::startDetached(systemProgram(relative), arguments, QString());
}
#endif

} // namespace

ExternalOpener::~ExternalOpener() = default;

bool ExternalOpener::startFound(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    return !found.isEmpty() && QProcess::startDetached(found, arguments, QString());
}

void ExternalOpener::openWithDefault(const QString& path)
{
#ifdef Q_OS_WIN
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    startFound(QStringLiteral("xdg-open"), {path});
#endif
}

void ExternalOpener::showInFileManager(const QString& path)
{
#ifdef Q_OS_WIN
    // The switch and the path form one argument, and Explorer needs backslashes in it.
    startSystemProgram(QStringLiteral("explorer.exe"), {QStringLiteral("/select,") + QDir::toNativeSeparators(path)});
#else
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only a file manager already on the bus is asked. A failed query yields false here, which
    // leads to the fallback.
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           service, QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs, not plain paths, and then a startup ID, left empty here.
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Sent without waiting for the reply, so a slow file manager does not hold up the caller;
        // an error in the reply goes unnoticed.
        bus.asyncCall(call);
        return;
    }
    browseFolder(QFileInfo(path).absolutePath());
#endif
}

void ExternalOpener::browseFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
#else
    startFound(QStringLiteral("xdg-open"), {folder});
#endif
}

void ExternalOpener::openInTextEditor(const QString& path)
{
#ifdef Q_OS_WIN
    startSystemProgram(QStringLiteral("System32/notepad.exe"), {path});
#else
    const ProgramCall call = textEditorCall(path);
    if (!call.program.isEmpty())
        QProcess::startDetached(call.program, call.arguments, QString());
#endif
}

void ExternalOpener::openInRichTextEditor(const QString& path)
{
#ifdef Q_OS_WIN
    const QString wordPad = qEnvironmentVariable("ProgramFiles", QStringLiteral("C:\\Program Files"))
                            + QStringLiteral("\\Windows NT\\Accessories\\wordpad.exe");
    QProcess::startDetached(wordPad, {path}, QString());
#else
    openInTextEditor(path);
#endif
}

// Judges by the name's last suffix and, outside Windows, by the execute permission too; the
// contents are not read.
bool ExternalOpener::defaultOpenRunsFile(const QString& path)
{
    const QFileInfo info(path);
    // Folders stop here, which matters outside Windows, where they usually carry the execute
    // permission as well.
    if (!info.isFile())
        return false;
    const QString suffix = info.suffix().toLower();
#ifdef Q_OS_WIN
    // PATHEXT entries keep their dot, so "Setup.EXE" is looked up as ".exe" in the lowered list.
    const QStringList runnable = qEnvironmentVariable("PATHEXT", QStringLiteral(".COM;.EXE;.BAT;.CMD;.VBS;.JS;.WSF;.MSC"))
                                     .toLower()
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // These suffixes count as runnable even when PATHEXT does not list them.
    return runnable.contains(QLatin1Char('.') + suffix) || suffix == QLatin1String("msi")
           || suffix == QLatin1String("lnk") || suffix == QLatin1String("ps1") || suffix == QLatin1String("scr");
#else
    // A desktop entry is run by the opener as the program it names.
    return info.isExecutable() || suffix == QLatin1String("desktop");
#endif
}
