// The one writer every file of the program goes through: the new content or the old file, never
// a mix, never a partial file, and the file stays the same kind of file.

#include "FullDisk.h"
#include "OtherAccount.h"
#include "ReadOnlyTarget.h"
#include "TestFiles.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// What the folder holds besides the given names: a failed or finished write leaves nothing.
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    // Hidden and system entries are asked for as well, so that a leftover with a leading dot or a
    // broken link is not overlooked. Folders are not listed, so tests may make them freely.
    QStringList stray =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An expected name that is absent is not reported here; the tests prove by its content that
    // the target itself is there.
    for (const QString& name : expected)
        stray.removeAll(name);
    return stray;
}

} // namespace

// Covers the three ways to write: writeFileSafely for content held whole, SafeFileWriter for open,
// pieces and commit, and SafeFileBatch for several writers put in place together. Most tests end
// alike: the target has its old or its new content, the reason is checked, and strayFiles shows
// that no temporary file was left beside it.
class TestSafeFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWholeContent_data();
    void writesTheWholeContent();
    void keepsThePermissions_data();
    void keepsThePermissions();
    void writesTheFileALinkPointsTo();
    void streamsPieceByPiece();
    void writesANameThatIsNotUtf8();
    void aBatchPlacesItsFilesOnlyAtItsCommit();
    void aHandedOverBatchTakesItsPlacesWhileTheNextIsWritten_data();
    void aHandedOverBatchTakesItsPlacesWhileTheNextIsWritten();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void namesUpToTheLimitAreWritten_data();
    void namesUpToTheLimitAreWritten();
    void aFolderMovedWhileWritingGetsNothing_data();
    void aFolderMovedWhileWritingGetsNothing();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void unwritableTargetIsRefused();
    void readOnlyFileOfAnUnprivilegedAccountIsRefused();
    void fileOperationsMayReplaceAnUnwritableTarget();
};

void TestSafeFileWriter::writesTheWholeContent_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file yet
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << QByteArray("new\r\ncontent");
    QTest::newRow("longer content") << QByteArray("old") << QByteArray("much longer content\n");
    QTest::newRow("shorter content") << QByteArray("much longer old content\n") << QByteArray("x");
    QTest::newRow("emptied") << QByteArray("old") << QByteArray();
    // The length is given because the content begins and ends with a zero byte; without it the
    // array would come out empty.
    QTest::newRow("binary bytes") << QByteArray("old") << QByteArray("\0\xff\r\n\0", 5);
}

void TestSafeFileWriter::writesTheWholeContent()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.txt"));
    // An empty before makes no file at all, so that row starts without a target.
    if (!before.isEmpty())
        QVERIFY(writeFileContent(path, before));
    QString error;
    QVERIFY2(writeFileSafely(path, after, &error), qPrintable(error));
    QCOMPARE(readTestFile(path), after);
    // A successful write leaves the caller's error text empty.
    QCOMPARE(error, QString());
    // Also proves that the temporary file has become the target or is gone.
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("target.txt")}), QStringList());
}

void TestSafeFileWriter::keepsThePermissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("executable script")
        << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QTest::newRow("read-only") << int(QFile::ReadOwner | QFile::ReadGroup);
}

void TestSafeFileWriter::keepsThePermissions()
{
    QFETCH(int, permissions);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("kept.sh"), "old\n");
    QVERIFY(QFile::setPermissions(path, QFile::Permissions(permissions)));
    // Read back from the file and not taken from the row, since Qt also reports the bits of the
    // current user, which the row does not list.
    const QFile::Permissions before = QFile::permissions(path);
    QString error;
    // Root may replace a read-only file; other users are refused, which keeps it too.
    if (writeFileSafely(path, "new\n", &error))
        QCOMPARE(readTestFile(path), QByteArray("new\n"));
    else
        QCOMPARE(readTestFile(path), QByteArray("old\n"));
    QCOMPARE(QFile::permissions(path), before);
}

