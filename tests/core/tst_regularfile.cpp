/*
 * Checks that devices, pipes, sockets and folders are turned away, both by a question about a path
 * and by the open itself. One temporary folder is filled once with an entry of each kind and
 * shared by the tests, which read it without changing it. The tables are written with
 * placeholders, because the folder's path is known only at run time, and each test fills them in
 * before it calls the code. Refusal texts are compared word for word, while the open is judged by
 * its errno.
 */
#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "TestFiles.h"
#include "WaitingPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A name that is not UTF-8 ("pipe-" and Latin-1 e-acute), as an old archive leaves them.
const QByteArray kLatin1Byte = "\xe9";

// Fills in the placeholders of a table row: %dir becomes the temporary folder, %latin1 the stray
// byte in its QString form. A text without placeholders, such as /dev/null, comes back unchanged.
QString withFixtures(QString text, const QString& folder)
{
    return text.replace("%dir", folder).replace("%latin1", fileSystemString(kLatin1Byte));
}

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Kept open for the whole run and closed in cleanupTestCase; -1 means that initTestCase ended
    // before it was made.
    int m_socket = -1;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!writeTestFile(m_dir, "plain.txt", "abc").isEmpty());
        QVERIFY(!writeTestFile(m_dir, "empty.txt", "").isEmpty());
        QVERIFY(QFile::link(m_dir.filePath("plain.txt"), m_dir.filePath("link.txt")));
        // The link is made before its pipe exists, which a symbolic link allows; it dangles until
        // mkfifo below.
        QVERIFY(QFile::link(m_dir.filePath("fifo"), m_dir.filePath("link-to-fifo")));
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        // A skip in initTestCase skips the tests of the whole class, so no test has to ask again
        // whether the pipes are there.
        if (mkfifo(QFile::encodeName(m_dir.filePath("fifo")).constData(), 0600) != 0)
            QSKIP("this file system cannot hold named pipes");
        // The path is joined as bytes, because the stray byte has to reach the system as it is.
        QCOMPARE(mkfifo(QByteArray(QFile::encodeName(m_dir.path()) + "/pipe-" + kLatin1Byte).constData(), 0600), 0);
        QVERIFY(writeByteNamedFile(QFile::encodeName(m_dir.path()) + "/plain-" + kLatin1Byte, "abc"));
        // A listening socket in the file system, as local servers make them.
        const QByteArray socketPath = QFile::encodeName(m_dir.filePath("socket"));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less leaves room for the closing zero byte, which the zeroed address already
        // holds after the copied path.
        QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(m_socket >= 0);
        // It is the bind that creates the socket's entry in the folder.
        QCOMPARE(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }

    void cleanupTestCase()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        // Has to come before m_dir is destroyed and removes its folder, as that folder holds names
        // that are not UTF-8.
        emptyByteNamedFolder(QFile::encodeName(m_dir.path()));
    }

    // Nothing is opened to tell: a pipe's open would block, a device's read would not end.
    void refusal_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refusal");

        const QString special = "Not a regular file (a device, pipe or socket), so it is not opened: ";
        QTest::newRow("a regular file") << "%dir/plain.txt" << "";
        QTest::newRow("an empty regular file") << "%dir/empty.txt" << "";
        QTest::newRow("a link to a regular file") << "%dir/link.txt" << "";
        // An empty refusal means only that nothing special stands at the path, not that a file is
        // there to be read.
        QTest::newRow("a missing file is the caller's case") << "%dir/missing.txt" << "";
        QTest::newRow("no path") << "" << "";
        QTest::newRow("a folder") << "%dir/folder" << "Not a file but a folder: %dir/folder";
        QTest::newRow("a named pipe") << "%dir/fifo" << special + "%dir/fifo";
        // The refusal names the link as it was given, not the pipe it leads to.
        QTest::newRow("a link to a named pipe") << "%dir/link-to-fifo" << special + "%dir/link-to-fifo";
        QTest::newRow("a named pipe named in bytes that are not UTF-8")
            << "%dir/pipe-%latin1" << special + "%dir/pipe-%latin1";
        QTest::newRow("a regular file named so") << "%dir/plain-%latin1" << "";
        QTest::newRow("a socket") << "%dir/socket" << special + "%dir/socket";
        QTest::newRow("an endless device") << "/dev/zero" << special + "/dev/zero";
        QTest::newRow("a terminal-like device") << "/dev/null" << special + "/dev/null";
    }

    void refusal()
    {
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        path = withFixtures(path, m_dir.path());
        refusal = withFixtures(refusal, m_dir.path());
        if (path.startsWith("/dev/") && !QFile::exists(path))
            QSKIP("this system has no such device");
        QCOMPARE(nonRegularFileRefusal(path), refusal);
    }

    // What the open finds is what counts, asked of the opened file; a pipe's open does not wait
    // for a writer.
    void openOfWhatIsRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("noFollow");
        QTest::addColumn<int>("error"); // 0: opened

        QTest::newRow("a regular file") << "%dir/plain.txt" << false << 0;
        QTest::newRow("a regular file named in bytes that are not UTF-8") << "%dir/plain-%latin1" << false << 0;
        QTest::newRow("a link to a regular file") << "%dir/link.txt" << false << 0;
        // With O_NOFOLLOW the system refuses a link in the last part of the path with ELOOP, even
        // if its target is a regular file.
        QTest::newRow("a link, where the listed entry itself is read") << "%dir/link.txt" << true << ELOOP;
        QTest::newRow("a named pipe") << "%dir/fifo" << false << EINVAL;
        QTest::newRow("a named pipe named in bytes that are not UTF-8") << "%dir/pipe-%latin1" << false << EINVAL;
        QTest::newRow("a link to a named pipe") << "%dir/link-to-fifo" << false << EINVAL;
        QTest::newRow("a folder") << "%dir/folder" << false << EISDIR;
        QTest::newRow("a device") << "/dev/null" << false << EINVAL;
        QTest::newRow("nothing") << "%dir/missing.txt" << false << ENOENT;
    }

    void openOfWhatIsRead()
    {
        QFETCH(QString, path);
        QFETCH(bool, noFollow);
        QFETCH(int, error);
        path = withFixtures(path, m_dir.path());
        int handle = -1;
        int reason = 0;
        struct stat info {};
        // The open runs inside a helper that is given the pipe's path, so that an open which waits
        // for a writer fails the test and does not hang it. The errno is taken right after the
        // call, before other code can overwrite it.
        QVERIFY(endsWithoutWaitingOn(fileSystemBytes(path), [&] {
            handle = openRegularFile(path, noFollow ? O_NOFOLLOW : 0, &info);
            reason = errno;
        }));
        // A row with error 0 expects a valid descriptor; any other row expects exactly that errno.
        QCOMPARE(handle >= 0 ? 0 : reason, error);
        if (handle < 0)
            return;
        QVERIFY(S_ISREG(info.st_mode));
        // The reads wait as usual: the descriptor is no longer non-blocking.
        QCOMPARE(::fcntl(handle, F_GETFL) & O_NONBLOCK, 0);
        // One byte more than the file's abc, so a read of 3 shows that the whole content came and
        // nothing else.
        char bytes[4] = {};
        QCOMPARE(::read(handle, bytes, sizeof bytes), ssize_t(3));
        ::close(handle);
    }

    void theFirstRefusalOfSeveral()
    {
        const QString plain = m_dir.filePath("plain.txt");
        const QString fifo = m_dir.filePath("fifo");
        const QString folder = m_dir.filePath("folder");
        QCOMPARE(firstNonRegularFileRefusal({plain, m_dir.filePath("missing.txt")}), QString());
        // The order of the list decides: the pipe stands before the folder here, and the next line
        // turns them round.
        QCOMPARE(firstNonRegularFileRefusal({plain, fifo, folder}), nonRegularFileRefusal(fifo));
        QCOMPARE(firstNonRegularFileRefusal({folder, fifo}), nonRegularFileRefusal(folder));
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
