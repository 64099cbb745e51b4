#include "ByteNamedTree.h"
#include "core/FileSystemName.h"
#include "disktools/engine/DuplicateDeletion.h"
#include "disktools/engine/DuplicateSearch.h"
#include "folder/FileOperations.h"

#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>



namespace {

// What stands in for the disk while a deletion runs.
enum class StandIn {
    None,
    // Another deletion of the same group, keeping the first one's copy and deleting its twin,
    // runs right before the first removes its copy.
    SecondDeletion,
    // Everything below "share" reports another device with the same inode numbers, as a FUSE
    // re-mount does; "share" itself is a link to "data", so its files are data's seen again.
    OtherDevice,
};

QStringList underRoot(const QString& root, const QByteArrayList& names)
{
    QStringList paths;
    for (const QByteArray& name : names)
        paths << root + QLatin1Char('/') + fileSystemString(name);
    return paths;
}

} // namespace

class DuplicateDeletionTest : public QObject
{
    Q_OBJECT

private slots:
    void deletesOnlyTheCheckedCopy_data();
    void deletesOnlyTheCheckedCopy();
    void aTwinThatIsNoFileAnyMoreIsNeverWaitedOn_data();
    void aTwinThatIsNoFileAnyMoreIsNeverWaitedOn();
    void aCopyLeftAsideByAKilledDeletionIsFoundAgain_data();
    void aCopyLeftAsideByAKilledDeletionIsFoundAgain();
    void aCopyLeftAsideIsPutBackWhateverItsNameLength_data();
    void aCopyLeftAsideIsPutBackWhateverItsNameLength();
    void aTwinSwappedForTheCopyAtItsCheckIsNoTwin_data();
    void aTwinSwappedForTheCopyAtItsCheckIsNoTwin();
};

void DuplicateDeletionTest::deletesOnlyTheCheckedCopy_data()
{
    QTest::addColumn<QByteArrayList>("files"); // as writeByteNamedEntry takes them
    QTest::addColumn<QByteArrayList>("checked");
    QTest::addColumn<QByteArrayList>("kept");
    QTest::addColumn<StandIn>("standIn");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QByteArrayList>("left"); // every entry below the root afterwards, as byteNamedEntries gives them

    const QByteArray latin = "caf\xE9.jpg";
    const QByteArray replaced = "caf\xEF\xBF\xBD.jpg"; // what a decoder makes of the Latin-1 name
    QTest::newRow("Latin-1 file beside its U+FFFD twin")
        << QByteArrayList{"photos/" + latin + "=picture", "backup/" + latin + "=picture",
                          "photos/" + replaced + "=unrelated, no copy"}
        << QByteArrayList{"photos/" + latin} << QByteArrayList{"backup/" + latin} << StandIn::None << 1
        << QByteArrayList{"backup/", "backup/" + latin + "=picture", "photos/", "photos/" + replaced + "=unrelated, no copy"};
    QTest::newRow("Latin-1 folder beside its U+FFFD twin")
        << QByteArrayList{"\xE9t\xE9/f=summer", "\xEF\xBF\xBDt\xEF\xBF\xBD/f=summer"}
        << QByteArrayList{"\xE9t\xE9/f"} << QByteArrayList{"\xEF\xBF\xBDt\xEF\xBF\xBD/f"} << StandIn::None << 1
        << QByteArrayList{"\xE9t\xE9/", "\xEF\xBF\xBDt\xEF\xBF\xBD/", "\xEF\xBF\xBDt\xEF\xBF\xBD/f=summer"};
    QTest::newRow("Latin-1 duplicate alone")
        << QByteArrayList{"a/" + latin + "=picture", "b/" + latin + "=picture"} << QByteArrayList{"a/" + latin}
        << QByteArrayList{"b/" + latin} << StandIn::None << 1 << QByteArrayList{"a/", "b/", "b/" + latin + "=picture"};
    QTest::newRow("two deletions of one group at once")
        << QByteArrayList{"video.mkv=frames", "video-copy.mkv=frames"} << QByteArrayList{"video.mkv"}
        << QByteArrayList{"video-copy.mkv"} << StandIn::SecondDeletion << 1 << QByteArrayList{"video-copy.mkv=frames"};
    QTest::newRow("one file through a second device, its first path checked")
        << QByteArrayList{"data/thesis.odt=chapters"} << QByteArrayList{"data/thesis.odt"}
        << QByteArrayList{"share/thesis.odt"} << StandIn::OtherDevice << 0
        << QByteArrayList{"data/", "data/thesis.odt=chapters", "share->data"};
    QTest::newRow("one file through a second device, its second path checked")
        << QByteArrayList{"data/thesis.odt=chapters"} << QByteArrayList{"share/thesis.odt"}
        << QByteArrayList{"data/thesis.odt"} << StandIn::OtherDevice << 0
        << QByteArrayList{"data/", "data/thesis.odt=chapters", "share->data"};
    QTest::newRow("a copy on a second device beside the file seen again")
        << QByteArrayList{"data/thesis.odt=chapters", "data/thesis-copy.odt=chapters"}
        << QByteArrayList{"data/thesis-copy.odt"} << QByteArrayList{"share/thesis.odt", "data/thesis.odt"}
        << StandIn::OtherDevice << 1 << QByteArrayList{"data/", "data/thesis.odt=chapters", "share->data"};
}

