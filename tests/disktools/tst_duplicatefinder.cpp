/*
 * Tests the search for files of equal content, and the widget that lists the groups found and
 * deletes the copies checked in them. The first tests call findDuplicates directly on a small
 * temporary tree and compare groups, file counts and digests. The later ones drive a widget: set
 * the folder, call onScan, wait until isBusy turns false, then read the tree, the status line and
 * the signals. Marks go in through the tree's model or the controller, and onDeleteExtras acts on
 * them while ModalAnswers clicks the message boxes. Two tests hand a result straight to the
 * controller's takeSearchOutcome, for states that a real search would not give on demand.
 */
#include "DuplicateFinderProbe.h"
#include "DuplicateFixtures.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "core/FileSystemName.h"
#include "disktools/engine/DuplicateSearch.h"
#include "folder/FileDigest.h"
#include "folder/FileOperations.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names of the copies of every group, relative to `root`, sorted within each group.
QList<QStringList> groupNames(const QList<DuplicateFinderGroup>& groups, const QString& root)
{
    // The groups keep the order they came in; a caller to whom that order does not matter has to
    // sort the outer list itself.
    QList<QStringList> names;
    for (const DuplicateFinderGroup& group : groups) {
        QStringList copies;
        for (const QString& path : group.paths)
            copies << QDir(root).relativeFilePath(path);
        copies.sort();
        names << copies;
    }
    return names;
}

// The raw 16-byte digest, the form in which a group carries it; the tree shows the same digest as
// hex, so a comparison with a row needs toHex first.
QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// The row of copy `copy` of group `group` in the tree.
QModelIndex copyRow(const QTreeView* tree, int group, int copy)
{
    // Copies are children of their group's cell in column 0, so the parent index has to be that
    // cell and not another column of the group's row.
    return tree->model()->index(copy, 0, tree->model()->index(group, 0));
}

// The names (relative to `root`) of the copies listed under every group row, in tree order.
QList<QStringList> treeNames(const QTreeView* tree, const QString& root)
{
    // The names come from the displayed text, so this suits rows that show the bare path. A row
    // with a note about hard links or an escaped byte would give another string; such rows are
    // looked up by Qt::UserRole instead.
    QList<QStringList> names;
    const QAbstractItemModel* model = tree->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        QStringList copies;
        for (int j = 0; j < model->rowCount(model->index(i, 0)); ++j)
            copies << QDir(root).relativeFilePath(copyRow(tree, i, j).data().toString());
        names << copies;
    }
    return names;
}

// Checks the copies of the tree whose names are given, as a click in their boxes does.
void checkCopies(QTreeView* tree, const QString& root, const QStringList& names)
{
    // Names that match no row are passed over without a failure. A QVERIFY that fails in here
    // marks the test as failed but returns from this helper only, so the caller still runs on.
    QAbstractItemModel* model = tree->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        for (int j = 0; j < model->rowCount(model->index(i, 0)); ++j) {
            const QModelIndex copy = copyRow(tree, i, j);
            if (names.contains(QDir(root).relativeFilePath(copy.data().toString())))
                QVERIFY(model->setData(copy, Qt::Checked, Qt::CheckStateRole));
        }
    }
}

// A finder with an ear on what it tells the main window.
struct ListenedFinder {
    // Declared before the spies because they take its address when they are built: members are
    // initialised in this order and destroyed in reverse, so the spies also go before the widget
    // does.
    DuplicateFinderWidget widget;
    QSignalSpy titles{&widget, &DuplicateFinderWidget::tabTitleChanged};
    QSignalSpy finished{&widget, &DuplicateFinderWidget::comparisonFinished};
};

} // namespace

// Each private slot is a test of its own. A slot ending in _data fills a table first, and its
// namesake then runs once for each row, fetching the columns by name.
class DuplicateFinderTest : public QObject
{
    Q_OBJECT

private slots:
    void groupsEqualContentOfEqualSize();
    void groupsAcrossTheFirstBlock_data();
    void groupsAcrossTheFirstBlock();
    void leavesOutEmptyHiddenAndLinkedFiles();
    void sameFileByTwoPathsIsNoGroup();
    void raisedFlagFindsNothing();
    void showsGroupsAndReportsTheSearchedFolder();
    void cancelledSearchKeepsItsGroupsQuietly();
    void deleteFlows_data();
    void deleteFlows();
    void copyChangedAfterTheSearchSurvives();
    void rowsShowWhatTheListingShowed();
    void checkBoxesAreTheControllersMarks();
    void manyGroupsComeAsTheListScrolls();
};

