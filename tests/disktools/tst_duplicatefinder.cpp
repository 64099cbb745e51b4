#include "DuplicateFinderProbe.h"
#include "DuplicateFixtures.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "core/FileSystemName.h"
#include "disktools/engine/DuplicateSearch.h"
#include "folder/FileDigest.h"
#include "folder/FileOperations.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names of the copies of every group, relative to `root`, sorted within each group.
QList<QStringList> groupNames(const QList<DuplicateFinderGroup>& groups, const QString& root)
{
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

QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// The names (relative to `root`) of the copies listed under every group item, in tree order.
QList<QStringList> treeNames(const QTreeWidget* tree, const QString& root)
{
    QList<QStringList> names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList copies;
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            copies << QDir(root).relativeFilePath(tree->topLevelItem(i)->child(j)->text(0));
        names << copies;
    }
    return names;
}

// A tree with one group of three copies and one of two; "other" shares the size of the first.
// Checks the copies of the tree whose names are given.
void checkCopies(QTreeWidget* tree, const QString& root, const QStringList& names)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem* copy = tree->topLevelItem(i)->child(j);
            if (names.contains(QDir(root).relativeFilePath(copy->text(0))))
                copy->setCheckState(0, Qt::Checked);
        }
    }
}

// A finder with an ear on what it tells the main window.
struct ListenedFinder {
    DuplicateFinderWidget widget;
    QSignalSpy titles{&widget, &DuplicateFinderWidget::tabTitleChanged};
    QSignalSpy finished{&widget, &DuplicateFinderWidget::comparisonFinished};
};

} // namespace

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
};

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
    const qint64 block = kFileBlockSize;
    const qint64 twoBlocks = 2 * block + 10;

    QTest::newRow("first block splits a size group in three")
        << QStringList{"a1", "b", "c1", "a2", "c2"}
        << QByteArrayList{filled(twoBlocks, 'a'), filled(twoBlocks, 'b'), filled(twoBlocks, 'c'),
                          filled(twoBlocks, 'a'), filled(twoBlocks, 'c')}
        << QList<QStringList>{{"a1", "a2"}, {"c1", "c2"}};
    QTest::newRow("files that differ only after the first block")
        << QStringList{"x1", "x2", "x3", "y1", "y2"}
        << QByteArrayList{filled(twoBlocks, 'x'), filled(twoBlocks, 'x', block + 5), filled(twoBlocks, 'x'),
                          filled(block + 1, 'y'), filled(block + 1, 'y', block)}
        << QList<QStringList>{{"x1", "x3"}};
    QTest::newRow("copies that part after the first block")
        << QStringList{"z1", "z2", "z3", "z4"}
        << QByteArrayList{filled(twoBlocks, 'z'), filled(twoBlocks, 'z'), filled(twoBlocks, 'z', block + 7),
                          filled(twoBlocks, 'z', block + 7)}
        << QList<QStringList>{{"z1", "z2"}, {"z3", "z4"}};
    QTest::newRow("files smaller than a block and of exactly one")
        << QStringList{"s1", "s2", "s3", "e1", "e2", "e3"}
        << QByteArrayList{filled(block - 1, 's'), filled(block - 1, 's'), filled(block - 1, 's', block - 2),
                          filled(block, 'e'), filled(block, 'e', block - 1), filled(block, 'e')}
        << QList<QStringList>{{"e1", "e3"}, {"s1", "s2"}};
    QTest::newRow("a size group left with one file after the split")
        << QStringList{"p", "q", "r1", "r2"}
        << QByteArrayList{filled(twoBlocks, 'p'), filled(twoBlocks, 'q'), filled(block + 3, 'r'), filled(block + 3, 'r')}
        << QList<QStringList>{{"r1", "r2"}};
    QByteArrayList many;
    QStringList manyNames;
    QList<QStringList> manyGroups;
    for (int i = 0; i < 10; ++i) {
        manyNames << QStringLiteral("m%1").arg(i);
        many << filled(block + 100, char('a' + i % 5), i % 5 == 4 ? block + 50 + i : -1);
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
    QList<QStringList> found = groupNames(result.groups, dir.path());
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
    // Each digest is the one of the whole content, its first block counted once.
    for (const DuplicateFinderGroup& group : result.groups) {
        const QString name = QFileInfo(group.paths.first()).fileName();
        QCOMPARE(group.md5, md5(contents.at(names.indexOf(name))));
    }
}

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
    QVERIFY(result.groups.first().paths.contains(dir.filePath("copy")));

    QVERIFY(QFile::remove(dir.filePath("copy")));
    QVERIFY(findDuplicates(dir.path(), nullptr).groups.isEmpty());
}

