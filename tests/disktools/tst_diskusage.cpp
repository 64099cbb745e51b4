/*
 * Checks the disk usage scan, its size and share texts, and the widget that shows and exports the
 * result. The scan cases build small trees in a temporary folder, run scanFolderInfo on them and
 * compare its totals with an independent lstat walk or with sums worked out by hand. The widget
 * cases hand over a path or a finished result, let the event loop turn until isScanning() is
 * false, and then read the tree, status line and CSV through DiskUsageProbe. A scan started by the
 * widget delivers its result later, so rows read before that wait are not yet its own.
 */
#include "DiskUsageProbe.h"
#include "FullDisk.h"
#include "ModalAnswers.h"
#include "OtherAccount.h"
#include "TestFiles.h"
#include "core/ByteSizeText.h"
#include "disktools/SharePercentDelegate.h"
#include "disktools/engine/DiskSize.h"
#include "disktools/engine/FolderInfo.h"
#include "folder/FolderFixture.h"
#include "table/CsvParse.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes the folders of every path given below `root` and writes each file with `size` bytes.
bool makeTree(const QString& root, const QList<QPair<QString, int>>& files)
{
    // Stops at the first folder or file that cannot be made, leaving what was written before it. A
    // folder exists only as the parent of a file named here, so an empty one has to be made
    // separately.
    for (const auto& [name, size] : files) {
        const QString path = QDir(root).filePath(name);
        if (!QDir().mkpath(QFileInfo(path).path()) || !writeFileContent(path, QByteArray(size, 'x')))
            return false;
    }
    return true;
}

bool makeTree(const QTemporaryDir& dir, const QList<QPair<QString, int>>& files)
{
    return makeTree(dir.path(), files);
}

// Looks at direct children only and gives null when none has that name. The pointer leads into
// `node.children`, so it lasts no longer than the node it was taken from.
const FolderInfo* childNamed(const FolderInfo& node, const QString& name)
{
    for (const FolderInfo& child : node.children) {
        if (child.name == name)
            return &child;
    }
    return nullptr;
}

// Scanner and walk both put their numbers through this one wording, so a single string comparison
// covers bytes, files and folders, and a failure prints all three at once.
QString usageText(qint64 bytes, int files, int folders)
{
    return QStringLiteral("%1 bytes in %2 files, %3 folders").arg(bytes).arg(files).arg(folders);
}

QString usageOf(const FolderInfo& node)
{
    return usageText(node.totalSize, node.fileCount, node.folderCount);
}

// What du counts below `root`, walked without the scanner: every entry that is not a folder by its
// own size, a file with several names once, folders by number; hidden entries and the folders
// links lead to left out.
QString walkedUsage(const QString& root)
{
    qint64 bytes = 0;
    int files = 0;
    int folders = 0;
    // Device and inode together identify a file; an inode number alone may repeat on another file
    // system.
    QSet<QPair<dev_t, ino_t>> counted;
    // QDir::System brings in broken links, which would otherwise be passed over. QDir::Hidden is
    // not given, so dot entries stay out, and without FollowSymlinks the walk does not enter
    // folders through links.
    QDirIterator walk(root, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        struct stat own {};
        // lstat describes a link itself, its size being the length of the target text, where stat
        // would give the target's size. On failure the text returned can equal no usageText(), so
        // the comparison fails and shows the path.
        if (::lstat(QFile::encodeName(walk.next()).constData(), &own) != 0)
            return QStringLiteral("<cannot walk %1>").arg(walk.filePath());
        if (S_ISDIR(own.st_mode)) {
            ++folders;
            continue;
        }
        // A file with a single name cannot turn up twice, so the set is searched only when the
        // link count is above one.
        if (own.st_nlink > 1 && counted.contains({own.st_dev, own.st_ino}))
            continue;
        counted.insert({own.st_dev, own.st_ino});
        bytes += own.st_size;
        ++files;
    }
    return usageText(bytes, files, folders);
}

// Takes the display text of each column, left to right: name, size, share, files, folders. The
// share column has no display text and reads as an empty string here; rowShare() gets its number.
QStringList rowTexts(const QModelIndex& row)
{
    QStringList texts;
    for (int column = 0; column < row.model()->columnCount(row.parent()); ++column)
        texts << row.siblingAtColumn(column).data().toString();
    return texts;
}

