/*
 * Exercises the three-way folder merge at three depths: the classification of hashed trees, the
 * compare and the merged folder's writing on real files, and the whole tab with its dialogs.
 * Fixtures are described as short strings, written into temporary folders, and the outcome is read
 * back into string lists, so that one comparison covers names, statuses and order together. A
 * merge takes the entries a finished compare made, so the compare comes first throughout, and
 * changes made between the two are what several tests are about. Dialogs are answered from a list
 * set up before the merge starts, in the order in which they appear.
 */
#include "CancelOnTemporary.h"
#include "FolderMergeProbe.h"
#include "FullDisk.h"
#include "ModalAnswers.h"
#include "OtherAccount.h"
#include "TestFiles.h"
#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/UiLanguage.h"
#include "folder/FileOperations.h"
#include "foldersync/FolderMergeTree.h"
#include "foldersync/FolderMergeWidget.h"
#include "foldersync/engine/FolderMergeCompare.h"
#include "foldersync/engine/MergedFolderWriter.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QCryptographicHash>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A version of a file in a fixture: absent, unreadable, or these bytes.
const QByteArray kAbsent = QByteArrayLiteral("<absent>");
// Both markers are plain byte strings told apart by value, so a fixture cannot hold a file whose
// real content is one of them.
const QByteArray kUnreadable = QByteArrayLiteral("<unreadable>");

// Makes the parent folders first, so that "docs/new.md" can go into a tree that has no docs yet.
// The result is that of the write alone.
bool putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileContent(path, bytes);
}

// Three trees (base, left, right) in one temporary folder.
struct ThreeTrees {
    // Has to stay the first member: the three paths below call dir.filePath() in their
    // initializers, and members are initialized in the order they are declared. The folder is
    // removed with the struct, so the trees last as long as the ThreeTrees object does.
    QTemporaryDir dir;
    QString base = dir.filePath(QStringLiteral("base"));
    QString left = dir.filePath(QStringLiteral("left"));
    QString right = dir.filePath(QStringLiteral("right"));

    // The roots exist even if a test puts nothing into them. Three empty folders are a valid
    // compare with no entries, while a root that does not exist is an error, as
    // missingFolderIsReported() shows.
    ThreeTrees()
    {
        for (const QString& root : {base, left, right})
            QDir().mkpath(root);
    }
    FolderMergeRoots roots() const { return {base, left, right}; }

    // Puts `name` into each tree as given (kAbsent leaves it out).
    bool put(const QString& name, const QByteArray& inBase, const QByteArray& inLeft, const QByteArray& inRight)
    {
        // The two arrays run in step, base, left, right: index 1 is the left version and the left
        // root. A change of order in one of them would put versions into the wrong tree without a
        // failure here.
        const QByteArray versions[] = {inBase, inLeft, inRight};
        const QString roots[] = {base, left, right};
        for (int i = 0; i < 3; ++i) {
            if (versions[i] == kAbsent)
                continue;
            const QString path = QDir(roots[i]).filePath(name);
            // An unreadable version is still a real file with some bytes in it. It has to be
            // listed by a scan and fail only when it is read.
            if (!putFile(path, versions[i] == kUnreadable ? QByteArray("hidden bytes") : versions[i]))
                return false;
            // The rights go after the write, as an account without root's rights could not open
            // the file for writing afterwards. Root can read it all the same, which
            // classification() makes up for.
            if (versions[i] == kUnreadable)
                QFile::setPermissions(path, QFileDevice::Permissions());
        }
        return true;
    }
};

// The files below `root`, relative, sorted.
QStringList filesBelow(const QString& root)
{
    // Hidden is asked for so that dot-named files count. Folders are not listed, so two equal
    // lists say nothing about empty folders that were made or removed.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // Plain string order, with capitals before small letters: "B.txt" comes before "a.txt". The
    // result tree sorts otherwise (a.txt before B.txt), so expectations for the two cannot be
    // copied from one to the other.
    files.sort();
    return files;
}

// The rows of a tree as "indent text|status", depth first.
QStringList treeRows(const QTreeWidget* tree)
{
    QStringList rows;
    // A std::function, since the lambda has to call itself by name, which an auto lambda cannot
    // do. It captures by reference, so `rows` fills in the order of the visit: a folder, then what
    // it holds, then its next sibling.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        // Column 4 holds the status and is empty for a folder, which then gets no bar. A file
        // guide.md in docs gives "docs" and then "  guide.md|Changed on right", with two spaces
        // for each level.
        rows << QString(depth * 2, QLatin1Char(' ')) + item->text(0)
                    + (item->text(4).isEmpty() ? QString() : QLatin1Char('|') + item->text(4));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return rows;
}

// Searches the first column, which holds a name without its folders, through all levels. With two
// files of one name in different folders the first match is returned, so fixtures looked up this
// way need distinct names. Null when no row matches, and rows not made yet cannot be found.
QTreeWidgetItem* findRow(const QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Makes the answer to a folder chooser. A dialog of another kind in its turn is rejected, so that
// it closes and the test goes on to its own checks instead of staying behind an open box.
ModalAnswers::Answer chooseFolder(const QString& path)
{
    return [path](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            dialog->reject();
            return;
        }
        // accept() is protected in QFileDialog, so it is called by name through the meta-object,
        // which still reaches the dialog's own override. The path has to be selected before that,
        // as accepting takes the selection there is.
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    };
}

// Puts a file into `root` that takes minutes to hash: a compare of its tree runs until stopped.
bool putEndlessFile(const QTemporaryDir& dir, const QString& root)
{
    // The file is sparse: 64 * 1024 * 1024 * 1024 is 68,719,476,736 bytes to read but hardly any
    // disk space. The LL keeps the product out of 32-bit int, where it would overflow. An empty
    // result means the file could not be made, and the callers then skip their test.
    return !sparseTestFile(dir, QDir(dir.path()).relativeFilePath(root) + QStringLiteral("/huge.bin"),
                           64LL * 1024 * 1024 * 1024)
                .isEmpty();
}