// The count takes in every file looked at, the one without a twin included: six files, of which
// three hold "alpha" and two share another content. groupNames keeps the order of the groups, so
// this also pins that the "alpha" group comes first, which the digest check relies on.
void DuplicateFinderTest::groupsEqualContentOfEqualSize()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    const DuplicateSearchResult result = findDuplicates(dir.path(), nullptr);
    QCOMPARE(result.fileCount, 6);
    QVERIFY(!result.cancelled);
    QCOMPARE(groupNames(result.groups, dir.path()),
             (QList<QStringList>{{"a1", "a3", "sub/a2"}, {"b1", "sub/b2"}}));
    QCOMPARE(result.groups.first().md5, md5("alpha"));
}

void DuplicateFinderTest::groupsAcrossTheFirstBlock_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QList<QStringList>>("expected");
    // Sizes are built from the search's own block size, so the rows stay on the edges they are
    // meant for if that constant changes. Two blocks and 10 bytes leave a full second block and a
    // short tail to be read after the first.
    const qint64 block = kFileBlockSize;
    const qint64 twoBlocks = 2 * block + 10;

    // All five files have one size and differ from their first byte on. The "b" file ends up alone
    // and must appear in no group.
    QTest::newRow("first block splits a size group in three")
        << QStringList{"a1", "b", "c1", "a2", "c2"}
        << QByteArrayList{filled(twoBlocks, 'a'), filled(twoBlocks, 'b'), filled(twoBlocks, 'c'),
                          filled(twoBlocks, 'a'), filled(twoBlocks, 'c')}
        << QList<QStringList>{{"a1", "a2"}, {"c1", "c2"}};
    // x2 parts from its fellows at offset block + 5, inside the second block. The y files are one
    // byte longer than a block and differ in just that byte, so a comparison that stopped at the
    // first block would pair them.
    QTest::newRow("files that differ only after the first block")
        << QStringList{"x1", "x2", "x3", "y1", "y2"}
        << QByteArrayList{filled(twoBlocks, 'x'), filled(twoBlocks, 'x', block + 5), filled(twoBlocks, 'x'),
                          filled(block + 1, 'y'), filled(block + 1, 'y', block)}
        << QList<QStringList>{{"x1", "x3"}};
    // The four files share their size and their whole first block, so one set of candidates has to
    // come apart into two groups later on.
    QTest::newRow("copies that part after the first block")
        << QStringList{"z1", "z2", "z3", "z4"}
        << QByteArrayList{filled(twoBlocks, 'z'), filled(twoBlocks, 'z'), filled(twoBlocks, 'z', block + 7),
                          filled(twoBlocks, 'z', block + 7)}
        << QList<QStringList>{{"z1", "z2"}, {"z3", "z4"}};
    // The odd byte is the last one in both cases: offset block - 2 in a file of block - 1 bytes,
    // offset block - 1 in one of exactly a block. The e group is expected first because the test
    // sorts the groups by name.
    QTest::newRow("files smaller than a block and of exactly one")
        << QStringList{"s1", "s2", "s3", "e1", "e2", "e3"}
        << QByteArrayList{filled(block - 1, 's'), filled(block - 1, 's'), filled(block - 1, 's', block - 2),
                          filled(block, 'e'), filled(block, 'e', block - 1), filled(block, 'e')}
        << QList<QStringList>{{"e1", "e3"}, {"s1", "s2"}};
    // p and q have the same size but different first blocks, so each is left alone, while the r
    // pair of another size must still be found.
    QTest::newRow("a size group left with one file after the split")
        << QStringList{"p", "q", "r1", "r2"}
        << QByteArrayList{filled(twoBlocks, 'p'), filled(twoBlocks, 'q'), filled(block + 3, 'r'), filled(block + 3, 'r')}
        << QList<QStringList>{{"r1", "r2"}};
    QByteArrayList many;
    QStringList manyNames;
    QList<QStringList> manyGroups;
    for (int i = 0; i < 10; ++i) {
        manyNames << QStringLiteral("m%1").arg(i);
        // Ten files of one size take the letters a to e twice. The two e files, m4 and m9, also
        // get an odd byte at offsets block + 54 and block + 59, so they agree in the first block
        // and differ after it.
        many << filled(block + 100, char('a' + i % 5), i % 5 == 4 ? block + 50 + i : -1);
        // The second round pairs with the first: i = 5 gives m0 and m5, i = 8 gives m3 and m8. i =
        // 9 is skipped because m4 and m9 differ, which leaves four groups.
        if (i >= 5 && i % 5 != 4)
            manyGroups << QStringList{manyNames.at(i - 5), manyNames.at(i)};
    }
    QTest::newRow("more files of one size than threads") << manyNames << many << manyGroups;
}