// The write goes through link2.txt to link.txt to real/file.txt. The links hold relative targets,
// so each has to be resolved from the folder it stands in.
void TestSafeFileWriter::writesTheFileALinkPointsTo()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = writeTestFile(dir, QStringLiteral("real/file.txt"), "old\n");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    const QString linkToLink = dir.filePath(QStringLiteral("link2.txt"));
    QVERIFY(QFile::link(QStringLiteral("real/file.txt"), link));
    QVERIFY(QFile::link(QStringLiteral("link.txt"), linkToLink));

    QString error;
    QVERIFY2(writeFileSafely(linkToLink, "through two links\n", &error), qPrintable(error));
    QCOMPARE(readTestFile(target), QByteArray("through two links\n"));
    // A rename onto the given path would have put a regular file in the link's place and left the
    // real file old.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(linkToLink).isSymLink());
    // The folder of the real file is the one looked at, as the new content has to be placed there.
    QCOMPARE(strayFiles(dir.filePath(QStringLiteral("real")), {QStringLiteral("file.txt")}),
             QStringList());
}

void TestSafeFileWriter::streamsPieceByPiece()
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("stream.txt"), "old\n");
    {
        SafeFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("first "));
        QVERIFY(writer.write("second"));
        // Until the commit the old file is untouched.
        QCOMPARE(readTestFile(path), QByteArray("old\n"));
        QVERIFY(writer.commit());
    }
    QCOMPARE(readTestFile(path), QByteArray("first second"));
    {
        // Leaves its block without a commit. The destructor alone has to drop the new file, and
        // the checks after the block prove that it did.
        SafeFileWriter abandoned(path);
        QVERIFY(abandoned.open());
        QVERIFY(abandoned.write("never committed"));
    }
    QCOMPARE(readTestFile(path), QByteArray("first second"));
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("stream.txt")}), QStringList());
}

void TestSafeFileWriter::writesANameThatIsNotUtf8()
{
    QTemporaryDir dir;
    // A Latin-1 name: the byte 0xE9 alone is not UTF-8.
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray name = folder + "/caf\xE9.txt";
    // Made with the system's own calls, so the fixture does not depend on the name conversion
    // under test.
    const int old = ::open(name.constData(), O_WRONLY | O_CREAT, 0640);
    QVERIFY(old >= 0);
    QCOMPARE(::write(old, "old", 3), ssize_t(3));
    ::close(old);

    QString error;
    QVERIFY2(writeFileSafely(fileSystemString(name), "new", &error), qPrintable(error));
    // Zeroed and longer than the three bytes read, so the text ends properly when it is made into
    // a QByteArray below.
    char content[8] = {};
    const int written = ::open(name.constData(), O_RDONLY);
    QVERIFY(written >= 0);
    QCOMPARE(::read(written, content, sizeof content), ssize_t(3));
    ::close(written);
    QCOMPARE(QByteArray(content), QByteArray("new"));
    // Nothing was written under a mangled name (QDir cannot list this one, so ask the system).
    int entries = 0;
    DIR* folderHandle = ::opendir(folder.constData());
    QVERIFY(folderHandle);
    // The entries . and .. are not counted, while a hidden leftover such as .x is. Only the target
    // itself may remain, hence a count of 1.
    while (const struct dirent* item = ::readdir(folderHandle))
        entries += item->d_name[0] != '.' || (item->d_name[1] != '\0' && item->d_name[1] != '.') ? 1 : 0;
    ::closedir(folderHandle);
    QCOMPARE(entries, 1);
    // Removed by its byte name here, before the temporary folder is cleared through Qt.
    QCOMPARE(::unlink(name.constData()), 0);
}

