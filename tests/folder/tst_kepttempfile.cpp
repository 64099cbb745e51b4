/*
 * Tests the cleaning up of temporary files and folders that a killed run of the program left
 * behind, and the copying of files whose names are not UTF-8. Real entries are made in a temporary
 * folder, named with the id of a process that has ended; then the removal runs, and both its count
 * and the disk are checked. An entry goes if its name has the program's form and it belongs to
 * this account, and a folder must carry the program's mark as well. The rest has to stay, and what
 * a link points to is not touched.
 */
#include "folder/KeptTempFile.h"

#include "OtherAccount.h"
#include "TestFiles.h"
#include "WaitingPipe.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "folder/ExtractFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForStarted(30000))
        return 0;
    // The id is read before waiting for the end, because QProcess gives 0 once the process is no
    // longer running. 0 is also what this function returns on failure, so callers check for a
    // value above 0.
    const qint64 pid = ended.processId();
    return ended.waitForFinished(30000) ? pid : 0;
}

// `name` in `folder` as the entry `kind` says: "file", "folder" (with a file in it), "marked" (a
// folder with our mark), "link" (to a folder of the user's beside the parent), "pipe".
bool makeEntry(const QDir& folder, const QString& name, const QString& kind, const QString& userFolder)
{
    const QString path = folder.filePath(name);
    if (kind == QLatin1String("file"))
        return writeFileContent(path, "x");
    if (kind == QLatin1String("link"))
        return QFile::link(userFolder, path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    // Both kinds of folder get a picture inside, so a test can tell a folder left alone from one
    // that was emptied but not removed.
    if (!QDir().mkpath(path) || !writeFileContent(path + QStringLiteral("/photo.jpg"), "picture"))
        return false;
    // A plain "folder" is finished here; a "marked" one also needs the mark to be written
    // successfully.
    return kind == QLatin1String("folder") || markKeptTempFolder(path);
}

} // namespace

class KeptTempFileTest : public QObject
{
    Q_OBJECT

private slots:
    void theStartRemovesOnlyWhatTheProgramMade_data();
    void theStartRemovesOnlyWhatTheProgramMade();
    void everyMakersLeftoversAreKnown();
    void aPipeNamedInOtherBytesGivesNoOpenableFile();
};

// The full form is "ombrelayne-", a kind made of letters and hyphens, the process id and six
// random characters; a file may have a suffix after that. Most rows that must stay break a single
// condition, so a failing row points to the check that was lost.
void KeptTempFileTest::theStartRemovesOnlyWhatTheProgramMade_data()
{
    QTest::addColumn<QString>("name"); // %1: the id of a process that has ended
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("removed");

    QTest::newRow("the user's dated backup folder") << "ombrelayne-backup-2024-12-17" << "folder" << false << false;
    // The mark alone is not enough. "2024" could pass for a process id, but "12-17" is not a
    // random part of six characters, so the folder stays.
    QTest::newRow("the user's dated backup folder, holding our mark")
        << "ombrelayne-backup-2024-12-17" << "marked" << false << false;
    QTest::newRow("a folder of our name form without the mark")
        << "ombrelayne-extract-%1-aB3dE9" << "folder" << false << false;
    QTest::newRow("a link of our name form to the user's folder")
        << "ombrelayne-extract-%1-aB3dE9" << "link" << false << false;
    QTest::newRow("a named pipe of our name form") << "ombrelayne-scp-%1-aB3dE9" << "pipe" << false << false;
    QTest::newRow("a file with the digits in another field") << "ombrelayne-notes-%1.txt" << "file" << false << false;
    // "aB3dE9x" has seven characters where the form allows six.
    QTest::newRow("a file with a random part too long") << "ombrelayne-git-%1-aB3dE9x" << "file" << false << false;
    QTest::newRow("a file with digits in its kind") << "ombrelayne-v2-%1-aB3dE9" << "file" << false << false;
    // The suffix is allowed for files but not for folders, so this folder stays in spite of its
    // mark.
    QTest::newRow("a folder of the file form with a suffix") << "ombrelayne-member-%1-aB3dE9.d" << "marked" << false
                                                            << false;
    QTest::newRow("our marked folder, another account's") << "ombrelayne-extract-%1-aB3dE9" << "marked" << true
                                                          << false;
    QTest::newRow("our file, another account's") << "ombrelayne-git-%1-aB3dE9.cpp" << "file" << true << false;
    QTest::newRow("our marked folder") << "ombrelayne-extract-%1-aB3dE9" << "marked" << false << true;
    QTest::newRow("our file") << "ombrelayne-arc-left-%1-aB3dE9.txt" << "file" << false << true;
    QTest::newRow("our file without a suffix") << "ombrelayne-scp-%1-aB3dE9" << "file" << false << true;
    // The partial file has the name of the kept file with a dot in front and a random part and
    // ".tmp" behind, and is recognized by the process id within it.
    QTest::newRow("the partial file of ours") << ".ombrelayne-git-%1-aB3dE9.cpp.0k2x9q7ab1c4z.tmp" << "file" << false
                                              << true;
}