void DuplicateFinderTest::groupsAcrossTheFirstBlock()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, contents);
    QFETCH(QList<QStringList>, expected);
    QTemporaryDir dir;
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(!writeTestFile(dir, names.at(i), contents.at(i)).isEmpty());
    const DuplicateSearchResult result = findDuplicates(dir.path(), nullptr);
    QCOMPARE(result.fileCount, names.size());
    // Only the make-up of the groups is at issue here, not their order, so they are sorted. The
    // expected lists in the table must therefore stand in order of their first name.
    QList<QStringList> found = groupNames(result.groups, dir.path());
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
    // Each digest is the one of the whole content, its first block counted once.
    for (const DuplicateFinderGroup& group : result.groups) {
        // The file name leads back to the bytes written for it. Any copy of the group would serve,
        // as their contents are equal.
        const QString name = QFileInfo(group.paths.first()).fileName();
        QCOMPARE(group.md5, md5(contents.at(names.indexOf(name))));
    }
}

// The two empty files equal each other and .hidden equals "seen", so one of them let in by mistake
// would show up as a group as well as in the count. Only "seen" may be counted.
void DuplicateFinderTest::leavesOutEmptyHiddenAndLinkedFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("loop"));
    QVERIFY(!writeTestFile(dir, "empty1", "").isEmpty());
    QVERIFY(!writeTestFile(dir, "empty2", "").isEmpty());
    QVERIFY(!writeTestFile(dir, "seen", "content").isEmpty());
    QVERIFY(!writeTestFile(dir, ".hidden", "content").isEmpty());
    QVERIFY(QFile::link(dir.filePath("seen"), dir.filePath("link")));
    // A link back up the tree must not be walked again.
    QVERIFY(QFile::link(dir.path(), dir.filePath("loop/up")));
    const DuplicateSearchResult result = findDuplicates(dir.path(), nullptr);
    QCOMPARE(result.fileCount, 1);
    QVERIFY(result.groups.isEmpty());
}

void DuplicateFinderTest::sameFileByTwoPathsIsNoGroup()
{
    QTemporaryDir dir;
    QVERIFY(!writeTestFile(dir, "one", "shared bytes").isEmpty());
    QVERIFY(::link(QFile::encodeName(dir.filePath("one")).constData(), QFile::encodeName(dir.filePath("two")).constData())
            == 0);
    QVERIFY(!writeTestFile(dir, "copy", "shared bytes").isEmpty());
    const DuplicateSearchResult result = findDuplicates(dir.path(), nullptr);
    // The hard link is the same file: one copy of it is listed, beside the real copy.
    QCOMPARE(result.fileCount, 2);
    QCOMPARE(result.groups.size(), 1);
    QCOMPARE(result.groups.first().paths.size(), 2);
    // Which of the two hard-linked names is listed is left open; the separate copy has to be there
    // in either case.
    QVERIFY(result.groups.first().paths.contains(dir.filePath("copy")));

    // With the real copy gone, only two names of one file remain. Reporting them as duplicates
    // would offer to delete content that exists just once.
    QVERIFY(QFile::remove(dir.filePath("copy")));
    QVERIFY(findDuplicates(dir.path(), nullptr).groups.isEmpty());
}