// Three targets exist already and the fourth, in sub, is new. Its folder is removed between add
// and commit to make just that one fail.
void TestSafeFileWriter::aBatchPlacesItsFilesOnlyAtItsCommit()
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        paths << writeTestFile(dir, QString::fromLatin1(name), "old");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    paths << dir.filePath(QStringLiteral("sub/new.txt"));
    SafeFileBatch batch;
    for (const QString& path : paths) {
        // The batch takes over the writer, already opened and written, and settles its fate from
        // then on.
        auto writer = std::make_unique<SafeFileWriter>(path);
        QVERIFY(writer->open());
        // Each file's content is its own name, so a file put in another's place would show.
        QVERIFY(writer->write(QFileInfo(path).fileName().toUtf8()));
        QString error;
        QVERIFY2(batch.add(std::move(writer), &error), qPrintable(error));
    }
    QCOMPARE(batch.size(), 4);
    // Nothing is in place before the commit.
    QCOMPARE(readTestFile(paths.at(0)), QByteArray("old"));
    QCOMPARE(readTestFile(paths.at(2)), QByteArray("old"));
    // A target whose folder went away meanwhile fails alone; the others are placed.
    QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).removeRecursively());
    const QStringList reasons = batch.commit();
    // One answer for each file, in the order of adding; an empty one means that the file is in
    // place.
    QCOMPARE(reasons.size(), 4);
    QCOMPARE(reasons.mid(0, 3), (QStringList{QString(), QString(), QString()}));
    QVERIFY(!reasons.at(3).isEmpty());
    QCOMPARE(readTestFile(paths.at(0)), QByteArray("a.txt"));
    QCOMPARE(readTestFile(paths.at(2)), QByteArray("c.txt"));
    // The commit empties the batch even though one of its files failed.
    QCOMPARE(batch.size(), 0);
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}),
             QStringList());
}

void TestSafeFileWriter::aHandedOverBatchTakesItsPlacesWhileTheNextIsWritten_data()
{
    // Says how the run ends once the second batch is written: by a further hand-over and a commit,
    // a commit alone, a discard, or the mere destruction of the batch.
    QTest::addColumn<QString>("end");
    // In the order a1, a2, a3, b1, b2. The x stands for some reason, whatever its wording: only
    // empty or not is compared, except for the last entry, which must match exactly.
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QStringList>("secondBatch"); // b1.txt and b2.txt afterwards
    const QStringList placed{"b1.txt", "b2.txt"};
    const QStringList kept{"old", "old"};
    QTest::newRow("the next hand-over, then a commit")
        << QStringLiteral("hand over") << QStringList{"", "", "x", "", ""} << placed;
    QTest::newRow("a commit") << QStringLiteral("commit") << QStringList{"", "", "x", "", ""} << placed;
    QTest::newRow("a cancel drops the batch being written")
        << QStringLiteral("discard") << QStringList{"", "", "x", "Cancelled", "Cancelled"} << kept;
    // A destructor can report nothing, so no outcomes are expected; the files handed over are
    // still placed and those being written are dropped.
    QTest::newRow("the batch goes away") << QStringLiteral("destroy") << QStringList() << kept;
}