void DuplicateDeletionTest::deletesOnlyTheCheckedCopy()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArrayList, checked);
    QFETCH(QByteArrayList, kept);
    QFETCH(StandIn, standIn);
    QFETCH(int, deleted);
    QFETCH(QByteArrayList, left);

    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // QTemporaryDir reaches no name that is not UTF-8.
    const auto removeTree = qScopeGuard([&dir] { removePath(dir.path()); });
    for (const QByteArray& file : files)
        QVERIFY(writeByteNamedEntry(root, file));
    DeletionHooks hooks;
    DeletionOutcome second;
    if (standIn == StandIn::SecondDeletion) {
        hooks.beforeRemoval = [&](const QString&) {
            if (second.deleted + second.failed == 0)
                second = deleteExtraCopies({CopiesToDelete{underRoot(dir.path(), kept), underRoot(dir.path(), checked)}},
                                           nullptr);
        };
    }
    if (standIn == StandIn::OtherDevice) {
        QVERIFY(writeByteNamedEntry(root, "share->data"));
        const QString share = dir.filePath("share");
        hooks.identity = [share](const QString& path, FolderIdentity* identity) {
            if (!entryIdentityAt(path, identity))
                return false;
            if (path == share || path.startsWith(share + QLatin1Char('/')))
                identity->device += 1;
            return true;
        };
    }

    const DeletionOutcome outcome = deleteExtraCopies(
        {CopiesToDelete{underRoot(dir.path(), checked), underRoot(dir.path(), kept)}}, nullptr, hooks);
    QCOMPARE(byteNamedEntries(root), left);
    QCOMPARE(outcome.deleted, deleted);
    QCOMPARE(outcome.failed, checked.size() - deleted);
    if (standIn == StandIn::SecondDeletion)
        QCOMPARE(second.deleted, 0);
}

// The kept twin of a found pair becomes something that is no file between the search and the
// deletion: the deletion neither waits on it nor takes it for a twin, and the ticked copy is back
// under its own name.
void DuplicateDeletionTest::aTwinThatIsNoFileAnyMoreIsNeverWaitedOn_data()
{
    QTest::addColumn<QByteArray>("becomes"); // what stands at the twin's name: "|" a pipe, "->" a link to one
    QTest::newRow("a named pipe") << QByteArray("|");
    QTest::newRow("a link to a named pipe") << QByteArray("->");
}