void DuplicateFinderTest::raisedFlagFindsNothing()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    // The flag is up before the search starts, so the outcome does not depend on how far a running
    // search gets. The tree does hold two groups, so the empty list comes from the flag.
    const CancelFlag raised(true);
    const DuplicateSearchResult result = findDuplicates(dir.path(), &raised);
    QVERIFY(result.cancelled);
    QVERIFY(result.groups.isEmpty());
}

void DuplicateFinderTest::showsGroupsAndReportsTheSearchedFolder()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    ListenedFinder listened;
    DuplicateFinderWidget& widget = listened.widget;
    // The space at the end must be dropped: the folder reported by comparisonFinished below is
    // compared with the bare path.
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.path() + " ");
    widget.onScan();
    // onScan returns while the search is still under way, so the button is checked before any
    // wait; after one, the busy state could be over.
    QVERIFY(!DuplicateFinderProbe(widget).scanButton()->isEnabled());
    // An edit during the search does not rename what was searched.
    DuplicateFinderProbe(widget).folderEdit()->setText("/elsewhere");
    QTRY_VERIFY(!widget.isBusy());
    // Five files involved are the three copies of the first group and the two of the second; the
    // sixth has no twin.
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(), "6 files, 2 duplicate groups (5 files involved)");
    QVERIFY(DuplicateFinderProbe(widget).deleteButton()->isEnabled());
    QCOMPARE(listened.titles.count(), 1);
    QCOMPARE(listened.titles.first().first().toString(), "Duplicates: " + QDir(dir.path()).dirName());
    QCOMPARE(listened.finished.count(), 1);
    QCOMPARE(listened.finished.first(), (QList<QVariant>{dir.path(), QString()}));

    const QTreeView* tree = DuplicateFinderProbe(widget).duplicateTree();
    const QModelIndex group = tree->model()->index(0, 0);
    QCOMPARE(group.data().toString(), "Duplicate group (3 copies)");
    // The size column gives the bytes of one copy, 5 for "alpha", and not the sum over the group.
    QCOMPARE(group.siblingAtColumn(1).data().toString(), "5");
    QCOMPARE(group.siblingAtColumn(3).data().toString(), QString::fromLatin1(md5("alpha").toHex()));
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        QVERIFY(tree->isExpanded(tree->model()->index(i, 0)));
    const QModelIndex copy = copyRow(tree, 0, 0);
    // Digests line up in a fixed-width font, in the group's row and in each copy's.
    for (const QModelIndex& digest : {group.siblingAtColumn(3), copy.siblingAtColumn(3)})
        QVERIFY(QFontInfo(digest.data(Qt::FontRole).value<QFont>()).fixedPitch());
    // For a plain name the path kept under Qt::UserRole and the text shown are the same;
    // rowsShowWhatTheListingShowed covers names where they differ.
    QCOMPARE(copy.data(Qt::UserRole).toString(), copy.data().toString());
    QCOMPARE(copy.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(copy.siblingAtColumn(2).data().toString(),
             QFileInfo(copy.data().toString()).lastModified().toString("yyyy/M/d h:mm:ss"));

    // A folder field with nothing but a space is refused at once, so the message is read without
    // waiting for a search.
    DuplicateFinderProbe(widget).folderEdit()->setText(" ");
    widget.onScan();
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(), "Select a valid folder");
}

void DuplicateFinderTest::cancelledSearchKeepsItsGroupsQuietly()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    ListenedFinder listened;
    DuplicateFinderWidget& widget = listened.widget;
    // A finished result is cut down to one group and relabelled as cancelled, which gives the same
    // partial outcome on each run, without having to stop a search at the right moment.
    DuplicateSearchResult cancelled = findDuplicates(dir.path(), nullptr);
    cancelled.groups = cancelled.groups.mid(0, 1);
    cancelled.fileCount = 4;
    cancelled.cancelled = true;
    widget.controller().takeSearchOutcome(cancelled);
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(), "Cancelled. Scanned 4 files, found 1 duplicate group.");
    QCOMPARE(DuplicateFinderProbe(widget).duplicateTree()->model()->rowCount(), 1);
    QVERIFY(DuplicateFinderProbe(widget).deleteButton()->isEnabled());
    // Neither count can be negative, so a sum of zero means that neither signal was sent: a
    // cancelled search does not rename the tab or report a comparison.
    QCOMPARE(listened.titles.count() + listened.finished.count(), 0);
}