// A batch handed over is synced and put in place while the next one is written; whatever ends the
// run, each target is its old content or its whole new one, every outcome is said in the order
// the files were added, and no new file is left behind.
void TestSafeFileWriter::aHandedOverBatchTakesItsPlacesWhileTheNextIsWritten()
{
    QFETCH(QString, end);
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, secondBatch);
    QTemporaryDir dir;
    // The file sub/a3.txt is left out, since its folder is removed and it must not turn up
    // anywhere.
    QStringList names{"a1.txt", "a2.txt", "b1.txt", "b2.txt"};
    for (const QString& name : std::as_const(names))
        writeTestFile(dir, name, "old");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // A QVERIFY that fails in here leaves only the lambda; the failure is recorded and the test
    // goes on.
    const auto add = [&dir](SafeFileBatch& batch, const QString& name) {
        auto writer = std::make_unique<SafeFileWriter>(dir.filePath(name));
        QString error;
        QVERIFY(writer->open() && writer->write(name.toUtf8()));
        QVERIFY2(batch.add(std::move(writer), &error), qPrintable(error));
    };
    // Declared outside the block, so that the outcomes outlive the batch and the checks run after
    // its destructor.
    QStringList said;
    {
        SafeFileBatch batch;
        for (const char* name : {"a1.txt", "a2.txt", "sub/a3.txt"})
            add(batch, QString::fromLatin1(name));
        // The folder of one file goes before the batch is put in place: that file fails alone.
        QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).removeRecursively());
        // A hand-over returns the outcomes of the batch handed over before it. There is none yet,
        // so the list is empty, even though a3 is bound to fail.
        QCOMPARE(batch.handOver(), QStringList());
        QCOMPARE(batch.size(), 0);
        for (const char* name : {"b1.txt", "b2.txt"})
            add(batch, QString::fromLatin1(name));
        // Only b1 and b2 count, as the files handed over no longer belong to the batch being
        // filled.
        QCOMPARE(batch.size(), 2);
        if (end == QLatin1String("hand over")) {
            // The second hand-over gives the three outcomes of a1, a2 and a3, so those must have
            // their places by now, which the read of a2 confirms.
            said = batch.handOver();
            QCOMPARE(said.size(), 3);
            QCOMPARE(readTestFile(dir.filePath(QStringLiteral("a2.txt"))), QByteArray("a2.txt"));
            // Adds the outcomes of b1 and b2 to the three already held, which makes five as in the
            // row.
            said << batch.commit();
        } else if (end == QLatin1String("commit")) {
            // A commit with a batch still handed over answers for both, the earlier files first.
            said = batch.commit();
        } else if (end == QLatin1String("discard")) {
            // The discard reaches only b1 and b2, which get the given reason; the first three
            // report how they really ended.
            said = batch.discard(QStringLiteral("Cancelled"));
        }
    }
    QCOMPARE(said.size(), reasons.size());
    for (int i = 0; i < said.size(); ++i)
        QCOMPARE(said.at(i).isEmpty(), reasons.at(i).isEmpty());
    // The row for a destroyed batch has no entries, so there is no index 4 to read.
    if (!reasons.isEmpty())
        QCOMPARE(said.at(4), reasons.at(4));
    // The batch handed over is in place however the run ended.
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("a1.txt"))), QByteArray("a1.txt"));
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("a2.txt"))), QByteArray("a2.txt"));
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("b1.txt"))), secondBatch.at(0).toUtf8());
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("b2.txt"))), secondBatch.at(1).toUtf8());
    // Placing the files must not create a folder again that was removed.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("sub"))));
    QCOMPARE(strayFiles(dir.path(), names), QStringList());
}

void TestSafeFileWriter::failureKeepsTheOldFile_data()
{
    // Names the obstacle that the test builds; the reason beside it need only be part of the error
    // text.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    // Root ignores permissions, so the failures are made of things no user can get past.
    QTest::newRow("the path is a folder") << QStringLiteral("folder")
                                          << QStringLiteral("Not a regular file");
    QTest::newRow("refused by the check right before the rename")
        << QStringLiteral("refused") << QStringLiteral("changed meanwhile");
    QTest::newRow("the folder does not exist")
        << QStringLiteral("no folder") << QStringLiteral("No such file or directory");
    QTest::newRow("a link in a circle") << QStringLiteral("circle")
                                        << QStringLiteral("Too many levels of symbolic links");
}

void TestSafeFileWriter::failureKeepsTheOldFile()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path;
    // The names that may be left in the folder afterwards. It stays empty where the obstacle is a
    // folder or a missing one, as strayFiles lists no folders.
    QStringList kept;
    if (setup == QLatin1String("folder")) {
        path = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    } else if (setup == QLatin1String("refused")) {
        kept << QStringLiteral("checked.txt");
        path = writeTestFile(dir, kept.first(), "old\n");
    } else if (setup == QLatin1String("no folder")) {
        path = dir.filePath(QStringLiteral("missing/file.txt"));
    } else {
        // Two links, a to b and b to a, so following the path never reaches a file.
        path = dir.filePath(QStringLiteral("a"));
        kept << QStringLiteral("a") << QStringLiteral("b");
        QVERIFY(QFile::link(QStringLiteral("b"), path));
        QVERIFY(QFile::link(QStringLiteral("a"), dir.filePath(QStringLiteral("b"))));
    }
    QString error;
    if (setup == QLatin1String("refused")) {
        SafeFileWriter writer(path);
        // The check runs within the commit. A text it returns refuses the replacement and becomes
        // the writer's error, so open and write still succeed.
        writer.checkBeforeReplacing([] { return QStringLiteral("changed meanwhile"); });
        QVERIFY(writer.open() && writer.write("new content\n"));
        QVERIFY(!writer.commit());
        error = writer.errorString();
    } else {
        QVERIFY(!writeFileSafely(path, "new content\n", &error));
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    if (setup == QLatin1String("refused"))
        QCOMPARE(readTestFile(path), QByteArray("old\n"));
    QCOMPARE(strayFiles(dir.path(), kept), QStringList());
}

