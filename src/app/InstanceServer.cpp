#include "app/InstanceServer.h"

#include "app/SingleInstance.h"
#include "platform/LocalAccount.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent), server(new QLocalServer(this)), heldCheck(new QTimer(this))
{
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
    heldCheck->setInterval(kHeldCheckMs);
    connect(heldCheck, &QTimer::timeout, this, &InstanceServer::dispatchWaiting);
}

bool InstanceServer::listen(const QString& name)
{
    QLocalServer::removeServer(name);
    return server->listen(name);
}

void InstanceServer::close()
{
    server->close();
    heldCheck->stop();
    const QList<QLocalSocket*> open = server->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)
                                      + findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
    waiting.clear();
    for (QLocalSocket* socket : open) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void InstanceServer::setHeldWhile(std::function<bool()> held)
{
    isHeld = std::move(held);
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

// Reads without blocking the window until the end mark comes, the sender hangs up or its time
// is over.
void InstanceServer::collect(QLocalSocket* socket)
{
    socket->setParent(this);
    auto bytes = std::make_shared<QByteArray>();
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    const auto read = [this, socket, bytes, deadline]() {
        *bytes += socket->readAll();
        const qsizetype end = bytes->indexOf(kInstanceMessageEnd);
        if (end < 0)
            return false;
        deadline->stop();
        disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
        complete(socket, bytes->left(end));
        return true;
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, read]() {
        if (!read())
            drop(socket);
    });
    connect(deadline, &QTimer::timeout, this, [this, socket]() { drop(socket); });
    deadline->start(kMessageWaitMs);
    if (!read() && socket->state() == QLocalSocket::UnconnectedState)
        drop(socket);
}

void InstanceServer::complete(QLocalSocket* socket, const QByteArray& message)
{
    // The sender may give up while its start waits: it then opens a window of its own, so this one
    // must not open the same start as well.
    disconnect(socket, &QLocalSocket::disconnected, this, nullptr);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
        for (qsizetype i = 0; i < waiting.size(); ++i) {
            if (waiting.at(i).socket == socket) {
                waiting.removeAt(i);
                socket->deleteLater();
                break;
            }
        }
    });
    waiting.append({socket, splitInstanceMessage(message)});
    dispatchWaiting();
    // Still waiting: the start is told at once that this instance lives, so that it waits on
    // rather than take it for hung.
    for (const Waiting& held : std::as_const(waiting)) {
        if (held.socket == socket) {
            socket->write(&kInstanceStartHeld, 1);
            socket->flush();
        }
    }
}

// A message not known to be whole is not dispatched; the window still comes forward.
void InstanceServer::drop(QLocalSocket* socket)
{
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit messageReceived({});
}

void InstanceServer::dispatchWaiting()
{
    while (!waiting.isEmpty() && !(isHeld && isHeld())) {
        const Waiting next = waiting.takeFirst();
        next.socket->disconnect(this);
        // Taken: the sender may end without a window of its own. A sender that gave up meanwhile
        // (this instance was stopped or hung past its wait) has opened its own window: the
        // answer cannot reach it, and its start is not opened twice.
        next.socket->write(&kInstanceStartTaken, 1);
        const bool told = next.socket->flush() && next.socket->state() == QLocalSocket::ConnectedState;
        next.socket->disconnectFromServer();
        next.socket->deleteLater();
        if (told)
            emit messageReceived(next.arguments);
    }
    if (waiting.isEmpty())
        heldCheck->stop();
    else if (!heldCheck->isActive())
        heldCheck->start();
}