double rowShare(const QModelIndex& row)
{
    return row.siblingAtColumn(kShareColumn).data(kSharePercentRole).toDouble();
}

// The top row of the tree: the folder scanned.
QModelIndex topRow(const DiskUsageWidget& widget)
{
    // Ask again after each scan: a new result replaces the rows, and an index kept from before no
    // longer belongs to them.
    return DiskUsageProbe(widget).usageModel()->index(0, 0);
}

} // namespace

// Holds no state of its own: each case makes its own folders and widgets. A slot ending in _data
// supplies the rows for the case of the same name, which then runs once per row.
class DiskUsageTest : public QObject
{
    Q_OBJECT

private slots:
    void depthLimitBoundsOnlyTheRows_data();
    void depthLimitBoundsOnlyTheRows();
    void linksEnterEveryFolderOnce();
    void linksCountAsLinksAndFilesOnce();
    void unreadableFolderCountsEmptyAndIsNamed();
    void aFolderPastThePathLimitIsNamed();
    void cancelledScanReturnsAtOnce();
    void formatsSizes_data();
    void formatsSizes();
    void formatsShares_data();
    void formatsShares();
    void showsTheTreeLargestFirst();
    void exportsQuotedCsv();
    void everyRowOpenedReadsAsTheReport();
    void exportThatCannotWriteSaysSo();
    void cancelledResultLeavesTheTreeEmpty();
    void unreadableFolderIsNamedInTheResult();
    void secondScanShowsOnlyItsOwnResult();
    void droppedFolderIsScanned();
};

void DiskUsageTest::depthLimitBoundsOnlyTheRows_data()
{
    QTest::addColumn<int>("maxDepth");
    QTest::newRow("root only") << 0;
    QTest::newRow("one level") << 1;
    QTest::newRow("two levels") << 2;
    QTest::newRow("above the deepest") << 5;
}

// The totals are du's whatever the limit: each folder shown holds everything below it, links as
// their own length, a file with two names once, hidden entries left out.
void DiskUsageTest::depthLimitBoundsOnlyTheRows()
{
    QFETCH(int, maxDepth);
    QTemporaryDir dir;
    // Seven files give 1 + 10 + 100 + 1000 + 7 + 300 + 20 = 1438 bytes, and the link made below
    // adds the 5 characters of "../..": 1443 bytes in 8 files. The hidden 5000 must not show up in
    // any total.
    QVERIFY(makeTree(dir, {{"root.bin", 1}, {"a/a.bin", 10}, {"a/deep/d.bin", 100}, {"a/deep/.hidden", 5000},
                           {"a/deep/deeper/e.bin", 1000}, {"a/deep/deeper/deepest/f/g/h.bin", 7},
                           {"a/deep/deeper/one.bin", 300}, {"b/b.bin", 20}}));
    QVERIFY(QDir().mkpath(dir.filePath("a/deep/empty")));
    // Both names lie in the same folder, so a subtree that holds one holds the other. With the
    // names in separate folders, a separate walk of each would count the file in both, and the
    // comparison per folder below would not fit a scan that counts it once.
    QCOMPARE(::link(QFile::encodeName(dir.filePath("a/deep/deeper/one.bin")).constData(),
                    QFile::encodeName(dir.filePath("a/deep/deeper/two.bin")).constData()),
             0);
    // Leads from a/deep/deeper back to `a`, one of its own ancestors, so following it would go
    // round in a circle.
    QVERIFY(QFile::link(QStringLiteral("../.."), dir.filePath("a/deep/deeper/up")));

    const FolderInfo root = scanFolderInfo(dir.path(), 0, maxDepth, nullptr);
    // Compared with the walk first and then with fixed numbers, so an error shared by scanner and
    // walk would still be noticed.
    QCOMPARE(usageOf(root), walkedUsage(dir.path()));
    QCOMPARE(usageOf(root), QStringLiteral("1443 bytes in 8 files, 8 folders"));
    // Visits the shown folders level by level. The pointers lead into `root`, which stays
    // unchanged until the loop is done.
    QList<QPair<const FolderInfo*, int>> shown{{&root, 0}};
    while (!shown.isEmpty()) {
        const auto [node, depth] = shown.takeFirst();
        QCOMPARE(usageOf(*node), walkedUsage(node->path));
        // A folder at the limit lists no children but still carries their totals. With a limit of
        // 1, `a` has no rows below it, yet must read 1422 bytes in 6 files, 6 folders.
        QVERIFY2(depth < maxDepth || node->children.isEmpty(), qPrintable(node->path));
        for (const FolderInfo& child : node->children)
            shown.append({&child, depth + 1});
    }
}

