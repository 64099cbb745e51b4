#include "app/InstanceServer.h"
#include "app/SingleInstance.h"
#include "platform/LocalAccount.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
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
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);

        const QStringList received = receivedBy(spy);
        QCOMPARE(received.mid(1), (QStringList{elsewhere.filePath(QStringLiteral("left file é.txt")),
                                               QStringLiteral("--report"),
                                               elsewhere.filePath(QStringLiteral("out.html"))}));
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
        client.disconnectFromServer();
        QCOMPARE(receivedBy(spy), arguments);
    }

    void messageNeverFinishedIsDropped()
    {
        InstanceServer server;
        QVERIFY(server.listen(singleInstanceServerName()));
        QSignalSpy spy(&server, &InstanceServer::messageReceived);
        QLocalSocket client;
        client.connectToServer(singleInstanceServerName());
        QVERIFY(client.waitForConnected(2000));
        client.write(instanceMessage({QStringLiteral("prog"), QStringLiteral("/tmp/cut-sh")}));
        QVERIFY(client.waitForBytesWritten(2000));
        // The sender never hangs up: what came is not known to be whole.
        QCOMPARE(receivedBy(spy), QStringList());
    }

    // The peer of a connection made by another account is not trusted. Switching accounts needs
    // root, as the test suite runs in CI.
    void peerOfAnotherAccountIsRefused()
    {
        if (geteuid() != 0)
            QSKIP("only root can connect as another account here");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("s")));
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::chmod(path.constData(), 0777);
        QCOMPARE(::listen(listener, 1), 0);

        const pid_t child = ::fork();
        if (child == 0) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0
                            && ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::_exit(ok ? 0 : 1);
        }
        pollfd waiting{listener, POLLIN, 0};
        const bool connected = ::poll(&waiting, 1, 10000) == 1;
        const int accepted = connected ? ::accept(listener, nullptr, nullptr) : -1;
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(accepted >= 0, "the other account could not connect");
        QVERIFY(!localPeerIsCurrentAccount(accepted));
        QCOMPARE(WEXITSTATUS(status), 0);

        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QVERIFY(localPeerIsCurrentAccount(pair[0]));
        for (int fd : {accepted, listener, pair[0], pair[1]})
            ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