void DuplicateFinderTest::deleteFlows_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QList<int>>("answers"); // the buttons clicked, in order
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("gone");

    // The first group would lose all three of its copies, so the whole request is turned down: b1
    // stays too, although its own group would have kept sub/b2.
    QTest::newRow("every copy of a group checked")
        << QStringList{"a1", "sub/a2", "a3", "b1"} << QList<int>{QMessageBox::Ok} << QStringList{"Delete"}
        << QStringList();
    QTest::newRow("nothing checked") << QStringList() << QList<int>{QMessageBox::Ok} << QStringList{"Delete"}
                                     << QStringList();
    QTest::newRow("no keeps everything")
        << QStringList{"a1", "b1"} << QList<int>{QMessageBox::No} << QStringList{"Confirm delete"} << QStringList();
    // Each group keeps one copy here, sub/a2 and sub/b2, so the question is asked and a yes goes
    // through.
    QTest::newRow("yes deletes the checked copies and searches again")
        << QStringList{"a1", "a3", "b1"} << QList<int>{QMessageBox::Yes} << QStringList{"Confirm delete"}
        << QStringList{"a1", "a3", "b1"};
}

void DuplicateFinderTest::deleteFlows()
{
    QFETCH(QStringList, checked);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, gone);

    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    DuplicateFinderWidget widget;
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.path());
    widget.onScan();
    QTRY_VERIFY(!widget.isBusy());
    const QList<QStringList> before = treeNames(DuplicateFinderProbe(widget).duplicateTree(), dir.path());
    checkCopies(DuplicateFinderProbe(widget).duplicateTree(), dir.path(), checked);

    QList<ModalAnswers::Answer> clicks;
    for (int button : answers)
        clicks << ModalAnswers::click(QMessageBox::StandardButton(button));
    // Built before onDeleteExtras, so that the answers are ready when a message box opens during
    // the call.
    ModalAnswers boxes(clicks);
    widget.onDeleteExtras();
    QTRY_VERIFY(!widget.isBusy());
    QCOMPARE(boxes.titles, titles);

    for (const QString name : {"a1", "sub/a2", "a3", "other", "b1", "sub/b2"})
        QCOMPARE(QFile::exists(dir.filePath(name)), !gone.contains(name));
    // When nothing was to be deleted, the list must still be the one from before the call, so the
    // checks on a new search below do not apply.
    if (gone.isEmpty()) {
        QCOMPARE(treeNames(DuplicateFinderProbe(widget).duplicateTree(), dir.path()), before);
        return;
    }
    // Of the six files sub/a2, sub/b2 and the unpaired one are left. None equals another, so the
    // search after the deletion lists no group, and the status line joins both results.
    QCOMPARE(DuplicateFinderProbe(widget).duplicateTree()->model()->rowCount(), 0);
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(),
             "Delete done: 3 ok, 0 failed — 3 files, 0 duplicate groups (0 files involved)");
}

void DuplicateFinderTest::copyChangedAfterTheSearchSurvives()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    DuplicateFinderWidget widget;
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.path());
    widget.onScan();
    QTRY_VERIFY(!widget.isBusy());
    checkCopies(DuplicateFinderProbe(widget).duplicateTree(), dir.path(), {"a1", "b1"});
    // Same size, other bytes: only a fresh comparison can tell.
    QVERIFY(writeFileContent(dir.filePath("b1"), "BRAVO!"));

    ModalAnswers boxes({ModalAnswers::click(QMessageBox::Yes)});
    widget.onDeleteExtras();
    QTRY_VERIFY(boxes.allAnswered() && !widget.isBusy());
    QVERIFY(!QFile::exists(dir.filePath("a1")));
    QCOMPARE(readTestFile(dir.filePath("b1")), QByteArray("BRAVO!"));
    // a1 is the one that went and b1 the one that failed. Only the start of the line is compared;
    // the box titles and the full status are printed if it does not match.
    QVERIFY2(DuplicateFinderProbe(widget).statusLabel()->text().startsWith("Delete done: 1 ok, 1 failed — "),
             qPrintable(boxes.titles.join('|') + ": " + DuplicateFinderProbe(widget).statusLabel()->text()));
}