void DuplicateFinderTest::raisedFlagFindsNothing()
{
    QTemporaryDir dir;
    QVERIFY(makeGroups(dir));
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
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.path() + " ");
    widget.onScan();
    QVERIFY(!DuplicateFinderProbe(widget).scanButton()->isEnabled());
    // An edit during the search does not rename what was searched.
    DuplicateFinderProbe(widget).folderEdit()->setText("/elsewhere");
    QTRY_VERIFY(!widget.isBusy());
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(), "6 files, 2 duplicate groups (5 files involved)");
    QVERIFY(DuplicateFinderProbe(widget).deleteButton()->isEnabled());
    QCOMPARE(listened.titles.count(), 1);
    QCOMPARE(listened.titles.first().first().toString(), "Duplicates: " + QDir(dir.path()).dirName());
    QCOMPARE(listened.finished.count(), 1);
    QCOMPARE(listened.finished.first(), (QList<QVariant>{dir.path(), QString()}));

    const QTreeWidgetItem* group = DuplicateFinderProbe(widget).duplicateTree()->topLevelItem(0);
    QCOMPARE(group->text(0), "Duplicate group (3 copies)");
    QCOMPARE(group->text(1), "5");
    QCOMPARE(group->text(3), QString::fromLatin1(md5("alpha").toHex()));
    QVERIFY(group->isExpanded());
    const QTreeWidgetItem* copy = group->child(0);
    QCOMPARE(copy->data(0, Qt::UserRole).toString(), copy->text(0));
    QCOMPARE(copy->checkState(0), Qt::Unchecked);
    QCOMPARE(copy->text(2), QFileInfo(copy->text(0)).lastModified().toString("yyyy/M/d h:mm:ss"));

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
    DuplicateSearchResult cancelled = findDuplicates(dir.path(), nullptr);
    cancelled.groups = cancelled.groups.mid(0, 1);
    cancelled.fileCount = 4;
    cancelled.cancelled = true;
    widget.controller().takeSearchOutcome(cancelled);
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(), "Cancelled. Scanned 4 files, found 1 duplicate group.");
    QCOMPARE(DuplicateFinderProbe(widget).duplicateTree()->topLevelItemCount(), 1);
    QVERIFY(DuplicateFinderProbe(widget).deleteButton()->isEnabled());
    QCOMPARE(listened.titles.count() + listened.finished.count(), 0);
}