// Compares the text shown on the button, so the search depends on the language the widget was
// built in; the callers look for the English texts. Null when no button has that text.
QPushButton* pushButton(const QWidget& widget, const QString& text)
{
    for (QPushButton* button : widget.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Writes the trees into the widget's fields and starts a compare of them.
void startCompare(FolderMergeWidget& widget, const FolderMergeRoots& roots)
{
    // Returns once the compare is started, not when it is done: the result comes through the event
    // loop. Tests that cancel, replace or close a running compare use this directly, and so does
    // one whose compare ends without comparisonFinished.
    widget.basePathEdit()->setText(roots.base);
    widget.pathEdit(Side::Left)->setText(roots.branches[Side::Left]);
    widget.pathEdit(Side::Right)->setText(roots.branches[Side::Right]);
    FolderMergeProbe(widget).compare();
}

// Runs a compare of the trees and waits for it.
bool compareNow(FolderMergeWidget& widget, const FolderMergeRoots& roots)
{
    // The spy is made before the start, so that no signal can slip by between the two.
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    startCompare(widget, roots);
    // wait() only reports a signal that arrives while it waits; the count covers one that came
    // before. False means that the compare took over 20 seconds or ended without a result, for
    // example because a folder cannot be listed.
    return finished.wait(20000) || finished.count() > 0;
}

// Statuses are compared by name so that a failed check prints "Conflict" and not a number.
const char* statusName(FolderMergeStatus status)
{
    // Indexed by the enum's value, so the names have to keep the order of FolderMergeStatus, and
    // the bound of 10 below has to follow when a status is added. A value outside the table gives
    // "?" instead of a read past its end.
    static const char* const names[] = {"Unchanged",  "LeftModified", "RightModified", "SameChange",
                                        "Conflict",   "LeftAdded",    "RightAdded",    "LeftDeleted",
                                        "RightDeleted", "BothDeleted"};
    const int index = int(status);
    return index >= 0 && index < 10 ? names[index] : "?";
}

// Writes `bytes` over the start of the file in place and sets its time back: the same file, the
// same size and time, other content.
bool overwriteKeepingTime(const QString& path, const QByteArray& bytes)
{
    // Read before the file is opened for writing, since the write gives the file a new time.
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    // ReadWrite does not truncate and makes no new file, so the file keeps its identity. The size
    // stays the same only if `bytes` is as long as the old content: "bbbb" over "aaaa" in
    // lateChangesAreConflicts().
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
        return false;
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The fixture of the widget tests: a change on the left, one on the right, an addition, two
// deletions and a conflict, in two folders.
void putMixedFixture(ThreeTrees& trees)
{
    // Seven files: one unchanged and six changed, one of these a conflict. The summaries, filter
    // rows and copy counts of several tests are worked out from exactly these, so a file added
    // here changes them all. QVERIFY returns from the function it stands in, which is why this one
    // returns void.
    QVERIFY(trees.put("a.txt", "a", "a", "a"));
    QVERIFY(trees.put("B.txt", "b", "b2", "b"));
    QVERIFY(trees.put("docs/guide.md", "g", "g", "g2"));
    QVERIFY(trees.put("docs/new.md", kAbsent, "n", kAbsent));
    QVERIFY(trees.put("docs/old.md", "o", kAbsent, "o"));
    QVERIFY(trees.put("src/main.c", "m", "m-left", "m-right"));
    QVERIFY(trees.put("src/gone.c", "x", kAbsent, kAbsent));
}


// Puts entries below `root`: "path=content" a file, "path*=content" an executable one, "path->text"
// a link with that text, "path/" a folder, "path|" a named pipe.
bool putKinds(const QString& root, const QStringList& entries)
{
    // Stops at the first entry that cannot be made. Parents are created on the way, so
    // "x/.git/config=c" needs no entries for x or x/.git, and a root that does not exist yet
    // appears with its first entry.
    for (const QString& entry : entries) {
        // The arrow is looked for first and wins over an equals sign, so a link's text may contain
        // "=". The other way round, a file's content may not contain "->", or the entry would be
        // read as a link.
        const qsizetype arrow = entry.indexOf(QLatin1String("->"));
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Three cases: "l->a" gives the name l, "run.sh*=x" gives "run.sh*", and an entry with
        // neither sign, "x/" or "p|", is its own name and keeps its last character, which tells
        // folder from pipe below.
        const QString name = arrow >= 0 ? entry.left(arrow) : equals >= 0 ? entry.left(equals) : entry;
        const bool executable = name.endsWith(QLatin1Char('*'));
        // The asterisk is a mark, not part of the name: "run.sh*" becomes run.sh with mode 0755.
        // remove() takes out every asterisk, so a name cannot contain one.
        const QString path = root + QLatin1Char('/') + QString(name).remove(QLatin1Char('*'));
        QDir().mkpath(QFileInfo(path).absolutePath());
        bool made = true;
        // symlink() stores the text as it stands and does not ask whether the target exists. That
        // is what makes "d->nowhere/at/all" possible, and what lets a link's text be compared
        // character by character later. A file's mode is set with chmod() after the write, so that
        // the umask has no say in it.
        if (arrow >= 0)
            made = ::symlink(qPrintable(entry.mid(arrow + 2)), qPrintable(path)) == 0;
        else if (name.endsWith(QLatin1Char('/')))
            made = QDir().mkpath(path);
        else if (name.endsWith(QLatin1Char('|')))
            made = ::mkfifo(qPrintable(path.chopped(1)), 0644) == 0;
        else
            made = putFile(path, entry.mid(equals + 1).toUtf8())
                   && ::chmod(qPrintable(path), executable ? 0755 : 0644) == 0;
        if (!made)
            return false;
    }
    return true;
}

// What lies below `root`, links not followed, in putKinds' form (folders left out), sorted.
QStringList kindsBelow(const QString& root)
{
    QStringList found;
    // System brings in links that lead nowhere, which Qt leaves out otherwise. FollowSymlinks is
    // not given, so the walk does not enter a linked folder, and a link such as "d->." cannot send
    // it round in circles.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        const QFileInfo info(path);
        QByteArray text;
        // The link test comes first because isFile() looks through a link: a link to a.txt would
        // otherwise be listed as a file with a.txt's bytes. Folders fall through both branches.
        if (info.isSymLink() && readLinkText(path, &text))
            found << name + QLatin1String("->") + QString::fromUtf8(text);
        else if (info.isFile())
            found << name + (info.permissions() & QFileDevice::ExeOwner ? QLatin1String("*=") : QLatin1String("="))
                         + QString::fromUtf8(readTestFile(path));
    }
    found.sort();
    return found;
}

// The entries of a compare as "path Status".
QStringList statusesOf(const QList<FolderMergeEntry>& entries)
{
    // Keeps the order of the compare, so a comparison with an expected list checks the order of
    // the entries as well.
    QStringList statuses;
    for (const FolderMergeEntry& entry : entries)
        statuses << entry.relativePath + QLatin1Char(' ') + QLatin1String(statusName(entry.status));
    return statuses;
}

} // namespace

// Qt Test finds the private slots by name and runs a slot once for each row that its "_data"
// partner adds, so the two names have to stay paired. A failed check returns from the slot at
// once, for which reason state shared by the whole process (locale, language) is put back by the
// tests that change it.
class FolderMergeTest : public QObject
{
    Q_OBJECT

private slots:
    void classification_data();
    void classification();
    void aFileAgainstAFolderOfTheSameName_data();
    void aFileAgainstAFolderOfTheSameName();
    void unreadableFileHasNoDigest();
    void whatOneTreeCannotReadIsAConflict_data();
    void whatOneTreeCannotReadIsAConflict();
    void namesShowAsTheFolderCompareShowsThem_data();
    void namesShowAsTheFolderCompareShowsThem();
    void fixtureCompare();
    void emptyFoldersStillFinish();
    void missingFolderIsReported();
    void filters_data();
    void filters();
    void sizeTexts_data();
    void sizeTexts();
    void doubleClickOpensThreeWayMerge();
    void mergeBeforeCompareAsksForOne();
    void mergeIntoEmptyFolder();
    void refusesOverlappingOutput_data();
    void refusesOverlappingOutput();
    void asksBeforeWritingIntoAFullFolder_data();
    void asksBeforeWritingIntoAFullFolder();
    void editedFieldsDoNotChangeTheSources();
    void failedCopiesAreSkipped();
    void lateChangesAreConflicts_data();
    void lateChangesAreConflicts();
    void linksInTheOutputAreEntriesOfTheirOwn();
    void cancelDropsTheCompare();
    void cancelDropsAResultAlreadyOnItsWay();
    void newCompareReplacesARunningOne();
    void closingStopsACompare();
    void largeTreeFillsFoldersWhenOpened();
    void statusColumnsShowTheirWholeTexts_data();
    void statusColumnsShowTheirWholeTexts();
    void mergesEveryKindOfEntry_data();
    void mergesEveryKindOfEntry();
    void movesItCannotFollowAreSaid_data();
    void movesItCannotFollowAreSaid();
    void closingBoxCountsFailedWrites_data();
    void closingBoxCountsFailedWrites();
    void cancelStopsInsideAFile_data();
    void cancelStopsInsideAFile();
};

void FolderMergeTest::classification_data()
{
    // The column names have to match the QFETCH names in classification(), types included. The
    // status travels as an int and is cast back there.
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<int>("status");

    QTest::newRow("base only") << QByteArray("b") << kAbsent << kAbsent << int(FolderMergeStatus::BothDeleted);
    QTest::newRow("deleted left, right kept") << QByteArray("b") << kAbsent << QByteArray("b") << int(FolderMergeStatus::LeftDeleted);
    QTest::newRow("deleted right, left kept") << QByteArray("b") << QByteArray("b") << kAbsent << int(FolderMergeStatus::RightDeleted);
    QTest::newRow("unchanged") << QByteArray("b") << QByteArray("b") << QByteArray("b") << int(FolderMergeStatus::Unchanged);
    QTest::newRow("right changed") << QByteArray("b") << QByteArray("b") << QByteArray("r") << int(FolderMergeStatus::RightModified);
    QTest::newRow("left changed") << QByteArray("b") << QByteArray("l") << QByteArray("b") << int(FolderMergeStatus::LeftModified);
    QTest::newRow("both changed alike") << QByteArray("b") << QByteArray("x") << QByteArray("x") << int(FolderMergeStatus::SameChange);
    QTest::newRow("both changed apart") << QByteArray("b") << QByteArray("l") << QByteArray("r") << int(FolderMergeStatus::Conflict);
    QTest::newRow("added left") << kAbsent << QByteArray("l") << kAbsent << int(FolderMergeStatus::LeftAdded);
    QTest::newRow("added right") << kAbsent << kAbsent << QByteArray("r") << int(FolderMergeStatus::RightAdded);
    QTest::newRow("added alike") << kAbsent << QByteArray("x") << QByteArray("x") << int(FolderMergeStatus::SameChange);
    QTest::newRow("added apart") << kAbsent << QByteArray("l") << QByteArray("r") << int(FolderMergeStatus::Conflict);
    // All versions are three bytes long, so the sizes say nothing, and the change shows in the
    // digest alone.
    QTest::newRow("equal size, other bytes") << QByteArray("abc") << QByteArray("abd") << QByteArray("abc")
                                             << int(FolderMergeStatus::LeftModified);
    // A file without bytes still has a digest, as a hash of no input is a value of full length. An
    // empty digest means that the file could not be read, and the two must not be mixed up.
    QTest::newRow("empty files are equal") << QByteArray("") << QByteArray("") << QByteArray("") << int(FolderMergeStatus::Unchanged);
    QTest::newRow("deleted left, changed right") << QByteArray("b") << kAbsent << QByteArray("r") << int(FolderMergeStatus::Conflict);
    QTest::newRow("deleted right, changed left") << QByteArray("b") << QByteArray("l") << kAbsent << int(FolderMergeStatus::Conflict);
    // Both digests are empty here and would compare as equal, giving SameChange. An unknown
    // content equals nothing, not even another unknown one.
    QTest::newRow("two unreadable versions are not equal")
        << QByteArray("b") << kUnreadable << kUnreadable << int(FolderMergeStatus::Conflict);
    QTest::newRow("unreadable base: the change cannot win")
        << kUnreadable << QByteArray("l") << QByteArray("r") << int(FolderMergeStatus::Conflict);
    QTest::newRow("deleted left, right unreadable") << QByteArray("b") << kAbsent << kUnreadable << int(FolderMergeStatus::Conflict);
    // Right and base agree, so the left would be the one to take if it had changed, and whether it
    // has cannot be known. The status is a conflict rather than Unchanged.
    QTest::newRow("left unreadable, right as the base: nothing to take")
        << QByteArray("b") << kUnreadable << QByteArray("b") << int(FolderMergeStatus::Conflict);
    QTest::newRow("right unreadable, left as the base: nothing to take")
        << QByteArray("b") << QByteArray("b") << kUnreadable << int(FolderMergeStatus::Conflict);
    // Without a rival on the right this would be LeftAdded, but there is no content to take.
    QTest::newRow("added left, unreadable") << kAbsent << kUnreadable << kAbsent << int(FolderMergeStatus::Conflict);
    // No conflict this time: neither side has the file, so what the base held makes no difference
    // to the result.
    QTest::newRow("base only, unreadable") << kUnreadable << kAbsent << kAbsent << int(FolderMergeStatus::BothDeleted);
}

void FolderMergeTest::aFileAgainstAFolderOfTheSameName_data()
{
    // Each tree as "path=content" entries; expected: "path status" for every path.
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("expected");
    // Builds the expected line through statusName(), the same way the test builds the actual one,
    // so that both sides of the comparison spell a status alike.
    const auto is = [](const char* path, FolderMergeStatus status) {
        return QString::fromLatin1(path) + QLatin1Char(' ') + QLatin1String(statusName(status));
    };
    QTest::newRow("a file added left, a folder right")
        << QStringList{} << QStringList{"x=l"} << QStringList{"x/y=r"}
        << QStringList{is("x", FolderMergeStatus::Conflict), is("x/y", FolderMergeStatus::Conflict)};
    // Only files are entries: the folder a/b/c between the two paths has no line of its own, yet
    // the clash of a/b with a/b/c/d is found across it.
    QTest::newRow("deep below the folder")
        << QStringList{} << QStringList{"a/b=l"} << QStringList{"a/b/c/d=r"}
        << QStringList{is("a/b", FolderMergeStatus::Conflict), is("a/b/c/d", FolderMergeStatus::Conflict)};
    // The left dropped the file x and has a folder there, and the right left x as it was. Since x
    // is not kept, the name is free for the folder. The trees are given as hashes alone here;
    // mergesEveryKindOfEntry_data() has the same three as real folders, where x comes out as
    // LeftModified.
    QTest::newRow("a file deleted where the folder comes: no clash")
        << QStringList{"x=b"} << QStringList{"x/y=l"} << QStringList{"x=b"}
        << QStringList{is("x", FolderMergeStatus::LeftDeleted), is("x/y", FolderMergeStatus::LeftAdded)};
    QTest::newRow("a changed file against a folder in its place")
        << QStringList{"x=b"} << QStringList{"x=l"} << QStringList{"x/y=r"}
        << QStringList{is("x", FolderMergeStatus::Conflict), is("x/y", FolderMergeStatus::Conflict)};
    // "x-y/z" begins with "x" but does not lie below it. As "-" sorts before "/", such a name also
    // stands between x and its real children in a sorted list, so a check of the direct neighbour
    // or of a bare prefix would go wrong.
    QTest::newRow("a name that only starts alike")
        << QStringList{} << QStringList{"x=l"} << QStringList{"x-y/z=r"}
        << QStringList{is("x", FolderMergeStatus::LeftAdded), is("x-y/z", FolderMergeStatus::RightAdded)};
}

// Where one side has a file and the other a folder of that name, the merged folder cannot hold
// both: the user settles it, as with any other conflict.
void FolderMergeTest::aFileAgainstAFolderOfTheSameName()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QStringList, expected);
    // Makes a tree's hashes from text without touching the disk: "x=l" becomes the path x with
    // size 1 and the MD5 of "l". Only the first equals sign separates, as section(..., 1) takes
    // all that follows it. Equal content in two trees gives equal digests, which is all the
    // classification has to go by here.
    const auto tree = [](const QStringList& files) {
        FolderHashes hashes;
        for (const QString& file : files) {
            const QByteArray content = file.section(QLatin1Char('='), 1).toUtf8();
            hashes.insert(file.section(QLatin1Char('='), 0, 0),
                          FolderHashEntry{content.size(), QCryptographicHash::hash(content, QCryptographicHash::Md5), {}, false});
        }
        return hashes;
    };
    QStringList statuses;
    for (const FolderMergeEntry& entry : classifyFolderTrees(tree(base), tree(left), tree(right)))
        statuses << entry.relativePath + QLatin1Char(' ') + QLatin1String(statusName(entry.status));
    QCOMPARE(statuses, expected);
}