void DiskUsageTest::linksEnterEveryFolderOnce()
{
    QTemporaryDir dir;
    QVERIFY(makeTree(dir, {{"a/x.bin", 7}, {"b/y.bin", 5}}));
    // Two links back up the tree in every level would multiply the totals without end.
    QVERIFY(QFile::link(QStringLiteral(".."), dir.filePath("a/up")));
    QVERIFY(QFile::link(QStringLiteral(".."), dir.filePath("b/up")));
    QVERIFY(QFile::link(QStringLiteral("a"), dir.filePath("alsoA")));
    // A limit of 50 is far above the real depth of one, so if links were followed the limit would
    // not hide it.
    const FolderInfo root = scanFolderInfo(dir.path(), 0, 50, nullptr);
    // The links count as what they are, as du counts them: their own length, the folders they
    // lead to never entered through them.
    QCOMPARE(root.totalSize, 12 + 2 + 2 + 1);
    // x.bin, y.bin, the two links named up, and alsoA. Links to folders count as files, which is
    // why the folder count below stays at 2.
    QCOMPARE(root.fileCount, 5);
    QCOMPARE(root.folderCount, 2);
    QCOMPARE(childNamed(root, "a")->fileCount, 2);
}

// A file counts once however many names it has, and a link that leads to no folder counts as the
// link it is: its own length, not its target's size, a broken one too (as du counts them).
void DiskUsageTest::linksCountAsLinksAndFilesOnce()
{
    QTemporaryDir dir;
    QVERIFY(makeTree(dir, {{"a/big.bin", 1000}, {"c/own.bin", 5}}));
    // One extra name lies beside the first and one in another folder, so the file has to be
    // recognised across folders as well as within one.
    for (const char* name : {"a/again.bin", "b/third.bin"}) {
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(name)).path()));
        QCOMPARE(::link(QFile::encodeName(dir.filePath("a/big.bin")).constData(),
                        QFile::encodeName(dir.filePath(name)).constData()),
                 0);
    }
    QVERIFY(QFile::link(QStringLiteral("a/big.bin"), dir.filePath("ptr")));   // 9 bytes of its own
    QVERIFY(QFile::link(QStringLiteral("nowhere"), dir.filePath("gone")));    // 7
    QVERIFY(QFile::link(QStringLiteral("a"), dir.filePath("alsoA")));         // 1, never entered
    const FolderInfo root = scanFolderInfo(dir.path(), 0, 8, nullptr);
    QCOMPARE(root.totalSize, 1000 + 9 + 7 + 1 + 5);
    // The three names of big.bin count as one file, then own.bin and the three links.
    QCOMPARE(root.fileCount, 5);
    QStringList own;
    for (const FolderFileEntry& file : root.files)
        own << QStringLiteral("%1=%2").arg(file.name).arg(file.size);
    // `root.files` holds just the entries lying directly in the root, largest first. The sizes all
    // differ, so the order is settled without a tie.
    QCOMPARE(own, (QStringList{"ptr=9", "gone=7", "alsoA=1"}));
}

void DiskUsageTest::unreadableFolderCountsEmptyAndIsNamed()
{
    const OtherAccount other;
    QVERIFY(other.isValid());
    // The lambda returns a QString, so it cannot use QVERIFY or QCOMPARE, whose plain return on
    // failure carries no value. It puts its findings into one line that is compared outside.
    const QString seen = other.run([root = other.folder()] {
        if (!makeTree(root, {{"open/a.bin", 3}, {"shut/b.bin", 4}}))
            return QStringLiteral("<no tree>");
        // Taking away all permissions comes after the tree is written, since b.bin could not be
        // created in a folder already shut.
        QFile::setPermissions(root + QStringLiteral("/shut"), QFileDevice::Permissions());
        const FolderInfo scanned = scanFolderInfo(root, 0, 8, nullptr);
        const FolderInfo* shut = childNamed(scanned, "shut");
        return QStringLiteral("total %1, shut %2, files below it %3, root error %4")
            .arg(scanned.totalSize)
            .arg(!shut ? "missing" : shut->error.isEmpty() ? "without error" : "with its error")
            .arg(shut ? shut->fileCount : -1)
            .arg(scanned.error.isEmpty() ? "none" : scanned.error);
    });
    // The error stays with the folder it concerns and is not passed up to the root.
    QCOMPARE(seen, QStringLiteral("total 3, shut with its error, files below it 0, root error none"));
}

