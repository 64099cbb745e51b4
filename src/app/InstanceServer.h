#pragma once

#include "app/ReportAnswer.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;
class QTimer;
class QLocalSocket;

// The running instance's end of the single-instance channel. Only this account may connect
// (the socket lies in the user's own folder, and on Unix the peer's account is checked as well).
// A message counts once its end mark has come, so one that arrives in pieces is read whole and one
// cut short (the sender hung up, or its time is over) is dropped rather than dispatched.
//
// A whole message is taken at once, whatever the window is doing, and the sender is told so and
// ends: a start never waits on a dialog, and one stopped after it was told loses nothing. While the
// window is held by a modal question or dialog, the taken starts wait in order and are dispatched
// when it closes. A sender that is not answered (the instance closed the channel to quit, or
// dropped the message) goes on to open its own window.
//
// A start that asks for a report stays on the line after it was taken: the report's outcome is a
// batch job's result and belongs to the terminal of that start, which waits for it. Its answer
// comes with its command line; if this instance begins to quit before opening it, the start is
// handed back and opens a window of its own, so that its outcome still reaches its terminal.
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
    // Takes no further starts: the name is given up at once, and every start still being read is
    // hung up on, so that its sender opens a window of its own; so is every start that waits for a
    // report not yet dispatched. Returns the other command lines taken but not yet dispatched, in
    // the order they came, for the caller to open elsewhere. A start whose report was being made
    // is hung up on: its compare ends with this instance.
    QList<QStringList> close();

    // While `held` answers true, complete messages wait instead of being dispatched; they are
    // looked at again every kHeldCheckMs.
    void setHeldWhile(std::function<bool()> held);
    // Dispatches the waiting messages, in the order they came, unless still held.
    void dispatchWaiting();
    int waitingCount() const { return int(waiting.size()); }

signals:
    // A second start of this account has spoken: its whole command line, the program path first,
    // or an empty list when it sent nothing usable. The window comes forward either way. `answer`
    // takes the outcome of the report the command line asks for; null when it asks for none.
    void messageReceived(const QStringList& arguments, const ReportAnswerPtr& answer);

private:
    // How soon a start held by a modal question follows once the question is answered.
    static constexpr int kHeldCheckMs = 100;

    void onNewConnection();
    void collect(QLocalSocket* socket);
    void take(QLocalSocket* socket, const QByteArray& message);
    void drop(QLocalSocket* socket);
    // The outcome of the report that `socket`'s start waits for goes back over it.
    ReportAnswerPtr answerOver(QLocalSocket* socket);

    struct Start
    {
        QStringList arguments;
        ReportAnswerPtr answer;
        QLocalSocket* socket = nullptr; // the line of a start that waits for its report
    };

    QLocalServer* server = nullptr;
    QTimer* heldCheck = nullptr;
    std::function<bool()> isHeld;
    QList<Start> waiting;
};