void FolderMergeTest::classification()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(int, status);

    // The file lies in a subfolder, so the test also covers that paths are relative to the root
    // and use "/".
    ThreeTrees trees;
    QVERIFY(trees.put("sub/file.txt", base, left, right));
    FolderHashes scanned[3];
    const QString roots[] = {trees.base, trees.left, trees.right};
    const QByteArray versions[] = {base, left, right};
    for (int i = 0; i < 3; ++i) {
        scanned[i] = scanFolderHashes(roots[i]);
        // An unreadable file has to be in the scan. If it were left out it would look absent, and
        // the classification would take it for deleted.
        QCOMPARE(scanned[i].contains("sub/file.txt"), versions[i] != kAbsent);
        // Whoever may read everything (root) reads the locked file too: its scan is then made to
        // look as a failed read makes it.
        if (versions[i] == kUnreadable)
            scanned[i]["sub/file.txt"].md5.clear();
    }
    const QList<FolderMergeEntry> entries = classifyFolderTrees(scanned[0], scanned[1], scanned[2]);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].relativePath, QStringLiteral("sub/file.txt"));
    QCOMPARE(statusName(entries[0].status), statusName(FolderMergeStatus(status)));
    // -1 stands for a version that is not there, distinct from 0 for an empty file.
    // mergeSizeText() shows the first as "-" and the second as "0", see sizeTexts().
    QCOMPARE(entries[0].baseSize, base == kAbsent ? -1 : qint64(scanned[0].value("sub/file.txt").size));
    // The digest is missing exactly for an absent or an unreadable version. The row with empty
    // files checks the other half: its left version has no bytes and still a digest.
    QCOMPARE(entries[0].md5[Side::Left].isEmpty(), left == kAbsent || left == kUnreadable);
}

void FolderMergeTest::unreadableFileHasNoDigest()
{
    // Root reads the locked file all the same: this runs as an account without root's rights.
    const OtherAccount other;
    QVERIFY(other.isValid());
    // The lambda works as the other account, in that account's folder, and hands back one text.
    // The checks are made on this text outside, since QVERIFY and QCOMPARE return without a value
    // and cannot stand in a function that returns a QString.
    const QString seen = other.run([root = other.folder()] {
        const FolderMergeRoots roots{root + "/base", root + "/left", root + "/right"};
        if (!putFile(roots.base + "/locked.txt", "hidden bytes") || !putFile(roots.branches[Side::Left] + "/locked.txt", "x")
            || !putFile(roots.branches[Side::Right] + "/locked.txt", "x"))
            return QStringLiteral("<no trees>");
        QFile::setPermissions(roots.base + "/locked.txt", QFileDevice::Permissions());
        const FolderHashes hashes = scanFolderHashes(roots.base);
        return QStringLiteral("listed %1, digest %2, %3")
            .arg(QLatin1String(hashes.contains("locked.txt") ? "yes" : "no"),
                 QLatin1String(hashes.value("locked.txt").md5.isEmpty() ? "none" : "made"),
                 QLatin1String(statusName(compareFolderTrees(roots, nullptr, nullptr).entries.value(0).status)));
    });
    // Left and right both hold "x", so the result is the same whatever the base held, and the
    // status is SameChange. With two different sides an unreadable base is a conflict, as a row of
    // classification_data() has it.
    QCOMPARE(seen, QStringLiteral("listed yes, digest none, %1").arg(QLatin1String(statusName(FolderMergeStatus::SameChange))));
}

// A folder or a file one tree cannot read (here: an account without the right to) is a conflict
// with the reason, never a deletion or no change; the merge leaves it out and says so and why.
void FolderMergeTest::whatOneTreeCannotReadIsAConflict_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QString>("locked"); // below the roots' folder: what the account may not read
    QTest::addColumn<QStringList>("expected"); // "path status: reason" per entry, then the merge's counts

    const QStringList same{"sub/a.txt=a", "top.txt=t"};
    // sub/a.txt exists in the base and on the right, so a left tree that merely lacked it would
    // give LeftDeleted and the merge would drop the file. Of the two entries top.txt is copied,
    // and sub/a.txt counts once each under skipped, conflicts and unreadable.
    QTest::newRow("a folder the left cannot read: its files not taken for deleted")
        << same << same << same << "left/sub"
        << QStringList{"sub/a.txt Conflict: The left folder sub cannot be read: Permission denied", "top.txt Unchanged",
                       "copied 1, skipped 1, conflicts 1, unreadable 1"};
    // new.txt is in no list, as the only folder that holds it cannot be listed. The entry is
    // therefore the folder sub itself; without it the addition would be lost without a word.
    QTest::newRow("a file added where the left cannot read: the folder is a conflict")
        << QStringList{"top.txt=t"} << QStringList{"sub/new.txt=n", "top.txt=t"} << QStringList{"top.txt=t"}
        << "left/sub"
        << QStringList{"sub Conflict: The left folder sub cannot be read: Permission denied", "top.txt Unchanged",
                       "copied 1, skipped 1, conflicts 1, unreadable 1"};
    QTest::newRow("a file the right cannot read: not taken for unchanged")
        << same << same << same << "right/top.txt"
        << QStringList{"sub/a.txt Unchanged", "top.txt Conflict: The right version cannot be read: Permission denied",
                       "copied 1, skipped 1, conflicts 1, unreadable 1"};
    // Left and right agree on sub/a.txt, and still it is a conflict. This differs from a single
    // base file that cannot be read, which unreadableFileHasNoDigest() expects to pass as
    // SameChange when both sides agree.
    QTest::newRow("a folder the base cannot read: what lies below it is a conflict")
        << same << same << same << "base/sub"
        << QStringList{"sub/a.txt Conflict: The base's folder sub cannot be read: Permission denied",
                       "top.txt Unchanged", "copied 1, skipped 1, conflicts 1, unreadable 1"};
}

void FolderMergeTest::whatOneTreeCannotReadIsAConflict()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QString, locked);
    QFETCH(QStringList, expected);
    const OtherAccount other;
    QVERIFY(other.isValid());
    // The lines are joined to one text for the way back and split again below, so a line must not
    // contain a line break of its own.
    const QString seen = other.run([&, root = other.folder()] {
        const FolderMergeRoots roots{root + "/base", root + "/left", root + "/right"};
        if (!putKinds(roots.base, base) || !putKinds(roots.branches[Side::Left], left)
            || !putKinds(roots.branches[Side::Right], right) || !QDir().mkpath(root + "/out"))
            return QStringLiteral("<no trees>");
        // Last of the preparations: once the rights are gone, nothing can be put below that folder
        // by this account.
        QFile::setPermissions(root + "/" + locked, QFileDevice::Permissions());
        const FolderMergeResult result = compareFolderTrees(roots, nullptr, nullptr);
        QStringList lines;
        for (const FolderMergeEntry& entry : result.entries)
            lines << entry.relativePath + ' ' + statusName(entry.status)
                         + (entry.unreadable.isEmpty() ? QString() : ": " + entry.unreadable);
        // The merge gets the same entries that were just listed, so the counts in the last line
        // belong to the statuses above it.
        const MergedFolderOutcome outcome = writeMergedFolder(roots, result.entries, root + "/out", nullptr, nullptr);
        lines << QStringLiteral("copied %1, skipped %2, conflicts %3, unreadable %4")
                     .arg(outcome.copied)
                     .arg(outcome.skipped)
                     .arg(outcome.conflicts)
                     .arg(outcome.unreadable);
        return lines.join('\n');
    });
    QCOMPARE(seen.split('\n'), expected);
}

// Names in the tree read as the folder compare shows them: a byte that is not UTF-8 as "\xE9",
// in a file's row and in a folder's.
void FolderMergeTest::namesShowAsTheFolderCompareShowsThem_data()
{
    QTest::addColumn<QByteArray>("path"); // the same file in all three trees
    QTest::addColumn<QStringList>("rows");
    // The byte E9 alone is not valid UTF-8. The expected rows show it as four characters, a
    // backslash and "xE9". A hex escape in C++ runs on through all hex digits that follow, so a
    // letter from a to f right after \xE9 would be swallowed; the names here avoid that.
    QTest::newRow("a Latin-1 file name") << QByteArray("caf\xE9.txt") << QStringList{"caf\\xE9.txt|Unchanged"};
    QTest::newRow("a Latin-1 folder name")
        << QByteArray("\xE9t\xE9/a.txt") << QStringList{"\\xE9t\\xE9", "  a.txt|Unchanged"};
}

void FolderMergeTest::namesShowAsTheFolderCompareShowsThem()
{
    QFETCH(QByteArray, path);
    QFETCH(QStringList, rows);
    // The guard below is declared after the trees and so runs before their destructor, while the
    // folder's path can still be asked for. It also runs when a check fails and returns early.
    ThreeTrees trees;
    // QTemporaryDir reaches no name that is not UTF-8.
    const auto removeTrees = qScopeGuard([&trees] { removePath(trees.dir.path()); });
    for (const QString& root : trees.roots().all()) {
        // The path is put together as bytes and used with system calls, since a QString path would
        // be encoded as UTF-8 on its way to the disk. For a name without a folder mkdir() meets
        // the root, which exists already, and its failure does not matter; a parent that is really
        // missing shows in open().
        const QByteArray file = fileSystemBytes(root) + '/' + path;
        ::mkdir(file.left(file.lastIndexOf('/')).constData(), 0755);
        const int handle = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(handle >= 0);
        QCOMPARE(::write(handle, "same", 4), ssize_t(4));
        ::close(handle);
    }
    FolderMergeWidget widget;
    QVERIFY(compareNow(widget, trees.roots()));
    QCOMPARE(treeRows(FolderMergeProbe(widget).resultTree()), rows);
}