void TestSafeFileWriter::namesUpToTheLimitAreWritten_data()
{
    QTest::addColumn<QString>("name");
    // The name fits by itself, but a temporary name made by adding more than 5 bytes to it would
    // pass the limit of 255.
    QTest::newRow("250 bytes") << QString(250, QLatin1Char('n'));
    QTest::newRow("255 bytes") << QString(255, QLatin1Char('n'));
    // 127 two-byte characters and one byte: the temporary name's cut falls inside a character.
    QTest::newRow("255 bytes of two-byte characters") << QString(127, QChar(0xE9)) + QLatin1Char('a');
}

// The temporary name beside the target stays within the 255 bytes one name may have, so every
// name the file system takes can be written.
void TestSafeFileWriter::namesUpToTheLimitAreWritten()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, name, "old\n");
    QString error;
    QVERIFY2(writeFileSafely(path, "new\n", &error), qPrintable(error));
    QCOMPARE(readTestFile(path), QByteArray("new\n"));
    QCOMPARE(strayFiles(dir.path(), {name}), QStringList());
}

void TestSafeFileWriter::aFolderMovedWhileWritingGetsNothing_data()
{
    // False leaves nothing at the old path, true puts an empty folder there, into which a rename
    // by path alone would succeed.
    QTest::addColumn<bool>("replaced");
    QTest::newRow("the folder renamed away") << false;
    QTest::newRow("another folder put in its place") << true;
}

// The folder the new file was made in is moved while the file is written: nothing is renamed
// into whatever now stands at the path, and the new file does not stay behind in the moved one.
void TestSafeFileWriter::aFolderMovedWhileWritingGetsNothing()
{
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    const QString folder = dir.filePath(QStringLiteral("a"));
    const QString path = writeTestFile(dir, QStringLiteral("a/f.txt"), "old\n");
    SafeFileWriter writer(path);
    // The writer has to be open before the folder moves, so that its new file is made in the
    // folder that goes away.
    QVERIFY(writer.open() && writer.write("new\n"));
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("a"), QStringLiteral("moved")));
    if (replaced)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    QVERIFY(!writer.commit());
    QVERIFY2(writer.errorString().contains(QStringLiteral("moved or replaced")), qPrintable(writer.errorString()));
    // The old file has moved along with its folder and must still hold its old content there.
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("moved/f.txt"))), QByteArray("old\n"));
    QCOMPARE(strayFiles(dir.filePath(QStringLiteral("moved")), {QStringLiteral("f.txt")}), QStringList());
    // The commit must not make the folder again: it exists only where the test itself put one.
    QCOMPARE(QDir(folder).exists(), replaced);
    if (replaced)
        QCOMPARE(strayFiles(folder, {}), QStringList());
}

void TestSafeFileWriter::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("whole content at once") << false;
    QTest::newRow("piece by piece") << true;
}