// A folder deeper than a whole path may name cannot be listed by its path: it is marked with the
// system's reason, never shown as an empty folder.
void DiskUsageTest::aFolderPastThePathLimitIsNamed()
{
    QTemporaryDir dir;
    // Twenty-four names of 202 characters, each with a separator, make 24 × 203 = 4872 characters,
    // past the 4096 Linux allows for a path, while each name alone is below the limit of 255.
    QVERIFY(!buildDeepChain(dir.path(), QString(202, QLatin1Char('d')), 24).isEmpty());
    // The depth limit of 64 is above the 24 levels of the chain, so the path length ends the
    // descent and not the limit.
    const FolderInfo root = scanFolderInfo(dir.path(), 0, 64, nullptr);
    const FolderInfo* deepest = &root;
    // Each level of the chain has a single folder, so the first child leads down to the last one
    // the scan could name.
    while (!deepest->children.isEmpty())
        deepest = &deepest->children.constFirst();
    // If the scan had listed nothing, the loop would have stayed on the root and the error checked
    // next would be the wrong folder's.
    QVERIFY(deepest != &root);
    QCOMPARE(deepest->error, QStringLiteral("File name too long"));
    // The chain goes before `dir` cleans up, because QTemporaryDir removes its content by path and
    // the lowest folders are too deep for that.
    removeDeepChain(dir.path(), QString(202, QLatin1Char('d')));
}

void DiskUsageTest::cancelledScanReturnsAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(makeTree(dir, {{"a/x.bin", 7}}));
    // Raised before the scan begins, so a total of 0 for a folder that holds 7 bytes shows that
    // nothing was added up. The other scans here pass null and run to their end.
    const CancelFlag raised(true);
    const FolderInfo root = scanFolderInfo(dir.path(), 0, 8, &raised);
    QCOMPARE(root.totalSize, 0);
    QVERIFY(root.children.isEmpty());
}

void DiskUsageTest::formatsSizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0 B";
    QTest::newRow("just below a KB") << qint64(1023) << "1023 B";
    QTest::newRow("a KB and a half") << qint64(1536) << "1.5 KB";
    // The unit follows from the byte count before rounding: 1048575 / 1024 is 1023.999, still KB,
    // and rounds to 1024.0 instead of moving up to 1.00 MB. The row just below a GB does the same
    // with two decimals.
    QTest::newRow("just below a MB") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("one MB") << qint64(1048576) << "1.00 MB";
    QTest::newRow("just below a GB") << qint64(1073741823) << "1024.00 MB";
    QTest::newRow("one GB") << qint64(1073741824) << "1.00 GB";
    // GB is the largest unit, so the number simply grows: 5 × 1024 = 5120.
    QTest::newRow("five TB stays in GB") << qint64(5) * 1099511627776 << "5120.00 GB";
}

void DiskUsageTest::formatsSizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatDiskSize(bytes), text);
}

void DiskUsageTest::formatsShares_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("text");
    QTest::newRow("below ten has two decimals") << 5.25 << 5.25 << "5.25%";
    QTest::newRow("from ten one decimal") << 42.5 << 42.5 << "42.5%";
    QTest::newRow("the whole") << 100.0 << 100.0 << "100.0%";
    QTest::newRow("nothing") << 0.0 << 0.0 << "0.00%";
    QTest::newRow("above the whole is clamped") << 130.0 << 100.0 << "100.0%";
    QTest::newRow("below nothing is clamped") << -3.0 << 0.0 << "0.00%";
    // NaN compares false with any number, so it can slip past a plain range check; it has to come
    // out as 0.
    QTest::newRow("not a number is nothing") << std::nan("") << 0.0 << "0.00%";
}

