/*
 * Checks the folder comparison against real directories on disk. A case describes its left and
 * right trees as lists of short strings, makeRoots builds them under one shared temporary
 * directory, and one of the walks runs over the two roots. The resulting rows are mostly turned
 * into one-line strings by render and compared as a list, so the order of the rows is tested along
 * with their content. Tests with many cases take them from a table filled by the slot of the same
 * name ending in _data. A few tests look past the strings at paths, sizes, times, inodes and error
 * texts, and compare them with what the file system or a plain listing says.
 */
#include "folder/FolderEngine.h"

#include "FolderFixture.h"
#include "OtherAccount.h"

#include "core/FileSystemName.h"
#include "folder/FileCompare.h"
#include "folder/FolderListing.h"
#include "folder/UnreadableEntries.h"

#include <QMap>

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// A row as one line: name ("/" after folders), status, which sides have a path, and the right
// entry's own name when an override paired it under another name.
static QString render(const FolderDiffItem& row)
{
    // The status is printed as its number: 0 same, 1 left only, 2 right only, 3 different, 4 not
    // compared, 5 cannot be read. A folder d with differing contents on both sides reads "d/ 3
    // LR", and a file held by the left alone reads "a.txt 1 L-". Renumbering FolderItemStatus
    // would therefore break the expected strings in every table below.
    QString text = row.name + (row.isDir ? "/" : "") + ' ' + QString::number(int(row.status)) + ' '
                   + (row.path(Side::Left).isEmpty() ? '-' : 'L') + (row.path(Side::Right).isEmpty() ? '-' : 'R');
    // Only the last part of each name is compared, so the mark appears on the renamed entry itself
    // and not on what lies below it. With folder a.d paired to z.e, the folder row ends in ">z.e",
    // while "a.d/x" carries no mark because both sides end in x.
    const QString rightName = QFileInfo(row.path(Side::Right)).fileName();
    if (!row.path(Side::Right).isEmpty() && rightName != QFileInfo(row.name).fileName())
        text += '>' + rightName;
    return text;
}

// Keeps the order of the rows, so comparing the result with an expected list also checks how the
// walk sorted them.
static QStringList render(const QList<FolderDiffItem>& rows)
{
    QStringList lines;
    for (const FolderDiffItem& row : rows)
        lines << render(row);
    return lines;
}

// Turns "left mask|right mask" into an override: "*.txt|*.md" becomes the pair "*.txt" and "*.md".
// The split is at the first bar, and the order of the list is kept because a later override can
// take over a pair made by an earlier one.
static QList<AlignOverride> overridesFrom(const QStringList& pairs)
{
    QList<AlignOverride> overrides;
    for (const QString& pair : pairs)
        overrides.append({pair.section('|', 0, 0), pair.section('|', 1)});
    return overrides;
}

// A side written as {"!"} has no root folder at all.
static const QStringList kNoRoot{"!"};

// Qt Test runs each private slot as a test, except that a slot called X_data only fills the table
// for X, which then runs once per row. QFETCH finds a column by name and type, so a variable in X
// has to match its addColumn call in X_data.
class TestFolderEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up for every pair of roots made during the whole run, not per test slot, so no two
    // cases share a directory inside m_dir.
    int m_case = 0;

    // Two fresh roots for one case.
    QPair<QString, QString> makeRoots(const QStringList& left, const QStringList& right)
    {
        // Incremented before use, so the first case lives in "1", with its sides in "1/left" and
        // "1/right".
        const QString base = m_dir.filePath(QString::number(++m_case));
        // The two folder names matter to rootPathsAreMadeAbsolute, which refers to them as "left/"
        // and "./right" from their parent.
        const QString leftRoot = base + "/left";
        const QString rightRoot = base + "/right";
        // Entries are written like "d/a=12@1000": a path, the content after "=", and after "@" the
        // milliseconds added to kFixtureTime. A trailing "/" makes a folder, a trailing "|" a
        // pipe, and "->" a link. A failure ends the whole run through qFatal, since QVERIFY leaves
        // by a plain return, which a function that returns a pair cannot use.
        if (left != kNoRoot && !buildTree(leftRoot, left))
            qFatal("cannot build the left tree");
        if (right != kNoRoot && !buildTree(rightRoot, right))
            qFatal("cannot build the right tree");
        // The path is returned even for a side given as kNoRoot, so a test can pass on the name of
        // a folder that does not exist.
        return {leftRoot, rightRoot};
    }