void TestSafeFileWriter::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, inPieces);
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.filePath(QStringLiteral("small.txt"));
    QVERIFY(writeFileContent(path, "old\n"));
    // These 12288 bytes go in 13 pieces, twelve of 1000 bytes and one of 288.
    const QByteArray content(12 * 1024, 'x');
    // Filled only after the old file is written, so that it is the new content that finds no room.
    QVERIFY(disk.fill());
    QString error;
    bool written = false;
    if (inPieces) {
        SafeFileWriter writer(path);
        written = writer.open();
        // Stops at the first piece refused. A shortage may also show up only at the commit, so
        // either step may be the one that fails.
        for (int at = 0; written && at < content.size(); at += 1000)
            written = writer.write(content.mid(at, 1000));
        written = written && writer.commit();
        error = writer.errorString();
    } else {
        written = writeFileSafely(path, content, &error);
    }
    // Comes before the checks, because a failing QVERIFY leaves the function at once and would
    // skip it.
    disk.release();
    QVERIFY(!written);
    // The system's reason, not the "Unknown error" a short write leaves behind.
    QVERIFY2(error.contains(disk.writeFailure()), qPrintable(error));
    QCOMPARE(readTestFile(path), QByteArray("old\n"));
    // One more name beside small.txt is allowed on this disk, so the count is checked here in
    // place of strayFiles, which would need that name.
    const QStringList names = QDir(QFileInfo(path).path())
                                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(names.size() <= 2 && names.contains(QStringLiteral("small.txt")),
             qPrintable(names.join(QLatin1Char(','))));
}

void TestSafeFileWriter::unwritableTargetIsRefused()
{
    ReadOnlyTarget target(QStringLiteral("locked.txt"), "old\n");
    // A reason means that no such target could be set up here, so the test is skipped and not
    // failed.
    if (!target.reason().isEmpty())
        QSKIP(qPrintable(target.reason()));
    QString error;
    QVERIFY(!writeFileSafely(target.path(), "new\n", &error));
    // Compared whole, not merely searched for the reason: the error is exactly the system's text.
    QCOMPARE(error, target.writeFailure());
    QCOMPARE(readTestFile(target.path()), QByteArray("old\n"));
    QCOMPARE(strayFiles(QFileInfo(target.path()).path(), {QStringLiteral("locked.txt")}), QStringList());
}

// The case an unprivileged user meets: the file is read-only but its folder may be written, so a
// rename could replace it. Root may write anything, so the write is made as another account.
void TestSafeFileWriter::readOnlyFileOfAnUnprivilegedAccountIsRefused()
{
    if (!OtherAccount::switchesAccount())
        QSKIP("only root can write as another account here; unwritableTargetIsRefused covers this account");
    const OtherAccount other;
    QVERIFY(other.isValid());
    const QString path = other.folder() + QStringLiteral("/locked.txt");
    QVERIFY(writeFileContent(path, "old\n"));
    // The file is given to the other account, so the refusal rests on the missing write bit and
    // not on a foreign owner.
    QVERIFY(::chown(QFile::encodeName(path).constData(), OtherAccount::kNobody, OtherAccount::kNobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    // One text carries both outcomes back from the other account: the word written, or the reason
    // for the refusal.
    const QString answer = other.run([&path]() {
        QString error;
        return writeFileSafely(path, "new\n", &error) ? QStringLiteral("written") : error;
    });
    QCOMPARE(answer, QString::fromLocal8Bit(std::strerror(EACCES)));
    QCOMPARE(readTestFile(path), QByteArray("old\n"));
    // The folder may be written by that account, so a temporary file could have been made there;
    // none may remain.
    QCOMPARE(strayFiles(other.folder(), {QStringLiteral("locked.txt")}), QStringList());
}

// The counterpart of the two refusals above: a caller that asks for it may replace a file it
// cannot write. This works because a rename needs the right to write the folder, not the file.
void TestSafeFileWriter::fileOperationsMayReplaceAnUnwritableTarget()
{
    if (geteuid() == 0)
        QSKIP("root may write the file anyway");
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("locked.txt"), "old\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    SafeFileWriter writer(path);
    // Without this call the same read-only file is refused. It is set before the open, so it is
    // known by the time the target is first looked at.
    writer.replaceUnwritableTarget();
    QVERIFY(writer.open() && writer.write("new\n") && writer.commit());
    QCOMPARE(readTestFile(path), QByteArray("new\n"));
}

QTEST_GUILESS_MAIN(TestSafeFileWriter)
#include "tst_safefilewriter.moc"
