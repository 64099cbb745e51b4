#include "app/InstanceServer.h"
#include "app/SingleInstance.h"
#include "core/FileSystemName.h"
#include "platform/LocalAccount.h"
#include "OtherAccount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A listener run as another account (nobody), as a squatter would: it may first make a folder,
// binds `socketPath` (as root, so that it can bind inside this account's folder too), becomes
// the other account before it listens, so that its peer account is that one, and counts the
// bytes each connection brings until the sentinel connection says "END".
class OtherAccountListener
{
public:
    OtherAccountListener(const QString& squattedFolder, const QString& socketPath)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_report) != 0)
            return;
        m_path = QFile::encodeName(socketPath);
        const QByteArray folder = QFile::encodeName(squattedFolder);
        m_child = ::fork();
        if (m_child != 0) {
            ::close(ready[1]);
            ::close(m_report[1]);
            char byte = 0;
            m_ready = ::read(ready[0], &byte, 1) == 1 && byte == 'r';
            ::close(ready[0]);
            return;
        }
        ::close(ready[0]);
        ::close(m_report[0]);
        if (!folder.isEmpty() && (::mkdir(folder.constData(), 0700) != 0 || ::chown(folder.constData(), 65534, 65534) != 0))
            ::_exit(1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, m_path.constData(), sizeof address.sun_path);
        ::unlink(m_path.constData());
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::chmod(m_path.constData(), 0777) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0
            || ::listen(listener, 8) != 0)
            ::_exit(1);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        long received = 0;
        for (int connection = 0; connection < 8; ++connection) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20000) != 1)
                break;
            const int accepted = ::accept(listener, nullptr, nullptr);
            QByteArray bytes;
            char buffer[4096];
            for (ssize_t got; (got = ::read(accepted, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, int(got));
            ::close(accepted);
            if (bytes == "END")
                break;
            received += long(bytes.size());
        }
        const QByteArray report = QByteArray::number(qlonglong(received));
        [[maybe_unused]] const ssize_t sent = ::write(m_report[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }

    bool ready() const { return m_ready; }

    // The bytes that reached the listener before the sentinel, which this call sends.
    long bytesReceived()
    {
        QLocalSocket sentinel;
        sentinel.connectToServer(QFile::decodeName(m_path));
        if (sentinel.waitForConnected(2000)) {
            sentinel.write("END");
            sentinel.waitForBytesWritten(2000);
            sentinel.disconnectFromServer();
        }
        QByteArray report;
        char buffer[64];
        for (ssize_t got; (got = ::read(m_report[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, int(got));
        ::close(m_report[0]);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = -1;
        bool number = false;
        const long received = report.toLong(&number);
        return number ? received : -1;
    }

    ~OtherAccountListener()
    {
        if (m_child > 0)
            bytesReceived();
        ::unlink(m_path.constData());
    }

private:
    pid_t m_child = -1;
    int m_report[2] = {-1, -1};
    bool m_ready = false;
    QByteArray m_path;
};


// An X display that takes every connection and closes it at once, as a display does that refuses
// a client (one past its limit, one without rights): a client of it fails to connect. Or, as one
// going down may, it stops reading at once, so that the client's first write finds the connection
// closed. It counts the connections made to it.
class RefusingDisplay
{
public:
    enum class Refusal { HangUp, StopReading };

    explicit RefusingDisplay(Refusal refusal = Refusal::HangUp)
    {
        QDir().mkpath(QStringLiteral("/tmp/.X11-unix"));
        for (int number = 700 + int(::getpid() % 200); number < 1000; ++number) {
            const QString path = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QFileInfo::exists(path))
                continue;
            if (!m_server.listen(path))
                continue;
            m_display = QStringLiteral(":%1").arg(number);
            m_path = path;
            break;
        }
        QObject::connect(&m_server, &QLocalServer::newConnection, [this, refusal]() {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                // A connection kept open apart from the socket, which would close on the end of
                // reading.
                if (refusal == Refusal::StopReading) {
                    m_keptOpen.push_back(::dup(int(socket->socketDescriptor())));
                    ::shutdown(m_keptOpen.back(), SHUT_RD);
                }
                socket->abort();
                socket->deleteLater();
            }
        });
    }
    ~RefusingDisplay()
    {
        for (const int descriptor : m_keptOpen)
            ::close(descriptor);
        m_server.close();
        QFile::remove(m_path);
    }
    QString display() const { return m_display; }
    int connections() const { return m_connections; }

private:
    QLocalServer m_server;
    QString m_display;
    QString m_path;
    int m_connections = 0;
    std::vector<int> m_keptOpen;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    // The one byte the server answers a start with; a zero byte when it hangs up instead.
    static char answerTo(QLocalSocket& client)
    {
        while (client.bytesAvailable() == 0 && client.state() == QLocalSocket::ConnectedState)
            client.waitForReadyRead(InstanceServer::kMessageWaitMs * 2);
        char answer = 0;
        return client.getChar(&answer) ? answer : '\0';
    }

    // The one message a server hands on, waiting as long as the server itself may.
    static QStringList receivedBy(QSignalSpy& spy)
    {
        if (spy.isEmpty() && !spy.wait(InstanceServer::kMessageWaitMs * 2))
            return {QStringLiteral("<nothing>")};
        return spy.takeFirst().at(0).toStringList();
    }

private slots:
    void channelNameIsTheAccountsOwn()
    {
        const QString name = singleInstanceServerName();
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QCOMPARE(QFileInfo(name).absolutePath(), runtime);
        QCOMPARE(QFileInfo(name).fileName(),
                 QStringLiteral("Sorrelquintair-SingleInstance-")
                     + QString::number(quint64(qHash(currentAccountName(), 0))));
        QVERIFY(!currentAccountName().isEmpty());
    }

    void messageSplits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QByteArray() << QStringList();
        QTest::newRow("program only") << QByteArray("prog\0", 5) << QStringList{QStringLiteral("prog")};
        QTest::newRow("space and accent") << QByteArray("p\0a b/\xc3\xa9t\xc3\xa9.txt\0", 16)
                                          << QStringList{QStringLiteral("p"), QStringLiteral("a b/été.txt")};
        QTest::newRow("last without its zero") << QByteArray("p\0x", 3)
                                               << QStringList{QStringLiteral("p"), QStringLiteral("x")};
        QTest::newRow("empty last argument") << QByteArray("p\0\0", 3)
                                             << QStringList{QStringLiteral("p"), QString()};
        // Bytes of a path that are not UTF-8, the end mark's value among them.
        QTest::newRow("bytes not UTF-8") << QByteArray("p\0lat\xed\xb3\xa9in\0\xed\xb3\xbf\0", 15)
                                         << QStringList{QStringLiteral("p"),
                                                        fileSystemString(QByteArrayView("lat\xe9in")),
                                                        fileSystemString(QByteArrayView("\xff"))};
    }
    void messageSplits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, arguments);
        QCOMPARE(splitInstanceMessage(bytes), arguments);
        if (!bytes.isEmpty() && bytes.endsWith('\0'))
            QCOMPARE(instanceMessage(arguments), bytes);
    }

    void pathArgumentsBecomeAbsolute_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("sent");
        const QString p = QStringLiteral("prog");
        QTest::newRow("two files") << QStringList{p, "a.txt", "sub/b.txt"}
                                   << QStringList{p, "/w/a.txt", "/w/sub/b.txt"};
        QTest::newRow("absolute stays") << QStringList{p, "/x/a.txt", "../b.txt"}
                                        << QStringList{p, "/x/a.txt", "/b.txt"};
        QTest::newRow("path options") << QStringList{p, "--report", "r.html", "--as-left", "l", "--as-right=r"}
                                      << QStringList{p, "--report", "/w/r.html", "--as-left", "/w/l",
                                                     "--as-right=/w/r"};
        QTest::newRow("other values are no paths") << QStringList{p, "--lang", "zh", "--theme", "dark", "--diff", "x"}
                                                   << QStringList{p, "--lang", "zh", "--theme", "dark", "--diff",
                                                                  "/w/x"};
        QTest::newRow("after the end of options") << QStringList{p, "--", "-odd name"}
                                                  << QStringList{p, "--", "/w/-odd name"};
        QTest::newRow("registry keys name no file")
            << QStringList{p, "--registry", "HKCU\\Software\\X", "hkey_local_machine\\Software", "HKCR"}
            << QStringList{p, "--registry", "HKCU\\Software\\X", "hkey_local_machine\\Software", "HKCR"};
        QTest::newRow("a name that only starts like a key is a path")
            << QStringList{p, "HKCUX\\y", "--as-left", "HKLM\\Software"}
            << QStringList{p, "/w/HKCUX\\y", "--as-left", "HKLM\\Software"};
    }
    void pathArgumentsBecomeAbsolute()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, sent);
        QCOMPARE(absolutePathArguments(arguments, QStringLiteral("/w")), sent);
    }

    // What a start of ours sends holds only absolute paths; any relative path argument of a message
    // is named, so that the window does not take it against its own folder.
    void relativePathsOfAMessageAreFound_data()
    {
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QString>("relative");
        const QString p = QStringLiteral("prog");
        QTest::newRow("a start's own message") << absolutePathArguments({p, "a.txt", "--report", "r.html", "--as-right=r",
                                                                         "--registry", "HKCU\\Software\\X"},
                                                                        QStringLiteral("/w"))
                                               << QString();
        QTest::newRow("climbing out of the folder") << QStringList{p, "/x/a.txt", "../../../../etc/passwd"}
                                                    << "../../../../etc/passwd";
        QTest::newRow("a plain name") << QStringList{p, "a.txt"} << "a.txt";
        QTest::newRow("a report") << QStringList{p, "/a", "/b", "--report", "r.html"} << "r.html";
        QTest::newRow("a side given in the option") << QStringList{p, "--as-left=l"} << "l";
        QTest::newRow("values that are no paths") << QStringList{p, "--lang", "zh", "--theme", "dark"} << QString();
    }
    void relativePathsOfAMessageAreFound()
    {
        QFETCH(QStringList, message);
        QFETCH(QString, relative);
        QCOMPARE(relativePathArgument(message), relative);
    }

    // A real second start: the program, started in another folder, hands its command line over
    // and ends at once.
    void secondStartHandsItsCommandLineOver()
    {
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);

        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QProcess second;
        second.setWorkingDirectory(elsewhere.path());
        second.start(QStringLiteral(OMBRELAYNE_EXE),
                     {QStringLiteral("left file é.txt"), QStringLiteral("--report"), QStringLiteral("out.html")});
        // The start ends only once this instance has taken its command line, and told it what
        // became of its report.
        QVERIFY(spy.wait(20000));
        const ReportAnswerPtr answer = spy.first().at(1).value<ReportAnswerPtr>();
        QVERIFY(answer);
        answer->tell(ReportAnswer::Outcome::Written);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);

        const QStringList received = receivedBy(spy);
        QCOMPARE(received.mid(1), (QStringList{elsewhere.filePath(QStringLiteral("left file é.txt")),
                                               QStringLiteral("--report"),
                                               elsewhere.filePath(QStringLiteral("out.html"))}));
    }

    // A start that asks for a report stays until the running instance tells what became of it,
    // and ends as that outcome says: a report not written, or given up, is said on its terminal
    // with a failure status. One handed back as the instance quits runs the compare itself.
    void aReportStartEndsWithItsOutcome_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on the start's terminal
        QTest::newRow("written") << "written" << 0 << QString();
        QTest::newRow("not written") << "not written" << 1 << "Cannot write file: r.html (told by the window)";
        QTest::newRow("given up") << "given up" << 1 << "the compare ended without a result";
        QTest::newRow("handed back as the instance quits") << "handed back" << 1 << "Neither file exists";
    }
    void aReportStartEndsWithItsOutcome()
    {
        QFETCH(QString, outcome);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        server.setHeldWhile([&outcome]() { return outcome == QLatin1String("handed back"); });
        QSignalSpy spy(&server, &InstanceServer::messageReceived);
        QTemporaryDir place;
        QVERIFY(place.isValid());
        QProcess start;
        start.start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--report"), place.filePath(QStringLiteral("r.html")),
                                                     place.filePath(QStringLiteral("a.txt")),
                                                     place.filePath(QStringLiteral("b.txt"))});
        if (outcome == QLatin1String("handed back")) {
            QTRY_COMPARE_WITH_TIMEOUT(server.waitingCount(), 1, 20000);
            QCOMPARE(server.close(), QList<QStringList>());
        } else {
            QVERIFY(spy.wait(20000));
            ReportAnswerPtr answer = spy.takeFirst().at(1).value<ReportAnswerPtr>();
            QVERIFY(answer);
            if (outcome == QLatin1String("written"))
                answer->tell(ReportAnswer::Outcome::Written);
            else if (outcome == QLatin1String("not written"))
                answer->tell(ReportAnswer::Outcome::NotWritten, QStringLiteral("Cannot write file: r.html (told by the window)"));
            answer.reset();
        }
        QTRY_COMPARE_WITH_TIMEOUT(start.state(), QProcess::NotRunning, 60000);
        QCOMPARE(start.exitStatus(), QProcess::NormalExit);
        const QString error = QString::fromUtf8(start.readAllStandardError());
        QVERIFY2(start.exitCode() == exitCode && error.contains(said), qPrintable(error));
    }

    // Help, version and a wrong option answer on the start's own terminal even while an instance
    // runs, and nothing is handed over.
    void helpAndErrorsAnswerWhileAnInstanceRuns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--report <file>");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("Sorrelquintair 1.0.0");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("a.txt")} << 1
                                        << QStringLiteral("frobnicate");
    }
    void helpAndErrorsAnswerWhileAnInstanceRuns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);
        QProcess start;
        start.start(QStringLiteral(OMBRELAYNE_EXE), arguments);
        QVERIFY(start.waitForFinished(20000));
        QCOMPARE(start.exitCode(), exitCode);
        QVERIFY(QString::fromUtf8(start.readAllStandardOutput() + start.readAllStandardError()).contains(output));
        QCoreApplication::processEvents();
        QVERIFY(spy.isEmpty());
    }

    void messageInPiecesArrivesWhole()
    {
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);

        const QStringList arguments{QStringLiteral("prog"), QString(5000, QLatin1Char('x')), QStringLiteral("last")};
        const QByteArray message = instanceMessage(arguments);
        QLocalSocket client;
        client.connectToServer(singleInstanceServerName());
        QVERIFY(client.waitForConnected(2000));
        for (qsizetype at = 0; at < message.size(); at += 700) {
            client.write(message.mid(at, 700));
            QVERIFY(client.waitForBytesWritten(2000));
            QCoreApplication::processEvents();
            QVERIFY(spy.isEmpty());
        }
        client.write(&kInstanceMessageEnd, 1);
        QCOMPARE(receivedBy(spy), arguments);
        QCOMPARE(answerTo(client), kInstanceStartTaken);
    }

    // While the window is held (a modal question is open), whole starts are taken and answered
    // at once, then dispatched in the order they came once it is let go; those still waiting
    // when the instance begins to quit are handed back, in order, for windows of their own.
    void heldStartsAreTakenAtOnceAndKeptInOrder_data()
    {
        QTest::addColumn<bool>("quits");
        QTest::newRow("released") << false;
        QTest::newRow("quitting") << true;
    }
    void heldStartsAreTakenAtOnceAndKeptInOrder()
    {
        QFETCH(bool, quits);
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        bool held = true;
        server.setHeldWhile([&held]() { return held; });
        QSignalSpy spy(&server, &InstanceServer::messageReceived);
        const QList<QStringList> sent{{QStringLiteral("prog"), QStringLiteral("/a")},
                                      {QStringLiteral("prog"), QStringLiteral("/b")}};
        for (const QStringList& arguments : sent) {
            QLocalSocket client;
            client.connectToServer(singleInstanceServerName());
            QVERIFY(client.waitForConnected(2000));
            client.write(instanceMessage(arguments) + kInstanceMessageEnd);
            // The server answers from this thread's event loop.
            QTRY_VERIFY(client.bytesAvailable() > 0 || client.state() != QLocalSocket::ConnectedState);
            QCOMPARE(answerTo(client), kInstanceStartTaken);
        }
        QCOMPARE(server.waitingCount(), 2);
        QVERIFY(spy.isEmpty());
        if (quits) {
            QCOMPARE(server.close(), sent);
            QVERIFY(spy.isEmpty());
            QLocalSocket late;
            late.connectToServer(singleInstanceServerName());
            QVERIFY(!late.waitForConnected(500));
            return;
        }
        held = false;
        server.dispatchWaiting();
        QCOMPARE(receivedBy(spy), sent.at(0));
        QCOMPARE(receivedBy(spy), sent.at(1));
        QCOMPARE(server.close(), QList<QStringList>());
    }

    // A real start made while the window is held ends at once, told that its command line was
    // taken; stopping it then takes nothing away from the window.
    void realStartEndsWhileTheWindowIsHeld()
    {
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        server.setHeldWhile([]() { return true; });
        QProcess second;
        second.start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--git"), QStringLiteral("/x")});
        QVERIFY(second.waitForStarted(20000));
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(server.waitingCount(), 1);
        QCOMPARE(server.close().value(0).mid(1), (QStringList{QStringLiteral("--git"), QStringLiteral("/x")}));
    }

    // A real start made while the running instance is quitting (its channel closed) does not end
    // without a window: it opens its own and becomes the instance that listens.
    void startSentToAQuittingInstanceOpensItsOwnWindow()
    {
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        server.close();
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--folder")});
        QVERIFY(second.waitForStarted(20000));
        // Its own window listens on the channel now.
        const auto listening = []() {
            QLocalSocket probe;
            probe.connectToServer(singleInstanceServerName());
            return probe.waitForConnected(200) && localPeerIsCurrentAccount(probe.socketDescriptor());
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);
        QCOMPARE(second.state(), QProcess::Running);
        second.kill();
        QVERIFY(second.waitForFinished(20000));
    }

    // Starts made at the same moment with no instance running, as a file manager makes them for
    // several items: one opens its window, every other hands over to it and ends.
    void startsAtTheSameMomentOpenOneWindow()
    {
        constexpr int kStarts = 6;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--folder")});
        }
        const auto cleanup = qScopeGuard([&starts]() {
            for (const auto& start : starts) {
                start->kill();
                start->waitForFinished(20000);
            }
        });
        const auto ended = [&starts]() {
            int count = 0;
            for (const auto& start : starts)
                count += start->state() == QProcess::NotRunning ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(ended(), kStarts - 1, 120000);
        // Give a start that wrongly opened a window of its own time to show it.
        QTest::qWait(1000);
        QCOMPARE(ended(), kStarts - 1);
        for (const auto& start : starts) {
            if (start->state() == QProcess::NotRunning) {
                QCOMPARE(start->exitStatus(), QProcess::NormalExit);
                QCOMPARE(start->exitCode(), 0);
            }
        }
    }

    // A message without its end mark may have been cut short, whether the sender stays on or
    // hangs up: nothing of it is dispatched.
    void messageNeverFinishedIsDropped_data()
    {
        QTest::addColumn<bool>("hangsUp");
        QTest::newRow("the sender stays on") << false;
        QTest::newRow("the sender hangs up") << true;
    }
    void messageNeverFinishedIsDropped()
    {
        QFETCH(bool, hangsUp);
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);
        QLocalSocket client;
        client.connectToServer(singleInstanceServerName());
        QVERIFY(client.waitForConnected(2000));
        client.write(instanceMessage({QStringLiteral("prog"), QStringLiteral("/tmp/cut-sh")}));
        QVERIFY(client.waitForBytesWritten(2000));
        if (hangsUp)
            client.disconnectFromServer();
        QCOMPARE(receivedBy(spy), QStringList());
    }

    // Where the runtime folder is unset, Qt falls back to a folder in the shared temporary folder,
    // which another account may have made first, and the bare name there is free for anyone.
    // The channel then lives in the user's own cache folder, owner-only, and a start sends
    // nothing to the squatter.
    void squattedFallbackFolderIsNotUsed()
    {
        if (geteuid() != 0)
            QSKIP("only root can act as another account here");
        QTemporaryDir shared(QStringLiteral("/tmp/sq-shared-XXXXXX"));
        QTemporaryDir cache(QStringLiteral("/tmp/sq-cache-XXXXXX"));
        QVERIFY(shared.isValid() && cache.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray temporary = qgetenv("TMPDIR");
        const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(shared.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const auto restore = qScopeGuard([&]() {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("TMPDIR", temporary);
            qputenv("XDG_CACHE_HOME", cacheHome);
        });
        const QString bare = QStringLiteral("Sorrelquintair-SingleInstance-")
            + QString::number(quint64(qHash(currentAccountName(), 0)));
        OtherAccountListener squatter(shared.filePath(QStringLiteral("runtime-") + currentAccountName()),
                                      shared.filePath(bare));
        QVERIFY(squatter.ready());

        const QString name = singleInstanceServerName();
        QCOMPARE(name, cache.filePath(QStringLiteral("Sorrelquintair/") + bare));
        struct stat folder;
        QCOMPARE(::lstat(QFile::encodeName(QFileInfo(name).path()).constData(), &folder), 0);
        QCOMPARE(folder.st_uid, geteuid());
        QCOMPARE(folder.st_mode & 0777, mode_t(0700));

        QVERIFY(forwardToRunningInstance({QStringLiteral("prog"), QStringLiteral("/home/secret/plan.txt")})
                == Handover::NoInstance);
        QCOMPARE(squatter.bytesReceived(), 0L);

        // The program's own instance still meets its second starts there.
        InstanceServer server;
        QVERIFY(server.listen(name));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);
        QLocalSocket client;
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(2000));
        client.write(instanceMessage({QStringLiteral("prog")}) + kInstanceMessageEnd);
        QCOMPARE(receivedBy(spy), QStringList{QStringLiteral("prog")});
    }

    // A burst of starts while an instance runs hands every command line over without one
    // connection to the display, whatever the display does: one that refuses clients, as an X
    // server does past its limit, cannot make a start fail, nor can a terminal without any.
    void burstHandsOverBeforeTouchingTheDisplay_data()
    {
        QTest::addColumn<bool>("withDisplay");
        QTest::newRow("display refusing its clients") << true;
        QTest::newRow("no display at all") << false;
    }
    void burstHandsOverBeforeTouchingTheDisplay()
    {
        QFETCH(bool, withDisplay);
        constexpr int kStarts = 12;
        RefusingDisplay display;
        QVERIFY(!display.display().isEmpty());
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        if (withDisplay) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), display.display());
        }
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--git"), QString::number(i)});
        }
        const auto cleanup = qScopeGuard([&starts]() {
            for (const auto& start : starts) {
                start->kill();
                start->waitForFinished(20000);
            }
        });
        const auto ended = [&starts]() {
            return int(std::count_if(starts.cbegin(), starts.cend(),
                                     [](const auto& start) { return start->state() == QProcess::NotRunning; }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(ended(), kStarts, 120000);
        QStringList received;
        for (const QList<QVariant>& message : std::as_const(spy))
            received << message.at(0).toStringList().mid(1).join(QLatin1Char(' '));
        received.sort();
        QStringList sent;
        for (int i = 0; i < kStarts; ++i)
            sent << QStringLiteral("--git ") + QDir::current().filePath(QString::number(i));
        sent.sort();
        QCOMPARE(received, sent);
        for (const auto& start : starts) {
            QCOMPARE(start->exitStatus(), QProcess::NormalExit);
            QVERIFY2(start->exitCode() == 0, start->readAllStandardError().constData());
        }
        QCOMPARE(display.connections(), 0);
    }

    void refusedDisplayWithoutAnInstanceIsSaid_data()
    {
        QTest::addColumn<bool>("closedBeforeTheGreeting");
        QTest::newRow("hangs up as the start writes") << false;
        // The X client library reads the display's credentials between connecting and writing its
        // greeting: read from a pipe the test holds, they let the display stop reading first, as
        // it may by chance on a busy machine; the greeting is then written to a closed connection.
        QTest::newRow("stops reading before the start writes") << true;
    }

    // With no instance to hand over to, a start whose display refuses it says so, as before, and
    // ends: the display was asked once.
    void refusedDisplayWithoutAnInstanceIsSaid()
    {
        QFETCH(bool, closedBeforeTheGreeting);
        RefusingDisplay display(closedBeforeTheGreeting ? RefusingDisplay::Refusal::StopReading
                                                        : RefusingDisplay::Refusal::HangUp);
        QVERIFY(!display.display().isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display.display());
        QTemporaryDir credentialsFolder;
        QVERIFY(credentialsFolder.isValid());
        const QByteArray credentials = QFile::encodeName(credentialsFolder.filePath(QStringLiteral("xauth")));
        if (closedBeforeTheGreeting) {
            QCOMPARE(::mkfifo(credentials.constData(), 0600), 0);
            environment.insert(QStringLiteral("XAUTHORITY"), QFile::decodeName(credentials));
        }
        QProcess start;
        start.setProcessEnvironment(environment);
        start.start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--folder")});
        if (closedBeforeTheGreeting) {
            QTRY_COMPARE_WITH_TIMEOUT(display.connections(), 1, 60000);
            // Empty credentials, given once the start waits on them and the display has stopped
            // reading.
            bool given = false;
            const auto gaveCredentials = [&credentials, &given]() {
                if (!given) {
                    const int writer = ::open(credentials.constData(), O_WRONLY | O_NONBLOCK);
                    given = writer >= 0 && ::close(writer) == 0;
                }
                return given;
            };
            QTRY_VERIFY_WITH_TIMEOUT(gaveCredentials(), 60000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(start.state(), QProcess::NotRunning, 60000);
        QCOMPARE(start.exitStatus(), QProcess::NormalExit);
        QCOMPARE(start.exitCode(), 1);
        const QString said = QString::fromUtf8(start.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("The display %1 cannot be reached.").arg(display.display())),
                 qPrintable(said));
        QCOMPARE(display.connections(), 1);
    }

    // A running window that is stopped (or hung) still has its connections queued by the system,
    // but never answers: a later start says so within its wait and goes on as if alone (here, with
    // no display, to say that it has none).
    void aStoppedInstanceIsReportedAndPassedBy()
    {
        QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess running;
        running.setProcessEnvironment(offscreen);
        running.start(QStringLiteral(OMBRELAYNE_EXE), QStringList());
        QVERIFY(running.waitForStarted(20000));
        const auto cleanup = qScopeGuard([&running]() {
            ::kill(pid_t(running.processId()), SIGCONT);
            running.kill();
            running.waitForFinished(20000);
        });
        const auto listening = []() {
            QLocalSocket probe;
            probe.connectToServer(singleInstanceServerName());
            return probe.waitForConnected(200) && localPeerIsCurrentAccount(probe.socketDescriptor());
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 60000);
        QCOMPARE(::kill(pid_t(running.processId()), SIGSTOP), 0);

        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            noDisplay.remove(QString::fromLatin1(name));
        QProcess later;
        later.setProcessEnvironment(noDisplay);
        QElapsedTimer waited;
        waited.start();
        later.start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--folder")});
        QVERIFY(later.waitForFinished(60000));
        const QString said = QString::fromUtf8(later.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("The running window does not answer")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("There is no display")), qPrintable(said));
        QCOMPARE(later.exitCode(), 1);
        // Its one wait, not the channel lock's much longer one.
        QVERIFY(waited.elapsed() < kInstanceAnswerWaitMs + 20000);
    }

    // A server of another account at the channel's name gets nothing: the start tells it none of
    // the user's paths and goes on to open its own window.
    void serverOfAnotherAccountIsToldNothing()
    {
        if (geteuid() != 0)
            QSKIP("only root can act as another account here");
        QTemporaryDir folder(QStringLiteral("/tmp/sq-peer-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString name = folder.filePath(QStringLiteral("channel"));
        OtherAccountListener other(QString(), name);
        QVERIFY(other.ready());
        QVERIFY(forwardToInstanceAt(name, {QStringLiteral("prog"), QStringLiteral("/home/secret/plan.txt")})
                == Handover::NoInstance);
        QCOMPARE(other.bytesReceived(), 0L);
    }

    // The peer of a connection made by another account is not trusted. Switching accounts needs
    // root, as the test suite runs in CI.
    void peerOfAnotherAccountIsRefused()
    {
        if (!OtherAccount::switchesAccount())
            QSKIP("only root can connect as another account here");
        // The socket lies where the other account may reach it, whoever may enter this test's
        // own temporary folder.
        const OtherAccount other;
        QVERIFY(other.isValid());
        const QByteArray path = QFile::encodeName(other.folder() + QStringLiteral("/s"));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::chmod(path.constData(), 0777);
        QCOMPARE(::listen(listener, 1), 0);

        // A connection waits in the listener's queue, so the child may end before it is taken.
        const QString connected = other.run([&address] {
            const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
            return ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                       ? QStringLiteral("connected")
                       : QString::fromLocal8Bit(strerror(errno));
        });
        QCOMPARE(connected, QStringLiteral("connected"));
        pollfd waiting{listener, POLLIN, 0};
        QCOMPARE(::poll(&waiting, 1, 10000), 1);
        const int accepted = ::accept(listener, nullptr, nullptr);
        QVERIFY2(accepted >= 0, "the other account could not connect");
        QVERIFY(!localPeerIsCurrentAccount(accepted));

        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QVERIFY(localPeerIsCurrentAccount(pair[0]));
        for (int fd : {accepted, listener, pair[0], pair[1]})
            ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
