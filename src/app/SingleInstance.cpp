#include "app/SingleInstance.h"

#include "app/ArgumentPath.h"
#include "platform/LocalAccount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kConnectWaitMs = 500;
constexpr int kSendWaitMs = 1000;

// Options whose value is a separate argument; only some of those values are paths.
bool takesValue(const QString& name)
{
    static const QStringList names{QStringLiteral("lang"), QStringLiteral("theme"),
                                   QStringLiteral("report"), QStringLiteral("as-left"),
                                   QStringLiteral("as-right")};
    return names.contains(name);
}

bool valueIsPath(const QString& name)
{
    return name == QLatin1String("report") || name == QLatin1String("as-left")
           || name == QLatin1String("as-right");
}

} // namespace

QString singleInstanceServerName()
{
    QString account = currentAccountName();
    if (account.isEmpty())
        account = QStringLiteral("default");
    const QString name =
        QStringLiteral("Sorrelquintair-SingleInstance-") + QString::number(quint64(qHash(account, 0)));
#if defined(Q_OS_WIN)
    return name;
#else
    // A socket in the shared temporary folder could be taken or faked by another account.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
#endif
}

QByteArray instanceMessage(const QStringList& arguments)
{
    QByteArray message;
    for (const QString& argument : arguments) {
        message += argument.toUtf8();
        message += '\0';
    }
    return message;
}

QStringList splitInstanceMessage(const QByteArray& bytes)
{
    QStringList arguments;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\0') {
            arguments << QString::fromUtf8(bytes.mid(start, i - start));
            start = i + 1;
        }
    }
    if (start < bytes.size())
        arguments << QString::fromUtf8(bytes.mid(start));
    return arguments;
}

QStringList absolutePathArguments(const QStringList& arguments, const QString& workingFolder)
{
    const QDir folder(workingFolder);
    QStringList result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (i == 0 || argument == QLatin1String("-")) {
            result << argument;
            continue;
        }
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            result << argumentPath(argument, folder);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            result << argument;
            continue;
        }
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            const QString name = option.left(equals);
            result << (valueIsPath(name) ? argument.left(argument.size() - option.size() + equals + 1)
                                               + argumentPath(option.mid(equals + 1), folder)
                                         : argument);
            continue;
        }
        result << argument;
        if (takesValue(option) && i + 1 < arguments.size()) {
            ++i;
            result << (valueIsPath(option) ? argumentPath(arguments.at(i), folder) : arguments.at(i));
        }
    }
    return result;
}

bool forwardToRunningInstance(const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(singleInstanceServerName(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    socket.write(instanceMessage(absolutePathArguments(arguments, QDir::currentPath())));
    socket.flush();
    QElapsedTimer sending;
    sending.start();
    while (socket.bytesToWrite() > 0 && sending.elapsed() < kSendWaitMs)
        socket.waitForBytesWritten(int(kSendWaitMs - sending.elapsed()));
    // Closing the connection marks the message complete: the server drops one that stays open.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSendWaitMs);
    return true;
}
