#include "app/SingleInstance.h"

#include "app/ArgumentPath.h"
#include "core/FileSystemName.h"
#include "platform/LocalAccount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#if !defined(Q_OS_WIN)
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kConnectWaitMs = 500;
constexpr int kSendWaitMs = 1000;
// Long enough for a start ahead in line to build its window under load.
constexpr int kChannelLockWaitMs = 60000;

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

#if !defined(Q_OS_WIN)
// Whether `path` is (or now is) a real folder of this account that no other account may enter.
// One of another account is never used; one of ours with wider rights is narrowed.
bool ensurePrivateFolder(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST) {
        QDir().mkpath(QFileInfo(path).path());
        if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    if (::lstat(bytes.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(bytes.constData(), 0700) != 0)
        return false;
    return true;
}
#endif

// A byte of a path that is not UTF-8 (kept as a lone surrogate, see core/FileSystemName.h) travels
// as that surrogate's three-byte form: it holds neither a zero byte nor the end mark, and valid
// UTF-8 never holds it, so the receiver tells it apart without doubt.
constexpr uchar kSurrogateLead = 0xED;

QByteArray messageBytes(const QString& argument)
{
    if (!holdsKeptBytes(argument))
        return argument.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t code = argument.at(i).unicode();
        if (!isKeptByte(argument.at(i)))
            continue;
        bytes += QStringView(argument).sliced(start, i - start).toUtf8();
        bytes += char(kSurrogateLead);
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
        start = i + 1;
    }
    bytes += QStringView(argument).sliced(start).toUtf8();
    return bytes;
}

QString messageText(QByteArrayView bytes)
{
    QString text;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
        const uchar lead = uchar(bytes.at(i));
        const uchar second = uchar(bytes.at(i + 1));
        const uchar third = uchar(bytes.at(i + 2));
        if (lead != kSurrogateLead || (second != 0xB2 && second != 0xB3) || (third & 0xC0) != 0x80)
            continue;
        text += QString::fromUtf8(bytes.sliced(start, i - start));
        text += QChar(char16_t(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F)));
        start = i + 3;
        i += 2;
    }
    text += QString::fromUtf8(bytes.sliced(start));
    return text;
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
    // A socket in a folder another account may enter could be taken or faked by that account:
    // where the runtime folder is missing (su, cron) or was taken, the channel moves to the home.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !ensurePrivateFolder(folder)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/Sorrelquintair");
        if (!ensurePrivateFolder(folder))
            return QString();
    }
    return folder + QLatin1Char('/') + name;
#endif
}

QByteArray instanceMessage(const QStringList& arguments)
{
    QByteArray message;
    for (const QString& argument : arguments) {
        message += messageBytes(argument);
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
            arguments << messageText(QByteArrayView(bytes).sliced(start, i - start));
            start = i + 1;
        }
    }
    if (start < bytes.size())
        arguments << messageText(QByteArrayView(bytes).sliced(start));
    return arguments;
}

namespace {

// The command line with each path argument (the positional ones and the values of the options that
// take a path) replaced by what `path` makes of it. Element 0, the program, stays as it is.
QStringList withPathArguments(const QStringList& arguments, const std::function<QString(const QString&)>& path)
{
    QStringList result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (i == 0 || argument == QLatin1String("-")) {
            result << argument;
            continue;
        }
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            result << path(argument);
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
                                               + path(option.mid(equals + 1))
                                         : argument);
            continue;
        }
        result << argument;
        if (takesValue(option) && i + 1 < arguments.size()) {
            ++i;
            result << (valueIsPath(option) ? path(arguments.at(i)) : arguments.at(i));
        }
    }
    return result;
}

} // namespace

QStringList absolutePathArguments(const QStringList& arguments, const QString& workingFolder)
{
    const QDir folder(workingFolder);
    return withPathArguments(arguments, [&folder](const QString& argument) { return argumentPath(argument, folder); });
}