void FolderMergeTest::fixtureCompare()
{
    ThreeTrees trees;
    putMixedFixture(trees);
    // Two files on top of the seven of the fixture. b.txt stands beside B.txt, so the trees need a
    // file system that tells the two names apart.
    QVERIFY(trees.put(".hidden", "h", "h2", "h"));
    QVERIFY(trees.put("b.txt", kAbsent, kAbsent, "lower"));

    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QSignalSpy titles(&widget, &FolderMergeWidget::tabTitleChanged);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    QVERIFY(compareNow(widget, trees.roots()));

    // 7 + 2 files, of which only a.txt is unchanged, so 8 are changed. The conflict is one of
    // these 8, not a further file.
    QCOMPARE(probe.summary(), QStringLiteral("9 file(s), 8 changed, 1 conflict(s)"));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.first().first().toString(), QStringLiteral("Three-way merge: base"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first(), (QList<QVariant>{trees.base, trees.left, trees.right}));
    // a.txt before B.txt, B.txt before b.txt; a dot-named file is a file like any other.
    QCOMPARE(treeRows(probe.resultTree()), (QStringList{".hidden|Changed on left", "a.txt|Unchanged", "B.txt|Changed on left", "b.txt|Added on right", "docs",
                                                      "  guide.md|Changed on right", "  new.md|Added on left",
                                                      "  old.md|Deleted on left", "src", "  gone.c|Deleted on both sides",
                                                      "  main.c|Conflict"}));
    // The conflict's row in detail: column 5 holds the action, column 1 the base's size. main.c is
    // "m" in the base and so shows 1, while new.md is not in the base and shows "-".
    const QTreeWidgetItem* conflict = findRow(probe.resultTree(), "main.c");
    QCOMPARE(conflict->text(5), QStringLiteral("⚡ Resolve by hand"));
    QCOMPARE(conflict->background(3).color(), QColor(255, 180, 180));
    QCOMPARE(conflict->text(1), QStringLiteral("1"));
    QCOMPARE(findRow(probe.resultTree(), "new.md")->text(1), QStringLiteral("-"));
    QVERIFY(findRow(probe.resultTree(), "docs")->font(0).bold());
    QVERIFY(findRow(probe.resultTree(), "docs")->isExpanded());
}

void FolderMergeTest::emptyFoldersStillFinish()
{
    ThreeTrees trees;
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QSignalSpy titles(&widget, &FolderMergeWidget::tabTitleChanged);
    // A compare without a single entry still has to send comparisonFinished, or this would wait
    // until its time runs out.
    QVERIFY(compareNow(widget, trees.roots()));
    QCOMPARE(probe.summary(), QStringLiteral("0 file(s), 0 changed, 0 conflict(s)"));
    QCOMPARE(titles.count(), 1);

    // An empty field: a prompt, the old result gone, no signal.
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    widget.pathEdit(Side::Left)->clear();
    // Refused within the call, before a compare starts, so the summary and the signal count can be
    // checked at once without going through the event loop.
    probe.compare();
    QCOMPARE(probe.summary(), QStringLiteral("Enter paths for all three folders"));
    QCOMPARE(finished.count(), 0);
}

// A folder that is not there is not an empty tree: every file of the others would pass for added
// or deleted, and a merge would follow that.
void FolderMergeTest::missingFolderIsReported()
{
    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", "a", "a", "a"));
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    const QString missing = trees.dir.filePath("no-such-folder");
    // Not compareNow(): that one waits for comparisonFinished, which must not come here. The
    // message is waited for instead, and once it is there the count and the empty tree are final.
    startCompare(widget, {missing, trees.left, trees.right});
    QTRY_COMPARE(probe.summary(), QStringLiteral("This folder cannot be listed: %1").arg(missing));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(probe.resultTree()->topLevelItemCount(), 0);
}

void FolderMergeTest::filters_data()
{
    // The filter is the index in the combo box: 0 shows everything, 1 conflicts, 2 changed, 3
    // added, 4 deleted. A new choice put between these would shift the rows below.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("conflicts only") << 1 << QStringList{"src", "  main.c|Conflict"};
    // gone.c is missing although the summary counts it as changed: both sides deleted it, so there
    // is nothing to decide or to copy. It shows under "deleted only". A folder has a row only
    // while a file below it passes the filter, so src stays for main.c.
    QTest::newRow("changed hides unchanged and both deleted")
        << 2
        << QStringList{"B.txt|Changed on left", "docs", "  guide.md|Changed on right", "  new.md|Added on left", "  old.md|Deleted on left",
                       "src", "  main.c|Conflict"};
    QTest::newRow("added only") << 3 << QStringList{"docs", "  new.md|Added on left"};
    QTest::newRow("deleted only") << 4 << QStringList{"docs", "  old.md|Deleted on left", "src", "  gone.c|Deleted on both sides"};
}

void FolderMergeTest::filters()
{
    QFETCH(int, filter);
    QFETCH(QStringList, rows);

    ThreeTrees trees;
    putMixedFixture(trees);
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));
    probe.filterCombo()->setCurrentIndex(filter);
    QCOMPARE(treeRows(probe.resultTree()), rows);
    probe.filterCombo()->setCurrentIndex(0);
    // Seven files and the two folders docs and src. Going back to index 0 brings everything back
    // without another compare.
    QCOMPARE(treeRows(probe.resultTree()).size(), 9);
}

void FolderMergeTest::sizeTexts_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");

    QTest::newRow("absent") << qint64(-1) << "-";
    QTest::newRow("empty") << qint64(0) << "0";
    // No rounding to units: the number of bytes is shown in full with its digits grouped, on
    // either side of 1024.
    QTest::newRow("below a kilobyte") << qint64(1023) << "1,023";
    QTest::newRow("twenty million") << qint64(20000000) << "20,000,000";
}

void FolderMergeTest::sizeTexts()
{
    QFETCH(qint64, size);
    QFETCH(QString, text);
    // A default-constructed QLocale is a copy of the current default. It is put back before the
    // comparison, because a failing QCOMPARE returns at once and would leave the English grouping
    // set for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString shown = FolderMergeWidget::mergeSizeText(size);
    QLocale::setDefault(saved);
    QCOMPARE(shown, text);
}

void FolderMergeTest::doubleClickOpensThreeWayMerge()
{
    ThreeTrees trees;
    putMixedFixture(trees);
    QVERIFY(trees.put("both-added.txt", kAbsent, "x", "x"));
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));
    QSignalSpy opened(&widget, &FolderMergeWidget::openThreeWayMerge);

    // Rows with nothing to merge three ways: a folder, an unchanged file, one added on one side,
    // one deleted on one side and one deleted on both. A double click on them has to send no
    // signal.
    for (const char* quiet : {"src", "a.txt", "new.md", "old.md", "gone.c"})
        probe.doubleClick(findRow(probe.resultTree(), quiet), 0);
    QCOMPARE(opened.count(), 0);

    // One click in column 3 and one in column 0: the column makes no difference. A SameChange file
    // opens as well as a conflict, since both sides have a version of it.
    probe.doubleClick(findRow(probe.resultTree(), "main.c"), 3);
    probe.doubleClick(findRow(probe.resultTree(), "both-added.txt"), 0);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened[0], (QList<QVariant>{trees.base + "/src/main.c", trees.left + "/src/main.c",
                                         trees.right + "/src/main.c"}));
    // Added on both sides: the base path names no file.
    QCOMPARE(opened[1][0].toString(), trees.base + "/both-added.txt");
    QVERIFY(!QFile::exists(opened[1][0].toString()));
}

void FolderMergeTest::mergeBeforeCompareAsksForOne()
{
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    // Set up before merge() is called, as the box comes up inside that call. There is no waiting
    // afterwards: by the time merge() returns, the box has been answered and its texts are
    // recorded.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    probe.merge();
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Merge")});
    QCOMPARE(answers.texts, QStringList{QStringLiteral("Run a compare first")});
}

void FolderMergeTest::mergeIntoEmptyFolder()
{
    ThreeTrees trees;
    putMixedFixture(trees);
    QTemporaryDir output;
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));

    // One answer for each dialog in the order they come: the question about the conflict, the
    // folder chooser, the closing message. The index into `titles` and `texts` is the place in
    // this list, so the closing message is 2.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes), chooseFolder(output.path()),
                          ModalAnswers::click(QMessageBox::Ok)});
    probe.merge();
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(answers.texts.value(0), QStringLiteral("1 conflict found: the conflicting file will be skipped.\nContinue?"));
    QCOMPARE(answers.titles.value(2), QStringLiteral("Merge finished"));
    // The four are a.txt, B.txt, docs/guide.md and docs/new.md; the one skipped is src/main.c. The
    // deleted old.md and gone.c are in neither count, as leaving them out is the result asked for.
    QCOMPARE(answers.texts.value(2), QStringLiteral("Copied 4 files, skipped 1"));
    QCOMPARE(filesBelow(output.path()), (QStringList{"B.txt", "a.txt", "docs/guide.md", "docs/new.md"}));
    QCOMPARE(readTestFile(output.filePath("B.txt")), QByteArray("b2"));
    QCOMPARE(readTestFile(output.filePath("docs/guide.md")), QByteArray("g2"));
    QCOMPARE(readTestFile(output.filePath("a.txt")), QByteArray("a"));
}

void FolderMergeTest::refusesOverlappingOutput_data()
{
    QTest::addColumn<QString>("output"); // relative to the fixture folder

    QTest::newRow("the base itself") << "base";
    QTest::newRow("inside the left") << "left/merged";
    // cleanPath() turns this into the fixture's own folder, which holds all three trees.
    QTest::newRow("containing the right") << ".";
}

void FolderMergeTest::refusesOverlappingOutput()
{
    QFETCH(QString, output);

    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", "a", "a2", "a"));
    const QString chosen = QDir::cleanPath(trees.dir.filePath(output));
    // The folder is made so that the chooser can select it, which only "left/merged" needs. The
    // list of files taken after the compare does not show it, as filesBelow() lists no folders.
    QDir().mkpath(chosen);
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));
    const QStringList before = filesBelow(trees.dir.path());

    // The fixture has no conflict, so no question comes before the chooser and the refusal is
    // dialog 1.
    ModalAnswers answers({chooseFolder(chosen), ModalAnswers::click(QMessageBox::Ok)});
    probe.merge();
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(answers.titles.value(1), QStringLiteral("Merge"));
    QVERIFY2(answers.texts.value(1).startsWith("The output folder must not be"), qPrintable(answers.texts.value(1)));
    QCOMPARE(filesBelow(trees.dir.path()), before);
    QVERIFY(!probe.isBusy());
}

void FolderMergeTest::asksBeforeWritingIntoAFullFolder_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("no writes nothing") << false;
    QTest::newRow("yes writes beside what is there") << true;
}

void FolderMergeTest::asksBeforeWritingIntoAFullFolder()
{
    QFETCH(bool, agree);

    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", "a", "a2", "a"));
    // Deleted on the left, while the output folder has an old.txt of its own. The merge takes a
    // deletion to mean "do not write", not "remove from the output", so "kept" has to survive
    // either answer.
    QVERIFY(trees.put("old.txt", "o", kAbsent, "o"));
    QTemporaryDir output;
    QVERIFY(putFile(output.filePath("old.txt"), "kept"));
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));

    QList<ModalAnswers::Answer> replies{chooseFolder(output.path()),
                                        ModalAnswers::click(agree ? QMessageBox::Yes : QMessageBox::No)};
    // Only a merge that writes ends with a closing box. After a No there is no third dialog, and
    // an answer left over would keep allAnswered() from coming true.
    if (agree)
        replies << ModalAnswers::click(QMessageBox::Ok);
    ModalAnswers answers(replies);
    probe.merge();
    QTRY_VERIFY(answers.allAnswered());
    QVERIFY2(answers.texts.value(1).startsWith("The output folder is not empty"), qPrintable(answers.texts.value(1)));
    QTRY_VERIFY(!probe.isBusy());
    QCOMPARE(filesBelow(output.path()), agree ? (QStringList{"a.txt", "old.txt"}) : QStringList{"old.txt"});
    QCOMPARE(readTestFile(output.filePath("old.txt")), QByteArray("kept"));
}