void DiskUsageTest::formatsShares()
{
    QFETCH(double, stored);
    QFETCH(double, kept);
    QFETCH(QString, text);
    QCOMPARE(clampedSharePercent(stored), kept);
    // The text is made from the clamped value, not the stored one, so formatSharePercent() is not
    // asked here to handle values outside 0 to 100.
    QCOMPARE(formatSharePercent(kept), text);
}

void DiskUsageTest::showsTheTreeLargestFirst()
{
    QTemporaryDir dir;
    QVERIFY(makeTree(dir, {{"big/a.bin", 300}, {"big/b.bin", 100}, {"small/c.bin", 100}}));
    DiskUsageWidget widget;
    QSignalSpy titles(&widget, &DiskUsageWidget::tabTitleChanged);
    QSignalSpy finished(&widget, &DiskUsageWidget::analysisFinished);
    // Checked before a folder is given, the box starts no scan.
    DiskUsageProbe(widget).showFilesCheck()->setChecked(true);
    QVERIFY(!widget.isScanning());
    // The spaces around the path must be dropped: the tooltip and the finished signal are later
    // compared with the bare path.
    widget.setPath(" " + dir.path() + " ");
    // Checked before the event loop turns, while the scan that setPath() started still counts as
    // running.
    QVERIFY(!DiskUsageProbe(widget).scanButton()->isEnabled());
    QTRY_VERIFY(!widget.isScanning());
    QVERIFY(DiskUsageProbe(widget).scanButton()->isEnabled());
    QVERIFY(!DiskUsageProbe(widget).cancelButton()->isEnabled());
    QVERIFY(DiskUsageProbe(widget).progressBar()->isHidden());

    QTreeView* tree = DiskUsageProbe(widget).usageTree();
    QCOMPARE(tree->model()->rowCount(), 1);
    const QModelIndex top = topRow(widget);
    QVERIFY(tree->isExpanded(top));
    QCOMPARE(top.data(Qt::ToolTipRole).toString(), dir.path());
    // Sizes in the tree are plain byte counts: 300 + 100 + 100 = 500. The empty text is the share
    // column, checked on the next line through its role.
    QCOMPARE(rowTexts(top), (QStringList{QDir(dir.path()).dirName(), "500", "", "3", "2"}));
    QCOMPARE(rowShare(top), 100.0);
    QCOMPARE(tree->model()->rowCount(top), 2);
    const QModelIndex big = tree->model()->index(0, 0, top);
    QCOMPARE(rowTexts(big), (QStringList{"big", "400", "", "2", "0"}));
    QCOMPARE(rowShare(big), 80.0);
    QVERIFY(!tree->isExpanded(big));
    // A folder's own rows come when it is opened.
    QVERIFY(tree->model()->hasChildren(big));
    // hasChildren() already says yes while rowCount() is 0, which lets the view offer to open the
    // row. Opening it makes the model add the rows, so they can be counted only after expand().
    QCOMPARE(tree->model()->rowCount(big), 0);
    tree->expand(big);
    // Files follow the subfolders, largest first, with shares of the root and no counts.
    QCOMPARE(tree->model()->rowCount(big), 2);
    QCOMPARE(rowTexts(tree->model()->index(0, 0, big)), (QStringList{"a.bin", "300", "", "", ""}));
    // b.bin holds 100 of the root's 500 bytes, hence 20; measured against its own folder it would
    // be 25.
    QCOMPARE(rowShare(tree->model()->index(1, 0, big)), 20.0);
    QCOMPARE(tree->model()->parent(tree->model()->index(1, 0, big)), big);
    QCOMPARE(tree->model()->hasChildren(tree->model()->index(1, 0, big)), false);
    // The first 43 characters end just before the elapsed time, which differs from run to run.
    QCOMPARE(DiskUsageProbe(widget).statusLabel()->text().left(43),
             QStringLiteral("Done — 500 B total, 3 files, 2 subfolders, "));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.first().first().toString(), "Disk: " + QDir(dir.path()).dirName());
    // A single finished signal also confirms that ticking the box before a path was set ran no
    // scan.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toString(), dir.path());

    // Toggling the box scans again, now without files.
    DiskUsageProbe(widget).showFilesCheck()->setChecked(false);
    QTRY_VERIFY(!widget.isScanning());
    // Fetched anew because the second scan replaced the rows that `top` and `big` pointed to.
    const QModelIndex bigAgain = tree->model()->index(0, 0, topRow(widget));
    QCOMPARE(rowTexts(bigAgain), (QStringList{"big", "400", "", "2", "0"}));
    tree->expand(bigAgain);
    // `big` has no subfolders, so with files left out there is nothing to open, although its count
    // still says 2 files.
    QVERIFY(!tree->model()->hasChildren(bigAgain));
    QCOMPARE(tree->model()->rowCount(bigAgain), 0);
    QCOMPARE(finished.count(), 2);
}

