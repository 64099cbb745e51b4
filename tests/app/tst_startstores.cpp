#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"
#include "app/StoreChecks.h"
#include "core/SettingsStores.h"
#include "platform/LocalAccount.h"
#include "session/SessionHistory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

namespace {

enum class Store { Shell, Tool };

QString storeFile(Store store)
{
    const char* name = store == Store::Shell ? kShellStoreName : kToolStoreName;
    return QSettings(name, name).fileName();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList keptCopiesOf(const QString& path)
{
    const QFileInfo info(path);
    QStringList copies;
    for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files))
        copies << info.dir().filePath(name);
    return copies;
}

// Bytes that no store ever holds, the same on every run.
QByteArray garbage()
{
    QByteArray bytes;
    quint32 state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char((state >> 16) & 0xFF);
    }
    return bytes;
}

const QByteArray kHistory = "[sessions]\n1\\leftPath=/l/a\n1\\rightPath=/r/a\n1\\type=text\n"
                            "2\\leftPath=/l/b\n2\\rightPath=/r/b\n2\\type=text\n"
                            "3\\leftPath=/l/c\n3\\rightPath=/r/c\n3\\type=text\n";

} // namespace

Q_DECLARE_METATYPE(Store)

class TestStartStores : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        for (const Store store : {Store::Shell, Store::Tool}) {
            QFile::remove(storeFile(store));
            for (const QString& copy : keptCopiesOf(storeFile(store)))
                QFile::remove(copy);
        }
    }

    // A real start on each store as a crash, a full disk or a hand edit leaves it: a damaged one is
    // copied aside before the start writes anything (its theme first), byte for byte as it was, and
    // the start says so; one that reads whole is left alone.
    void aDamagedStoreIsKeptBeforeTheStartWrites_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: not damaged

        QTest::newRow("history whole") << Store::Shell << kHistory + "size=3\n" << QString();
        QTest::newRow("history count not a number") << Store::Shell << kHistory + "size=abc\n"
                                                    << "is not a number of entries";
        QTest::newRow("history count below zero") << Store::Shell << kHistory + "size=-3\n"
                                                  << "is not a number of entries";
        QTest::newRow("history count past its entries") << Store::Shell << kHistory + "size=1000\n"
                                                        << "counts 1000 entries where 3 are there";
        QTest::newRow("history count beyond any file") << Store::Shell << kHistory + "size=2000000000\n"
                                                       << "counts 2000000000 entries where 3 are there";
        QTest::newRow("history count cut off") << Store::Shell << kHistory << "count of its session history is missing";
        QTest::newRow("theme out of range") << Store::Shell << QByteArray("[General]\ntheme=7\n") << "its theme (7)";
        QTest::newRow("theme not a number") << Store::Shell << QByteArray("[General]\ntheme=dark\n") << "its theme";
        QTest::newRow("shell store zero-filled") << Store::Shell << QByteArray(4096, '\0') << "zero bytes";
        QTest::newRow("shell store garbage") << Store::Shell << garbage() << "is damaged";
        QTest::newRow("shell store holds JSON") << Store::Shell << QByteArray("{\n  \"theme\": 1,\n  \"sessions\": []\n}\n")
                                                << "line 1 is not a setting";
        QTest::newRow("options whole") << Store::Tool << QByteArray("[General]\nrecentLeft=/a\n") << QString();
        QTest::newRow("options zero-filled") << Store::Tool << QByteArray(512, '\0') << "zero bytes";
        QTest::newRow("options garbage") << Store::Tool << garbage() << "is damaged";
        QTest::newRow("options hold JSON") << Store::Tool << QByteArray("{\"textOptions\": {\"a=b\": 1}}")
                                           << "line 1 is not a setting";
    }
    void aDamagedStoreIsKeptBeforeTheStartWrites()
    {
        QFETCH(Store, store);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = storeFile(store);
        writeBytes(path, bytes);

        QProcess start;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        start.setProcessEnvironment(environment);
        start.start(QStringLiteral(OMBRELAYNE_EXE), {QStringLiteral("--theme"), QStringLiteral("dark")});
        QVERIFY(start.waitForStarted(20000));
        const auto cleanup = qScopeGuard([&start]() {
            start.kill();
            start.waitForFinished(20000);
        });
        // Its window listens once it is built: the start's writes are done by then.
        const auto listening = []() {
            QLocalSocket probe;
            probe.connectToServer(singleInstanceServerName());
            return probe.waitForConnected(200) && localPeerIsCurrentAccount(probe.socketDescriptor());
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 60000);
        const QString said = QString::fromUtf8(start.readAllStandardError());

        const QStringList copies = keptCopiesOf(path);
        if (reason.isEmpty()) {
            QVERIFY2(copies.isEmpty(), qPrintable(copies.join(' ')));
            QVERIFY2(!said.contains(QStringLiteral("is damaged")), qPrintable(said));
            return;
        }
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readBytes(copies.first()), bytes);
        QVERIFY2(said.contains(QDir::toNativeSeparators(path) + QStringLiteral(" is damaged")), qPrintable(said));
        QVERIFY2(said.contains(reason), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("kept as ") + QDir::toNativeSeparators(copies.first())), qPrintable(said));
        // Once kept, what the history held is written back whole: the next start finds it sound.
        if (bytes.startsWith(kHistory)) {
            QSettings written(path, QSettings::IniFormat);
            QCOMPARE(sessionHistoryDamage(written), QString());
            QCOMPARE(storedSessionHistory().size(), 3);
        }
    }

    // Only the files a killed write of the program's own store left behind go, once they are older
    // than a write takes: not one being written right now, not another name.
    void leftTemporaryStoresAreRemoved()
    {
        const QString store = storeFile(Store::Shell);
        writeBytes(store, "[General]\ntheme=0\n");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QStringList gone{store + ".Ab12Cd"};
        const QStringList stay{store + ".Fresh1", store + ".damaged-20260101-000000", store + ".toolong1",
                               QFileInfo(store).dir().filePath("Other.conf.Ab12Cd"), store + ".Ab-2Cd"};
        for (const QString& path : gone + stay) {
            writeBytes(path, "x");
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QDateTime when = path.endsWith("Fresh1") ? now.addSecs(-5) : now.addSecs(-3600);
            QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        }
        removeLeftTemporaryStoresOf(store, now);
        for (const QString& path : gone)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString& path : stay) {
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QFile::remove(path);
        }
        QCOMPARE(readBytes(store), QByteArray("[General]\ntheme=0\n"));
    }

    // What the start found stays on screen until it is closed, beside a window that still takes
    // the next start (no modal question holds it back).
    void startNoticesStayUntilClosed()
    {
        PallatornCompare window;
        window.show();
        window.showStartNotices({QStringLiteral("first notice"), QStringLiteral("second notice")});
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("startNotices"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().contains(QStringLiteral("first notice")));
        QVERIFY(box->text().contains(QStringLiteral("second notice")));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        window.statusBar()->showMessage(QStringLiteral("later text"));
        QVERIFY(box->isVisible());
    }
};

QTEST_MAIN(TestStartStores)
#include "tst_startstores.moc"