void DuplicateDeletionTest::aTwinThatIsNoFileAnyMoreIsNeverWaitedOn()
{
    QFETCH(QByteArray, becomes);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    QVERIFY(writeByteNamedEntry(root, "photos/a.jpg=picture"));
    QVERIFY(writeByteNamedEntry(root, "backup/a.jpg=picture"));
    const DuplicateSearchResult found = findDuplicates(dir.path(), nullptr);
    QCOMPARE(found.groups.size(), 1);
    const QString copy = dir.filePath("photos/a.jpg");
    const QString twin = dir.filePath("backup/a.jpg");
    QCOMPARE(QSet<QString>(found.groups[0].paths.cbegin(), found.groups[0].paths.cend()), (QSet<QString>{copy, twin}));

    const QByteArray pipe = becomes == "|" ? QFile::encodeName(twin) : root + "/pipe";
    QCOMPARE(::unlink(QFile::encodeName(twin).constData()), 0);
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    if (becomes == "->")
        QCOMPARE(::symlink("../pipe", QFile::encodeName(twin).constData()), 0);

    std::atomic<bool> finished{false};
    DeletionOutcome outcome;
    std::thread deletion([&] {
        outcome = deleteExtraCopies({CopiesToDelete{{copy}, {twin}}}, nullptr);
        finished = true;
    });
    // A deletion that waits on the pipe is let go by a writer that writes nothing, once the
    // check below has failed.
    const auto release = qScopeGuard([&] {
        while (!finished) {
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            std::this_thread::yield();
        }
        deletion.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    QCOMPARE(outcome.deleted, 0);
    QCOMPARE(outcome.failed, 1);
    QCOMPARE(byteNamedEntries(root, "photos/"), QByteArrayList{"photos/a.jpg=picture"});
}

// A deletion killed between moving a copy aside and removing it left the copy under a hidden name
// ".<name>.ombrelayne-deleting-<random>": the next search finds it again, under the name it had,
// or under the hidden one where that name has been taken since. Other hidden names stay hidden.
void DuplicateDeletionTest::aCopyLeftAsideByAKilledDeletionIsFoundAgain_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArrayList>("group"); // relative paths, sorted; empty: no group
    QTest::addColumn<QByteArrayList>("left");

    const QByteArray aside = "trash/.photo.jpg.ombrelayne-deleting-5f3a9c01";
    QTest::newRow("put back under its name")
        << QByteArrayList{"keep/photo.jpg=picture", aside + "=picture"}
        << QByteArrayList{"keep/photo.jpg", "trash/photo.jpg"}
        << QByteArrayList{"keep/", "keep/photo.jpg=picture", "trash/", "trash/photo.jpg=picture"};
    QTest::newRow("its name taken since: found under the hidden one")
        << QByteArrayList{"keep/photo.jpg=picture", "trash/photo.jpg=another", aside + "=picture"}
        << QByteArrayList{"keep/photo.jpg", aside}
        << QByteArrayList{"keep/", "keep/photo.jpg=picture", "trash/", aside + "=picture", "trash/photo.jpg=another"};
    QTest::newRow("a Latin-1 name put back")
        << QByteArrayList{"keep/caf\xE9=picture", "trash/.caf\xE9.ombrelayne-deleting-77=picture"}
        << QByteArrayList{"keep/caf\xE9", "trash/caf\xE9"}
        << QByteArrayList{"keep/", "keep/caf\xE9=picture", "trash/", "trash/caf\xE9=picture"};
    QTest::newRow("a hidden name of another form stays hidden")
        << QByteArrayList{"keep/photo.jpg=picture", "trash/.photo.jpg.ombrelayne-deleting-notours=picture"}
        << QByteArrayList{}
        << QByteArrayList{"keep/", "keep/photo.jpg=picture", "trash/", "trash/.photo.jpg.ombrelayne-deleting-notours=picture"};
}

void DuplicateDeletionTest::aCopyLeftAsideByAKilledDeletionIsFoundAgain()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArrayList, group);
    QFETCH(QByteArrayList, left);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto removeTree = qScopeGuard([&dir] { removePath(dir.path()); });
    for (const QByteArray& file : files)
        QVERIFY(writeByteNamedEntry(root, file));
    const DuplicateSearchResult found = findDuplicates(dir.path(), nullptr);
    QByteArrayList paths;
    for (const DuplicateFinderGroup& each : found.groups) {
        for (const QString& path : each.paths)
            paths << fileSystemBytes(path).mid(root.size() + 1);
    }
    std::sort(paths.begin(), paths.end());
    QCOMPARE(paths, group);
    QCOMPARE(byteNamedEntries(root), left);
}