void FolderMergeTest::editedFieldsDoNotChangeTheSources()
{
    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", "a", "a-left", "a"));
    QVERIFY(trees.put("c.txt", "c", "c-left", "c-right"));
    // A second set of trees with the same file names, so that reading from the wrong roots would
    // succeed and show as "other" in the results instead of failing.
    ThreeTrees others;
    QVERIFY(others.put("a.txt", "other", "other", "other"));
    QVERIFY(others.put("c.txt", "other", "other", "other"));

    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));
    // The fields now name trees that were never compared. Both the double click and the merge have
    // to go on with the roots of the compare, as the statuses shown were worked out from those.
    widget.basePathEdit()->setText(others.base);
    widget.pathEdit(Side::Left)->setText(others.left);
    widget.pathEdit(Side::Right)->setText(others.right);

    QSignalSpy opened(&widget, &FolderMergeWidget::openThreeWayMerge);
    probe.doubleClick(findRow(probe.resultTree(), "c.txt"), 0);
    QCOMPARE(opened.value(0), (QList<QVariant>{trees.base + "/c.txt", trees.left + "/c.txt", trees.right + "/c.txt"}));

    QTemporaryDir output;
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes), chooseFolder(output.path()),
                          ModalAnswers::click(QMessageBox::Ok)});
    probe.merge();
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(readTestFile(output.filePath("a.txt")), QByteArray("a-left"));
    QCOMPARE(filesBelow(output.path()), QStringList{"a.txt"});
}

void FolderMergeTest::failedCopiesAreSkipped()
{
    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", "a", "a", "a"));
    QVERIFY(trees.put("b.txt", "b", "b2", "b"));
    QVERIFY(trees.put("c.txt", "c", "c1", "c2"));
    QVERIFY(trees.put("d.txt", "d", kAbsent, "d"));
    const FolderMergeResult compared = compareFolderTrees(trees.roots(), nullptr, nullptr);
    QCOMPARE(compared.conflictCount, 1);

    QTemporaryDir output;
    // Stands in for the copy of a file: it fails for b.txt with a reason and passes the others on
    // to the real copyPathEntry(). A copier that returns false gives its reason through the third
    // argument, and this text ends up in `failures` behind the path.
    const FileCopier failOnB = [](const QString& source, const QString& target, QString* reason) {
        if (source.endsWith("b.txt")) {
            *reason = QStringLiteral("disk full");
            return false;
        }
        return copyPathEntry(source, target, reason);
    };
    const MergedFolderOutcome outcome =
        writeMergedFolder(trees.roots(), compared.entries, output.path(), nullptr, nullptr, failOnB);
    QCOMPARE(outcome.copied, 1);
    // b.txt failed and c.txt is a conflict; both count as skipped. The deleted d.txt counts
    // nowhere, so copied and skipped add up to 3 for 4 entries.
    QCOMPARE(outcome.skipped, 2);
    QCOMPARE(outcome.failures, QStringList{"b.txt: disk full"});
    QCOMPARE(filesBelow(output.path()), QStringList{"a.txt"});

    // The flag is set before the merge begins. The outcome has to say so, rather than look like a
    // merge that had little to write.
    CancelFlag cancel(true);
    QCOMPARE(writeMergedFolder(trees.roots(), compared.entries, output.path(), &cancel, nullptr).cancelled, true);
}

void FolderMergeTest::lateChangesAreConflicts_data()
{
    // Each tree holds a.txt and b.txt as given; "change" is what happens to them after the compare.
    QTest::addColumn<QByteArrayList>("a");
    QTest::addColumn<QByteArrayList>("b");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("written"); // "path=content" in the output
    QTest::addColumn<QString>("failure");
    // For the file that takes no part in the change. It has to be written in spite of the other's
    // conflict, which shows that one late change does not stop the merge.
    const QByteArrayList same{"s", "s", "s"};
    // The status is RightModified and the right's file is untouched, so a check of the copied file
    // alone would miss this. The choice of the right rested on the left being as in the base, and
    // that no longer holds.
    QTest::newRow("left edited where only the right changed")
        << QByteArrayList{"a", "a", "a-right"} << same << "edit left a" << QStringList{"b.txt=s"}
        << "a.txt: The left version changed";
    QTest::newRow("left edited where nothing changed")
        << QByteArrayList{"a", "a", "a"} << same << "edit left a" << QStringList{"b.txt=s"}
        << "a.txt: The left version changed";
    QTest::newRow("the base edited: the right's change is no longer alone")
        << QByteArrayList{"a", "a", "a-right"} << same << "edit base a" << QStringList{"b.txt=s"}
        << "a.txt: The base's version changed";
    // "aaaa" becomes "bbbb" with the old time set back, so a check of size and time finds nothing.
    QTest::newRow("other bytes of the same size and time")
        << QByteArrayList{"a", "aaaa", "a"} << same << "overwrite left a" << QStringList{"b.txt=s"}
        << "a.txt: The left version changed";
    QTest::newRow("the right adds what only the left added")
        << QByteArrayList{kAbsent, "a-left", kAbsent} << same << "add right a" << QStringList{"b.txt=s"}
        << "a.txt: The right version changed";
    // Content and time are the same as before, and only the file's identity differs. It counts as
    // a change all the same.
    QTest::newRow("another file of the same content in the source's place")
        << QByteArrayList{"a", "a", "a-right"} << same << "replace right a" << QStringList{"b.txt=s"}
        << "a.txt: The right version changed";
    // a.txt is written before b.txt. The edit falls between the two, after the merge has started,
    // so one check of all sources at the beginning would not see it.
    QTest::newRow("an edit while the merge writes, to a file not reached yet")
        << QByteArrayList{"a", "a", "a"} << QByteArrayList{"b", "b-left", "b"} << "edit left b while a is written"
        << QStringList{"a.txt=a"} << "b.txt: The left version changed";
    QTest::newRow("the source edited while it is copied")
        << QByteArrayList{"a", "a", "a-right"} << same << "edit right a while it is written" << QStringList{"b.txt=s"}
        << "a.txt: The right version changed";
    QTest::newRow("nothing changed")
        << QByteArrayList{"a", "a", "a-right"} << QByteArrayList{"b", "b-left", "b"} << "none"
        << QStringList{"a.txt=a-right", "b.txt=b-left"} << QString();
}

// The merge writes only what the user was shown: a tree's version that changed after the compare
// (in content, kind or identity, or one that appeared) makes its path a conflict of which nothing
// is written, however the status would have picked it.
void FolderMergeTest::lateChangesAreConflicts()
{
    QFETCH(QByteArrayList, a);
    QFETCH(QByteArrayList, b);
    QFETCH(QString, change);
    QFETCH(QStringList, written);
    QFETCH(QString, failure);
    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", a[0], a[1], a[2]));
    QVERIFY(trees.put("b.txt", b[0], b[1], b[2]));
    const FolderMergeResult compared = compareFolderTrees(trees.roots(), nullptr, nullptr);
    // Nothing is in conflict at first, so what is skipped further down comes from the late change
    // alone.
    QCOMPARE(compared.conflictCount, 0);

    const QString leftA = trees.left + "/a.txt";
    const QString rightA = trees.right + "/a.txt";
    // Called between the read of a source and the commit of its copy.
    std::function<void(const QString&)> whileWritten;
    if (change == "edit left a") {
        QVERIFY(putFile(leftA, "a, edited late"));
    } else if (change == "edit base a") {
        QVERIFY(putFile(trees.base + "/a.txt", "a, edited late"));
    } else if (change == "overwrite left a") {
        QVERIFY(overwriteKeepingTime(leftA, "bbbb"));
    } else if (change == "add right a") {
        QVERIFY(putFile(rightA, "a-right"));
    } else if (change == "replace right a") {
        // Made beside it and renamed over it, so that it cannot get the old file's inode back.
        const QDateTime modified = QFileInfo(rightA).lastModified();
        QFile file(rightA + ".new");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a-right") == 7
                && file.setFileTime(modified, QFileDevice::FileModificationTime));
        // Closed before the rename, so that all bytes are in the file when it takes the old one's
        // place.
        file.close();
        QVERIFY(std::rename(qPrintable(file.fileName()), qPrintable(rightA)) == 0);
    } else if (change == "edit left b while a is written") {
        whileWritten = [leftB = trees.left + "/b.txt"](const QString& source) {
            if (source.endsWith("/a.txt"))
                QVERIFY(putFile(leftB, "b, edited while a was written"));
        };
    } else if (change == "edit right a while it is written") {
        whileWritten = [rightA](const QString& source) {
            if (source == rightA)
                QVERIFY(putFile(rightA, "a-right, edited while it was copied"));
        };
    } else {
        // A row with a misspelt change ends up here and fails, instead of passing as one where
        // nothing was changed.
        QCOMPARE(change, QStringLiteral("none"));
    }

    QTemporaryDir output;
    // The empty braces are the copier: without one of its own the test gets the real copying, and
    // only `whileWritten` steps in.
    const MergedFolderOutcome outcome =
        writeMergedFolder(trees.roots(), compared.entries, output.path(), nullptr, nullptr, {}, whileWritten);
    QStringList found;
    for (const QString& file : filesBelow(output.path()))
        found << file + QLatin1Char('=') + QString::fromUtf8(readTestFile(output.filePath(file)));
    QCOMPARE(found, written);
    QCOMPARE(outcome.copied, int(written.size()));
    // At most one path is changed in a row, so the three numbers are 1 together or 0 together: a
    // late change is counted, skipped and explained once.
    QCOMPARE(outcome.changedSinceCompare, failure.isEmpty() ? 0 : 1);
    QCOMPARE(outcome.skipped, outcome.changedSinceCompare);
    QCOMPARE(outcome.failures.size(), outcome.changedSinceCompare);
    if (!failure.isEmpty())
        QVERIFY2(outcome.failures.first().startsWith(failure), qPrintable(outcome.failures.first()));
}