// What a killed run left is removed by the next start; everything else in the temporary folder,
// whatever its name, stays as it is, and a link is never followed.
void KeptTempFileTest::theStartRemovesOnlyWhatTheProgramMade()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, otherOwner);
    QFETCH(bool, removed);
    if (otherOwner && !OtherAccount::switchesAccount())
        QSKIP("only root can give an entry to another account");
    const qint64 dead = endedProcess();
    QVERIFY(dead > 0);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    // The folder to be cleaned and the user's pictures lie side by side, so the pictures can be
    // reached from the cleaned folder through a link and in no other way.
    const QDir parent(place.filePath(QStringLiteral("tmp")));
    const QString userFolder = place.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(parent.path()) && QDir().mkpath(userFolder));
    QVERIFY(writeFileContent(userFolder + QStringLiteral("/photo.jpg"), "picture"));
    // The target of the link gets the mark too. If the removal followed the link, it would find a
    // marked folder and delete the pictures.
    if (kind == QLatin1String("link"))
        QVERIFY(markKeptTempFolder(userFolder));
    // QString::arg prints a warning when the text has no place marker, so names without %1 are
    // left as they are.
    name = name.contains(QLatin1String("%1")) ? name.arg(dead) : name;
    QVERIFY(makeEntry(parent, name, kind, userFolder));
    const QByteArray path = QFile::encodeName(parent.filePath(name));
    // lchown changes the entry itself; chown would follow a link to its target.
    if (otherOwner)
        QCOMPARE(::lchown(path.constData(), OtherAccount::kNobody, OtherAccount::kNobody), 0);

    QCOMPARE(removeLeftoverTempEntries(parent.path()), removed ? 1 : 0);
    struct stat info;
    // lstat looks at the entry itself. QFileInfo::exists follows links, so it would report a link
    // as gone when just its target was missing.
    QCOMPARE(::lstat(path.constData(), &info) != 0, removed);
    QVERIFY(QFileInfo::exists(userFolder + QStringLiteral("/photo.jpg")));
    // For folders and links that stay, the picture must still be reachable through the entry, so
    // emptying a folder without removing it also fails.
    if (!removed && kind != QLatin1String("file") && kind != QLatin1String("pipe"))
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path) + QStringLiteral("/photo.jpg")));
}

// Each maker's names, as it makes them, are known for what they are once their process has ended:
// the kept files, their partial files, and each kind of folder.
void KeptTempFileTest::everyMakersLeftoversAreKnown()
{
    const qint64 dead = endedProcess();
    QVERIFY(dead > 0);
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    // The names are made with the id of this running test, which has not ended. It is swapped for
    // the ended one together with the hyphens on both sides, so the same digits inside a random
    // part are not replaced by mistake.
    const QString own = QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    const QString ended = QLatin1Char('-') + QString::number(dead) + QLatin1Char('-');
    QStringList made;
    // The names have random parts, so several rounds are needed to try more than one outcome. Each
    // round leaves three entries, 60 in all.
    for (int k = 0; k < 20; ++k) {
        const QString file = reserveKeptTempFile(QStringLiteral("ombrelayne-arc-left"), QStringLiteral("a/b.tar.gz"));
        QVERIFY(!file.isEmpty());
        // The reserved file is moved into the test's own folder, so that the removal works there
        // and not on the real temporary folder.
        const QString moved = parent.filePath(QFileInfo(file).fileName().replace(own, ended));
        QVERIFY(QFile::rename(file, moved));
        made << moved;
        // The partial name is derived from the moved file, so it already holds the ended id and
        // needs no replacing.
        made << QFileInfo(moved).path() + QLatin1Char('/') + QFileInfo(temporaryPathBeside(moved)).fileName();
        QVERIFY(writeFileContent(made.last(), "part"));
        const ExtractFolder folder(parent.path());
        QVERIFY(folder.isValid());
        QVERIFY(writeFileContent(folder.path() + QStringLiteral("/member.txt"), "member"));
        made << parent.filePath(QFileInfo(folder.path()).fileName().replace(own, ended));
        // The folder is renamed while its ExtractFolder object is still in scope. When the object
        // goes at the end of the round, its own path no longer exists and the leftover stays under
        // the new name.
        QVERIFY(QFile::rename(folder.path(), made.last()));
    }
    QCOMPARE(removeLeftoverTempEntries(parent.path()), made.size());
    for (const QString& path : std::as_const(made))
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

// A name that is not UTF-8 is copied for the tabs to open; a named pipe is not, and its open does
// not wait for a writer.
void KeptTempFileTest::aPipeNamedInOtherBytesGivesNoOpenableFile()
{
    QTemporaryDir place;
    QVERIFY(place.isValid());
    // The byte e9 followed by a dot is not valid UTF-8. The name is therefore put together as
    // bytes, and encodeName is used just for the folder part.
    const QByteArray plain = QFile::encodeName(place.path()) + "/caf\xe9.txt";
    QVERIFY(writeByteNamedFile(plain, "content"));
    const WaitingPipe pipe(QDir(place.path()), "pipe-\xe9.txt");
    QVERIFY(pipe.made());
    QString copy;
    // Starting from "unset" shows that the empty result checked below was really returned by the
    // call.
    QString pipeCopy = QStringLiteral("unset");
    // Opening a named pipe for reading normally blocks until a writer opens it, and there is none
    // here. Both calls run inside this check, so a blocking open fails the test.
    QVERIFY(pipe.endsWithoutWaiting([&] {
        copy = openableFile(fileSystemString(plain), QStringLiteral("ombrelayne-local"));
        pipeCopy = openableFile(fileSystemString(pipe.bytes()), QStringLiteral("ombrelayne-local"));
    }));
    QCOMPARE(readTestFile(copy), QByteArray("content"));
    // The copy outlives the call that made it, so the test deletes it itself.
    QVERIFY(QFile::remove(copy));
    QCOMPARE(pipeCopy, QString());
    // QTemporaryDir removes its content by QString names, which cannot spell these bytes, so the
    // entries have to be taken out before it is destroyed.
    emptyByteNamedFolder(QFile::encodeName(place.path()));
}

QTEST_GUILESS_MAIN(KeptTempFileTest)
#include "tst_kepttempfile.moc"