void DiskUsageTest::exportsQuotedCsv()
{
    QTemporaryDir dir;
    const QString comma = QStringLiteral("a, \"quoted\" name");
    // A comma and quotes in a name force CSV quoting. The other name begins with an equals sign,
    // which a spreadsheet would read as a formula.
    QVERIFY(makeTree(dir, {{"scan/" + comma + "/deep/x.bin", 60}, {"scan/=SUM(A1)/y.bin", 40}}));
    DiskUsageWidget widget;
    widget.onExport(); // nothing to export yet: no dialog
    widget.setPath(dir.filePath("scan"));
    QTRY_VERIFY(!widget.isScanning());

    // Written beside the scanned folder, not into it, so the rescan further down does not count
    // the export.
    const QString csvPath = dir.filePath("out.csv");
    // The answer has to be in place before onExport(), because a modal dialog holds up the call
    // until it is closed.
    ModalAnswers answers({ModalAnswers::chooseFile(csvPath)});
    widget.onExport();
    QCOMPARE(answers.titles, QStringList{"Export CSV"});
    QCOMPARE(DiskUsageProbe(widget).statusLabel()->text(), "Exported: " + csvPath);

    const QList<QStringList> rows = parseCsvRecords(QString::fromUtf8(readTestFile(csvPath)), QLatin1Char(','));
    const QString root = dir.filePath("scan");
    // One leading space per level shows the depth. The apostrophe that turns the formula into text
    // comes after that indent, and the path needs none as it begins with a slash. Sizes are
    // formatted here, unlike in the tree.
    const QList<QStringList> expected{
        {"name", "size", "percent", "files", "folders", "path"},
        {"scan", "100 B", "100.0%", "2", "3", root},
        {" " + comma, "60 B", "60.0%", "1", "1", root + "/" + comma},
        {"  deep", "60 B", "60.0%", "1", "0", root + "/" + comma + "/deep"},
        {" '=SUM(A1)", "40 B", "40.0%", "1", "0", root + "/=SUM(A1)"},
    };
    QCOMPARE(rows, expected);

    // Files of folders never opened are exported too, under their folder.
    DiskUsageProbe(widget).showFilesCheck()->setChecked(true);
    QTRY_VERIFY(!widget.isScanning());
    const QString withFiles = dir.filePath("files.csv");
    ModalAnswers again({ModalAnswers::chooseFile(withFiles)});
    widget.onExport();
    const QList<QStringList> fileRows = parseCsvRecords(QString::fromUtf8(readTestFile(withFiles)), QLatin1Char(','));
    // One header, four folders and two files. File rows leave counts and path empty, and their
    // indent is one deeper than their folder's.
    QCOMPARE(fileRows.size(), 7);
    QCOMPARE(fileRows.at(4), (QStringList{"   x.bin", "60 B", "60.0%", "", "", ""}));
    QCOMPARE(fileRows.at(6), (QStringList{"  y.bin", "40 B", "40.0%", "", "", ""}));
}

