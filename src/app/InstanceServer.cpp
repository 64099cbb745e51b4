#include "app/InstanceServer.h"

#include "app/CommandLineRequest.h"
#include "app/SingleInstance.h"
#include "platform/LocalAccount.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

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

QList<QStringList> InstanceServer::close()
{
    server->close();
    heldCheck->stop();
    // Kept until every line is down: an answer that goes says nothing more on a line that is.
    const QList<Start> taken = std::exchange(waiting, {});
    QList<QStringList> untold;
    for (const Start& start : taken) {
        if (!start.socket) {
            untold << start.arguments;
            continue;
        }
        start.socket->write(QByteArray(1, kInstanceStartHandedBack) + kInstanceMessageEnd);
        start.socket->flush();
    }
    const QList<QLocalSocket*> open = server->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)
                                      + findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
    for (QLocalSocket* socket : open) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    return untold;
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
        take(socket, bytes->left(end));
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

// The sender is told at once, whatever dialog holds the window, so that it ends within its own
// short wait; what it asked for is this instance's to open from then on. One that asks for a report
// stays on the line for its outcome.
void InstanceServer::take(QLocalSocket* socket, const QByteArray& message)
{
    socket->disconnect(this);
    socket->write(&kInstanceStartTaken, 1);
    // A sender that gave up meanwhile (this instance was stopped or hung past its wait) has
    // opened its own window: the answer cannot reach it, and its start is not opened twice.
    const bool told = socket->flush() && socket->state() == QLocalSocket::ConnectedState;
    const QStringList arguments = splitInstanceMessage(message);
    if (told && asksForReport(commandLineRequest(arguments, QDir::root()))) {
        waiting.append({arguments, answerOver(socket), socket});
    } else {
        socket->disconnectFromServer();
        socket->deleteLater();
        if (!told)
            return;
        waiting.append({arguments, nullptr, nullptr});
    }
    dispatchWaiting();
}

ReportAnswerPtr InstanceServer::answerOver(QLocalSocket* socket)
{
    // A start stopped on its terminal leaves; its report is made all the same.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const QPointer<QLocalSocket> line(socket);
    return std::make_shared<ReportAnswer>([line](ReportAnswer::Outcome outcome, const QString& message) {
        if (!line || line->state() != QLocalSocket::ConnectedState)
            return;
        const char kind = outcome == ReportAnswer::Outcome::Written ? kReportWritten : kReportNotWritten;
        line->write(QByteArray(1, kind) + message.toUtf8() + kInstanceMessageEnd);
        // Closes once the outcome is written; the line then goes.
        line->disconnectFromServer();
    });
}

// A message not known to be whole is not dispatched; the window still comes forward.
void InstanceServer::drop(QLocalSocket* socket)
{
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit messageReceived({}, nullptr);
}

void InstanceServer::dispatchWaiting()
{
    while (!waiting.isEmpty() && !(isHeld && isHeld())) {
        const Start start = waiting.takeFirst();
        emit messageReceived(start.arguments, start.answer);
    }
    if (waiting.isEmpty())
        heldCheck->stop();
    else if (!heldCheck->isActive())
        heldCheck->start();
}
