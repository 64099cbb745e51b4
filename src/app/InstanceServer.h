#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the single-instance channel. Only this account may connect
// (the socket is the user's own, and on Unix the peer's account is checked as well); a message
// counts once its sender has closed the connection, so one that arrives in pieces is read whole
// and one still open after the time limit is dropped rather than dispatched cut short.
class InstanceServer : public QObject
{
    Q_OBJECT

public:
    // How long a second start may take to send its command line.
    static constexpr int kMessageWaitMs = 2000;

    explicit InstanceServer(QObject* parent = nullptr);

    // Listens on `name`, replacing a socket a crashed instance left behind. False when the name
    // cannot be taken; the program then works on without the channel.
    bool listen(const QString& name);

signals:
    // A second start of this account has spoken: its whole command line, the program path first,
    // or an empty list when it sent nothing usable. The window comes forward either way.
    void messageReceived(const QStringList& arguments);

private:
    void onNewConnection();
    void collect(QLocalSocket* socket);

    QLocalServer* server = nullptr;
};