// A link in a merged tree is written as a link with its own text; a link already in the output
// folder is never written through: what lies behind it stays as it was, and the file that would
// have gone there is skipped with the reason.
void FolderMergeTest::linksInTheOutputAreEntriesOfTheirOwn()
{
    ThreeTrees trees;
    QVERIFY(trees.put("t.txt", "t", "t", "t"));
    QVERIFY(trees.put("o/new.txt", kAbsent, "n", kAbsent));
    // The link's text is "t.txt", relative to the folder it lies in. Copied as text it leads to
    // the t.txt of the output folder, which is checked below.
    QVERIFY(QFile::link(QStringLiteral("t.txt"), trees.left + "/l.txt"));
    // A linked folder, the same in the base and on the right, changed on the left.
    QVERIFY(QDir().mkpath(trees.dir.filePath("old")) && QDir().mkpath(trees.dir.filePath("new")));
    for (const QString& root : {trees.base, trees.right})
        QVERIFY(QFile::link(QStringLiteral("../old"), root + "/d"));
    QVERIFY(QFile::link(QStringLiteral("../new"), trees.left + "/d"));
    const FolderMergeResult compared = compareFolderTrees(trees.roots(), nullptr, nullptr);

    QTemporaryDir output;
    QTemporaryDir outside;
    // The output already has "o" as a link to a folder elsewhere, just where the merge needs a
    // folder for o/new.txt. Writing by path alone would follow it and put the file into `outside`.
    QVERIFY(QFile::link(outside.path(), output.filePath("o")));
    const MergedFolderOutcome outcome =
        writeMergedFolder(trees.roots(), compared.entries, output.path(), nullptr, nullptr);
    // t.txt, l.txt and d are written; o/new.txt is the one skipped.
    QCOMPARE(outcome.copied, 3);
    QCOMPARE(outcome.skipped, 1);
    // symLinkTarget() gives an absolute path, resolved from the folder of the link. The text
    // "../new" in the output therefore reads as "new" beside the output folder, and not as the
    // folder in the fixture.
    QCOMPARE(QFile::symLinkTarget(output.filePath("d")), QDir::cleanPath(output.path() + "/../new"));
    QCOMPARE(outcome.failures.size(), 1);
    QVERIFY2(outcome.failures.at(0).startsWith(QLatin1String("o/new.txt: ")) && outcome.failures.at(0).contains("link"),
             qPrintable(outcome.failures.at(0)));
    QCOMPARE(QFileInfo(output.filePath("l.txt")).symLinkTarget(), output.filePath("t.txt"));
    QVERIFY(QFileInfo(output.filePath("l.txt")).isSymLink());
    QCOMPARE(readTestFile(output.filePath("t.txt")), QByteArray("t"));
    // Hidden and System are included, so a temporary file or a link left behind would be found
    // too.
    QVERIFY(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

// Cancel ends the compare without a result: nothing shown, nothing to merge, no signal; the next
// compare runs as usual.
void FolderMergeTest::cancelDropsTheCompare()
{
    ThreeTrees trees;
    putMixedFixture(trees);
    // With this file in the base the compare cannot finish by itself during the test, so it is
    // certain to be running when Cancel is clicked.
    if (!putEndlessFile(trees.dir, trees.base))
        QSKIP("this file system cannot hold sparse files");
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QSignalSpy titles(&widget, &FolderMergeWidget::tabTitleChanged);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    startCompare(widget, trees.roots());
    QVERIFY(probe.isBusy());
    QPushButton* cancel = pushButton(widget, "Cancel");
    QVERIFY(cancel && cancel->isEnabled());
    QVERIFY(!pushButton(widget, "Merge to...")->isEnabled());

    cancel->click();
    QTRY_COMPARE(probe.summary(), QStringLiteral("Compare cancelled"));
    QVERIFY(!probe.isBusy());
    QVERIFY(!cancel->isEnabled());
    QVERIFY(pushButton(widget, "Compare")->isEnabled());
    // The merge button is enabled again though there is no result. The click is answered with the
    // request for a compare, as the lines below check.
    QVERIFY(pushButton(widget, "Merge to...")->isEnabled());
    QCOMPARE(probe.resultTree()->topLevelItemCount(), 0);
    QCOMPARE(titles.count() + finished.count(), 0);
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    probe.merge();
    QCOMPARE(answers.texts, QStringList{QStringLiteral("Run a compare first")});

    // Without this the next compare would not end either. Then the seven files of the fixture are
    // left, which gives the usual summary.
    QVERIFY(QFile::remove(QDir(trees.base).filePath("huge.bin")));
    QVERIFY(compareNow(widget, trees.roots()));
    QCOMPARE(probe.summary(), QStringLiteral("7 file(s), 6 changed, 1 conflict(s)"));
    QCOMPARE(finished.count(), 1);
}

// The threads of this process, as the system counts them.
static int threadCount()
{
    // Linux has one folder in /proc/self/task for each thread of the process.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A compare may be done before its thread sees the flag: Cancel still drops what it found. The
// test lets the compare's thread end (its result then waits in the event queue) before it cancels.
void FolderMergeTest::cancelDropsAResultAlreadyOnItsWay()
{
    ThreeTrees trees;
    putMixedFixture(trees);
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    // Taken before the start, so the number covers the threads that are there anyway.
    const int idle = threadCount();
    startCompare(widget, trees.roots());
    QElapsedTimer waited;
    waited.start();
    // Sleeps without running the event loop, which is the point: QTest::qWait() or a QTRY macro
    // would deliver the result that has to stay in the queue. The loop ends after 20 seconds at
    // the latest, and the comparison below then fails.
    while (threadCount() > idle && waited.elapsed() < 20000)
        QThread::msleep(1);
    QCOMPARE(threadCount(), idle);
    // The compare's thread is gone, so no hashing is left to stop. What is tested is that the
    // queued result is dropped when it is delivered.
    probe.cancel();
    QTRY_VERIFY(!probe.isBusy());
    QCOMPARE(probe.summary(), QStringLiteral("Compare cancelled"));
    QCOMPARE(probe.resultTree()->topLevelItemCount(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(compareNow(widget, trees.roots()));
    QCOMPARE(finished.count(), 1);
}

// A Compare while one runs stops the first: only the second one's result is shown and told.
void FolderMergeTest::newCompareReplacesARunningOne()
{
    ThreeTrees slow;
    QVERIFY(slow.put("slow.txt", "s", "s1", "s2"));
    if (!putEndlessFile(slow.dir, slow.base))
        QSKIP("this file system cannot hold sparse files");
    ThreeTrees quick;
    putMixedFixture(quick);
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    startCompare(widget, slow.roots());
    QVERIFY(probe.isBusy());

    // Started while the slow compare still runs. Since that one cannot end by itself, a result
    // within the time allowed shows that it was stopped and did not hold up the second.
    QVERIFY(compareNow(widget, quick.roots()));
    QVERIFY(!probe.isBusy());
    // Counted by a spy that was there before both compares, so a late signal of the first would
    // make it 2.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first(), (QList<QVariant>{quick.base, quick.left, quick.right}));
    QCOMPARE(probe.summary(), QStringLiteral("7 file(s), 6 changed, 1 conflict(s)"));
    QVERIFY(!findRow(probe.resultTree(), "slow.txt"));
}

// Closing the tab mid-compare stops the hashing at its next block and waits for it; what the run
// would still deliver reaches nobody.
void FolderMergeTest::closingStopsACompare()
{
    ThreeTrees trees;
    if (!putEndlessFile(trees.dir, trees.left))
        QSKIP("this file system cannot hold sparse files");
    // On the heap, so that the test can choose the moment it goes. The spy is made outside the
    // widget and can still be asked afterwards.
    auto* widget = new FolderMergeWidget;
    QSignalSpy finished(widget, &FolderMergeWidget::comparisonFinished);
    startCompare(*widget, trees.roots());
    QVERIFY(FolderMergeProbe(*widget).isBusy());
    delete widget;
    // Runs what is still queued, so that a result on its way to the deleted widget would come to
    // light here and not in a later test.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 0);
}

// A tree too large to make whole shows its first screens open; a folder gets its rows, with their
// texts, colours and entry, when it is first opened.
void FolderMergeTest::largeTreeFillsFoldersWhenOpened()
{
    QList<FolderMergeEntry> entries;
    // Just enough folders of 100 files to pass the limit for a whole tree: for a limit of n rows,
    // (n / 100 + 1) * 100 is greater than n, the integer division included.
    const int folders = FolderMergeTree::kFullTreeRows / 100 + 1;
    for (int folder = 0; folder < folders; ++folder) {
        for (int file = 0; file < 100; ++file) {
            FolderMergeEntry entry;
            // Ten subfolders go into each top folder: folder 23 is top2/sub23. The first file of
            // each is a conflict and the others are unchanged, which gives a coloured and a plain
            // row side by side.
            entry.relativePath = QStringLiteral("top%1/sub%2/f%3.txt").arg(folder / 10).arg(folder).arg(file);
            entry.status = file == 0 ? FolderMergeStatus::Conflict : FolderMergeStatus::Unchanged;
            entry.baseSize = entry.size[Side::Left] = entry.size[Side::Right] = 2048;
            entries << entry;
        }
    }
    QTreeWidget view;
    view.setColumnCount(FolderMergeTree::ColumnCount);
    FolderMergeTree tree;
    tree.fill(&view, &entries, [](FolderMergeStatus) { return true; });
    // Connected after fill(), so the rows counted next are those that fill() made by itself. From
    // here on, opening a folder leads to fillFolder().
    QObject::connect(&view, &QTreeWidget::itemExpanded, [&tree](QTreeWidgetItem* item) { tree.fillFolder(item); });

    // Division by ten, rounded up: 21 folders give (21 + 9) / 10 = 3 top folders, the last of them
    // with sub20 alone.
    QCOMPARE(view.topLevelItemCount(), (folders + 9) / 10);
    int made = 0;
    for (QTreeWidgetItemIterator it(&view); *it; ++it)
        ++made;
    QVERIFY2(made <= FolderMergeTree::kFirstScreensRows, qPrintable(QString::number(made)));
    QTreeWidgetItem* first = view.topLevelItem(0);
    QVERIFY(first->isExpanded());
    QVERIFY(first->font(0).bold());
    QCOMPARE(first->childCount(), 10);
    QVERIFY(first->child(0)->isExpanded());
    QCOMPARE(first->child(0)->childCount(), 100);

    // The last top folder's first subfolder, as far from the first screens as it gets. That it is
    // also the last subfolder of all, as the next line expects, holds only while the number of
    // folders is one more than a multiple of ten. A change of kFullTreeRows can break this.
    QTreeWidgetItem* folder = view.topLevelItem(view.topLevelItemCount() - 1)->child(0);
    QCOMPARE(folder->text(0), QStringLiteral("sub%1").arg(folders - 1));
    QVERIFY(!folder->isExpanded());
    QCOMPARE(folder->childCount(), 0);
    // A folder without children would have no arrow to open it with, so the indicator is asked for
    // outright until the rows exist.
    QCOMPARE(folder->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // The signal is handled within this call, so the hundred rows are there on the next line.
    folder->setExpanded(true);
    QCOMPARE(folder->childCount(), 100);
    const QTreeWidgetItem* conflict = folder->child(0);
    QCOMPARE(conflict->text(0), QStringLiteral("f0.txt"));
    QCOMPARE(conflict->text(2), fileSizeText(2048));
    QCOMPARE(conflict->text(4), QStringLiteral("Conflict"));
    QCOMPARE(conflict->text(5), QStringLiteral("⚡ Resolve by hand"));
    QCOMPARE(conflict->background(0).color(), QColor(255, 180, 180));
    // The row carries its entry's index in the list. The last folder's hundred files are the end
    // of the list, so f0.txt has the index size - 100.
    QCOMPARE(conflict->data(0, Qt::UserRole).toInt(), int(entries.size()) - 100);
    QCOMPARE(folder->child(1)->background(0).style(), Qt::NoBrush);
}

// Makes main() with a QApplication, which the widgets need. The moc file is included because the
// class with Q_OBJECT is in a .cpp file. The functions that follow belong to the class declared
// above and run with the others.
QTEST_MAIN(FolderMergeTest)
#include "tst_foldermerge.moc"

void FolderMergeTest::statusColumnsShowTheirWholeTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("Chinese") << "zh_CN";
}

// However wide the path column may grow, no status or action is cut short ("Changed on rig...").
void FolderMergeTest::statusColumnsShowTheirWholeTexts()
{
    QFETCH(QString, locale);
    // The language is set and its translator installed before the widget is made, so that the
    // widget is built with the texts that are measured below.
    setCurrentUiLocale(locale);
    installUiTranslator(QCoreApplication::instance());
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    widget.resize(1600, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTreeWidget* tree = probe.resultTree();
    const QFontMetrics metrics(tree->font());
    const int statusWidth = tree->columnWidth(FolderMergeTree::StatusColumn);
    const int actionWidth = tree->columnWidth(FolderMergeTree::ActionColumn);
    // The loop ends at the first value that has no look, one past the last status. A new status is
    // thus covered without a change here, as long as the values have no gap.
    for (int status = 0; folderMergeLook(FolderMergeStatus(status)); ++status) {
        const QString text = FolderMergeWidget::mergeStatusText(FolderMergeStatus(status));
        // Strictly less, as a text that fills the column to the last pixel leaves no room for the
        // margins of the cell.
        QVERIFY2(metrics.horizontalAdvance(text) < statusWidth, qPrintable(text));
        const QString action = QCoreApplication::translate("Ombrelayne", folderMergeLook(FolderMergeStatus(status))->action);
        QVERIFY2(metrics.horizontalAdvance(action) < actionWidth, qPrintable(action));
    }
    QVERIFY(tree->columnWidth(FolderMergeTree::PathColumn) > statusWidth);
    // The language belongs to the whole process. The tests that run after this one compare English
    // texts and look for buttons by them.
    setCurrentUiLocale(QStringLiteral("en_US"));
    installUiTranslator(QCoreApplication::instance());
}

void FolderMergeTest::mergesEveryKindOfEntry_data()
{
    // Each tree in putKinds' form; expected: "path Status" per row and what the merged folder gets.
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("written");
    const auto is = [](const char* path, FolderMergeStatus status) {
        return QString::fromLatin1(path) + QLatin1Char(' ') + QLatin1String(statusName(status));
    };
    QTest::newRow("a dot-named file changed on one side")
        << QStringList{".gitignore=a"} << QStringList{".gitignore=b"} << QStringList{".gitignore=a"}
        << QStringList{is(".gitignore", FolderMergeStatus::LeftModified)} << QStringList{".gitignore=b"};
    QTest::newRow("a dot-named folder changed on one side")
        << QStringList{".github/ci.yml=a"} << QStringList{".github/ci.yml=a"} << QStringList{".github/ci.yml=b"}
        << QStringList{is(".github/ci.yml", FolderMergeStatus::RightModified)} << QStringList{".github/ci.yml=b"};
    QTest::newRow("dot-named entries unchanged")
        << QStringList{".editorconfig=e", ".github/ci.yml=c"} << QStringList{".editorconfig=e", ".github/ci.yml=c"}
        << QStringList{".editorconfig=e", ".github/ci.yml=c"}
        << QStringList{is(".editorconfig", FolderMergeStatus::Unchanged), is(".github/ci.yml", FolderMergeStatus::Unchanged)}
        << QStringList{".editorconfig=e", ".github/ci.yml=c"};
    QTest::newRow("a dot-named file added on one side")
        << QStringList{} << QStringList{} << QStringList{"d/.keep="}
        << QStringList{is("d/.keep", FolderMergeStatus::RightAdded)} << QStringList{"d/.keep="};
    // The bytes are the same in all three trees; the mode alone makes this a change, and the
    // written file has to carry it.
    QTest::newRow("made executable on one side")
        << QStringList{"run.sh=x"} << QStringList{"run.sh*=x"} << QStringList{"run.sh=x"}
        << QStringList{is("run.sh", FolderMergeStatus::LeftModified)} << QStringList{"run.sh*=x"};
    QTest::newRow("no longer executable on one side")
        << QStringList{"run.sh*=x"} << QStringList{"run.sh*=x"} << QStringList{"run.sh=x"}
        << QStringList{is("run.sh", FolderMergeStatus::RightModified)} << QStringList{"run.sh=x"};
    QTest::newRow("made executable on both sides")
        << QStringList{"run.sh=x"} << QStringList{"run.sh*=x"} << QStringList{"run.sh*=x"}
        << QStringList{is("run.sh", FolderMergeStatus::SameChange)} << QStringList{"run.sh*=x"};
    // The two changes could be combined, a new mode with new bytes, but the merge takes one whole
    // version or none, so this is the user's to settle.
    QTest::newRow("made executable on one side, edited on the other")
        << QStringList{"run.sh=x"} << QStringList{"run.sh*=x"} << QStringList{"run.sh=y"}
        << QStringList{is("run.sh", FolderMergeStatus::Conflict)} << QStringList{};
    QTest::newRow("a link re-pointed on one side")
        << QStringList{"l->a"} << QStringList{"l->a"} << QStringList{"l->b"}
        << QStringList{is("l", FolderMergeStatus::RightModified)} << QStringList{"l->b"};
    QTest::newRow("a link re-pointed apart on both sides")
        << QStringList{"l->a"} << QStringList{"l->b"} << QStringList{"l->c"}
        << QStringList{is("l", FolderMergeStatus::Conflict)} << QStringList{};
    QTest::newRow("a link is not followed: the file it leads to changed, not the link")
        << QStringList{"a=1", "l->a"} << QStringList{"a=2", "l->a"} << QStringList{"a=1", "l->a"}
        << QStringList{is("a", FolderMergeStatus::LeftModified), is("l", FolderMergeStatus::Unchanged)}
        << QStringList{"a=2", "l->a"};
    // f held the bytes "x" and now links to a file with the bytes "x". Anything that reads through
    // the link sees no difference, so the kind has to be compared as well as the content.
    QTest::newRow("a file turned into a link on one side")
        << QStringList{"f=x", "x=x"} << QStringList{"f->x", "x=x"} << QStringList{"f=x", "x=x"}
        << QStringList{is("f", FolderMergeStatus::LeftModified), is("x", FolderMergeStatus::Unchanged)}
        << QStringList{"f->x", "x=x"};
    QTest::newRow("a link turned into a file of its target's bytes on one side")
        << QStringList{"f->x", "x=x"} << QStringList{"f->x", "x=x"} << QStringList{"f=x", "x=x"}
        << QStringList{is("f", FolderMergeStatus::RightModified), is("x", FolderMergeStatus::Unchanged)}
        << QStringList{"f=x", "x=x"};
    QTest::newRow("a link and a file of the same bytes added apart")
        << QStringList{"x=x"} << QStringList{"f->x", "x=x"} << QStringList{"f=x", "x=x"}
        << QStringList{is("f", FolderMergeStatus::Conflict), is("x", FolderMergeStatus::Unchanged)}
        << QStringList{"x=x"};
    QTest::newRow("a link that leads nowhere added on one side")
        << QStringList{} << QStringList{"d->nowhere/at/all"} << QStringList{}
        << QStringList{is("d", FolderMergeStatus::LeftAdded)} << QStringList{"d->nowhere/at/all"};
    QTest::newRow("a link that leads nowhere, unchanged")
        << QStringList{"d->gone"} << QStringList{"d->gone"} << QStringList{"d->gone"}
        << QStringList{is("d", FolderMergeStatus::Unchanged)} << QStringList{"d->gone"};
    QTest::newRow("a link that led nowhere turned into a file on one side")
        << QStringList{"cfg->gone"} << QStringList{"cfg=c"} << QStringList{"cfg->gone"}
        << QStringList{is("cfg", FolderMergeStatus::LeftModified)} << QStringList{"cfg=c"};
    // The empty folder x on the right has no entry of its own, so there is a single line for x.
    // The status is still a conflict and not LeftAdded, since the merged folder cannot hold both.
    QTest::newRow("a file added left, an empty folder right")
        << QStringList{} << QStringList{"x=l", "k=k"} << QStringList{"x/", "k=k"}
        << QStringList{is("k", FolderMergeStatus::SameChange), is("x", FolderMergeStatus::Conflict)} << QStringList{"k=k"};
    QTest::newRow("a file added left, a folder of dot-named entries right")
        << QStringList{} << QStringList{"x=l"} << QStringList{"x/.git/config=c"}
        << QStringList{is("x", FolderMergeStatus::Conflict), is("x/.git/config", FolderMergeStatus::Conflict)}
        << QStringList{};
    QTest::newRow("an empty folder in the base the left turned into a file")
        << QStringList{"x/"} << QStringList{"x=l"} << QStringList{"x/"}
        << QStringList{is("x", FolderMergeStatus::LeftModified)} << QStringList{"x=l"};
    // What lay in the former folder is gone on both sides, so it is BothDeleted and does not stand
    // in the way of the new file x, on which the sides agree.
    QTest::newRow("a folder both sides turned alike into a file")
        << QStringList{"x/.keep=k"} << QStringList{"x=same"} << QStringList{"x=same"}
        << QStringList{is("x", FolderMergeStatus::SameChange), is("x/.keep", FolderMergeStatus::BothDeleted)}
        << QStringList{"x=same"};
    QTest::newRow("a folder both sides turned apart into files")
        << QStringList{"x/.keep=k"} << QStringList{"x=l"} << QStringList{"x=r"}
        << QStringList{is("x", FolderMergeStatus::Conflict), is("x/.keep", FolderMergeStatus::BothDeleted)}
        << QStringList{};
    // x is LeftModified as the left changed its kind from file to folder. Nothing is copied for x
    // itself: the folder comes into being with x/y, and the old file must not be written in its
    // place.
    QTest::newRow("a file the left turned into a folder")
        << QStringList{"x=b"} << QStringList{"x/y=l"} << QStringList{"x=b"}
        << QStringList{is("x", FolderMergeStatus::LeftModified), is("x/y", FolderMergeStatus::LeftAdded)}
        << QStringList{"x/y=l"};
    QTest::newRow("a file the left turned into a folder, the right changed")
        << QStringList{"x=b"} << QStringList{"x/y=l"} << QStringList{"x=r"}
        << QStringList{is("x", FolderMergeStatus::Conflict), is("x/y", FolderMergeStatus::Conflict)} << QStringList{};
    // The link leads to the very folder it lies in, so a walk that followed it would not come to
    // an end by itself.
    QTest::newRow("a link to a folder against a folder")
        << QStringList{} << QStringList{"d->."} << QStringList{"d/"}
        << QStringList{is("d", FolderMergeStatus::Conflict)} << QStringList{};
    // Opening a pipe for reading blocks until something writes to it, so a scan that treated it as
    // a file would hang here.
    QTest::newRow("a named pipe added on one side is never read nor written")
        << QStringList{} << QStringList{"p|"} << QStringList{}
        << QStringList{is("p", FolderMergeStatus::Conflict)} << QStringList{};
}

// Every kind of entry a tree holds is merged as a version control system merges it: dot-named
// entries as any other, a change of mode, of a link's text or of kind (a folder included) as a
// change of that side, a link as a link whatever it leads to. The merged folder gets the version
// taken, its mode and kind included; where it would have to hold a file and a folder of one name,
// whatever the folder holds (nothing included: the walk does not list an empty folder), the user
// settles it.
void FolderMergeTest::mergesEveryKindOfEntry()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, written);
    ThreeTrees trees;
    QVERIFY(putKinds(trees.base, base));
    QVERIFY(putKinds(trees.left, left));
    QVERIFY(putKinds(trees.right, right));
    const FolderMergeResult compared = compareFolderTrees(trees.roots(), nullptr, nullptr);
    QCOMPARE(statusesOf(compared.entries), expected);
    // The leading blank of the filter ties the match to the status in "path Status", so that a
    // path with this word in it is not counted.
    QCOMPARE(compared.conflictCount, int(expected.filter(QLatin1String(" Conflict")).size()));

    QTemporaryDir output;
    const MergedFolderOutcome outcome =
        writeMergedFolder(trees.roots(), compared.entries, output.path(), nullptr, nullptr);
    // Reads back kinds, modes and link texts, not only names, as the version taken has to arrive
    // with all of them.
    QCOMPARE(kindsBelow(output.path()), written);
    QCOMPARE(outcome.failed, 0);
    QCOMPARE(outcome.changedSinceCompare, 0);
    // Every skip is a conflict the compare had already named: nothing failed and nothing changed
    // in between, as the two lines above make sure.
    QCOMPARE(outcome.skipped, compared.conflictCount);
}

void FolderMergeTest::movesItCannotFollowAreSaid_data()
{
    // Each tree in putKinds' form; expected: "path Status: note" for each path with a note.
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("edited on the left, moved on the right")
        << QStringList{"old.txt=v1"} << QStringList{"old.txt=v2"} << QStringList{"docs/new.txt=v1"}
        << QStringList{"docs/new.txt RightAdded: Moved here on the right from old.txt, which the left changed: the "
                       "left's change is not in this file.",
                       "old.txt Conflict: Changed on the left, moved to docs/new.txt on the right: the left's change "
                       "is not in the moved file."};
    QTest::newRow("edited on the right, moved on the left")
        << QStringList{"a=v1"} << QStringList{"b=v1"} << QStringList{"a=v2"}
        << QStringList{"a Conflict: Changed on the right, moved to b on the left: the right's change is not in the "
                       "moved file.",
                       "b LeftAdded: Moved here on the left from a, which the right changed: the right's change is "
                       "not in this file."};
    // The moved file is no longer identical to the old one: three of its four lines are as they
    // were. The move is still recognised, and lib/other.c, added on the same side with no line in
    // common, is not taken for it.
    QTest::newRow("edited on the left, moved and edited on the right")
        << QStringList{"src/a.c=one\ntwo\nthree\nfour\n"} << QStringList{"src/a.c=one\ntwo\nthree, left\nfour\n"}
        << QStringList{"lib/b.c=one\ntwo\nthree\nfour, right\n", "lib/other.c=else\nentirely\nother\nlines\n"}
        << QStringList{"lib/b.c RightAdded: Moved here on the right from src/a.c, which the left changed: the left's "
                       "change is not in this file.",
                       "src/a.c Conflict: Changed on the left, moved to lib/b.c on the right: the left's change is not "
                       "in the moved file."};
    // b was added where a was deleted, but shares no line with it. The note speaks of a deletion,
    // and b gets none.
    QTest::newRow("edited on the left, deleted on the right, another file added there")
        << QStringList{"a=one\ntwo\n"} << QStringList{"a=one\ntwo, left\n"} << QStringList{"b=three\nfour\n"}
        << QStringList{"a Conflict: Changed on the left, deleted on the right."};
    // The left has no edit that could get lost, so the move is carried out as a deletion and an
    // addition, and there is nothing to say.
    QTest::newRow("moved on the right where nothing else changed")
        << QStringList{"a=v1"} << QStringList{"a=v1"} << QStringList{"b=v1"} << QStringList{};
}

// A file one side edits and the other moves cannot be merged by path: the old path is a conflict
// and says why, and the file at the new path says that it lacks the edit.
void FolderMergeTest::movesItCannotFollowAreSaid()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QStringList, expected);
    ThreeTrees trees;
    QVERIFY(putKinds(trees.base, base));
    QVERIFY(putKinds(trees.left, left));
    QVERIFY(putKinds(trees.right, right));
    const FolderMergeResult compared = compareFolderTrees(trees.roots(), nullptr, nullptr);
    QStringList notes;
    for (const FolderMergeEntry& entry : compared.entries) {
        if (!entry.note.isEmpty())
            notes << entry.relativePath + QLatin1Char(' ') + QLatin1String(statusName(entry.status)) + QLatin1String(": ")
                         + entry.note;
    }
    QCOMPARE(notes, expected);

    // The rows carry their notes, and the moved file's row is marked.
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));
    for (const FolderMergeEntry& entry : compared.entries) {
        // Rows show the last part of the path, "new.txt" for docs/new.txt, so the lookup goes by
        // that. The file names within one row of test data have to differ for this reason.
        const QTreeWidgetItem* row = findRow(probe.resultTree(), entry.relativePath.section(QLatin1Char('/'), -1));
        QVERIFY(row);
        QCOMPARE(row->toolTip(0), entry.note);
        // An icon exactly where there is a note: the marked rows are the ones with something to
        // read in the tooltip, and a row without a note has neither.
        QCOMPARE(row->icon(0).isNull(), entry.note.isEmpty());
    }
}