// Opened to the last level, the tree shows the rows of the CSV report in the same order, with the
// same shares and counts, and every row leads back to the folder it lies in.
void DiskUsageTest::everyRowOpenedReadsAsTheReport()
{
    QTemporaryDir dir;
    // The sizes add up to 100, so each is also its percentage: `a` holds 70 + 5 + 9 + 3 = 87, `e`
    // 11 and own.bin 2.
    QVERIFY(makeTree(dir, {{"scan/a/b/c/d/deep.bin", 70}, {"scan/a/b/c/side.bin", 5}, {"scan/a/b/mid.bin", 9},
                           {"scan/a/top.bin", 3}, {"scan/e/f/g.bin", 11}, {"scan/own.bin", 2}}));
    DiskUsageWidget widget;
    DiskUsageProbe(widget).showFilesCheck()->setChecked(true);
    widget.setPath(dir.filePath("scan"));
    QTRY_VERIFY(!widget.isScanning());
    QTreeView* tree = DiskUsageProbe(widget).usageTree();
    // In place before the first row is opened, so it sees the rows being added while the tree
    // unfolds and reports a broken model rule as a test failure.
    const QAbstractItemModelTester checks(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    QStringList shown;
    QList<QPair<QModelIndex, int>> pending{{topRow(widget), 0}};
    while (!pending.isEmpty()) {
        const auto [row, level] = pending.takeLast();
        // Has to come before the rows are counted below, as an unopened folder reports 0 and its
        // content would be missed.
        tree->expand(row);
        const QStringList texts = rowTexts(row);
        // Size is left out of the comparison because the tree gives bare bytes and the report
        // formatted text.
        shown << QStringList{QString(level, QLatin1Char(' ')) + texts.at(0), formatSharePercent(rowShare(row)),
                             texts.at(3), texts.at(4)}
                     .join(QLatin1Char('|'));
        // Children are pushed last to first and taken from the end, which gives the report's
        // order, each folder followed by its content. For the root, own.bin, e and a are pushed,
        // so `a` comes next.
        for (int child = tree->model()->rowCount(row) - 1; child >= 0; --child) {
            const QModelIndex below = tree->model()->index(child, 0, row);
            QCOMPARE(tree->model()->parent(below), row);
            pending.append({below, level + 1});
        }
    }
    const QString csvPath = dir.filePath("out.csv");
    ModalAnswers answers({ModalAnswers::chooseFile(csvPath)});
    widget.onExport();
    QStringList reported;
    // mid(1) skips the header; fields 0, 2, 3 and 4 are name, percent, files and folders.
    for (const QStringList& fields : parseCsvRecords(QString::fromUtf8(readTestFile(csvPath)), QLatin1Char(',')).mid(1))
        reported << QStringList{fields.at(0), fields.at(2), fields.at(3), fields.at(4)}.join(QLatin1Char('|'));
    QCOMPARE(shown, reported);
    // Seven folders and six files. Without this count, two lists cut short in the same way would
    // still match.
    QCOMPARE(shown.size(), 13);
}

void DiskUsageTest::exportThatCannotWriteSaysSo()
{
    QTemporaryDir dir;
    QVERIFY(makeTree(dir, {{"x.bin", 2}}));
    DiskUsageWidget widget;
    widget.setPath(dir.path());
    QTRY_VERIFY(!widget.isScanning());
    FullDisk disk;
    // A reason means the full disk cannot be set up here, so the case is skipped rather than
    // failed.
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    const QString csvPath = disk.filePath("out.csv");
    QVERIFY(disk.fill());
    ModalAnswers answers({ModalAnswers::chooseFile(csvPath)});
    widget.onExport();
    // Released before the checks, since a failing check leaves the function at once.
    disk.release();
    const QString status = DiskUsageProbe(widget).statusLabel()->text();
    // Only the start is compared, as more text may follow the path.
    QVERIFY2(status.startsWith("Cannot write: " + csvPath), qPrintable(status));
    // A failed export must not leave a partly written file behind.
    QVERIFY(!QFile::exists(csvPath));
}

void DiskUsageTest::cancelledResultLeavesTheTreeEmpty()
{
    QTemporaryDir dir;
    DiskUsageWidget widget;
    QSignalSpy titles(&widget, &DiskUsageWidget::tabTitleChanged);
    QSignalSpy finished(&widget, &DiskUsageWidget::analysisFinished);
    FolderInfo partial;
    partial.path = dir.path();
    partial.totalSize = 5;
    // Handed in directly, so the outcome does not depend on cancelling a real scan in time. The 5
    // bytes gathered so far must not appear as a row.
    widget.onScanFinished(partial, dir.path(), 12, true);
    QCOMPARE(DiskUsageProbe(widget).usageTree()->model()->rowCount(), 0);
    QCOMPARE(DiskUsageProbe(widget).statusLabel()->text(), "Scan cancelled (12 ms)");
    // Counts cannot be negative, so a sum of 0 means neither signal was sent.
    QCOMPARE(titles.count() + finished.count(), 0);

    widget.setPath(dir.filePath("nowhere"));
    QCOMPARE(DiskUsageProbe(widget).statusLabel()->text(), "Enter a valid folder path");
    QVERIFY(!widget.isScanning());
}

void DiskUsageTest::unreadableFolderIsNamedInTheResult()
{
    // Put together by hand, so no folder with real permissions is needed. The folder count is set
    // as well, because it is a field of its own beside the list of children.
    FolderInfo root;
    root.path = QStringLiteral("/data");
    root.name = QStringLiteral("data");
    root.folderCount = 1;
    FolderInfo shut;
    shut.path = QStringLiteral("/data/shut");
    shut.name = QStringLiteral("shut");
    shut.error = QStringLiteral("Permission denied");
    root.children << shut;
    DiskUsageWidget widget;
    widget.onScanFinished(root, root.path, 3, false);
    // A single folder reads "1 subfolder", without the plural s, and the unreadable ones are
    // counted at the end; the name and reason are in the row's tooltip.
    QCOMPARE(DiskUsageProbe(widget).statusLabel()->text(),
             "Done — 0 B total, 0 files, 1 subfolder, 3 ms; Folders that cannot be read: 1");
    const QModelIndex shutRow = DiskUsageProbe(widget).usageModel()->index(0, 0, topRow(widget));
    QCOMPARE(shutRow.data(Qt::ToolTipRole).toString(),
             "/data/shut\nThe folder cannot be read: /data/shut (Permission denied)");
}

void DiskUsageTest::secondScanShowsOnlyItsOwnResult()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QList<QPair<QString, int>> many;
    // Three hundred folders, each with another inside, give the first scan enough work to be
    // likely still running when the second path arrives.
    for (int i = 0; i < 300; ++i)
        many << qMakePair(QStringLiteral("f%1/g/h.bin").arg(i), 1);
    QVERIFY(makeTree(first, many));
    QVERIFY(makeTree(second, {{"only.bin", 9}}));
    DiskUsageWidget widget;
    QSignalSpy finished(&widget, &DiskUsageWidget::analysisFinished);
    widget.setPath(first.path());
    // Follows without a turn of the event loop, so the first scan has had no chance to deliver its
    // result.
    widget.setPath(second.path());
    QTRY_VERIFY(!widget.isScanning());
    // Whatever the first run delivers afterwards is stale.
    QCoreApplication::processEvents();
    // One signal, carrying the second path: the replaced scan must not report, not even as
    // cancelled.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toString(), second.path());
    QCOMPARE(DiskUsageProbe(widget).usageTree()->model()->rowCount(), 1);
    QCOMPARE(topRow(widget).siblingAtColumn(1).data().toString(), "9");
}

