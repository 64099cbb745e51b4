#include "app/InstanceServer.h"

#include "app/SingleInstance.h"
#include "platform/LocalAccount.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server(new QLocalServer(this))
{
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
}

bool InstanceServer::listen(const QString& name)
{
    QLocalServer::removeServer(name);
    return server->listen(name);
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        if (!localPeerIsCurrentAccount(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        collect(socket);
    }
}

// Reads without blocking the window until the sender hangs up or its time is over.
void InstanceServer::collect(QLocalSocket* socket)
{
    auto bytes = std::make_shared<QByteArray>();
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(socket, &QLocalSocket::readyRead, socket, [socket, bytes]() { *bytes += socket->readAll(); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, bytes, deadline]() {
        deadline->stop();
        *bytes += socket->readAll();
        socket->deleteLater();
        emit messageReceived(splitInstanceMessage(*bytes));
    });
    connect(deadline, &QTimer::timeout, this, [this, socket]() {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        emit messageReceived({});
    });
    deadline->start(kMessageWaitMs);
    *bytes += socket->readAll();
    if (socket->state() == QLocalSocket::UnconnectedState) {
        deadline->stop();
        socket->deleteLater();
        emit messageReceived(splitInstanceMessage(*bytes));
    }
}