void FolderMergeTest::closingBoxCountsFailedWrites_data()
{
    QTest::addColumn<QString>("output"); // "empty", "full disk" or "folder in the way"
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail"); // a line the details hold
    QTest::newRow("nothing failed") << "empty" << int(QMessageBox::Information) << "Merge finished"
                                    << "Copied 4 files, skipped 1" << QString();
    // Of the four files to be written B.txt fails and the other three arrive, so one failure does
    // not end the merge. The conflict is counted by itself.
    QTest::newRow("a folder in the way of one file")
        << "folder in the way" << int(QMessageBox::Warning) << "Merge finished with failures"
        << "Merge finished with failures: copied 3, failed 1, conflicts skipped 1" << "B.txt: ";
    QTest::newRow("a full disk") << "full disk" << int(QMessageBox::Warning) << "Merge finished with failures"
                                 << "Merge finished with failures: copied 0, failed 4, conflicts skipped 1"
                                 << "a.txt: ";
}

// A write that fails is counted apart from the conflicts the user chose to skip, in a warning,
// with each failure and its reason under the details.
void FolderMergeTest::closingBoxCountsFailedWrites()
{
    QFETCH(QString, output);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    // Every file longer than what a full disk still takes.
    ThreeTrees trees;
    QVERIFY(trees.put("a.txt", "a kept", "a kept", "a kept"));
    QVERIFY(trees.put("B.txt", "b as it was", "b changed on the left", "b as it was"));
    QVERIFY(trees.put("docs/guide.md", "guide", "guide", "guide changed on the right"));
    QVERIFY(trees.put("docs/new.md", kAbsent, "new on the left", kAbsent));
    QVERIFY(trees.put("src/main.c", "main", "main on the left", "main on the right"));
    QTemporaryDir empty;
    FullDisk disk;
    QString folder = empty.path();
    if (output == QLatin1String("folder in the way")) {
        // A folder that holds something stands where the file B.txt has to go, so the file cannot
        // take its place.
        QVERIFY(QDir().mkpath(empty.filePath("B.txt/inside")));
    } else if (output == QLatin1String("full disk")) {
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        folder = disk.filePath("merged");
        QVERIFY(QDir().mkpath(folder));
        // Makes the output folder not empty, so the question about that comes up here as it does
        // for the folder in the way, and one list of answers serves both.
        QVERIFY(putFile(folder + "/keep", "k"));
    }
    FolderMergeWidget widget;
    FolderMergeProbe probe(widget);
    QVERIFY(compareNow(widget, trees.roots()));

    int shownIcon = -1;
    QString details;
    // The box is read while it is open, since it is gone once its button is clicked. Icon and
    // details are not among what is taken from `modal` below, which gives titles and texts.
    const ModalAnswers::Answer readBox = [&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        shownIcon = int(box->icon());
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    };
    QList<ModalAnswers::Answer> answers{ModalAnswers::click(QMessageBox::Yes), chooseFolder(folder)};
    if (output != QLatin1String("empty"))
        answers << ModalAnswers::click(QMessageBox::Yes); // the output folder is not empty
    answers << readBox;
    ModalAnswers modal(answers);
    // Filled only now: the folder and the file put into it before still needed space, and the
    // compare is to run under ordinary conditions.
    if (output == QLatin1String("full disk"))
        QVERIFY(disk.fill());
    probe.merge();
    QTRY_VERIFY_WITH_TIMEOUT(modal.allAnswered(), 20000);
    disk.release();
    QCOMPARE(modal.titles.constLast(), title);
    QCOMPARE(modal.texts.constLast(), text);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(probe.summary(), text);
    // Without failures the box has no details at all. Otherwise exactly one line has to begin with
    // the path; it is escaped for the pattern, or the dot in "a.txt" would match any character.
    if (detail.isEmpty())
        QCOMPARE(details, QString());
    else
        QVERIFY2(details.split(QLatin1Char('\n')).filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(detail))).size() == 1,
                 qPrintable(details));
}