void DuplicateFinderTest::deleteFlows_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QList<int>>("answers"); // the buttons clicked, in order
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("gone");

    QTest::newRow("every copy of a group checked")
        << QStringList{"a1", "sub/a2", "a3", "b1"} << QList<int>{QMessageBox::Ok} << QStringList{"Delete"}
        << QStringList();
    QTest::newRow("nothing checked") << QStringList() << QList<int>{QMessageBox::Ok} << QStringList{"Delete"}
                                     << QStringList();
    QTest::newRow("no keeps everything")
        << QStringList{"a1", "b1"} << QList<int>{QMessageBox::No} << QStringList{"Confirm delete"} << QStringList();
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
    ModalAnswers boxes(clicks);
    widget.onDeleteExtras();
    QTRY_VERIFY(!widget.isBusy());
    QCOMPARE(boxes.titles, titles);

    for (const QString name : {"a1", "sub/a2", "a3", "other", "b1", "sub/b2"})
        QCOMPARE(QFile::exists(dir.filePath(name)), !gone.contains(name));
    if (gone.isEmpty()) {
        QCOMPARE(treeNames(DuplicateFinderProbe(widget).duplicateTree(), dir.path()), before);
        return;
    }
    QCOMPARE(DuplicateFinderProbe(widget).duplicateTree()->topLevelItemCount(), 0);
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
    QVERIFY(writeByteNamedFile(root + "/scan/photos/caf\xE9.jpg", "picture"));
    QVERIFY(writeByteNamedFile(root + "/scan/backup/caf\xE9.jpg", "picture"));
    QVERIFY(writeByteNamedFile(root + "/scan/photos/caf\xEF\xBF\xBD.jpg", "an unrelated file, no copy"));
    QVERIFY(writeByteNamedFile(root + "/scan/linked", "linked bytes"));
    QVERIFY(writeByteNamedFile(root + "/scan/linked-copy", "linked bytes"));
    QVERIFY(::link(root + "/scan/linked", root + "/outside-name") == 0);
    const qint64 latinTime = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch();
    const qint64 otherTime = QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)).toSecsSinceEpoch();
    const auto setTime = [](const QByteArray& path, qint64 seconds) {
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        return ::utimensat(AT_FDCWD, path.constData(), times, 0) == 0;
    };
    QVERIFY(setTime(root + "/scan/photos/caf\xE9.jpg", latinTime));
    QVERIFY(setTime(root + "/scan/photos/caf\xEF\xBF\xBD.jpg", otherTime));

    DuplicateFinderWidget widget;
    DuplicateFinderProbe(widget).folderEdit()->setText(dir.filePath("scan"));
    widget.onScan();
    QTRY_VERIFY(!widget.isBusy());
    QTreeWidget* tree = DuplicateFinderProbe(widget).duplicateTree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QHash<QString, QTreeWidgetItem*> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem* row = tree->topLevelItem(i)->child(j);
            rows.insert(QDir(dir.filePath("scan")).relativeFilePath(row->data(0, Qt::UserRole).toString()), row);
        }
    }
    const QString latin = "photos/" + fileSystemString("caf\xE9.jpg");
    QVERIFY(rows.contains(latin));
    QCOMPARE(rows[latin]->text(0), dir.filePath("scan/photos/caf\\xE9.jpg"));
    QCOMPARE(rows[latin]->text(1), "7");
    QCOMPARE(rows[latin]->text(2), QDateTime::fromSecsSinceEpoch(latinTime).toString("yyyy/M/d h:mm:ss"));
    QCOMPARE(rows["linked"]->text(0),
             dir.filePath("scan/linked") + "  (Has other hard-linked names: deleting it frees no space)");
    QCOMPARE(rows["linked-copy"]->text(0), dir.filePath("scan/linked-copy"));

    rows["linked"]->setCheckState(0, Qt::Checked);
    rows[latin]->setCheckState(0, Qt::Checked);
    ModalAnswers boxes({ModalAnswers::click(QMessageBox::Yes)});
    widget.onDeleteExtras();
    QTRY_VERIFY(boxes.allAnswered() && !widget.isBusy());
    QCOMPARE(boxes.texts, QStringList{"Permanently delete 2 file(s)?\n\n"
                                      "1 of them has other hard-linked names: deleting it frees no space."});
    QCOMPARE(::access(root + "/scan/photos/caf\xE9.jpg", F_OK), -1);
    QCOMPARE(readTestFile(dir.filePath("scan/photos/caf\uFFFD.jpg")), "an unrelated file, no copy");
    QCOMPARE(::access(root + "/scan/backup/caf\xE9.jpg", F_OK), 0);
    QCOMPARE(readTestFile(dir.filePath("outside-name")), "linked bytes");
    QCOMPARE(DuplicateFinderProbe(widget).statusLabel()->text(),
             "Delete done: 2 ok, 0 failed — 3 files, 0 duplicate groups (0 files involved)");
    removePath(dir.path());
}

QTEST_MAIN(DuplicateFinderTest)
#include "tst_duplicatefinder.moc"
