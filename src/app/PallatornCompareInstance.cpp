// The main window's end of the single-instance channel: a second start's command line is
// dispatched like the window's own, and the window comes to the front. A start that comes while
// a modal question or dialog is open is taken at once but opened when it closes, so the tab the
// question is about stays in front; once the window begins to quit it takes no start at all.

#include "app/InstanceServer.h"
#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"

#include <QApplication>
#include <QDebug>
#include <QProcess>
#include <QStatusBar>

void PallatornCompare::startInstanceServer()
{
    instanceServer = new InstanceServer(this);
    if (!instanceServer->listen(singleInstanceServerName())) {
        qWarning("SingleInstance: QLocalServer listen failed");
        instanceServer->deleteLater();
        instanceServer = nullptr;
        return;
    }
    connect(instanceServer, &InstanceServer::messageReceived, this, &PallatornCompare::onInstanceMessage);
    instanceServer->setHeldWhile([]() { return QApplication::activeModalWidget() != nullptr; });
    // Quitting may take a while (tools finishing their work): a start made meanwhile must find the
    // channel closed and open its own window instead of handing its command line to this one.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PallatornCompare::stopTakingStarts);
}

void PallatornCompare::stopTakingStarts()
{
    if (!instanceServer)
        return;
    // Starts taken while a question held the window, the one about quitting included, were told
    // they would open: each gets a window of its own rather than be lost with this one.
    for (const QStringList& arguments : instanceServer->close()) {
        if (relativePathArgument(arguments).isEmpty())
            QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments.mid(1));
    }
}

void PallatornCompare::onInstanceMessage(const QStringList& arguments, const ReportAnswerPtr& answer)
{
    const QString relative = relativePathArgument(arguments);
    if (!relative.isEmpty()) {
        const QString refusal = trText("A start sent the relative path %1, which names no file here: it is not opened.")
                                    .arg(readableFileSystemName(relative));
        statusBar()->showMessage(refusal);
        if (answer)
            answer->tell(ReportAnswer::Outcome::NotWritten, refusal);
    } else if (!arguments.isEmpty()) {
        handleArguments(arguments, answer);
    }
    const Qt::WindowStates previous = windowState();
    showNormal();
    raise();
    activateWindow();
    setWindowState((previous & ~Qt::WindowMinimized) | Qt::WindowActive);
}