// The rows name, size and date each copy as it was listed, by its bytes: a Latin-1 name beside
// the name a decoder makes of it, each of its own size and time, and a copy with another name
// outside the folder, which says that deleting it frees nothing, in its row and in the question.
void DuplicateFinderTest::rowsShowWhatTheListingShowed()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    QVERIFY(::mkdir(root + "/scan", 0755) == 0 && ::mkdir(root + "/scan/photos", 0755) == 0
            && ::mkdir(root + "/scan/backup", 0755) == 0);
    // Written by its raw bytes: E9 alone is not valid UTF-8, so this name would not come out of an
    // ordinary encoding of a QString.
    QVERIFY(writeByteNamedFile(root + "/scan/photos/caf\xE9.jpg", "picture"));
    QVERIFY(writeByteNamedFile(root + "/scan/backup/caf\xE9.jpg", "picture"));
    QVERIFY(writeByteNamedFile(root + "/scan/photos/caf\xEF\xBF\xBD.jpg", "an unrelated file, no copy"));
    QVERIFY(writeByteNamedFile(root + "/scan/linked", "linked bytes"));
    QVERIFY(writeByteNamedFile(root + "/scan/linked-copy", "linked bytes"));
    // The second name lies beside the searched folder, not in it. The search cannot meet it there,
    // yet the file's link count is 2, and that is what the note in the row is about.
    QVERIFY(::link(root + "/scan/linked", root + "/outside-name") == 0);
    const qint64 latinTime = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch();
    const qint64 otherTime = QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)).toSecsSinceEpoch();
    const auto setTime = [](const QByteArray& path, qint64 seconds) {
        // The pair is access time and modification time, in that order; both get the same whole
        // second, as the rows show no finer time.
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        return ::utimensat(AT_FDCWD, path.constData(), times, 0) == 0;
    };
    QVERIFY(setTime(root + "/scan/photos/caf\xE9.jpg", latinTime));
    QVERIFY(setTime(root + "/scan/photos/caf\xEF\xBF\xBD.jpg", otherTime));

    DuplicateFinderWidget widget;
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.filePath("scan"));
    widget.onScan();
    QTRY_VERIFY(!widget.isBusy());
    QTreeView* tree = DuplicateFinderProbe(widget).duplicateTree();
    QCOMPARE(tree->model()->rowCount(), 2);
    // Keyed by the path under Qt::UserRole, since the displayed text may carry an escaped byte or
    // a note after the path.
    QHash<QString, QModelIndex> rows;
    for (int i = 0; i < tree->model()->rowCount(); ++i) {
        for (int j = 0; j < tree->model()->rowCount(tree->model()->index(i, 0)); ++j) {
            const QModelIndex row = copyRow(tree, i, j);
            rows.insert(QDir(dir.filePath("scan")).relativeFilePath(row.data(Qt::UserRole).toString()), row);
        }
    }
    const QString latin = "photos/" + fileSystemString("caf\xE9.jpg");
    QVERIFY(rows.contains(latin));
    // The byte that cannot be decoded is shown as the four characters \xE9, so this row cannot be
    // mistaken for its U+FFFD neighbour.
    QCOMPARE(rows[latin].data().toString(), dir.filePath("scan/photos/caf\\xE9.jpg"));
    // 7 is the length of "picture". Had the row been filled through the decoded name, it would
    // show the 26 bytes and the 2011 date of the neighbour.
    QCOMPARE(rows[latin].siblingAtColumn(1).data().toString(), "7");
    QCOMPARE(rows[latin].siblingAtColumn(2).data().toString(),
             QDateTime::fromSecsSinceEpoch(latinTime).toString("yyyy/M/d h:mm:ss"));
    QCOMPARE(rows["linked"].data().toString(),
             dir.filePath("scan/linked") + "  (Has other hard-linked names: deleting it frees no space)");
    QCOMPARE(rows["linked-copy"].data().toString(), dir.filePath("scan/linked-copy"));

    QVERIFY(tree->model()->setData(rows["linked"], Qt::Checked, Qt::CheckStateRole));
    QVERIFY(tree->model()->setData(rows[latin], Qt::Checked, Qt::CheckStateRole));
    ModalAnswers boxes({ModalAnswers::click(QMessageBox::Yes)});
    widget.onDeleteExtras();
    QTRY_VERIFY(boxes.allAnswered() && !widget.isBusy());
    QCOMPARE(boxes.texts, QStringList{"Permanently delete 2 file(s)?\n\n"
                                      "1 of them has other hard-linked names: deleting it frees no space."});
    QCOMPARE(::access(root + "/scan/photos/caf\xE9.jpg", F_OK), -1);
    // The neighbour outlives the deletion of the Latin-1 name, and so does the equal file in
    // backup. "linked" may go as well, since its bytes remain under the outside name.
    QCOMPARE(readTestFile(dir.filePath("scan/photos/caf\uFFFD.jpg")), "an unrelated file, no copy");
    QCOMPARE(::access(root + "/scan/backup/caf\xE9.jpg", F_OK), 0);
    QCOMPARE(readTestFile(dir.filePath("outside-name")), "linked bytes");
    // Five files less two deleted leave the backup picture, the U+FFFD file and linked-copy, with
    // no two alike.
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(),
             "Delete done: 2 ok, 0 failed — 3 files, 0 duplicate groups (0 files involved)");
    // backup/caf\xE9.jpg is still on the disk at this point, and QTemporaryDir's own clean-up does
    // not reach such a name.
    removePath(dir.path());
}