void FolderMergeTest::cancelStopsInsideAFile_data()
{
    QTest::addColumn<bool>("whileReading"); // else once its bytes are read, before it is put in place
    QTest::newRow("while a large file is read") << true;
    QTest::newRow("after a file is read, before it takes its place") << false;
}

// A cancel stops the merge inside the file it is writing: nothing of that file arrives, no
// temporary file is left, and the merge ends cancelled.
void FolderMergeTest::cancelStopsInsideAFile()
{
    QFETCH(bool, whileReading);
    ThreeTrees trees;
    QVERIFY(trees.put("big.bin", "b", "b", kAbsent));
    // Written after put(), which left the right version out. Base and left are the same, so the
    // large file is the one the merge has to copy.
    QVERIFY(writeLargeFile(trees.right + "/big.bin", whileReading ? 256 : 1));
    const FolderMergeResult compared = compareFolderTrees(trees.roots(), nullptr, nullptr);
    QCOMPARE(statusesOf(compared.entries), QStringList{"big.bin RightModified"});

    QTemporaryDir output;
    MergedFolderOutcome outcome;
    // Two moments for the cancel. In the first the flag comes from an object that watches the
    // output folder, and the file is the larger one, so that its copy is still under way when the
    // flag is set.
    if (whileReading) {
        CancelOnTemporary watch(output.path());
        outcome = writeMergedFolder(trees.roots(), compared.entries, output.path(), &watch.cancel, nullptr);
        QVERIFY(watch.stop());
    } else {
        CancelFlag cancel(false);
        // The callback comes when the bytes are read and the copy is not yet in place. A merge
        // that looked at the flag only between files would put this one there, and copied would be
        // 1.
        outcome = writeMergedFolder(trees.roots(), compared.entries, output.path(), &cancel, nullptr, {},
                                    [&cancel](const QString&) { cancel.store(true); });
    }
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.copied, 0);
    // The list includes dot-named files and links, so a temporary file left behind would appear in
    // it, whatever its name.
    QCOMPARE(kindsBelow(output.path()), QStringList());
}
