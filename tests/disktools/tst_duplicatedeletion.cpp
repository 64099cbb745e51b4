#include "ByteNamedTree.h"
#include "core/FileSystemName.h"
#include "disktools/engine/DuplicateDeletion.h"
#include "folder/FileOperations.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>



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

QTEST_GUILESS_MAIN(DuplicateDeletionTest)
#include "tst_duplicatedeletion.moc"
