// The disk work of the folder file operations on real temporary trees: what each operation leaves
// is exactly what was asked for, and a failing copy (stood in through the copy function) loses
// nothing on either side.

#include "FolderFixture.h"
#include "FullDisk.h"
#include "OtherAccount.h"
#include "TreeAttributes.h"
#include "CancelOnTemporary.h"
#include "EntryKinds.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "folder/FileOperations.h"
#include "folder/FolderEngine.h"
#include "folder/ListedRemoval.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QTest>

#include <cerrno>
#include <climits>
#include <cstring>
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A copy function that fails for every file named `name` and copies the rest.
FileCopier failingFor(const QString& name)
{
    return [name](const QString& source, const QString& target, QString* reason) {
        if (QFileInfo(source).fileName() == name) {
            *reason = QStringLiteral("disk full");
            return false;
        }
        return copyPathEntry(source, target, reason);
    };
}

// Runs the operation named "copy", "update", "mirror" or "move..." from `source` onto `target`.
bool runOperation(const QString& operation, const QString& source, const QString& target, FileOperationRun* run)
{
    if (operation == QLatin1String("copy"))
        return copyPathRecursive(source, target, run);
    if (operation == QLatin1String("update"))
        return updateCopyNewer(source, target, run);
    if (operation == QLatin1String("mirror"))
        return mirrorCopy(source, target, run);
    return movePath(source, target, run);
}

} // namespace

Q_DECLARE_METATYPE(TreeFeature)

class FileOperationsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int serial = 0;
    QString src;
    QString dst;

    // A fresh source and destination for each case:
    //   src: a.txt (newer), .hidden, sub/b.txt, sub/.h2, sub/deep/c.txt, link-to-sub -> sub
    //   dst: a.txt (old, of the same size), extra.txt, .keep
    void makePair()
    {
        const QString base = dir.filePath(QString::number(++serial));
        src = base + QStringLiteral("/src");
        dst = base + QStringLiteral("/dst");
        QVERIFY(buildTree(src, {"a.txt=new@5000", ".hidden=h", "sub/b.txt=b", "sub/.h2=h2", "sub/deep/c.txt=c",
                                "link-to-sub->sub"}));
        QVERIFY(buildTree(dst, {"a.txt=old", "extra.txt=e", ".keep=k"}));
    }

    // What a listing of `root` would show now, by absolute path.
    static ListedEntries listedAsNow(const QString& root)
    {
        ListedEntries listed;
        // As the compare lists: links that lead nowhere too.
        QDirIterator entries(root, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            listed.insert(path, *listedStateOf(onDisk(path)));
        }
        return listed;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void copyBringsEverythingShownAndKeepsTheRest()
    {
        makePair();
        QVERIFY(copyPathRecursive(src, dst));
        // Hidden source entries of a folder that was there are not listed by the compare, so not
        // copied, while a folder the copy makes comes whole; a link is copied as a link with the
        // same text; the destination's own entries stay.
        QCOMPARE(treeState(dst), QStringList({".keep=k", "a.txt=new", "extra.txt=e", "link-to-sub->dst/sub", "sub/",
                                           "sub/.h2=h2", "sub/b.txt=b", "sub/deep/", "sub/deep/c.txt=c"}));
        QCOMPARE(QFileInfo(dst + "/a.txt").lastModified(), QFileInfo(src + "/a.txt").lastModified());
    }

    void nestedFileGetsItsFolders()
    {
        makePair();
        QVERIFY(copyPathRecursive(src + "/sub/deep/c.txt", dst + "/sub/deep/c.txt"));
        QCOMPARE(readTestFile(dst + "/sub/deep/c.txt"), QByteArray("c"));
    }

    // Source and destination that are one folder, or one inside the other, are refused by every
    // operation before anything changes.
    void overlappingPathsAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (const char* operation : {"copy", "move", "update", "mirror"}) {
            QTest::addRow("%s onto itself", operation) << operation << "src" << "src";
            QTest::addRow("%s into itself", operation) << operation << "src" << "src/sub/inner";
            QTest::addRow("%s onto its parent", operation) << operation << "src/sub" << "src";
            QTest::addRow("%s through a link into itself", operation) << operation << "src" << "src/link-to-sub/x";
        }
    }
    void overlappingPathsAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QString, from);
        QFETCH(QString, to);
        makePair();
        const QString base = QFileInfo(src).absolutePath() + QLatin1Char('/');
        const QStringList before = treeState(src);
        FileOperationRun run;
        const auto primitive = operation == "copy"     ? copyPathRecursive
                               : operation == "move"   ? movePath
                               : operation == "update" ? updateCopyNewer
                                                       : mirrorCopy;
        QVERIFY(!primitive(base + from, base + to, &run));
        QVERIFY(run.reason.contains(QStringLiteral("lies inside")));
        QCOMPARE(treeState(src), before);
    }

    // A copy that fails half way leaves the file it was replacing as it was, and no temporary file.
    void failedCopyLeavesTheTargetAsItWas_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("copy") << "copy";
        QTest::newRow("update") << "update";
        QTest::newRow("mirror") << "mirror";
    }
    void failedCopyLeavesTheTargetAsItWas()
    {
        QFETCH(QString, operation);
        makePair();
        QVERIFY(setModified(src + "/a.txt", 60000));
        const QStringList sourceBefore = treeState(src);
        FileOperationRun run;
        run.copyFile = failingFor(QStringLiteral("a.txt"));
        const auto primitive = operation == "copy" ? copyPathRecursive : operation == "update" ? updateCopyNewer : mirrorCopy;
        QVERIFY(!primitive(src, dst, &run));
        QVERIFY(run.reason.contains(QStringLiteral("disk full")));
        QCOMPARE(treeState(src), sourceBefore);
        // The rest is copied, but the mirror removes nothing once a copy failed; nothing
        // half-written is left anywhere.
        QCOMPARE(treeState(dst), QStringList({".keep=k", "a.txt=old", "extra.txt=e", "link-to-sub->dst/sub", "sub/",
                                              "sub/.h2=h2", "sub/b.txt=b", "sub/deep/", "sub/deep/c.txt=c"}));
    }

    // Given a listing of the destination, the mirror removes its extra entries as listed: one
    // edited or added since stays, the rest of the mirror is done, and it fails with the reason.
    void mirrorRemovesExtrasAsListed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("extrasLeft");
        QTest::newRow("as listed") << "" << QStringList();
        QTest::newRow("an extra file edited") << "edit" << QStringList{"extra.txt=edited"};
        QTest::newRow("an extra file replaced by one of the same size and time")
            << "replace" << QStringList{"extra.txt=E"};
        QTest::newRow("an extra file added") << "add" << QStringList{"late.txt=l"};
        // The extra folder is checked whole before anything in it goes: it stays as it is.
        QTest::newRow("a file added in an extra folder") << "nested" << QStringList{"old/", "old/new.txt=n", "old/x.txt=x"};
    }
    void mirrorRemovesExtrasAsListed()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, extrasLeft);
        makePair();
        // A broken link is listed as any link is, and goes as listed.
        QVERIFY(buildTree(dst, {"old/x.txt=x", "broken->nowhere"}));
        const ListedEntries listed = listedAsNow(dst);
        if (change == "edit")
            QVERIFY(writeFileContent(dst + "/extra.txt", "edited"));
        if (change == "replace") {
            const QString other = QFileInfo(dst).absolutePath() + "/other";
            QVERIFY(writeFileContent(other, "E"));
            QVERIFY(setModified(other, 0));
            QVERIFY(QFile::rename(dst + "/extra.txt", other + ".old") && QFile::rename(other, dst + "/extra.txt"));
        }
        if (change == "add")
            QVERIFY(writeFileContent(dst + "/late.txt", "l"));
        if (change == "nested")
            QVERIFY(writeFileContent(dst + "/old/new.txt", "n"));
        FileOperationRun run;
        run.listed = &listed;
        QCOMPARE(mirrorCopy(src, dst, &run), extrasLeft.isEmpty());
        QVERIFY2(extrasLeft.isEmpty() == run.reason.isEmpty(), qPrintable(run.reason));
        if (!extrasLeft.isEmpty())
            QVERIFY2(run.reason.contains(QStringLiteral("since the analysis"))
                         || run.reason.contains(QStringLiteral("the analysis did not list")),
                     qPrintable(run.reason));
        QStringList expected{".keep=k", "a.txt=new", "link-to-sub->dst/sub", "sub/", "sub/.h2=h2", "sub/b.txt=b",
                             "sub/deep/", "sub/deep/c.txt=c"};
        expected += extrasLeft;
        expected.sort();
        QCOMPARE(treeState(dst), expected);
    }

    void mirrorMakesTheDestinationTheSourceButKeepsHiddenEntries()
    {
        makePair();
        QVERIFY(buildTree(dst, {"sub/gone.txt=g", "sub/deep/"}));
        QVERIFY(mirrorCopy(src + "/sub", dst + "/sub"));
        QCOMPARE(treeState(dst + "/sub"), QStringList({"b.txt=b", "deep/", "deep/c.txt=c"}));
        QVERIFY(mirrorCopy(src, dst));
        QCOMPARE(treeState(dst), QStringList({".keep=k", "a.txt=new", "link-to-sub->dst/sub", "sub/", "sub/b.txt=b",
                                           "sub/deep/", "sub/deep/c.txt=c"}));
    }

    void updateCopiesOnlyWhatIsNewer()
    {
        makePair();
        // Equal or later times stay; a strictly newer source replaces.
        QVERIFY(buildTree(dst, {"sub/b.txt=mine@5000", "sub/deep/c.txt=older@-5000"}));
        QVERIFY(updateCopyNewer(src + "/sub", dst + "/sub"));
        QCOMPARE(readTestFile(dst + "/sub/b.txt"), QByteArray("mine"));
        QCOMPARE(readTestFile(dst + "/sub/deep/c.txt"), QByteArray("c"));
        QVERIFY(!QFileInfo::exists(dst + "/sub/.h2"));
    }

    void moveTakesHiddenEntriesAlong()
    {
        makePair();
        const QString target = QFileInfo(dst).absolutePath() + "/moved";
        QVERIFY(movePath(src + "/sub", target));
        QVERIFY(!QFileInfo::exists(src + "/sub"));
        QCOMPARE(treeState(target), QStringList({".h2=h2", "b.txt=b", "deep/", "deep/c.txt=c"}));
    }

    // Moving onto an existing folder goes entry by entry: a file that meets its counterpart is
    // copied over it and only then removed from the source.
    void moveIntoAnExistingFolderMergesSafely()
    {
        makePair();
        QVERIFY(QFile::remove(src + "/link-to-sub"));
        QVERIFY(movePath(src, dst));
        QVERIFY(!QFileInfo::exists(src));
        QCOMPARE(treeState(dst), QStringList({".hidden=h", ".keep=k", "a.txt=new", "extra.txt=e", "sub/", "sub/.h2=h2",
                                           "sub/b.txt=b", "sub/deep/", "sub/deep/c.txt=c"}));
    }

    // A link is moved as the link it is: what it points to may change meanwhile (a file written
    // elsewhere), and the link still goes from the source once it has arrived.
    void aMovedLinkGoesWhateverItPointsTo()
    {
        makePair();
        const QString outside = QFileInfo(src).absolutePath() + "/outside.txt";
        QVERIFY(writeFileContent(outside, "o"));
        QVERIFY(QFile::remove(src + "/link-to-sub"));
        QVERIFY(buildTree(src, {"out->" + outside}));
        FileOperationRun run;
        run.beforeCommit = [&outside](const QString&) {
            QFile file(outside);
            QVERIFY(file.open(QIODevice::Append) && file.write(" growing") > 0);
        };
        QVERIFY2(movePath(src, dst, &run), qPrintable(run.reason));
        QVERIFY(!onDisk(src).exists);
        QCOMPARE(QFileInfo(dst + "/out").symLinkTarget(), outside);
    }

    // A move that cannot finish its copies removes nothing from the source.
    void failedMoveLeavesTheSourceWhole()
    {
        makePair();
        const QStringList before = treeState(src);
        FileOperationRun run;
        run.copyFile = failingFor(QStringLiteral("c.txt"));
        QVERIFY(!movePath(src, dst, &run));
        QCOMPARE(treeState(src), before);
        QCOMPARE(readTestFile(dst + "/a.txt"), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(dst + "/sub/deep/c.txt"));
    }

    // Moving a folder that holds a link to a folder moves the link as a link: what it points to
    // stays where it is, untouched.
    void moveRemovesLinksNotWhatTheyPointTo()
    {
        makePair();
        const QString outside = QFileInfo(src).absolutePath() + "/outside";
        QVERIFY(buildTree(outside, {"kept.txt=k"}));
        QVERIFY(buildTree(src, {"sub/out->" + outside}));
        QVERIFY(movePath(src + "/sub", dst));
        QVERIFY(!QFileInfo::exists(src + "/sub"));
        QCOMPARE(treeState(outside), QStringList{"kept.txt=k"});
        QVERIFY(QFileInfo(dst + "/out").isSymLink());
        QCOMPARE(QFileInfo(dst + "/out").symLinkTarget(), outside);
    }

    void deletingALinkKeepsWhatItPointsTo()
    {
        makePair();
        QString reason;
        QVERIFY(removePath(src + "/link-to-sub", &reason));
        QVERIFY(!QFileInfo(src + "/link-to-sub").isSymLink());
        QCOMPARE(treeState(src + "/sub"), QStringList({".h2=h2", "b.txt=b", "deep/", "deep/c.txt=c"}));
        QVERIFY(removePath(src + "/sub", &reason));
        QVERIFY(!QFileInfo::exists(src + "/sub"));
        QVERIFY(!removePath(src + "/none", &reason));
    }

    // A name that is not UTF-8 reaches the system as its own bytes: copied, its folder made and
    // removed with everything in it, never a look-alike name.
    void namesThatAreNotUtf8AreCopiedAndRemoved()
    {
        makePair();
        const QString folder = dst + '/' + fileSystemString(QByteArray("caf\xe9"));
        const QString file = folder + '/' + fileSystemString(QByteArray("f\xe9\xff.txt"));
        QString reason;
        QVERIFY2(copyPathEntry(src + "/sub", folder, &reason), qPrintable(reason));
        QVERIFY2(copyPathEntry(src + "/a.txt", file, &reason), qPrintable(reason));
        const OnDisk copied = onDisk(file);
        QVERIFY(copied.isFile);
        QCOMPARE(copied.size, onDisk(src + "/a.txt").size);
        QCOMPARE(copied.modifiedMs, onDisk(src + "/a.txt").modifiedMs);
        QVERIFY2(removePath(folder, &reason), qPrintable(reason));
        QVERIFY(!onDisk(folder).exists);
        QCOMPARE(treeState(dst), QStringList({".keep=k", "a.txt=old", "extra.txt=e"}));
    }

    void readOnlyTargetsStay()
    {
        makePair();
        QVERIFY(QFile::setPermissions(dst + "/a.txt", QFileDevice::ReadOwner));
        FileOperationRun run;
        QVERIFY(!copyPathRecursive(src + "/a.txt", dst + "/a.txt", &run));
        QVERIFY(run.reason.contains(QStringLiteral("read-only")));
        QCOMPARE(readTestFile(dst + "/a.txt"), QByteArray("old"));
        QVERIFY(QFile::setPermissions(dst + "/a.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        // A folder that may not be written: the copy fails and the folder holds what it held.
        // Root writes there all the same, so this runs as an account without root's rights.
        const OtherAccount other;
        QVERIFY(other.isValid());
        const QString seen = other.run([root = other.folder()] {
            const QString from = root + "/from";
            const QString to = root + "/to";
            if (!buildTree(from, {"a.txt=new"}) || !buildTree(to, {"a.txt=old", "extra.txt=e"}))
                return QStringLiteral("<no trees>");
            QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            FileOperationRun locked;
            const bool copied = copyPathRecursive(from + "/a.txt", to + "/a.txt", &locked);
            QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            return QStringLiteral("%1; %2").arg(copied ? "copied" : "refused", treeState(to).join(QLatin1Char(',')));
        });
        QCOMPARE(seen, QStringLiteral("refused; a.txt=old,extra.txt=e"));
    }

    // A folder copied, updated, mirrored or moved to where nothing stands arrives as rsync brings
    // it (with hard links, extended attributes and holes, as a rename keeps them): every entry,
    // dot-named ones and links that lead nowhere included, with modes, special bits and times to
    // the nanosecond. A pipe is never copied: it is named in the notes, and a move that would
    // leave it behind does not happen.
    void aNewFolderArrivesAsRsyncBringsIt_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<TreeFeature>("feature");
        for (const char* operation : {"copy", "update", "mirror", "move to another file system"}) {
            for (const auto& [name, feature] : kTreeFeatures)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(operation, name))) << QString(operation) << feature;
        }
    }

    void aNewFolderArrivesAsRsyncBringsIt()
    {
        QFETCH(QString, operation);
        QFETCH(TreeFeature, feature);
        const bool move = operation.startsWith(QLatin1String("move"));
        if (!canBuildFeatureTree(feature))
            QSKIP("Only root may give a file to another account");
        // A move across file systems: from the test's folder to one in memory.
        QTemporaryDir other(QStringLiteral("/dev/shm/ombre-move-XXXXXX"));
        if (move && (!other.isValid() || onDisk(other.path()).device == onDisk(dir.path()).device))
            QSKIP("No second file system to move to");
        const QString base = dir.filePath(QString::number(++serial));
        const QString targetBase = move ? other.path() : base;
        const QString source = base + "/src";
        const QString target = targetBase + "/dst";
        const QString reference = targetBase + "/ref";
        QVERIFY(QDir().mkpath(base));
        QVERIFY(buildFeatureTree(source, feature));
        QVERIFY(rsyncReference(source, reference));
        const QStringList before = describeTree(source);
        FileOperationRun run;
        const bool done = runOperation(operation, source, target, &run);
        if (move && feature == TreeFeature::SpecialFile) {
            QVERIFY(!done);
            QVERIFY2(run.reason.contains(QLatin1String("pipe")), qPrintable(run.reason));
            QCOMPARE(describeTree(source), before);
            QVERIFY(!onDisk(target).exists);
            return;
        }
        QVERIFY2(done, qPrintable(run.failures.join('\n')));
        QCOMPARE(describeTree(target), describeTree(reference));
        if (move)
            QVERIFY(!onDisk(source).exists);
        if (feature == TreeFeature::SpecialFile)
            QCOMPARE(run.notes.specialLeft.value(source), QStringList({"pipe"}));
        else
            QVERIFY(run.notes.isEmpty());
    }

    // A private folder is private at its copy from the moment it is made, not only once all of it
    // has arrived.
    void aPrivateFolderIsPrivateWhileItIsCopied()
    {
        const QString base = dir.filePath(QString::number(++serial));
        QVERIFY(QDir().mkpath(base));
        QVERIFY(buildFeatureTree(base + "/src", TreeFeature::PrivateFolder));
        mode_t whileCopied = 0;
        FileOperationRun run;
        run.copyFile = [&](const QString& source, const QString& target, QString* reason) {
            if (source.endsWith(QLatin1String("/key")))
                whileCopied = onDisk(QFileInfo(target).path()).mode & 07777;
            return copyPathEntry(source, target, reason);
        };
        QVERIFY(copyPathRecursive(base + "/src", base + "/dst", &run));
        QCOMPARE(whileCopied & 077, mode_t(0));
        QCOMPARE(onDisk(base + "/dst/private").mode & 07777, mode_t(0700));
    }

    // Into a folder that is there already goes what the compare lists: the source's dot-named
    // entries there are left as they are, and counted with their folder.
    void hiddenEntriesLeftInAFolderThatWasThereAreCounted()
    {
        makePair();
        FileOperationRun run;
        QVERIFY(copyPathRecursive(src, dst, &run));
        QCOMPARE(run.notes.hiddenLeft, (QMap<QString, int>{{src, 1}}));
        QVERIFY(!onDisk(dst + "/.hidden").exists);
        // The folder "sub" was made by the copy: all of it came, ".h2" too.
        QVERIFY(onDisk(dst + "/sub/.h2").exists);
        QVERIFY2(run.notes.lines().join('\n').contains(QLatin1String("1 hidden entry was left as it is")),
                 qPrintable(run.notes.lines().join('\n')));
    }

    // A copy goes on past an entry that fails and tells every failure.
    void aCopyGoesOnPastAFailureAndTellsEachOne()
    {
        makePair();
        QVERIFY(buildTree(dst, {"b.txt/", "sub/deep/c.txt/", "z.txt=old"}));
        QVERIFY(buildTree(src, {"b.txt=b", "z.txt=new@5000"}));
        FileOperationRun run;
        QVERIFY(!copyPathRecursive(src, dst, &run));
        QCOMPARE(run.failures.size(), 2);
        QVERIFY2(run.failures.at(0).contains(QLatin1String("b.txt")), qPrintable(run.failures.join('\n')));
        QVERIFY2(run.failures.at(1).contains(QLatin1String("c.txt")), qPrintable(run.failures.join('\n')));
        QCOMPARE(readTestFile(dst + "/z.txt"), QByteArray("new"));
        QCOMPARE(readTestFile(dst + "/a.txt"), QByteArray("new"));
    }

    // A target of the source's size and time is not written again: it keeps its own file, and
    // takes the source's mode.
    void aTargetAlreadyEqualIsNotRewritten()
    {
        makePair();
        FileOperationRun first;
        QVERIFY(copyPathRecursive(src, dst, &first));
        QVERIFY(::chmod(QFile::encodeName(src + "/a.txt").constData(), 04755) == 0);
        const OnDisk before = onDisk(dst + "/a.txt");
        FileOperationRun again;
        QVERIFY(mirrorCopy(src, dst, &again));
        const OnDisk after = onDisk(dst + "/a.txt");
        QCOMPARE(after.inode, before.inode);
        QCOMPARE(after.mode & 07777, mode_t(04755));
    }

    // A target of the source's size and time is the same file by the quick check (the sync's rule)
    // and stays as it is, other bytes and all; it is written where the operation names that file
    // itself, or where the run's listing shows the pair different (a compare read their bytes).
    void aFileOfTheSourcesSizeAndTimeIsWrittenOnlyWhereAskedFor_data()
    {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("named");  // the operation is given the file itself, not its folder
        QTest::addColumn<QString>("listed"); // the pair's status in the run's listing; empty: no listing
        QTest::addColumn<QByteArray>("expected");
        for (const bool mirror : {false, true}) {
            const char* operation = mirror ? "mirror" : "copy";
            QTest::addRow("%s of the folder, no listing", operation) << mirror << false << QString() << QByteArray("old");
            QTest::addRow("%s of the folder, listed not compared", operation)
                << mirror << false << QStringLiteral("not compared") << QByteArray("old");
            QTest::addRow("%s of the folder, listed different", operation)
                << mirror << false << QStringLiteral("different") << QByteArray("new");
            QTest::addRow("%s of the folder, listed unreadable", operation)
                << mirror << false << QStringLiteral("cannot read") << QByteArray("new");
            QTest::addRow("%s of the file itself", operation) << mirror << true << QString() << QByteArray("new");
        }
    }
    void aFileOfTheSourcesSizeAndTimeIsWrittenOnlyWhereAskedFor()
    {
        QFETCH(bool, mirror);
        QFETCH(bool, named);
        QFETCH(QString, listed);
        QFETCH(QByteArray, expected);
        const QString base = dir.filePath(QString::number(++serial));
        src = base + QStringLiteral("/src");
        dst = base + QStringLiteral("/dst");
        QVERIFY(buildTree(src, {"d/f.txt=new@700", "d/g.txt=g@700"}));
        QVERIFY(buildTree(dst, {"d/f.txt=old@700", "d/g.txt=g@700"}));
        FolderDiffItem row;
        row.name = QStringLiteral("d/f.txt");
        row.setPath(Side::Left, src + "/d/f.txt");
        row.setPath(Side::Right, dst + "/d/f.txt");
        row.size[Side::Right] = 3;
        row.setModified(Side::Right, QDateTime::fromMSecsSinceEpoch(onDisk(dst + "/d/f.txt").modifiedMs, Qt::UTC));
        row.status = listed == "different"     ? FolderItemStatus::Different
                     : listed == "cannot read" ? FolderItemStatus::CannotRead
                                               : FolderItemStatus::NotCompared;
        ListedEntries listing = listedAsNow(dst);
        listing.insert(dst + "/d/f.txt", listedOnSide(row, Side::Right));
        FileOperationRun run;
        if (!listed.isEmpty())
            run.listed = &listing;
        const QString from = named ? src + "/d/f.txt" : src;
        const QString to = named ? dst + "/d/f.txt" : dst;
        QVERIFY(mirror ? mirrorCopy(from, to, &run) : copyPathRecursive(from, to, &run));
        QCOMPARE(readTestFile(dst + "/d/f.txt"), expected);
        QCOMPARE(onDisk(dst + "/d/f.txt").modifiedNs, onDisk(src + "/d/f.txt").modifiedNs);
    }

    // A cancel inside a large file stops that file's copy: the old target stays, no temporary
    // file is left, and the run says it was cancelled.
    void aCancelStopsInsideALargeFile()
    {
        makePair();
        const QString big = src + "/big.bin";
        QVERIFY(writeLargeFile(big, 256));
        QVERIFY(writeFileContent(dst + "/big.bin", "old"));
        CancelOnTemporary watch(dst);
        FileOperationRun run;
        run.cancel = &watch.cancel;
        const bool copied = copyPathRecursive(big, dst + "/big.bin", &run);
        QVERIFY(watch.stop());
        QVERIFY(!copied);
        QVERIFY(run.cancelled);
        QCOMPARE(readTestFile(dst + "/big.bin"), QByteArray("old"));
        QCOMPARE(temporariesIn(dst), QStringList());
    }

    // A run killed while it wrote leaves its new file behind; the next operation that writes
    // into that folder removes it and counts it, but never a file someone still holds open, a
    // recent one, or one of another name form.
    void aKilledRunsTemporaryFileGoesWithTheNextRun()
    {
        makePair();
        const pid_t child = ::fork();
        if (child == 0) {
            SafeFileWriter writer(dst + "/a.txt");
            if (writer.open() && writer.write("half"))
                ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        const QStringList left = temporariesIn(dst);
        QCOMPARE(left.size(), 1);
        const QString held = dst + "/.extra.txt.abcdefghij123.tmp";
        const QString recent = dst + "/.extra.txt.0123456789abc.tmp";
        const QString foreign = dst + "/.extra.txt.tmp";
        for (const QString& path : {held, recent, foreign})
            QVERIFY(writeFileContent(path, "x"));
        for (const QString& path : {dst + '/' + left.first(), held, foreign})
            QVERIFY(setModified(path, 0));
        QFile holding(held);
        QVERIFY(holding.open(QIODevice::ReadOnly));
        FileOperationRun run;
        QVERIFY(copyPathRecursive(src, dst, &run));
        QCOMPARE(run.notes.staleRemoved, (QMap<QString, int>{{dst, 1}}));
        QCOMPARE(temporariesIn(dst), QStringList({".extra.txt.0123456789abc.tmp", ".extra.txt.abcdefghij123.tmp", ".extra.txt.tmp"}));
    }

    void aCancelledRunStopsBetweenFiles()
    {
        makePair();
        CancelFlag cancel(true);
        FileOperationRun run;
        run.cancel = &cancel;
        QVERIFY(!mirrorCopy(src, dst, &run));
        QVERIFY(run.cancelled);
        QCOMPARE(treeState(dst), QStringList({".keep=k", "a.txt=old", "extra.txt=e"}));
    }

    // A link inside the trees is an entry of its own for every operation: copied, moved and
    // removed as a link with its text, never entered. A link to a folder in the destination is
    // replaced by a mirror alone: a copy, update or move leaves it and fails with the reason. The
    // folder it leads to, outside both trees, keeps exactly what it held.
    void aLinkIsAnEntryOfItsOwn_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("before"); // below one base folder: src/, dst/, outside/
        QTest::addColumn<QStringList>("after");  // the destination (for delete: the source's parent)
        QTest::addColumn<bool>("ok");

        const QStringList linkInSource{"src/dlink->../outside", "src/a.txt=a", "dst/extra.txt=e"};
        const QStringList linkInDestination{"src/dlink/k.txt=k", "dst/dlink->../outside"};
        const QStringList linkCopied{"a.txt=a", "dlink->../outside", "extra.txt=e"};
        const QStringList folderForLink{"dlink/", "dlink/k.txt=k"};
        for (const char* operation : {"copy", "update", "move"}) {
            QTest::addRow("%s: a link in the source arrives as a link", operation)
                << operation << linkInSource << linkCopied << true;
            QTest::addRow("%s: a link to a folder in the destination stays, nothing written through it", operation)
                << operation << linkInDestination << QStringList{"dlink->../outside"} << false;
        }
        QTest::newRow("mirror: a link in the source arrives as a link, the extra file goes")
            << "mirror" << linkInSource << QStringList{"a.txt=a", "dlink->../outside"} << true;
        QTest::newRow("mirror: a link in the destination is replaced, nothing behind it emptied")
            << "mirror" << linkInDestination << folderForLink << true;
        QTest::newRow("mirror: an extra link in the destination goes alone")
            << "mirror" << QStringList{"src/a.txt=a", "dst/dlink->../outside"} << QStringList{"a.txt=a"} << true;
        QTest::newRow("mirror: a folder in the way of a link stays, and the mirror fails")
            << "mirror" << QStringList{"src/dlink->../outside", "dst/dlink/k.txt=k"} << folderForLink << false;
        QTest::newRow("delete: a folder holding a link goes, what the link leads to stays")
            << "delete" << QStringList{"src/dlink->../outside", "src/a.txt=a", "dst/"} << QStringList{"dst/"} << true;
    }
    void aLinkIsAnEntryOfItsOwn()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, ok);
        const QString base = dir.filePath(QString::number(++serial));
        QVERIFY(buildTree(base, QStringList{"outside/sub/p.txt=p"} + before));
        const QString source = base + "/src";
        const QString destination = base + "/dst";
        const QStringList sourceBefore = byteTreeState(source);
        FileOperationRun run;
        bool done = false;
        if (operation == "delete")
            done = removePath(source, &run.reason);
        else if (operation == "copy")
            done = copyPathRecursive(source, destination, &run);
        else if (operation == "update")
            done = updateCopyNewer(source, destination, &run);
        else if (operation == "move")
            done = movePath(source, destination, &run);
        else
            done = mirrorCopy(source, destination, &run);
        QVERIFY2(done == ok, qPrintable(run.reason));
        if (!ok && operation != "mirror")
            QVERIFY2(run.reason.contains(QLatin1String("link to a folder")), qPrintable(run.reason));
        QCOMPARE(byteTreeState(base + "/outside"), (QStringList{"sub/", "sub/p.txt=p"}));
        if (operation == "delete") {
            QCOMPARE(byteTreeState(base), (QStringList{"dst/", "outside/", "outside/sub/", "outside/sub/p.txt=p"}));
            return;
        }
        QCOMPARE(byteTreeState(destination), after);
        if (operation == "move" && ok)
            QVERIFY(!onDisk(source).exists);
        else
            QCOMPARE(byteTreeState(source), sourceBefore);
    }

    // What the compare listed through a link to a folder in the destination (t/sub -> elsewhere)
    // stays where it is: copy and update leave the link and say why, never "changed since the
    // analysis"; a mirror puts the source's folder in the link's place whole. Update reads the
    // time of a target that is a link to a file through the link: a newer file there is kept.
    void aLinkInTheDestinationIsNotTurnedIntoAnotherEntry_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("before"); // below one base folder: src/, dst/, elsewhere/
        QTest::addColumn<QStringList>("after");  // the destination
        QTest::addColumn<QString>("reason");     // a part of the failure's reason; empty: none

        const QStringList throughFolderLink{"src/t/sub/deep.txt=new@2000", "src/t/top.txt=top@1000",
                                            "dst/t/sub->../../elsewhere", "dst/t/top.txt=old"};
        const QStringList linkKept{"t/", "t/sub->../../elsewhere", "t/top.txt=top"};
        for (const char* operation : {"copy", "update"})
            QTest::addRow("%s: a link to a folder stays and the step says why", operation)
                << operation << throughFolderLink << linkKept << "link to a folder";
        QTest::newRow("mirror: the source's folder takes the link's place whole")
            << "mirror" << throughFolderLink << QStringList{"t/", "t/sub/", "t/sub/deep.txt=new", "t/top.txt=top"}
            << QString();
        QTest::newRow("update: a link to a newer file is kept")
            << "update" << QStringList{"src/t/f.txt=older", "dst/t/f.txt->../../elsewhere/deep.txt"}
            << QStringList{"t/", "t/f.txt->../../elsewhere/deep.txt"} << QString();
    }
    void aLinkInTheDestinationIsNotTurnedIntoAnotherEntry()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, reason);
        const QString base = dir.filePath(QString::number(++serial));
        QVERIFY(buildTree(base, QStringList{"elsewhere/deep.txt=older@1000"} + before));
        const QString source = base + "/src/t";
        const QString destination = base + "/dst";
        // As the compare lists it: through the links.
        ListedEntries listed;
        QDirIterator entries(destination, QDir::AllEntries | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (entries.hasNext()) {
            const QString path = entries.next();
            listed.insert(path, *listedStateOf(onDisk(path)));
        }
        FileOperationRun run;
        run.listed = &listed;
        bool done = false;
        if (operation == "copy")
            done = copyPathRecursive(source, destination + "/t", &run);
        else if (operation == "update")
            done = updateCopyNewer(source, destination + "/t", &run);
        else
            done = mirrorCopy(source, destination + "/t", &run);
        const QString failures = run.failures.join('\n');
        QVERIFY2(done == reason.isEmpty(), qPrintable(failures));
        QVERIFY2(run.reason.contains(reason), qPrintable(run.reason));
        QVERIFY2(!failures.contains(QLatin1String("changed since")), qPrintable(failures));
        QCOMPARE(byteTreeState(destination), after);
        QCOMPARE(byteTreeState(base + "/elsewhere"), QStringList{"deep.txt=older"});
    }

    // Names that are not UTF-8 ("c\xE9", "only\xFF") are copied, replaced, updated, moved and
    // removed like any other; none is left behind or skipped while the operation says it succeeded.
    void namesThatAreNotUtf8GoEverywhere_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("after");
        const QStringList copied{"c\\xE9=c", "d\\xFF/", "d\\xFF/x.txt=x", "n\\xE9=new", "v.txt=v"};
        QTest::newRow("copy") << "copy" << copied + QStringList{"only\\xFF=o"};
        QTest::newRow("update") << "update" << copied + QStringList{"only\\xFF=o"};
        QTest::newRow("mirror") << "mirror" << copied;
        QTest::newRow("move") << "move" << copied + QStringList{".hid=h", "only\\xFF=o"};
    }
    void namesThatAreNotUtf8GoEverywhere()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, after);
        after.sort();
        QTemporaryDir base;
        const QByteArray root = fileSystemBytes(base.path());
        QVERIFY(buildByteTree(root, {"src/v.txt=v", "src/.hid=h", "src/c\xE9=c", "src/n\xE9=new@5000",
                                     "src/d\xFF/x.txt=x", "dst/n\xE9=old", "dst/only\xFF=o"}));
        const QString source = base.filePath("src");
        const QString destination = base.filePath("dst");
        FileOperationRun run;
        const auto primitive = operation == "copy"     ? copyPathRecursive
                               : operation == "update" ? updateCopyNewer
                               : operation == "move"   ? movePath
                                                       : mirrorCopy;
        QVERIFY2(primitive(source, destination, &run), qPrintable(run.reason));
        QCOMPARE(byteTreeState(destination), after);
        QCOMPARE(onDisk(source).exists, operation != "move");
        // QTemporaryDir cannot remove what it cannot name.
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), base.path()}), 0);
    }

    // A copy that runs out of room says why in the system's words, and leaves the old file.
    void aFailedCopySaysWhy()
    {
        FullDisk disk;
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        makePair();
        QVERIFY(writeFileContent(src + "/big.bin", QByteArray(256 * 1024, 'b')));
        const QString target = disk.filePath(QStringLiteral("big.bin"));
        QVERIFY(writeFileContent(target, "old"));
        QVERIFY(disk.fill());
        FileOperationRun run;
        const bool copied = copyPathRecursive(src + "/big.bin", target, &run);
        disk.release();
        QVERIFY(!copied);
        QVERIFY2(run.reason.contains(QLatin1String("No space left on device"))
                     || run.reason.contains(QLatin1String("File too large")),
                 qPrintable(run.reason));
        QCOMPARE(readTestFile(target), QByteArray("old"));
    }

    // A removal the system refuses (a read-only file system; for an account other than root, a
    // folder it may not write) fails with the system's reason, not with a change that never happened.
    void aRemovalTheSystemRefusesSaysWhy()
    {
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QByteArray mountPoint = QFile::encodeName(place.path());
        const bool root = ::geteuid() == 0;
        if (root && ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("root cannot mount a file system here");
        const QString folder = place.filePath(QStringLiteral("gone"));
        QVERIFY(buildTree(folder, {"g.txt=g", "sub/h.txt=h"}));
        const ListedEntries listed = listedAsNow(folder);
        const bool locked = root
            ? ::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0
            : QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QString reason;
        const bool removed =
            locked && removeFolderAsListed(folder, listed, [](const QString&, const QString&) {}, &reason);
        if (root)
            ::umount2(mountPoint.constData(), MNT_DETACH);
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(locked);
        QVERIFY(!removed);
        const QString why = QString::fromLocal8Bit(std::strerror(root ? EROFS : EACCES));
        QVERIFY2(reason.contains(why), qPrintable(reason));
        QVERIFY2(!reason.contains(QLatin1String("since the analysis")), qPrintable(reason));
    }

    // A move that runs out of room keeps its source whole and takes away the part of the copy it
    // had made, folders included.
    void aFailedMoveLeavesNoPartialCopy()
    {
        FullDisk disk;
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        makePair();
        QVERIFY(writeFileContent(src + "/sub/deep/big.bin", QByteArray(256 * 1024, 'b')));
        const QStringList before = treeState(src);
        const QString target = disk.filePath(QStringLiteral("moved/here"));
        QVERIFY(disk.fill());
        FileOperationRun run;
        const bool moved = movePath(src, target, &run);
        disk.release();
        QVERIFY(!moved);
        QVERIFY2(run.reason.contains(disk.writeFailure()), qPrintable(run.reason));
        QCOMPARE(treeState(src), before);
        QVERIFY(!onDisk(disk.filePath(QStringLiteral("moved"))).exists);
    }

    // A copy says done only of a whole file: a source written to while its bytes are copied is
    // copied again, and one written to every time fails its step, keeps the old target and leaves
    // nothing of the copy behind; a move then leaves nothing of itself at all and says the source
    // was kept. The source grows by a byte at each change, which no clock's coarseness can hide.
    void aSourceChangedWhileCopiedArrivesWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("changes"); // how many of the file's copies the source changes under
        for (const char* operation : {"copy", "update", "mirror", "move", "move to another file system"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: changed once").arg(operation))) << QString(operation) << 1;
            QTest::newRow(qPrintable(QStringLiteral("%1: changes every time").arg(operation)))
                << QString(operation) << INT_MAX;
        }
    }

    void aSourceChangedWhileCopiedArrivesWholeOrNotAtAll()
    {
        QFETCH(QString, operation);
        QFETCH(int, changes);
        const bool move = operation.startsWith(QLatin1String("move"));
        QTemporaryDir other(QStringLiteral("/dev/shm/ombre-move-XXXXXX"));
        const bool elsewhere = operation.endsWith(QLatin1String("file system"));
        if (elsewhere && (!other.isValid() || onDisk(other.path()).device == onDisk(dir.path()).device))
            QSKIP("No second file system to move to");
        const QString base = dir.filePath(QString::number(++serial));
        const QString source = base + "/src";
        const QString target = (elsewhere ? other.path() : base) + "/dst";
        // Copied in name order: a.txt and sub/ arrive before z.txt changes under its copy.
        QVERIFY(buildTree(source, {"a.txt=a", "sub/b.txt=b", "z.txt=new@5000"}));
        QVERIFY(buildTree(target, {"z.txt=old"}));
        const QStringList targetBefore = treeState(target);
        int changed = 0;
        FileOperationRun run;
        run.afterContent = growUnderItsCopy(QStringLiteral("z.txt"), changes, &changed);
        const bool done = runOperation(operation, source, target, &run);
        const QStringList sourceNow = treeState(source);
        if (changes == 1) {
            QVERIFY2(done, qPrintable(run.failures.join('\n')));
            QCOMPARE(treeState(target), QStringList({"a.txt=a", "sub/", "sub/b.txt=b", "z.txt=new!"}));
            QCOMPARE(onDisk(source).exists, !move);
            return;
        }
        QVERIFY(!done);
        QCOMPARE(sourceNow, QStringList({"a.txt=a", "sub/", "sub/b.txt=b", QStringLiteral("z.txt=new%1").arg(QString(changed, '!'))}));
        // A copy goes on past the failed file; the old one stays, with no temporary file beside it.
        QCOMPARE(treeState(target), move ? targetBefore : QStringList({"a.txt=a", "sub/", "sub/b.txt=b", "z.txt=old"}));
        QVERIFY2(run.reason.contains(sourceChangedWhileCopied(source + "/z.txt")), qPrintable(run.reason));
        if (move)
            QVERIFY2(run.failures.last().contains(QLatin1String("the source was kept")), qPrintable(run.failures.last()));
    }

    // A move that fails part way, however it fails, leaves nothing of itself at the destination
    // (no file, no folder it made, no temporary file), keeps its source whole and says so.
    void aFailedMoveLeavesNothingOfItself_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("elsewhere"); // to another file system
        for (const char* failure : {"a cancel", "a copy the disk refuses", "a source changed every time"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 within one file system").arg(failure))) << QString(failure) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 to another file system").arg(failure))) << QString(failure) << true;
        }
    }

    void aFailedMoveLeavesNothingOfItself()
    {
        QFETCH(QString, failure);
        QFETCH(bool, elsewhere);
        QTemporaryDir other(QStringLiteral("/dev/shm/ombre-move-XXXXXX"));
        if (elsewhere && (!other.isValid() || onDisk(other.path()).device == onDisk(dir.path()).device))
            QSKIP("No second file system to move to");
        const QString base = dir.filePath(QString::number(++serial));
        const QString source = base + "/src";
        // Within one file system only a destination already there is no rename: the move goes
        // into it. To another, it makes its folders.
        const QString destination = (elsewhere ? other.path() : base) + "/dst";
        const QString target = elsewhere ? destination + "/moved" : destination;
        if (!elsewhere)
            QVERIFY(buildTree(destination, {"keep.txt=k"}));
        const QStringList destinationBefore = treeState(destination);
        // Copied in name order: a.txt and sub/ arrive before z.txt fails.
        QVERIFY(buildTree(source, {"a.txt=a", "sub/b.txt=b", "z.txt=z"}));
        const auto names = [](QStringList state) {
            for (QString& line : state)
                line = line.section(QLatin1Char('='), 0, 0);
            return state;
        };
        const QStringList before = names(treeState(source));
        CancelFlag cancel{false};
        FileOperationRun run;
        run.cancel = &cancel;
        if (failure == QLatin1String("a copy the disk refuses"))
            run.copyFile = failingFor(QStringLiteral("z.txt"));
        int changed = 0;
        const auto grow = growUnderItsCopy(QStringLiteral("z.txt"), INT_MAX, &changed);
        run.afterContent = [&](const QString& path) {
            if (failure == QLatin1String("a cancel") && path.endsWith(QLatin1String("/sub/b.txt")))
                cancel = true;
            if (failure == QLatin1String("a source changed every time"))
                grow(path);
        };
        QVERIFY(!movePath(source, target, &run));
        QCOMPARE(names(treeState(source)), before);
        QCOMPARE(onDisk(destination).exists, !elsewhere);
        QCOMPARE(treeState(destination), destinationBefore);
        QVERIFY2(run.failures.last().contains(QLatin1String("the source was kept")), qPrintable(run.failures.join('\n')));
    }

    // A step that cannot be done fails with what stopped it and where, in the system's words:
    // a folder deeper than a path may reach is no source that vanished, and a source file the
    // account may not read is named, not the target it was to reach. Run as an ordinary account.
    void aFailedStepNamesWhatStoppedIt_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("copy: a chain deeper than a path may reach") << "copy" << "deep";
        QTest::newRow("update: a chain deeper than a path may reach") << "update" << "deep";
        QTest::newRow("mirror: a chain deeper than a path may reach") << "mirror" << "deep";
        QTest::newRow("copy: a source file the account may not read") << "copy" << "unreadable";
        QTest::newRow("update: a source file the account may not read") << "update" << "unreadable";
    }
    void aFailedStepNamesWhatStoppedIt()
    {
        QFETCH(QString, operation);
        QFETCH(QString, fixture);
        const OtherAccount other;
        QVERIFY(other.isValid());
        const QString seen = other.run([root = other.folder(), operation, fixture] {
            const QString from = root + "/from";
            const QString to = root + "/to";
            if (!buildTree(from, {"a.txt=a"}) || !buildTree(to, {}))
                return QStringLiteral("<no trees>");
            QString failing; // the source path the failure is to name
            QString why;
            if (fixture == "deep") {
                const QString chain = buildDeepChain(from, QString(202, QLatin1Char('d')), 24);
                if (chain.isEmpty())
                    return QStringLiteral("<no chain>");
                // The first folder of the chain that a whole path cannot name.
                failing = from;
                for (const QString& part : chain.split(QLatin1Char('/'))) {
                    failing += QLatin1Char('/') + part;
                    if (fileSystemBytes(failing).size() >= PATH_MAX)
                        break;
                }
                why = QStringLiteral("File name too long");
            } else {
                failing = from + "/a.txt";
                QFile::setPermissions(failing, QFileDevice::WriteOwner);
                why = QStringLiteral("Permission denied");
            }
            FileOperationRun run;
            const bool done = operation == "copy"     ? copyPathRecursive(from, to, &run)
                              : operation == "update" ? updateCopyNewer(from, to, &run)
                                                      : mirrorCopy(from, to, &run);
            return QStringLiteral("%1; %2").arg(done ? "done" : "failed", run.failures.join(QLatin1Char('|')))
                .replace(failing, QStringLiteral("<failing>"))
                .replace(why, QStringLiteral("<why>"));
        });
        QCOMPARE(seen, QStringLiteral("failed; <failing>: <why>"));
    }

    // An ordinary account moving entries of another account to another file system (a tmpfs
    // mounted for the test) cannot give the copies their owner, as mv would not either: nothing
    // is moved, the source stays whole and nothing of it is left at the destination.
    void aMoveThatCannotKeepAnOwnerMovesNothing_data()
    {
        QTest::addColumn<QByteArray>("entry"); // made by root in the account's folder
        QTest::newRow("a file of another account") << QByteArray("theirs.txt");
        QTest::newRow("a link of another account") << QByteArray("theirs-link");
    }
    void aMoveThatCannotKeepAnOwnerMovesNothing()
    {
        QFETCH(QByteArray, entry);
        if (!OtherAccount::switchesAccount())
            QSKIP("Only root may make entries of another account and mount a file system");
        const OtherAccount other;
        QVERIFY(other.isValid());
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        const QByteArray memory = QFile::encodeName(mountPoint.path());
        if (::mount("tmpfs", memory.constData(), "tmpfs", 0, "size=8m,mode=1777") != 0)
            QSKIP("No tmpfs can be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(memory.constData(), MNT_DETACH); });
        const QByteArray source = QFile::encodeName(other.folder()) + "/src";
        QCOMPARE(::mkdir(source.constData(), 0755), 0);
        QVERIFY(writeFileContent(QFile::decodeName(source + "/mine.txt"), "m"));
        if (entry.endsWith("link"))
            QCOMPARE(::symlink("mine.txt", (source + '/' + entry).constData()), 0);
        else
            QVERIFY(writeFileContent(QFile::decodeName(source + '/' + entry), "t"));
        QCOMPARE(::lchown((source + "/mine.txt").constData(), OtherAccount::kNobody, OtherAccount::kNobody), 0);
        QCOMPARE(::lchown(source.constData(), OtherAccount::kNobody, OtherAccount::kNobody), 0);
        const QString seen = other.run([&] {
            FileOperationRun run;
            const QString target = QFile::decodeName(memory) + "/moved";
            const bool moved = movePath(QFile::decodeName(source), target, &run);
            return QStringLiteral("moved %1, source %2, target %3: %4")
                .arg(moved ? "yes" : "no", byteTreeState(QFile::decodeName(source)).join(','),
                     onDisk(target).exists ? "made" : "none", run.reason);
        });
        const QString kept = QStringLiteral("moved no, source %1, target none: ")
                                 .arg(QStringList{"mine.txt=m", entry.endsWith("link") ? entry + "->mine.txt" : entry + "=t"}.join(','));
        QVERIFY2(seen.startsWith(kept) && seen.contains(QLatin1String("cannot be kept")), qPrintable(seen));
    }

    // The tab's copy, update, "update both sides" and mirror of one row, whatever each side holds
    // under its name and whichever is newer, as the compare listed it: every file is on some side
    // afterwards in its newest version (for a copy, in its source's; a mirror may take away what
    // its source lacks), nothing is written through a link, an update never lets an older entry
    // take the place of a newer one that is no folder, and a folder put in the place of anything
    // else arrives whole, dot-named entries included.
    void theTabsOperationsLoseNothingWhateverTheKinds_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("leftNewer");
        for (const char* operation : {"copy", "update", "update both", "mirror"}) {
            for (const auto& left : entrykinds::kKinds) {
                for (const auto& right : entrykinds::kKinds) {
                    // Each operation starts from an entry of the side it copies; "update both" from both.
                    if (left.second.isEmpty() || (right.second.isEmpty() && qstrcmp(operation, "update both") == 0))
                        continue;
                    for (const bool leftNewer : {true, false}) {
                        QTest::addRow("%s: %s over %s, the %s newer", operation, left.first, right.first,
                                      leftNewer ? "left" : "right")
                            << QString::fromLatin1(operation) << QString::fromLatin1(left.first)
                            << QString::fromLatin1(right.first) << leftNewer;
                    }
                }
            }
        }
    }

    void theTabsOperationsLoseNothingWhateverTheKinds()
    {
        QFETCH(QString, operation);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, leftNewer);
        QTemporaryDir dir;
        QVERIFY(entrykinds::buildKindPair(dir.path(), left, right, leftNewer));
        const QString leftEntry = dir.filePath("L/") + entrykinds::kName;
        const QString rightEntry = dir.filePath("R/") + entrykinds::kName;
        // What the operation may replace does not count: a copy's or a mirror's target, and an
        // update's older side where the newer one holds no folder to merge into.
        const bool update = operation.startsWith(QLatin1String("update"));
        const QString& newerKind = leftNewer ? left : right;
        entrykinds::FileCensus before = entrykinds::FileCensus::of(dir.path());
        if (!update)
            before.right.clear();
        else if (!entrykinds::isFolderKind(newerKind))
            (leftNewer ? before.right : before.left).clear();
        const QStringList outside = entrykinds::entryState(dir.filePath("out"));
        const PerSide<QStringList> entries{{entrykinds::entryState(leftEntry), entrykinds::entryState(rightEntry)}};
        // What the compare showed on both sides, as the tab hands it to the operation.
        ListedEntries listed;
        const QList<FolderDiffItem> rows =
            compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {});
        for (const FolderDiffItem& row : rows) {
            for (const Side side : kBothSides) {
                const QString root = dir.filePath(side == Side::Left ? "L/" : "R/");
                listed.insert(row.hasEntry(side) ? row.path(side) : root + row.name,
                              row.hasEntry(side) ? listedOnSide(row, side) : std::nullopt);
            }
        }
        FileOperationRun run;
        run.listed = &listed;
        bool ok = false;
        if (operation == "copy") {
            ok = copyPathRecursive(leftEntry, rightEntry, &run);
        } else if (operation == "update") {
            ok = updateCopyNewer(leftEntry, rightEntry, &run);
        } else if (operation == "update both") {
            ok = updateCopyNewer(leftEntry, rightEntry, &run);
            run.filesDone = 0;
            ok = ok && updateCopyNewer(rightEntry, leftEntry, &run);
        } else {
            ok = mirrorCopy(leftEntry, rightEntry, &run);
        }

        QCOMPARE(entrykinds::FileCensus::lost(before, entrykinds::FileCensus::of(dir.path())), QStringList());
        QCOMPARE(entrykinds::entryState(dir.filePath("out")), outside);
        if (ok != run.reason.isEmpty())
            QFAIL(qPrintable(QStringLiteral("ok %1 with the reason \"%2\"").arg(ok).arg(run.reason)));
        if (update && !entrykinds::isFolderKind(newerKind) && newerKind != QLatin1String("nothing")) {
            const Side newer = leftNewer ? Side::Left : Side::Right;
            QCOMPARE(entrykinds::entryState(newer == Side::Left ? leftEntry : rightEntry), entries[newer]);
        }
        // A folder that now stands where something else stood came whole.
        for (const Side to : kBothSides) {
            const QString& toKind = to == Side::Left ? left : right;
            const QString& fromKind = to == Side::Left ? right : left;
            const QString target = to == Side::Left ? leftEntry : rightEntry;
            const OnDisk now = onDisk(target);
            if (entrykinds::isFolderKind(fromKind) && !entrykinds::isFolderKind(toKind) && now.isDir && !now.isLink
                && entrykinds::entryState(target) != entries[to])
                QCOMPARE(entrykinds::entryState(target), entries[otherSide(to)]);
        }
    }
};

QTEST_GUILESS_MAIN(FileOperationsTest)
#include "tst_fileoperations.moc"