// The deletion is stopped right after it moved the copy aside, as a kill would stop it; the next
// search puts the copy back under its name, whatever that name's length up to the longest a
// folder entry may have, and never over a file that has taken the name since.
void DuplicateDeletionTest::aCopyLeftAsideIsPutBackWhateverItsNameLength_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("nameTaken");
    QTest::newRow("1 byte") << QByteArray("p") << false;
    QTest::newRow("216 bytes") << QByteArray(212, 'p') + ".jpg" << false;
    QTest::newRow("217 bytes") << QByteArray(213, 'p') + ".jpg" << false;
    QTest::newRow("255 bytes") << QByteArray(251, 'p') + ".jpg" << false;
    QTest::newRow("255 bytes, Latin-1") << QByteArray(250, 'p') + "\xE9.jpg" << false;
    QTest::newRow("255 bytes, the name taken since") << QByteArray(251, 'p') + ".jpg" << true;
}

void DuplicateDeletionTest::aCopyLeftAsideIsPutBackWhateverItsNameLength()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, nameTaken);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto removeTree = qScopeGuard([&dir] { removePath(dir.path()); });
    QVERIFY(writeByteNamedEntry(root, "keep/" + name + "=picture"));
    QVERIFY(writeByteNamedEntry(root, "trash/" + name + "=picture"));
    const QString copy = underRoot(dir.path(), {"trash/" + name}).first();
    DeletionHooks hooks;
    int stopped = 0;
    hooks.movedAside = [&](const QString&) {
        ++stopped;
        return false;
    };
    const DeletionOutcome outcome =
        deleteExtraCopies({CopiesToDelete{{copy}, underRoot(dir.path(), {"keep/" + name})}}, nullptr, hooks);
    QCOMPARE(stopped, 1);
    QCOMPARE(outcome.failed, 1);
    QVERIFY(!byteNamedEntries(root, "trash/").contains("trash/" + name + "=picture"));
    if (nameTaken)
        QVERIFY(writeByteNamedEntry(root, "trash/" + name + "=another"));

    const DuplicateSearchResult found = findDuplicates(dir.path(), nullptr);
    QCOMPARE(found.groups.size(), 1);
    QCOMPARE(found.groups.first().paths.size(), 2);
    const QByteArrayList left = byteNamedEntries(root, "trash/");
    if (!nameTaken) {
        QVERIFY(found.groups.first().paths.contains(copy));
        QCOMPARE(left, QByteArrayList{"trash/" + name + "=picture"});
        return;
    }
    // Still aside, beside the file that took the name, and found there.
    QCOMPARE(left.size(), 3);
    QVERIFY(left.contains("trash/" + name + "=another"));
    QVERIFY(left.at(0).startsWith("trash/.ombrelayne-deleting-"));
    QCOMPARE(left.at(1), left.at(0) + name + "=picture");
    QVERIFY(found.groups.first().paths.contains(fileSystemString(root + '/' + left.at(1).chopped(8))));
}

// The twin has passed every check by its name, and then its name is made to lead to the copy
// itself: the files opened are one, and the copy, the last one, stays.
void DuplicateDeletionTest::aTwinSwappedForTheCopyAtItsCheckIsNoTwin_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("a link to the copy") << false;
    QTest::newRow("a hard link to the copy") << true;
}

void DuplicateDeletionTest::aTwinSwappedForTheCopyAtItsCheckIsNoTwin()
{
    QFETCH(bool, hardLink);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    QVERIFY(writeByteNamedEntry(root, "photos/a.jpg=picture"));
    QVERIFY(writeByteNamedEntry(root, "backup/a.jpg=picture"));
    const QString copy = dir.filePath("photos/a.jpg");
    const QString twin = dir.filePath("backup/a.jpg");
    DeletionHooks hooks;
    int swapped = 0;
    hooks.beforeTwinRead = [&](const QString& asidePath, const QString& checked) {
        const QByteArray target = fileSystemBytes(asidePath);
        const QByteArray name = fileSystemBytes(checked);
        if (::unlink(name.constData()) == 0
            && (hardLink ? ::link(target.constData(), name.constData()) : ::symlink(target.constData(), name.constData()))
                   == 0)
            ++swapped;
    };
    const DeletionOutcome outcome = deleteExtraCopies({CopiesToDelete{{copy}, {twin}}}, nullptr, hooks);
    QCOMPARE(swapped, 1);
    QCOMPARE(outcome.deleted, 0);
    QCOMPARE(outcome.failed, 1);
    QCOMPARE(byteNamedEntries(root, "photos/"), QByteArrayList{"photos/a.jpg=picture"});
}

QTEST_GUILESS_MAIN(DuplicateDeletionTest)
#include "tst_duplicatedeletion.moc"
