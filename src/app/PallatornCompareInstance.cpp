// The main window's end of the single-instance channel: a second start's command line is
// dispatched like the window's own, and the window comes to the front.

#include "app/InstanceServer.h"
#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"

#include <QDebug>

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
}

void PallatornCompare::onInstanceMessage(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        handleArguments(arguments);
    const Qt::WindowStates previous = windowState();
    showNormal();
    raise();
    activateWindow();
    setWindowState((previous & ~Qt::WindowMinimized) | Qt::WindowActive);
}