// A copy's box shows its mark in the controller and sets it there, the tree staying a sound model
// through searches that replace its groups; a new search's copies start unchecked, whatever the
// boxes at their places were.
void DuplicateFinderTest::checkBoxesAreTheControllersMarks()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
    DuplicateFinderWidget widget;
    QTreeView* tree = DuplicateFinderProbe(widget).duplicateTree();
    // Attached before the first search, so it watches every change of the model from the empty
    // list on, and reports a broken rule as a failure of this test.
    QAbstractItemModelTester tester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.path());
    widget.onScan();
    QTRY_VERIFY(!widget.isBusy());
    QCOMPARE(groupNames(widget.controller().groups(), dir.path()),
             (QList<QStringList>{{"a1", "a3", "sub/a2"}, {"b1", "sub/b2"}}));
    // Looks the row up afresh on each call, because a QModelIndex does not outlive a replacement
    // of the groups. An unknown name gives an invalid index.
    const auto row = [&](const QString& name) {
        for (int group = 0; group < tree->model()->rowCount(); ++group) {
            for (int copy = 0; copy < tree->model()->rowCount(tree->model()->index(group, 0)); ++copy) {
                if (copyRow(tree, group, copy).data().toString() == dir.filePath(name))
                    return copyRow(tree, group, copy);
            }
        }
        return QModelIndex();
    };
    DuplicateFinderController& finder = widget.controller();

    // A click in the box, as a user checks it.
    widget.resize(900, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QRect box = tree->visualRect(row("sub/a2"));
    // The box is drawn at the left edge of the item, so a point 10 pixels in and halfway down
    // falls on it; a click on the text would only select the row.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    QVERIFY(finder.isMarked(row("sub/a2").parent().row(), row("sub/a2").row()));
    QVERIFY(!finder.isMarked(row("a1").parent().row(), row("a1").row()));
    // Made after the click, so that the one signal counted is the one from setMarked. Its first
    // argument is the top left cell of the change, here the copy's own row.
    QSignalSpy changed(tree->model(), &QAbstractItemModel::dataChanged);
    finder.setMarked(row("b1").parent().row(), row("b1").row(), true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QModelIndex>(), row("b1"));
    QCOMPARE(row("b1").data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // A group's own row has no box: it lacks the flag, and setting a check state on it is refused.
    QVERIFY(!(tree->model()->flags(tree->model()->index(0, 0)) & Qt::ItemIsUserCheckable));
    QVERIFY(!tree->model()->setData(tree->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(finder.markedCopies().at(row("sub/a2").parent().row()).checked, QStringList{dir.filePath("sub/a2")});

    // One more copy of "bravo!": the groups are replaced, and whatever now stands at the places
    // that were checked is not.
    QVERIFY(!writeTestFile(dir, "b0", "bravo!").isEmpty());
    widget.onScan();
    QTRY_VERIFY(!widget.isBusy());
    QCOMPARE(groupNames(finder.groups(), dir.path()),
             (QList<QStringList>{{"a1", "a3", "sub/a2"}, {"b0", "b1", "sub/b2"}}));
    for (int group = 0; group < 2; ++group) {
        for (int copy = 0; copy < tree->model()->rowCount(tree->model()->index(group, 0)); ++copy)
            QCOMPARE(copyRow(tree, group, copy).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
        QVERIFY(tree->isExpanded(tree->model()->index(group, 0)));
    }
    // The boxes could look empty while old marks lived on in the controller. The request to check
    // copies first shows that the deletion finds no marks there either.
    ModalAnswers boxes({ModalAnswers::click(QMessageBox::Ok)});
    widget.onDeleteExtras();
    QCOMPARE(boxes.texts, QStringList{"Check copies to delete (keep one per group)."});
}

// Thousands of groups reach the list a batch at a time, each batch open, the next one when the
// list is scrolled to its end; the count and the marks take all of them. (The model tester would
// fetch every batch itself.)
void DuplicateFinderTest::manyGroupsComeAsTheListScrolls()
{
    // More than two batches of 1000, so that the list has to be extended more than once and the
    // last batch is not a full one.
    constexpr int kGroups = 2500;
    DuplicateSearchResult found;
    for (int i = 0; i < kGroups; ++i) {
        DuplicateFinderGroup group;
        group.md5 = md5(QByteArray::number(i));
        group.paths = QStringList{QStringLiteral("/a/%1").arg(i), QStringLiteral("/b/%1").arg(i)};
        group.size = 10;
        // One entry for each path, in the same order. The paths need not exist, since the result
        // goes straight to the controller and no file is read.
        group.listed = {ListedCopy{}, ListedCopy{}};
        found.groups << group;
    }
    found.fileCount = 2 * kGroups;
    DuplicateFinderWidget widget;
    widget.resize(800, 600);
    widget.show();
    QTreeView* tree = DuplicateFinderProbe(widget).duplicateTree();
    widget.controller().takeSearchOutcome(found);
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(), "5000 files, 2500 duplicate groups (5000 files involved)");
    QCOMPARE(tree->model()->rowCount(), 1000);
    QVERIFY(tree->isExpanded(tree->model()->index(999, 0)));

    // A mark on a group the list has not been given yet shows once it is.
    QSignalSpy changed(tree->model(), &QAbstractItemModel::dataChanged);
    // Group 2400 lies beyond the 1000 rows handed out so far. There is no row to announce a change
    // for, so the controller must keep the mark without a dataChanged.
    widget.controller().setMarked(2400, 1, true);
    QCOMPARE(changed.count(), 0);
    while (tree->model()->canFetchMore({})) {
        const int had = tree->model()->rowCount();
        // Scrolling is what a user does, and the view then asks the model for more by itself;
        // calling fetchMore here would leave that link untested.
        tree->scrollToBottom();
        QTRY_VERIFY(tree->model()->rowCount() > had);
        QVERIFY(tree->isExpanded(tree->model()->index(tree->model()->rowCount() - 1, 0)));
    }
    QCOMPARE(tree->model()->rowCount(), kGroups);
    QVERIFY(!tree->model()->canFetchMore({}));
    QCOMPARE(copyRow(tree, 2400, 1).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(copyRow(tree, 2400, 1).data().toString(), "/b/2400");

    // Another outcome starts over from its first batch, scrolled to the top.
    found.groups.resize(1500);
    widget.controller().takeSearchOutcome(found);
    QCOMPARE(tree->model()->rowCount(), 1000);
    // 1500 groups remain, so 1400 exists although the list holds only the first 1000. The
    // controller answers for it all the same, and the new groups start unmarked.
    QVERIFY(!widget.controller().isMarked(1400, 1));
}

// Widgets need a full QApplication, which this main sets up, unlike the guiless one. The moc file
// is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(DuplicateFinderTest)
#include "tst_duplicatefinder.moc"
