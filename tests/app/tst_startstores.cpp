#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"
#include "app/StoreChecks.h"
#include "core/SettingsStores.h"
#include "OtherAccount.h"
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
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Store { Shell, Tool };

const char* storeName(Store store)
{
    return store == Store::Shell ? kShellStoreName : kToolStoreName;
}

// Found without opening it: a settings object would open the named pipe a start left in its place.
QString storeFile(Store store)
{
    const QString name = QString::fromLatin1(storeName(store));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + name
        + QLatin1Char('/') + name + QStringLiteral(".conf");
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

// What a start kept of a store beside it: copies, or the entry itself moved aside (of any kind).
QStringList keptCopiesOf(const QString& path, QDir::Filters kinds = QDir::Files)
{
    const QFileInfo info(path);
    QStringList copies;
    for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, kinds))
        copies << info.dir().filePath(name);
    return copies;
}

constexpr QDir::Filters kAnyEntry = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;

// Removes whatever stands at `path`, a folder with what it holds, a link as a link.
void removeEntry(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// The window of a real start listens once it is built: the start's writes are done by then.
bool windowListens()
{
    QLocalSocket probe;
    probe.connectToServer(singleInstanceServerName());
    return probe.waitForConnected(200) && localPeerIsCurrentAccount(probe.socketDescriptor());
}

// What a start has written to its error output by now: the pipe is read to its end, not only as
// far as this test's event loop happened to take it before the window began to listen.
QString saidSoFar(QProcess& start)
{
    start.setReadChannel(QProcess::StandardError);
    while (start.waitForReadyRead(0)) {
    }
    return QString::fromUtf8(start.readAllStandardError());
}

void startWindow(QProcess& start, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(environment);
    start.start(QStringLiteral(OMBRELAYNE_EXE), arguments);
}

void endWindow(QProcess& start)
{
    start.kill();
    start.waitForFinished(20000);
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
            removeEntry(storeFile(store));
            for (const QString& copy : keptCopiesOf(storeFile(store), kAnyEntry))
                removeEntry(copy);
        }
    }

    // Where a start looks at a store without opening it is where the settings reader opens it.
    void aStoreIsLookedAtWhereItIsRead()
    {
        for (const Store store : {Store::Shell, Store::Tool})
            QCOMPARE(settingsStorePath(storeName(store)), QSettings(storeName(store), storeName(store)).fileName());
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
        QTest::newRow("history of one entry counting two")
            << Store::Shell << kHistory.left(kHistory.indexOf("2\\")) + "size=2\n"
            << "counts 2 entries where 1 is there; that one was read";
        QTest::newRow("history count cut off") << Store::Shell << kHistory << "count of its session history is missing";
        QTest::newRow("history cut inside an entry") << Store::Shell << kHistory + "4\\leftPath=/l/d\n4\\rig"
                                                     << "line 12 is not a setting";
        QTest::newRow("theme out of range") << Store::Shell << QByteArray("[General]\ntheme=7\n") << "its theme (7)";
        QTest::newRow("theme not a number") << Store::Shell << QByteArray("[General]\ntheme=dark\n") << "its theme";
        QTest::newRow("shell store zero-filled") << Store::Shell << QByteArray(4096, '\0') << "zero bytes";
        QTest::newRow("shell store garbage") << Store::Shell << garbage() << "is damaged";
        QTest::newRow("shell store holds JSON") << Store::Shell << QByteArray("{\n  \"theme\": 1,\n  \"sessions\": []\n}\n")
                                                << "line 1 is not a setting";
        QTest::newRow("options whole") << Store::Tool << QByteArray("[General]\nrecentLeft=/a\n") << QString();
        QTest::newRow("options zero-filled") << Store::Tool << QByteArray(512, '\0') << "zero bytes";
        QTest::newRow("options garbage") << Store::Tool << garbage() << "is damaged";
        QTest::newRow("options flag neither true nor false")
            << Store::Tool << QByteArray("[TextSession]\nDefaults\\ignoreCase=banana\n")
            << "its \"TextSession/Defaults/ignoreCase\" (banana) is not a value that option takes";
        QTest::newRow("options value cut short") << Store::Tool << QByteArray("[General]\nrecentLeft=@Variant(\\0\\0\n")
                                                 << "its \"recentLeft\" holds a value that cannot be read";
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
        startWindow(start, {QStringLiteral("--theme"), QStringLiteral("dark")});
        QVERIFY(start.waitForStarted(20000));
        const auto cleanup = qScopeGuard([&start]() { endWindow(start); });
        QTRY_VERIFY_WITH_TIMEOUT(windowListens(), 60000);
        const QString said = saidSoFar(start);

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
        // A value of no use is gone for its default: the next start finds the store sound.
        if (bytes.contains("banana") || bytes.contains("@Variant("))
            QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys(), QStringList());
        // Once kept, what the history held is written back whole: the next start finds it sound.
        if (bytes.startsWith(kHistory)) {
            QSettings written(path, QSettings::IniFormat);
            QCOMPARE(sessionHistoryDamage(written), QString());
            QCOMPARE(storedSessionHistory().size(), 3);
        }
    }

    // What is no store of ours is moved aside whole before anything opens it (a pipe's open would
    // block the start for ever, /dev/zero would fill the memory, a file of another account would be
    // written through and taken over), the start says why, and the window opens with defaults in a
    // store of this account's own.
    void aStoreNoneMayReadIsSetAsideUnread_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString special = QStringLiteral("it is not a regular file but a device, a named pipe or a socket");
        const QString foreign = QStringLiteral("it is a file of another account");
        for (const Store store : {Store::Shell, Store::Tool}) {
            const QByteArray which = store == Store::Shell ? "history store: " : "options store: ";
            const auto row = [&](const char* name) { return QByteArray(which).append(name); };
            QTest::newRow(row("named pipe").constData()) << store << "pipe" << special;
            QTest::newRow(row("link to /dev/zero").constData()) << store << "zero" << special;
            QTest::newRow(row("file of another account").constData()) << store << "foreign" << foreign;
            QTest::newRow(row("link to a file of another account").constData()) << store << "foreign link" << foreign;
            QTest::newRow(row("link to nothing").constData())
                << store << "dangling" << "it is a link to a file that does not exist";
            QTest::newRow(row("1 GB sparse").constData())
                << store << "sparse" << "it is 1.00 GB, more than such a file ever holds (4.00 MB)";
            QTest::newRow(row("folder").constData()) << store << "folder" << "it is a folder";
        }
    }
    void aStoreNoneMayReadIsSetAsideUnread()
    {
        QFETCH(Store, store);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = storeFile(store);
        const QByteArray name = QFile::encodeName(path);
        QDir().mkpath(QFileInfo(path).path());
        OtherAccount other;
        const QString othersFile = other.folder() + QStringLiteral("/theirs.conf");
        const QByteArray othersBytes("[General]\ntheirs=1\n");
        if (kind.startsWith(QLatin1String("foreign"))) {
            if (!OtherAccount::switchesAccount())
                QSKIP("only root can give a file to another account");
            QVERIFY(other.isValid());
            writeBytes(kind == QLatin1String("foreign") ? path : othersFile, othersBytes);
            const QByteArray owned = QFile::encodeName(kind == QLatin1String("foreign") ? path : othersFile);
            QCOMPARE(::chown(owned.constData(), OtherAccount::kNobody, OtherAccount::kNobody), 0);
            if (kind == QLatin1String("foreign link"))
                QVERIFY(QFile::link(othersFile, path));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(QDir::tempPath() + QStringLiteral("/ombre-nothing-here"), path));
        } else if (kind == QLatin1String("sparse")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(1024) * 1024 * 1024));
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        struct stat before;
        QCOMPARE(::lstat(name.constData(), &before), 0);

        QProcess start;
        startWindow(start, {QStringLiteral("--theme"), QStringLiteral("dark")});
        QVERIFY(start.waitForStarted(20000));
        const auto cleanup = qScopeGuard([&start]() { endWindow(start); });
        QTRY_VERIFY_WITH_TIMEOUT(windowListens(), 30000);
        const QString said = saidSoFar(start);

        // The entry itself lies aside, untouched: a link still a link, a pipe still a pipe.
        const QStringList aside = keptCopiesOf(path, kAnyEntry);
        QCOMPARE(aside.size(), 1);
        struct stat moved;
        QCOMPARE(::lstat(QFile::encodeName(aside.first()).constData(), &moved), 0);
        QCOMPARE(moved.st_ino, before.st_ino);
        QCOMPARE(moved.st_mode, before.st_mode);
        QVERIFY2(said.contains(QStringLiteral("%1 is not read (%2). It is set aside as %3")
                                   .arg(path, reason, aside.first())),
                 qPrintable(said));
        // What the start writes goes to a new store of this account, readable by it alone.
        struct stat now;
        QCOMPARE(::lstat(name.constData(), &now), 0);
        QVERIFY(S_ISREG(now.st_mode));
        QCOMPARE(now.st_uid, ::geteuid());
        QCOMPARE(now.st_mode & 0777, mode_t(0600));
        if (store == Store::Shell)
            QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("theme")).toInt(), 1);
        if (kind == QLatin1String("foreign link")) {
            QCOMPARE(readBytes(othersFile), othersBytes);
            struct stat theirs;
            QCOMPARE(::stat(QFile::encodeName(othersFile).constData(), &theirs), 0);
            QCOMPARE(theirs.st_uid, OtherAccount::kNobody);
        }
    }

    // The settings writer reads the lock beside a store before it writes: a named pipe there is set
    // aside too, and the start's first change is written.
    void aNamedPipeForAStoresLockIsSetAside()
    {
        const QString lock = storeFile(Store::Shell) + QStringLiteral(".lock");
        QDir().mkpath(QFileInfo(lock).path());
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        const auto cleanup = qScopeGuard([&lock]() {
            for (const QString& aside : keptCopiesOf(lock, kAnyEntry))
                QFile::remove(aside);
            QFile::remove(lock);
        });
        QProcess start;
        startWindow(start, {QStringLiteral("--theme"), QStringLiteral("dark")});
        QVERIFY(start.waitForStarted(20000));
        const auto end = qScopeGuard([&start]() { endWindow(start); });
        QTRY_VERIFY_WITH_TIMEOUT(windowListens(), 30000);
        const QString said = saidSoFar(start);
        QCOMPARE(keptCopiesOf(lock, kAnyEntry).size(), 1);
        QVERIFY2(said.contains(lock + QStringLiteral(" is not read (it is not a regular file")), qPrintable(said));
        QCOMPARE(QSettings(storeFile(Store::Shell), QSettings::IniFormat).value(QStringLiteral("theme")).toInt(), 1);
    }

    // Whatever the umask lets others read, after a start the stores (every compared path) and the
    // diagnostic log (every dropped file) are the owner's alone, and so are the folders the start
    // made for them; stores left readable by all are narrowed.
    void aStartKeepsWhatItWritesPrivate_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("nothing there yet") << false;
        QTest::newRow("stores readable by all") << true;
    }
    void aStartKeepsWhatItWritesPrivate()
    {
        QFETCH(bool, existing);
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString logFolder = dataHome + QStringLiteral("/Sorrelquintair");
        QDir(logFolder).removeRecursively();
        QStringList folders{logFolder, logFolder + QStringLiteral("/Ombrelayne")};
        for (const Store store : {Store::Shell, Store::Tool}) {
            const QString folder = QFileInfo(storeFile(store)).path();
            QDir(folder).removeRecursively();
            if (existing) {
                writeBytes(storeFile(store), "[General]\nrecentLeft=/private/path\n");
                QCOMPARE(::chmod(QFile::encodeName(storeFile(store)).constData(), 0644), 0);
            } else {
                folders << folder;
            }
        }
        const mode_t umaskBefore = ::umask(022);
        QProcess start;
        startWindow(start, {QStringLiteral("--theme"), QStringLiteral("dark")});
        ::umask(umaskBefore);
        QVERIFY(start.waitForStarted(20000));
        const auto cleanup = qScopeGuard([&start]() { endWindow(start); });
        QTRY_VERIFY_WITH_TIMEOUT(windowListens(), 60000);

        // The window writes its diagnostic log after it begins to listen: each entry is waited
        // for until it has the mode it must have.
        const auto modeOf = [](const QString& path) {
            struct stat info;
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
        };
        const auto notPrivate = [&]() {
            QStringList wrong;
            const auto check = [&](const QString& path, int mode) {
                if (modeOf(path) != mode)
                    wrong << QStringLiteral("%1: %2").arg(path).arg(modeOf(path), 0, 8);
            };
            for (const QString& file : {storeFile(Store::Shell), storeFile(Store::Tool),
                                        logFolder + QStringLiteral("/Ombrelayne/folder-drop.log")})
                check(file, 0600);
            for (const QString& folder : folders)
                check(folder, 0700);
            return wrong;
        };
        QTRY_COMPARE_WITH_TIMEOUT(notPrivate(), QStringList(), 60000);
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