void DiskUsageTest::droppedFolderIsScanned()
{
    QTemporaryDir dir;
    QVERIFY(makeTree(dir, {{"x.bin", 2}}));
    DiskUsageWidget widget;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("x.bin"))});
    QDragEnterEvent fileEnter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &fileEnter);
    QVERIFY(!fileEnter.isAccepted());
    // Sent although the drag was refused, since sendEvent() does not look at the earlier answer.
    // The drop handler has to turn the file down by itself, which leaves the path field empty.
    QDropEvent fileDrop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &fileDrop);
    QVERIFY(DiskUsageProbe(widget).folderEdit()->text().isEmpty());

    // The events keep a pointer to `data`, so it must outlive them. New URLs replace the file's.
    data.setUrls({QUrl::fromLocalFile(dir.path())});
    QDragEnterEvent folderEnter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &folderEnter);
    QVERIFY(folderEnter.isAccepted());
    QDropEvent folderDrop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &folderDrop);
    QCOMPARE(DiskUsageProbe(widget).folderEdit()->text(), dir.path());
    // No button is pressed: the drop alone must fill in the path and start the scan.
    QTRY_VERIFY(!widget.isScanning());
    QCOMPARE(topRow(widget).siblingAtColumn(1).data().toString(), "2");
}

// Widgets need a QApplication, which this macro creates before running the cases. The moc file is
// included because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(DiskUsageTest)
#include "tst_diskusage.moc"