QString relativePathArgument(const QStringList& arguments)
{
    QString relative;
    const QDir root(QStringLiteral("/"));
    withPathArguments(arguments, [&](const QString& argument) {
        if (relative.isEmpty() && QDir::isRelativePath(argument) && argumentPath(argument, root) != argument)
            relative = argument;
        return argument;
    });
    return relative;
}

Handover forwardToRunningInstance(const QStringList& arguments, ReportOutcome* report)
{
    return forwardToInstanceAt(singleInstanceServerName(), arguments, kInstanceAnswerWaitMs, report);
}

namespace {

// Reads the report's outcome, which comes when the compare ends, however long that takes. Handed
// back: false.
bool awaitReportOutcome(QLocalSocket& socket, ReportOutcome* report)
{
    QByteArray bytes;
    qsizetype end = -1;
    do {
        bytes += socket.readAll();
        end = bytes.indexOf(kInstanceMessageEnd);
    } while (end < 0 && socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(-1));
    if (end < 0) {
        // What came with the hang-up.
        bytes += socket.readAll();
        end = bytes.indexOf(kInstanceMessageEnd);
    }
    if (end < 1)
        return true;
    switch (bytes.at(0)) {
    case kInstanceStartHandedBack:
        return false;
    case kReportWritten:
        report->kind = ReportOutcome::Kind::Written;
        break;
    case kReportNotWritten:
        report->kind = ReportOutcome::Kind::NotWritten;
        break;
    default:
        return true;
    }
    report->message = QString::fromUtf8(bytes.sliced(1, end - 1));
    return true;
}

} // namespace

Handover forwardToInstanceAt(const QString& name, const QStringList& arguments, int answerWaitMs,
                             ReportOutcome* report)
{
    if (name.isEmpty())
        return Handover::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectWaitMs))
        return Handover::NoInstance;
    // The user's paths go to the user's own instance only.
    if (!localPeerIsCurrentAccount(socket.socketDescriptor())) {
        socket.abort();
        return Handover::NoInstance;
    }
    const QString workingFolder = currentArgumentFolder().path();
    socket.write(instanceMessage(absolutePathArguments(arguments, workingFolder)) + kInstanceMessageEnd);
    socket.flush();
    QElapsedTimer waiting;
    waiting.start();
    while (socket.bytesToWrite() > 0 && waiting.elapsed() < kSendWaitMs
           && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForBytesWritten(int(kSendWaitMs - waiting.elapsed()));
    // A stopped or hung process still accepts connections (the system queues them for it), so
    // only its answer tells that it lives.
    waiting.restart();
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState
           && waiting.elapsed() < answerWaitMs)
        socket.waitForReadyRead(int(answerWaitMs - waiting.elapsed()));
    char answer = 0;
    if (!socket.getChar(&answer)) {
        const bool hungUp = socket.state() != QLocalSocket::ConnectedState;
        socket.abort();
        return hungUp ? Handover::NoInstance : Handover::NotAnswering;
    }
    if (answer != kInstanceStartTaken) {
        socket.abort();
        return Handover::NoInstance;
    }
    const bool kept = !report || awaitReportOutcome(socket, report);
    socket.abort();
    return kept ? Handover::Taken : Handover::NoInstance;
}

std::unique_ptr<QLockFile> lockInstanceChannel()
{
    return lockInstanceChannelAt(singleInstanceServerName());
}

std::unique_ptr<QLockFile> lockInstanceChannelAt(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // On Unix the name is a path in the account's own folder; elsewhere it is a bare name.
    const QString path = name.contains(QLatin1Char('/'))
        ? name + QStringLiteral(".lock")
        : QDir::temp().filePath(name + QStringLiteral(".lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // A holder that died leaves its lock behind; QLockFile sees that by its process id. One that
    // lives but holds on longer than any window takes to open is taken as stuck.
    lock->setStaleLockTime(kChannelLockWaitMs);
    if (!lock->tryLock(kChannelLockWaitMs))
        return nullptr;
    return lock;
}