private slots:
    // A folder may hold hundreds of thousands of entries: a raised cancel stops its listing before
    // the next entry, so a walk that is told to stop never finishes a large folder first, and a
    // cancelled listing gives nothing, as a folder that cannot be read.
    void aCancelStopsAListingWithinTheFolder()
    {
        const QString folder = makeRoots({"a.txt=a", "b.txt=b", "sub/c.txt=c"}, kNoRoot).first;
        QList<ListedEntry> entries;
        QVERIFY(listFolder(folder, &entries, nullptr));
        // Three entries are a.txt, b.txt and sub: the listing covers one level, so sub/c.txt is
        // not among them.
        QCOMPARE(entries.size(), 3);
        // Raised from the start, so the result does not depend on timing between threads.
        const CancelFlag cancel(true);
        // The list still holds the three entries of the call before, so finding it empty
        // afterwards shows that a cancelled listing clears what it was given.
        QVERIFY(!listFolder(folder, &entries, nullptr, OtherLinks::Skip, &cancel));
        QVERIFY(entries.isEmpty());
        // A listing walk told to stop before it starts lists nothing at all.
        QCOMPARE(scanFolderPair(folder, folder + "-missing", CompareMethod::Rules, &cancel, 0, {}).size(), 0);
    }

    // Names that are not UTF-8 reach the file system as the bytes the listing gave: identical
    // files compare equal, a folder of such a name is walked, and two different bytes are two
    // names, even beside a file named after the replacement character.
    void namesThatAreNotUtf8KeepTheirBytes()
    {
        // These trees are made with POSIX calls on byte strings instead of makeRoots, because the
        // names must reach the disk exactly as the bytes written here.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray left = QFile::encodeName(dir.filePath("l"));
        const QByteArray right = QFile::encodeName(dir.filePath("r"));
        const auto write = [](const QByteArray& path, const QByteArray& content) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The test on fd comes first so that nothing is written to a failed descriptor, and a
            // short write counts as a failure too.
            const bool ok = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
            if (fd >= 0)
                ::close(fd);
            setModified(QFile::decodeName(path), 0);
            return ok;
        };
        for (const QByteArray& root : {left, right}) {
            QVERIFY(mkdir(root.constData(), 0755) == 0);
            // The byte e9 followed by "r" is not valid UTF-8. In the literal, the hex escape ends
            // at "r" only because that is no hex digit; a letter from a to f in its place would be
            // taken into the escape.
            QVERIFY(mkdir((root + "/d\xe9r").constData(), 0755) == 0);
            QVERIFY(write(root + "/caf\xe9", "same"));
        }
        // Both contents are three bytes long, so their size cannot tell them apart and the binary
        // method has to read them.
        QVERIFY(write(left + "/d\xe9r/in", "one"));
        QVERIFY(write(right + "/d\xe9r/in", "two"));
        // This text is 19 bytes long and the one in the file named U+FFFD is 25, so the size
        // checked further down shows which of the two files a path really leads to.
        QVERIFY(write(left + "/\xff", "only left, bytes ff"));
        QVERIFY(write(left + "/\xef\xbf\xbd", "the replacement character"));
        QVERIFY(write(right + "/\xfe", "only right"));

        const QList<FolderDiffItem> rows =
            compareFolderTree(QFile::decodeName(left), QFile::decodeName(right), QString(), CompareMethod::Binary, nullptr, 0, {});
        // Keyed by the readable form of the name, in which a byte that is not UTF-8 appears as an
        // escape such as \xFF. Two names that fell together would overwrite each other here and
        // leave fewer than the six keys expected.
        QMap<QString, FolderDiffItem> byName;
        for (const FolderDiffItem& row : rows)
            byName.insert(readableFileSystemName(row.name), row);
        // The map sorts its keys by code unit, so the escapes starting with a backslash come
        // first, then the names in c and d, and U+FFFD last.
        QCOMPARE(byName.keys(), QStringList({"\\xFE", "\\xFF", "caf\\xE9", "d\\xE9r", "d\\xE9r/in",
                                             QString(QChar(0xFFFD))}));
        QCOMPARE(int(byName.value("caf\\xE9").status), int(FolderItemStatus::Same));
        // The folder differs because of the file "in" below it, which also proves that the walk
        // got into a folder with such a name.
        QCOMPARE(int(byName.value("d\\xE9r").status), int(FolderItemStatus::Different));
        QCOMPARE(int(byName.value("d\\xE9r/in").status), int(FolderItemStatus::Different));
        QCOMPARE(int(byName.value("\\xFF").status), int(FolderItemStatus::LeftOnly));
        QCOMPARE(int(byName.value("\\xFE").status), int(FolderItemStatus::RightOnly));
        // The left-only row's path names its own file, not the one named U+FFFD.
        const FolderDiffItem onlyLeft = byName.value("\\xFF");
        // Compared as bytes: a path that had passed through a lossy conversion would end in the
        // three bytes of U+FFFD instead of ff.
        QCOMPARE(fileSystemBytes(onlyLeft.path(Side::Left)), left + "/\xff");
        ListedEntry entry;
        QVERIFY(listedEntryAt(onlyLeft.path(Side::Left), &entry));
        QCOMPARE(entry.size, qint64(19));
        // A file compare reaches both files of the pair.
        ListedEntry leftCafe;
        ListedEntry rightCafe;
        QVERIFY(listedEntryAt(byName.value("caf\\xE9").path(Side::Left), &leftCafe));
        QVERIFY(listedEntryAt(byName.value("caf\\xE9").path(Side::Right), &rightCafe));
        QVERIFY(compareFilePair(leftCafe, rightCafe, CompareMethod::Binary, nullptr, 0));
    }

    // A folder present on both sides that cannot be listed on one of them is one Different row
    // saying why, with nothing below it: its other side's contents are not one-sided.
    // A file a side holds but could not be had (a damaged archive member left out of its folder)
    // is marked on that side with its reason: it cannot be read there, and is not one-sided;
    // nothing else changes.
    void aFileThatCouldNotBeReadIsMarkedOnItsSide_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("left") << int(Side::Left);
        QTest::newRow("right") << int(Side::Right);
    }
    // The damaged side is built without bad.txt, so the compare first reports that file as
    // one-sided. Marking then has to turn this row into one that counts as present on both sides
    // but unreadable on the damaged one.
    void aFileThatCouldNotBeReadIsMarkedOnItsSide()
    {
        QFETCH(int, side);
        const Side damaged = Side(side);
        const QStringList whole{"sub/", "sub/bad.txt=good", "sub/ok.txt=same"};
        const QStringList without{"sub/", "sub/ok.txt=same"};
        // The side under test gets the smaller tree. With side left, the left root has only
        // sub/ok.txt and the right root has both files.
        const auto roots = makeRoots(damaged == Side::Left ? without : whole, damaged == Side::Left ? whole : without);
        QList<FolderDiffItem> rows =
            compareFolderTree(roots.first, roots.second, QString(), CompareMethod::Binary, nullptr, 0, {});
        const QString root = damaged == Side::Left ? roots.first : roots.second;
        // Three reasons are given but only one may take effect: "sub" has a row but is a folder,
        // and "missing.txt" has no row at all. Hence the count of 1 below.
        const QHash<QString, QString> reasons{{"sub/bad.txt", "the CRC does not match"},
                                              {"sub", "a folder is never marked"},
                                              {"missing.txt", "no such row"}};
        QCOMPARE(markUnreadableEntries(&rows, damaged, root, reasons), 1);
        // The row for bad.txt now reads LR although the file is not on disk on the damaged side.
        // Its folder is 3, as it holds an entry that is not equal, and ok.txt keeps its 0.
        QCOMPARE(render(rows), (QStringList{"sub/ 3 LR", "sub/bad.txt 5 LR", "sub/ok.txt 0 LR"}));
        for (const FolderDiffItem& row : std::as_const(rows)) {
            // Goes over all rows, so a mark or a reason put on a wrong row fails the test as well.
            QCOMPARE(isUnreadableEntry(row, damaged), row.name == "sub/bad.txt");
            QCOMPARE(row.error(damaged), row.name == "sub/bad.txt" ? "the CRC does not match" : QString());
        }
    }

    // DeepChainPair supplies two roots and the relative name of a folder that can be listed on the
    // left but not on the right. The same checks run over the rows of the listing walk and of the
    // content compare.
    void unreadableFolderIsReportedNotOneSided()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const DeepChainPair chains(dir.path());
        QVERIFY(!chains.deepest.isEmpty());
        const QString& left = chains.left;
        const QString& right = chains.right;
        const QString& deepest = chains.deepest;
        // QVERIFY and QCOMPARE inside this lambda only leave the lambda, not the test, which is
        // why the caller asks for currentTestFailed after the first use.
        const auto check = [&](const QList<FolderDiffItem>& rows) {
            // Points into the rows passed in, which outlive the call. It stays null if no row has
            // the name, and the QVERIFY after the loop has to come before it is dereferenced.
            const FolderDiffItem* folder = nullptr;
            for (const FolderDiffItem& row : rows) {
                // The message shows only the last 40 characters of the name, as the path of a deep
                // chain is long.
                QVERIFY2(!row.name.startsWith(deepest + QLatin1Char('/')), qPrintable(row.name.right(40)));
                if (row.name == deepest)
                    folder = &row;
            }
            QVERIFY(folder);
            // The error text belongs to one side: the left could be listed and has none, the right
            // must say why it could not.
            QCOMPARE(int(folder->status), int(FolderItemStatus::CannotRead));
            QVERIFY(folder->error(Side::Left).isEmpty());
            QVERIFY(!folder->error(Side::Right).isEmpty());
        };
        check(scanFolderPair(left, right, CompareMethod::Rules, nullptr, 0, {}));
        // Without this the test would carry on with the second walk after a failure in the first.
        if (QTest::currentTestFailed())
            return;
        const QList<FolderDiffItem> compared = compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {});
        check(compared);
        // The folders above it differ because of it.
        QCOMPARE(int(compared.constFirst().status), int(FolderItemStatus::Different));
    }

    // A link that leads to no file or folder is listed by the walks as the link itself: not a
    // folder, with the link's own size (its text's length), time and identity, on each side it
    // is on; a listing that leaves other links out still leaves it out.
    void aLinkThatLeadsNowhereIsListedAsItself_data()
    {
        // In every row the entry to look at is called x; the others are there only as something
        // for it to point to.
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("leads nowhere") << QStringList{"x->no/such/place"};
        QTest::newRow("round in a loop") << QStringList{"x->x"};
        QTest::newRow("to a named pipe") << QStringList{"p|", "x->p"};
        QTest::newRow("through a file") << QStringList{"f", "x->f/below"};
    }
    void aLinkThatLeadsNowhereIsListedAsItself()
    {
        QFETCH(QStringList, tree);
        // The right root is built with no entries, so x is one-sided in each walk below.
        const auto [leftRoot, rightRoot] = makeRoots(tree, {});
        const QString path = leftRoot + "/x";
        // lstat describes the link itself. stat would follow it, and for the dangling link and the
        // loop it would fail.
        struct stat own;
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &own), 0);
        QList<ListedEntry> entries;
        QVERIFY(listFolder(leftRoot, &entries, nullptr, OtherLinks::AsLinks));
        const auto link = std::find_if(entries.cbegin(), entries.cend(), [](const ListedEntry& e) { return e.name == "x"; });
        // Must come before the iterator is used, as find_if gives the end of the list when x is
        // not there.
        QVERIFY(link != entries.cend());
        QVERIFY(link->isLink && link->leadsNowhere && !link->isDir);
        QCOMPARE(link->path, path);
        QCOMPARE(link->size, qint64(own.st_size));
        // Whole milliseconds, with the rest of the nanoseconds cut off: 12 s and 345678901 ns give
        // 12345.
        QCOMPARE(link->modifiedMs, qint64(own.st_mtim.tv_sec) * 1000 + own.st_mtim.tv_nsec / 1000000);
        QCOMPARE(link->footprint.inode, quint64(own.st_ino));
        // Refills the same list, so the iterator link must not be used from here on. Without
        // OtherLinks::AsLinks the listing still succeeds but has no x.
        QVERIFY(listFolder(leftRoot, &entries, nullptr));
        QVERIFY(std::none_of(entries.cbegin(), entries.cend(), [](const ListedEntry& e) { return e.name == "x"; }));
        // The three walks share one set of checks. The last is given the roots the other way
        // round, so there the link is on the right.
        for (const QList<FolderDiffItem>& rows :
             {compareFolderTree(leftRoot, rightRoot, "", CompareMethod::Rules, nullptr, 0, {}),
              scanFolderPair(leftRoot, rightRoot, CompareMethod::Rules, nullptr, 0, {}),
              compareFolderLevel(rightRoot, leftRoot, CompareMethod::Binary, nullptr, 0, {})}) {
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [](const FolderDiffItem& r) { return r.name == "x"; });
            QVERIFY(row != rows.cend());
            // Finds out which side holds the link instead of assuming one, because of the swapped
            // roots of the last walk.
            const Side side = row->hasEntry(Side::Left) ? Side::Left : Side::Right;
            QVERIFY(!row->hasEntry(otherSide(side)) && row->isLink[side] && !row->isDir);
            QCOMPARE(row->path(side), path);
            QCOMPARE(row->size[side], qint64(own.st_size));
            QCOMPARE(row->footprint(side).inode, quint64(own.st_ino));
        }
    }

    // A file that the account may not read makes its pair CannotRead, neither the same nor
    // different, with the side and the system's reason, whatever the method and in both walks of
    // a content compare; the folders above it differ. Run as an ordinary account: root reads
    // every file.
    void unreadableFileIsNeitherSameNorDifferent_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("rules") << int(CompareMethod::Rules);
        QTest::newRow("CRC") << int(CompareMethod::Crc);
        QTest::newRow("binary") << int(CompareMethod::Binary);
    }
    void unreadableFileIsNeitherSameNorDifferent()
    {
        QFETCH(int, method);
        // Supplies a folder and runs a function as an ordinary account, so that the missing read
        // permission really takes effect.
        const OtherAccount other;
        QVERIFY(other.isValid());
        // The lambda hands back its findings as one string and the comparison happens outside it.
        // If the trees cannot be built, "<no trees>" comes back and shows up in the failed
        // comparison.
        const QString seen = other.run([root = other.folder(), method] {
            const QString left = root + "/left";
            const QString right = root + "/right";
            // Equal bytes at different times, so that the rules read them too.
            if (!buildTree(left, {"d/f.txt=same@0"}) || !buildTree(right, {"d/f.txt=same@5000"}))
                return QStringLiteral("<no trees>");
            // Leaves the owner only the right to write, so opening the file for reading is refused
            // even to the account that created it.
            QFile::setPermissions(right + "/d/f.txt", QFileDevice::WriteOwner);
            // A format of its own that adds the error of each side, which the render at the top of
            // the file does not show. The two errors are filled in by a single arg call, so a
            // percent sign in the first could not be taken for a place to put the second.
            const auto render = [](const FolderDiffItem& row) {
                return QStringLiteral("%1 %2 [%3|%4]")
                    .arg(row.name)
                    .arg(int(row.status))
                    .arg(row.error(Side::Left), row.error(Side::Right));
            };
            QStringList lines;
            for (const FolderDiffItem& row :
                 compareFolderTree(left, right, QString(), CompareMethod(method), nullptr, 0, {}))
                lines << render(row);
            // The level starts in d itself, so its row is named "f.txt", without the folder in
            // front.
            for (const FolderDiffItem& row :
                 compareFolderLevel(left + "/d", right + "/d", CompareMethod(method), nullptr, 0, {}))
                lines << render(row);
            return lines.join(QStringLiteral("; "));
        });
        // The first two rows come from the tree walk and the third from the level. Folder d is 3,
        // different, rather than 5, because only the file itself could not be read.
        QCOMPARE(seen, QStringLiteral("d 3 [|]; d/f.txt 5 [|Permission denied]; f.txt 5 [|Permission denied]"));
    }

    // One table for three operations. "tree" stands for compareFolderTree, "scan" for
    // scanFolderPair and "level" for compareFolderLevel, and the expected strings show where these
    // give different rows for similar trees.
    void rowsAndStatuses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QStringList>("overrides");
        QTest::addColumn<QStringList>("expected");

        // Most rows need only names, trees and the result, so method, tolerance and overrides come
        // last with defaults: rules, 0 seconds and none.
        auto tree = [](const char* name, const QStringList& left, const QStringList& right,
                       const QStringList& expected, CompareMethod method = CompareMethod::Rules, int tolerance = 0,
                       const QStringList& overrides = {}) {
            // The values have to be streamed in the order of the addColumn calls above, and with
            // exactly their types, hence the cast of the method to int.
            QTest::newRow(name) << "tree" << left << right << int(method) << tolerance << overrides
                                << expected;
        };
        tree("both roots missing", kNoRoot, kNoRoot, {});
        // A root that does not exist counts as an empty side, and a folder found on one side only
        // is still walked to its end.
        tree("one root missing", kNoRoot, {"a", "d/b"}, {"a 2 -R", "d/ 2 -R", "d/b 2 -R"});
        tree("case-only names are two rows", {"a.txt"}, {"A.txt"}, {"A.txt 2 -R", "a.txt 1 L-"});
        // Capital letters sort before small ones: Z is 0x5A and a is 0x61, so "Zeta" precedes
        // "alpha".
        tree("names order by UTF-16 code unit", {"alpha", "Zeta"}, {"Beta", "alpha"},
             {"Beta 2 -R", "Zeta 1 L-", "alpha 0 LR"});
        // The folders are 5 seconds apart and still 0: a folder takes its status from what is
        // below it, not from its own time.
        tree("shared folder with nothing below differs in time only", {"d/"}, {"d/@5000"},
             {"d/ 0 LR"});
        // The folder exists on both sides, hence LR, yet has status 1 since everything below it is
        // left-only. One-sided rows from both sides, as in the mixed case further down, make it 3.
        tree("shared folder holding only left-only rows", {"d/", "d/x", "d/e/y"}, {"d/"},
             {"d/ 1 LR", "d/e/ 1 L-", "d/e/y 1 L-", "d/x 1 L-"});
        tree("shared folder holding only right-only rows", {"d/"}, {"d/x"},
             {"d/ 2 LR", "d/x 2 -R"});
        tree("shared folder mixing left-only and right-only rows", {"d/x"}, {"d/y"},
             {"d/ 3 LR", "d/x 1 L-", "d/y 2 -R"});
        tree("shared folder with equal rows", {"d/x"}, {"d/x"}, {"d/ 0 LR", "d/x 0 LR"});
        // c has one byte on the left and two on the right. The 3 climbs through a/b to a, while
        // a/z beside it stays 0.
        tree("a difference deep down marks every folder above", {"a/b/c=1", "a/z"},
             {"a/b/c=22", "a/z"}, {"a/ 3 LR", "a/b/ 3 LR", "a/b/c 3 LR", "a/z 0 LR"});
        // The row is a folder if either side is one, and g below it gets no row here. The scan
        // walk treats the same trees differently and does list g.
        tree("file against folder is one row", {"f"}, {"f/g"}, {"f/ 3 LR"});
        tree("hidden entries and pipes are not listed", {".hidden", ".dot/x", "p|", "a"}, {"a"}, {"a 0 LR"});
        // A link that leads nowhere is an entry like any link: one-sided, or told from its pair
        // by its text, never by contents it does not have.
        tree("a link that leads nowhere is listed", {"broken->nowhere", "a"}, {"a"}, {"a 0 LR", "broken 1 L-"});
        tree("a link that leads nowhere is listed on the right", {"a"}, {"a", "broken->nowhere"},
             {"a 0 LR", "broken 2 -R"});
        tree("links that lead nowhere with one text are the same", {"b->nowhere"}, {"b->nowhere"}, {"b 0 LR"});
        tree("links that lead nowhere with other texts differ", {"b->nowhere"}, {"b->elsewhere"}, {"b 3 LR"});
        // Each pair of one name becomes a single row with status 3, whatever the two entries are.
        // For d the folder on the right also makes the row a folder.
        tree("a link that leads nowhere meets a file, a link to one and a folder as another entry",
             {"f", "b->nowhere", "c->f", "d->nowhere"}, {"f", "b", "c->nowhere", "d/"},
             {"b 3 LR", "c 3 LR", "d/ 3 LR", "f 0 LR"});
        // The pipe p gets no row of its own, while the link lp that points to it does.
        tree("links round in a loop and to a pipe lead nowhere", {"loop->loop", "p|", "lp->p"},
             {"loop->loop", "p|", "lp->p"}, {"loop 0 LR", "lp 0 LR"});
        tree("a link that leads nowhere in a one-sided folder", {"d/b->nowhere"}, {}, {"d/ 1 L-", "d/b 1 L-"});
        // On the left "link" leads to a folder holding f, but that f is not listed under the
        // link's name. So the f in the right folder stands alone as "link/f 2 -R".
        tree("a link to a file lists as the file, a link meeting a folder lists the folder only",
             {"real/f", "link->real", "flink->real/f"}, {"real/f", "link/f", "flink"},
             {"flink 0 LR", "link/ 3 LR", "link/f 2 -R", "real/ 0 LR", "real/f 0 LR"});
        // Every folder is listed once: what a link to a folder leads to is the link's, never a
        // second copy of the folder below the link's name.
        tree("links to folders are entries of their own, never descended",
             {"links/realdir/f", "links/realdir/up->..", "links/dirlink->realdir"},
             {"links/realdir/f", "links/realdir/up->..", "links/dirlink->realdir"},
             {"links/ 0 LR", "links/dirlink/ 0 LR", "links/realdir/ 0 LR", "links/realdir/f 0 LR",
              "links/realdir/up/ 0 LR"});
        // Both targets are empty folders on both sides, so only the text of the link, real against
        // other, can make this row 3.
        tree("links to folders holding other texts differ", {"real/", "other/", "link->real"},
             {"real/", "other/", "link->other"}, {"link/ 3 LR", "other/ 0 LR", "real/ 0 LR"});
        tree("a one-sided link to a folder is one row", {"real/f", "link->real"}, {"real/f"},
             {"link/ 1 L-", "real/ 0 LR", "real/f 0 LR"});
        // Going into d/up would lead back to the parent of d and from there to d/up again, without
        // end.
        tree("a link back up the tree is listed but not followed", {"d/x", "d/up->.."},
             {"d/x"}, {"d/ 3 LR", "d/up/ 1 L-", "d/x 0 LR"});

        tree("rules: sizes differ", {"f=ab"}, {"f=abc"}, {"f 3 LR"});
        // The contents do differ. The result 0 proves that the rules did not open the files once
        // size and time agreed.
        tree("rules: equal sizes and times count as equal without reading", {"f=ab"}, {"f=cd"},
             {"f 0 LR"});
        // Size agrees but time does not, so the rules go on to read the contents, and equal bytes
        // make the pair 0. The next case has other bytes and ends as 3.
        tree("rules: 1 ms apart without tolerance, equal content", {"f=ab"}, {"f=ab@1"},
             {"f 0 LR"});
        tree("rules: 1 ms apart without tolerance, different content", {"f=ab"}, {"f=cd@1"},
             {"f 3 LR"});
        // The distance counts in full seconds: 2900 ms is 2, which is within 2, while 3000 ms is 3
        // and beyond it. The contents differ on purpose, so a 0 can only come from the tolerance.
        tree("rules: 2.9 s apart is within a tolerance of 2", {"f=ab"}, {"f=cd@2900"},
             {"f 0 LR"}, CompareMethod::Rules, 2);
        tree("rules: 2.9 s earlier is within a tolerance of 2", {"f=ab@2900"}, {"f=cd"},
             {"f 0 LR"}, CompareMethod::Rules, 2);
        tree("rules: 3.0 s apart is beyond a tolerance of 2", {"f=ab"}, {"f=cd@3000"},
             {"f 3 LR"}, CompareMethod::Rules, 2);
        tree("crc: equal content at different times", {"f=ab"}, {"f=ab@7000"}, {"f 0 LR"}, CompareMethod::Crc);
        tree("crc: different content at equal times", {"f=ab"}, {"f=cd"}, {"f 3 LR"}, CompareMethod::Crc);
        tree("binary: sizes differ", {"f=ab"}, {"f=abc"}, {"f 3 LR"}, CompareMethod::Binary);
        tree("binary: equal content at different times", {"f=ab"}, {"f=ab@7000"}, {"f 0 LR"},
             CompareMethod::Binary);
        tree("binary: different content at equal times", {"f=ab"}, {"f=cd"}, {"f 3 LR"}, CompareMethod::Binary);
        // Both content methods would give 3 for these bytes, so the 0 shows that the value 7 was
        // handled like the rules.
        tree("an unknown method counts as rules", {"f=ab"}, {"f=cd"}, {"f 0 LR"}, CompareMethod(7));
        // Enough to read in one folder that its pairs are shared out among threads: each keeps
        // its own verdict, whichever thread read it.
        {
            // Makes a file of 300001 bytes: 300000 times the fill character and then the last one.
            // A difference placed in the last byte is found only by reading to the end.
            const auto big = [](const char* name, char fill, char last, const char* time = "") {
                return QString::fromLatin1(name) + QLatin1Char('=') + QString(300000, QLatin1Char(fill))
                       + QLatin1Char(last) + QString::fromLatin1(time);
            };
            const QStringList left{big("a", 'a', 'z'), big("b", 'b', 'z'), big("c", 'c', 'z'), big("d", 'd', 'z')};
            // Sizes match those on the left, so size decides nothing, and "@1" moves the times
            // apart so that the rules have to read as well.
            const QStringList right{big("a", 'a', 'z', "@1"), big("b", 'b', 'y', "@1"), big("c", 'c', 'z', "@1"),
                                    big("d", 'd', 'y', "@1")};
            // Equal and different pairs alternate, so a verdict handed to a neighbouring row would
            // show.
            const QStringList verdicts{"a 0 LR", "b 3 LR", "c 0 LR", "d 3 LR"};
            tree("much to read: binary", left, right, verdicts, CompareMethod::Binary);
            tree("much to read: crc", left, right, verdicts, CompareMethod::Crc);
            tree("much to read: rules, times apart", left, right, verdicts, CompareMethod::Rules);
        }

        // Both lists are given in reverse, and the pairs still come out as a with x and b with y:
        // the names matching each mask are sorted before they are paired one by one.
        tree("an override pairs names sorted without regard to case",
             {"b.txt", "a.txt"}, {"y.md", "x.md"}, {"a.txt 0 LR>x.md", "b.txt 0 LR>y.md"}, CompareMethod::Rules,
             0, {"*.txt|*.md"});
        // "doc?.txt" takes Doc1.TXT, and "*.BAK" takes doc1.txt.bak. In the second override the
        // plus sign and the brackets stand for themselves, not for a pattern.
        tree("override masks are case-insensitive, '?' is one character, the rest literal",
             {"Doc1.TXT", "a+b(1).c"}, {"doc1.txt.bak", "q.c"},
             {"Doc1.TXT 0 LR>doc1.txt.bak", "a+b(1).c 0 LR>q.c"}, CompareMethod::Rules, 0,
             {"doc?.txt|*.BAK", "a+b(1).c|q.c"});
        tree("equal names are left to themselves by an override", {"a.txt"}, {"a.txt"},
             {"a.txt 0 LR"}, CompareMethod::Rules, 0, {"*|*"});
        // x.md exists on both sides, but the override gives the right one to a.txt. The left x.md
        // is then without a partner and becomes left-only.
        tree("a left entry named like the moved right entry keeps its row",
             {"a.txt", "x.md"}, {"x.md"}, {"a.txt 0 LR>x.md", "x.md 1 L-"}, CompareMethod::Rules, 0,
             {"*.txt|*.md"});
        // Two rows share the name a.txt here, the pair made by the override and the right file it
        // pushed out. Code that looks up rows by name alone cannot rely on names being unique.
        tree("a right entry displaced from its own name stays as a one-sided row", {"a.txt"},
             {"a.txt", "x.md"}, {"a.txt 0 LR>x.md", "a.txt 2 -R"}, CompareMethod::Rules, 0, {"*.txt|*.md"});
        // The first override pairs a.txt with x.md, then the second pairs it with y.md, so x.md
        // goes back to being a right-only row.
        tree("a right entry displaced by a later override returns under its own name",
             {"a.txt"}, {"x.md", "y.md"}, {"a.txt 0 LR>y.md", "x.md 2 -R"}, CompareMethod::Rules, 0,
             {"a.txt|x.md", "a.txt|y.md"});
        // A mask is matched against the name within its folder and not the whole relative path, so
        // "*.txt" also works inside d.
        tree("overrides apply in every folder", {"d/a.txt"}, {"d/a.md"},
             {"d/ 0 LR", "d/a.txt 0 LR>a.md"}, CompareMethod::Rules, 0, {"*.txt|*.md"});
        // The right side is listed ahead in its own name order, b before z.e; the walk wants
        // z.e first, then b.
        tree("an override pairs folders of other names, contents and all", {"a.d/x=1", "b/y=1"},
             {"z.e/x=22", "b/y=1"}, {"a.d/ 3 LR>z.e", "a.d/x 3 LR", "b/ 0 LR", "b/y 0 LR"}, CompareMethod::Rules, 0,
             {"*.d|*.e"});
        {
            // More folders than are listed ahead of the walk, a difference in the last.
            QStringList left;
            QStringList right;
            QStringList expected;
            // Four digits with leading zeros, f0000 to f2499, make the order by name the same as
            // the order by number, so expected can be filled in the same loop. Each folder gives
            // two rows, 5000 in all.
            for (int k = 0; k < 2500; ++k) {
                const QString folder = QStringLiteral("f%1").arg(k, 4, 10, QLatin1Char('0'));
                left << folder + "/x=1";
                right << folder + (k == 2499 ? "/x=22" : "/x=1");
                expected << folder + (k == 2499 ? "/ 3 LR" : "/ 0 LR") << folder + (k == 2499 ? "/x 3 LR" : "/x 0 LR");
            }
            tree("a tree wider than what is listed ahead", left, right, expected);
        }

        // Tolerance and overrides are fixed at 0 and none for these rows; only the method varies.
        auto scan = [](const char* name, const QStringList& left, const QStringList& right,
                       const QStringList& expected, CompareMethod method = CompareMethod::Rules) {
            QTest::newRow(name) << "scan" << left << right << int(method) << 0 << QStringList() << expected;
        };
        // A scan knows sizes but not contents: f is 1 byte against 2 and surely differs, while g
        // has 2 on both sides and stays 4. Folder d is 3 because of the right-only y, even though
        // x in it is undecided.
        scan("scan marks sizes that differ and leaves equal sizes not compared", {"f=1", "g=ab", "d/x=a"},
             {"f=22", "g=cd", "d/x=b", "d/y"}, {"d/ 3 LR", "d/x 4 LR", "d/y 2 -R", "f 3 LR", "g 4 LR"},
             CompareMethod::Crc);
        // The 4 of x climbs through e to d. The equal empty files y do not outweigh it, since d
        // cannot be called the same while a pair below it is open.
        scan("scan: a folder of pairs not compared is not compared", {"d/e/x=ab", "d/y="},
             {"d/e/x=cd", "d/y="}, {"d/ 4 LR", "d/e/ 4 LR", "d/e/x 4 LR", "d/y 0 LR"}, CompareMethod::Binary);
        scan("scan: two empty files and an empty folder pair are the same", {"e=", "d/"}, {"e=", "d/"},
             {"d/ 0 LR", "e 0 LR"});
        // The order of weight for a folder is 3 over 4 over 0: one sure difference settles it,
        // whatever is still undecided.
        scan("scan: a difference below a folder outweighs pairs not compared", {"d/x=ab", "d/y=1"},
             {"d/x=ab", "d/y=22"}, {"d/ 3 LR", "d/x 4 LR", "d/y 3 LR"}, CompareMethod::Crc);
        // Here the contents of the right folder do follow the shared row, as right-only entries,
        // unlike in the tree walk above.
        scan("scan lists a folder's contents after a file of its name", {"f"}, {"f/g", "f/h/"},
             {"f/ 3 LR", "f/g 2 -R", "f/h/ 2 -R"});
        // The files are empty so that they can count as the same without being read, which leaves
        // the differing text of dirlink as the only cause of the 3 on links.
        scan("scan: links to folders are entries of their own, never descended",
             {"links/realdir/f=", "links/realdir/up->..", "links/dirlink->realdir"},
             {"links/realdir/f=", "links/realdir/up->..", "links/dirlink->realdir/up"},
             {"links/ 3 LR", "links/dirlink/ 3 LR", "links/realdir/ 0 LR", "links/realdir/f 0 LR",
              "links/realdir/up/ 0 LR"});
        scan("scan: links that lead nowhere by their texts", {"b->nowhere", "c->nowhere", "f=ab"},
             {"b->nowhere", "c->elsewhere", "e->nowhere", "f->nowhere"},
             {"b 0 LR", "c 3 LR", "e 2 -R", "f 3 LR"});
        scan("scan descends into one-sided folders", {"d/e/x"}, {}, {"d/ 1 L-", "d/e/ 1 L-",
                                                                      "d/e/x 1 L-"});

        auto level = [](const char* name, const QStringList& left, const QStringList& right,
                        const QStringList& expected) {
            QTest::newRow(name) << "level" << left << right << int(CompareMethod::Rules) << 0 << QStringList()
                                << expected;
        };
        // Folder d holds x on one side and y on the other and yet shows 0. In a level, the 0 of a
        // shared folder means that nobody looked inside, not that its contents are equal.
        level("level compares files and leaves folders undecided",
              {"f=1", "same=a", "d/x"}, {"f=22", "same=a", "d/y"},
              {"d/ 0 LR", "f 3 LR", "same 0 LR"});
        // f is a file on the left, so its row has no slash, and g is a folder there, so it has
        // one. The tree walk instead makes a folder of the row if either side is one.
        level("level takes the folder flag of a file meeting a folder from the left",
              {"f", "g/"}, {"f/", "g"}, {"f 3 LR", "g/ 3 LR"});
        level("level: a link to a folder meets a folder as another entry", {"d/", "e->d"}, {"d/", "e/"},
              {"d/ 0 LR", "e/ 3 LR"});
        level("level: links that lead nowhere by their texts", {"b->nowhere", "c->nowhere", "f=ab"},
              {"b->nowhere", "c->elsewhere", "e->nowhere", "f->nowhere"},
              {"b 0 LR", "c 3 LR", "e 2 -R", "f 3 LR"});
        // x inside the left-only d gets no row, while the tree and scan walks go on into such
        // folders.
        level("level lists one-sided entries without descending", {"a", "d/x"}, {"b"},
              {"a 1 L-", "b 2 -R", "d/ 1 L-"});
    }
    void rowsAndStatuses()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(int, method);
        QFETCH(int, tolerance);
        QFETCH(QStringList, overrides);
        QFETCH(QStringList, expected);
        const auto [leftRoot, rightRoot] = makeRoots(left, right);
        const auto compare = CompareMethod(method);
        QList<FolderDiffItem> rows;
        // Any operation other than "tree" and "scan" runs as a level, so a misspelled word in the
        // table would not be reported as such.
        if (operation == "tree")
            rows = compareFolderTree(leftRoot, rightRoot, "", compare, nullptr, tolerance,
                                     overridesFrom(overrides));
        else if (operation == "scan")
            rows = scanFolderPair(leftRoot, rightRoot, compare, nullptr, tolerance, overridesFrom(overrides));
        else
            rows = compareFolderLevel(leftRoot, rightRoot, compare, nullptr, tolerance,
                                      overridesFrom(overrides));
        QCOMPARE(render(rows), expected);
    }

    // Checks the values behind the strings: full paths, sizes and times for a shared folder, for a
    // folder on one side only and for a single file.
    void rowsCarryPathsSizesAndTimes()
    {
        const auto [leftRoot, rightRoot] =
            makeRoots({"d/", "d/a=12@1000", "d/e/", "d/e/b=1234@5000", "solo=abc@-4000"},
                      {"d/@9000", "d/a=1"});
        const QList<FolderDiffItem> rows =
            compareFolderTree(leftRoot, rightRoot, "", CompareMethod::Rules, nullptr, 0, {});
        QCOMPARE(render(rows),
                 QStringList({"d/ 3 LR", "d/a 3 LR", "d/e/ 1 L-", "d/e/b 1 L-", "solo 1 L-"}));
        // References into rows stay valid because the list is const and is not changed while they
        // are in use.
        const FolderDiffItem& d = rows.at(0);
        QCOMPARE(d.path(Side::Left), leftRoot + "/d");
        QCOMPARE(d.path(Side::Right), rightRoot + "/d");
        // A folder's size is the sum of the files at every depth below it: 2 bytes in d/a and 4 in
        // d/e/b on the left, 1 byte in d/a on the right.
        QCOMPARE(d.size[Side::Left], qint64(2 + 4));
        QCOMPARE(d.size[Side::Right], qint64(1));
        QCOMPARE(d.modified(Side::Left), kFixtureTime.addMSecs(5000)); // the latest time below
        QCOMPARE(d.modified(Side::Right), kFixtureTime.addMSecs(9000)); // its own, later than below
        const FolderDiffItem& e = rows.at(2);
        QCOMPARE(e.size[Side::Left], qint64(4));
        // A side without the entry reports size 0, an invalid time and an empty path. Size alone
        // does not tell an absent file from an empty one.
        QCOMPARE(e.size[Side::Right], qint64(0));
        QVERIFY(!e.modified(Side::Right).isValid());
        QVERIFY(e.path(Side::Right).isEmpty());
        const FolderDiffItem& solo = rows.at(4);
        QCOMPARE(solo.path(Side::Left), leftRoot + "/solo");
        QCOMPARE(solo.size[Side::Left], qint64(3));
        // The offset is negative, so a time before kFixtureTime must come back unchanged too.
        QCOMPARE(solo.modified(Side::Left), kFixtureTime.addMSecs(-4000));
        QCOMPARE(solo.modified(Side::Left).timeSpec(), Qt::LocalTime);
        QVERIFY(!solo.modified(Side::Right).isValid());
    }

    // Rows keep their paths, times and footprints in a compact form; what they give back is what
    // the listing gave for that path, whether the entry lies under the roots, is reached under
    // another name by an override (and so is all below it), is a link, a hard link or a file
    // meeting a folder, and whether the roots carry a trailing "/" or the names a prefix.
    void rowsGiveBackWhatTheListingGave_data()
    {
        // rootSuffix is appended to both roots, so that a trailing slash can be tried without
        // building other trees.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("rootSuffix");
        QTest::addColumn<QStringList>("overrides");
        QTest::newRow("whole tree") << "tree" << "" << QStringList();
        QTest::newRow("whole tree below a prefix") << "prefixed" << "" << QStringList();
        QTest::newRow("listing, roots with a trailing slash") << "scan" << "/" << QStringList();
        QTest::newRow("one level") << "level" << "" << QStringList();
        QTest::newRow("folder paired under another name") << "tree" << "" << QStringList{"olddir|newdir"};
    }

    void rowsGiveBackWhatTheListingGave()
    {
        QFETCH(QString, operation);
        QFETCH(QString, rootSuffix);
        QFETCH(QStringList, overrides);
        // One pair of trees covers the odd shapes together: clash is a folder on the left and a
        // file on the right, link points to different files, and olddir and newdir can be paired
        // only by an override.
        const auto [leftRoot, rightRoot] =
            makeRoots({"d/", "d/a=12@1000", "d/e/", "d/e/b=1234@5000", "solo=abc@-4000", "olddir/", "olddir/in=1",
                       "clash/", "clash/x", "link->d/a"},
                      {"d/", "d/a=1", "d/e/", "d/e/b=1234@5000", "newdir/", "newdir/in=22@700", "clash",
                       "link->solo2", "solo2=zz"});
        // Gives d/a a second name inside the left root, so that file has a link count of 2. It
        // also lies in d, which lets the one-level case meet a hard-linked file.
        QVERIFY(::link(QFile::encodeName(leftRoot + "/d/a").constData(),
                       QFile::encodeName(leftRoot + "/hard").constData())
                == 0);
        QList<FolderDiffItem> rows;
        const QString left = leftRoot + rootSuffix;
        const QString right = rightRoot + rootSuffix;
        if (operation == "scan")
            rows = scanFolderPair(left, right, CompareMethod::Rules, nullptr, 0, overridesFrom(overrides));
        else if (operation == "level")
            rows = compareFolderLevel(left + "/d", right + "/d", CompareMethod::Rules, nullptr, 0, overridesFrom(overrides));
        else
            rows = compareFolderTree(left, right, operation == "prefixed" ? "top/x" : "", CompareMethod::Rules, nullptr,
                                     0, overridesFrom(overrides));
        // Keeps the loop below from passing with nothing to check. The smallest case, the level in
        // d, has exactly two rows, a and e.
        QVERIFY(rows.size() >= 2);
        bool checkedHardLink = false;
        // Each row is copied, as its name is changed in the loop. The paths are read before that
        // change and must be the same after it.
        for (FolderDiffItem row : rows) {
            // A view puts the folder in front of the names of a level it lists: the paths stay.
            const PerSide<QString> paths{row.path(Side::Left), row.path(Side::Right)};
            row.name.prepend("shown/");
            for (Side side : kBothSides) {
                // Only for failure messages: it says which row and which side a check was about.
                const QString name = render(row) + (side == Side::Left ? " left" : " right");
                QCOMPARE(row.path(side), paths[side]);
                QCOMPARE(row.hasEntry(side), !paths[side].isEmpty());
                // A side without the entry must give zeros and kNoModifiedTime. There is no path
                // to look up for it, so the remaining checks are skipped.
                if (!row.hasEntry(side)) {
                    QVERIFY2(row.footprint(side).inode == 0 && row.footprint(side).bytes == 0, qPrintable(name));
                    QCOMPARE(row.modifiedMs[side], kNoModifiedTime);
                    continue;
                }
                ListedEntry entry;
                QVERIFY2(listedEntryAt(paths[side], &entry), qPrintable(name));
                // The double slash would come from a root with a trailing "/", and "shown" from
                // building the path out of the changed name.
                QVERIFY2(!paths[side].contains("//") && !paths[side].contains("shown"), qPrintable(paths[side]));
                QCOMPARE(row.isLink[side], entry.isLink);
                const DiskFootprint own = row.footprint(side);
                QCOMPARE(own.device, entry.footprint.device);
                QCOMPARE(own.inode, entry.footprint.inode);
                QCOMPARE(own.bytes, entry.footprint.bytes);
                QCOMPARE(own.hardLinked, entry.footprint.hardLinked);
                checkedHardLink = checkedHardLink || own.hardLinked;
                // Folders are left out because their rows carry the sum of the sizes and the
                // latest time below them, not their own. The test asks the entry and not the row,
                // since in clash only one side is a folder.
                if (!entry.isDir) {
                    QCOMPARE(row.size[side], entry.size);
                    QCOMPARE(row.modifiedMs[side], entry.modifiedMs);
                    QCOMPARE(row.modified(side), QDateTime::fromMSecsSinceEpoch(entry.modifiedMs, Qt::LocalTime));
                }
            }
        }
        // Proves that at least one row was hard-linked; otherwise the comparison of that flag
        // would only ever have seen false.
        QVERIFY(checkedHardLink);
    }

    // Relative and untidy roots still give absolute, clean paths; an empty path is no folder
    // (not the working folder).
    void rootPathsAreMadeAbsolute()
    {
        const auto [leftRoot, rightRoot] = makeRoots({"a"}, {"a"});
        const QString oldCurrent = QDir::currentPath();
        // The current folder belongs to the whole process. Both walks finish and the old folder is
        // restored before the first check, so a failing QCOMPARE cannot leave later tests in the
        // wrong place.
        QDir::setCurrent(QFileInfo(leftRoot).path());
        const QList<FolderDiffItem> relative =
            compareFolderTree("left/", "./right", "", CompareMethod::Rules, nullptr, 0, {});
        // Had the empty path meant the current folder, the folders left and right in it would
        // appear as extra rows.
        const QList<FolderDiffItem> emptyLeft =
            compareFolderTree("", "right", "", CompareMethod::Rules, nullptr, 0, {});
        QDir::setCurrent(oldCurrent);
        QCOMPARE(render(relative), QStringList{"a 0 LR"});
        QCOMPARE(relative.at(0).path(Side::Left), leftRoot + "/a");
        QCOMPARE(relative.at(0).path(Side::Right), rightRoot + "/a");
        QCOMPARE(render(emptyLeft), QStringList{"a 2 -R"});
    }

    // A listing reads no contents: by the date and size rules it decides every pair of files
    // from their sizes and times; the content methods leave pairs of one size for a content
    // compare. A listed level gives each pair what the listing of the whole tree gives it.
    void listingsDecideWhatTheBasisDecides_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        // 189216000000 ms, which is more than an int can hold, so the product is computed in
        // qint64 from its first factor.
        const QString sixYearsLater = QStringLiteral("@%1").arg(qint64(6) * 365 * 24 * 3600 * 1000);
        // byRules is the status expected from the date and size rules, byContents the one from
        // both CRC and binary.
        struct Case {
            const char* name;
            int tolerance;
            QString left;
            QString right;
            FolderItemStatus byRules;
            FolderItemStatus byContents;
        };
        // Times that are apart are Different here even with equal contents, since a listing may
        // not read the files as the tree walk does. For the two empty files it is the other way
        // round: the content methods call them the same, because there is nothing to read, while
        // the rules go by the time.
        const QList<Case> cases{
            {"same size, same time", 0, "f=ab", "f=cd", FolderItemStatus::Same, FolderItemStatus::NotCompared},
            {"same size, six years apart", 0, "f=ab", "f=cd" + sixYearsLater, FolderItemStatus::Different,
             FolderItemStatus::NotCompared},
            {"same size and content, six years apart", 0, "f=ab", "f=ab" + sixYearsLater,
             FolderItemStatus::Different, FolderItemStatus::NotCompared},
            {"same size, 1 ms apart without tolerance", 0, "f=ab", "f=ab@1", FolderItemStatus::Different,
             FolderItemStatus::NotCompared},
            {"different size, same time", 0, "f=ab", "f=abc", FolderItemStatus::Different,
             FolderItemStatus::Different},
            {"different size, within the tolerance", 2, "f=ab", "f=abc@1000", FolderItemStatus::Different,
             FolderItemStatus::Different},
            {"same size, 2.9 s apart within a tolerance of 2", 2, "f=ab", "f=cd@2900", FolderItemStatus::Same,
             FolderItemStatus::NotCompared},
            {"same size, 2.9 s earlier within a tolerance of 2", 2, "f=ab@2900", "f=cd", FolderItemStatus::Same,
             FolderItemStatus::NotCompared},
            {"same size, 3.0 s apart beyond a tolerance of 2", 2, "f=ab", "f=cd@3000",
             FolderItemStatus::Different, FolderItemStatus::NotCompared},
            {"two empty files, times apart", 0, "f=", "f=" + sixYearsLater, FolderItemStatus::Different,
             FolderItemStatus::Same},
        };
        const QList<QPair<const char*, CompareMethod>> methods{
            {"rules", CompareMethod::Rules}, {"crc", CompareMethod::Crc}, {"binary", CompareMethod::Binary}};
        // Ten cases with three methods give 30 rows, named like "crc: same size, same time".
        for (const auto& [methodName, method] : methods) {
            for (const Case& c : cases) {
                const FolderItemStatus expected = method == CompareMethod::Rules ? c.byRules : c.byContents;
                QTest::addRow("%s: %s", methodName, c.name)
                    << int(method) << c.tolerance << c.left << c.right << int(expected);
            }
        }
    }
    void listingsDecideWhatTheBasisDecides()
    {
        QFETCH(int, method);
        QFETCH(int, tolerance);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        // The pair is put inside a folder d, so one scan shows both the status of the pair and
        // what d takes from it.
        const auto [leftRoot, rightRoot] = makeRoots({"d/" + left}, {"d/" + right});
        const QString status = QString::number(expected);
        // The folder above the pair takes the pair's status.
        QCOMPARE(render(scanFolderPair(leftRoot, rightRoot, CompareMethod(method), nullptr, tolerance, {})),
                 (QStringList{"d/ " + status + " LR", "d/f " + status + " LR"}));
        // Starts in d, where the row is called just "f", and must reach the same status as the
        // scan did. This call takes no cancel flag.
        QCOMPARE(render(listFolderLevel(leftRoot + "/d", rightRoot + "/d", CompareMethod(method), tolerance, {})),
                 QStringList{"f " + status + " LR"});
    }

    void aRaisedFlagStopsEveryWalk()
    {
        // Both trees have entries, so an empty result can only come from the flag.
        const auto [leftRoot, rightRoot] = makeRoots({"a", "d/x"}, {"a", "d/y"});
        CancelFlag cancel(true);
        QVERIFY(compareFolderTree(leftRoot, rightRoot, "", CompareMethod::Rules, &cancel, 0, {}).isEmpty());
        QVERIFY(scanFolderPair(leftRoot, rightRoot, CompareMethod::Rules, &cancel, 0, {}).isEmpty());
        QVERIFY(compareFolderLevel(leftRoot, rightRoot, CompareMethod::Binary, &cancel, 0, {}).isEmpty());
        const FolderCounts counts = countFolderContents(leftRoot, &cancel);
        // The counting walk gives back zeros when it is stopped before it starts, just as the
        // others give no rows.
        QCOMPARE(counts.files + counts.folders, 0);
    }

    void countsOfATree_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("folders");
        // Bytes are qint64, so each row below wraps its number in qint64(...): a plain int
        // streamed into this column would stop the test with a type mismatch.
        QTest::addColumn<qint64>("bytes");
        // A folder that does not exist counts as empty and is not reported as an error.
        QTest::newRow("missing folder") << kNoRoot << 0 << 0 << qint64(0);
        QTest::newRow("empty folder") << QStringList() << 0 << 0 << qint64(0);
        // Files are a, d/b and d/e/c with 2 + 3 + 1 = 6 bytes, and folders are d and d/e. The
        // hidden file and its 6 bytes are left out.
        QTest::newRow("files and folders at depth")
            << QStringList{"a=12", "d/b=123", "d/e/", "d/e/c=1", ".hidden=123456"} << 3 << 2
            << qint64(6);
        // The link counts as a folder, so with d there are two. The file x is counted once, as
        // nothing behind the link is visited.
        QTest::newRow("a link back up is counted once, not followed")
            << QStringList{"d/x=1", "d/up->.."} << 1 << 2 << qint64(1);
        // alsoD is the third folder beside d and d/e. Entering it would count x and y again and
        // give 4 files and 6 bytes instead of 2 and 3.
        QTest::newRow("a link to a folder is counted, never entered")
            << QStringList{"d/x=1", "d/e/y=22", "alsoD->d"} << 2 << 3 << qint64(3);
    }
    void countsOfATree()
    {
        QFETCH(QStringList, tree);
        QFETCH(int, files);
        QFETCH(int, folders);
        QFETCH(qint64, bytes);
        const QString root = makeRoots(tree, kNoRoot).first;
        const FolderCounts counts = countFolderContents(root, nullptr);
        QCOMPARE(counts.files, files);
        QCOMPARE(counts.folders, folders);
        QCOMPARE(counts.bytes, bytes);
    }
};

// Creates a main function with a core application only, so the tests run without a display. The
// include after it brings in the moc output that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestFolderEngine)
#include "tst_folderengine.moc"
