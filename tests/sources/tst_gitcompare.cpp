/*
 * Drives a Git compare widget, and the outside-program runner it shares the tests with, against
 * real repositories and real programs in temporary folders. A shared repository with two commits
 * and nine uncommitted changes is built once, and the tests that use it only read it; tests that
 * need other shapes build their own. A widget test sets a folder and a ref pair, waits for the
 * finished signal, compares the listed rows, then emits a double click and reads the two files
 * named by the open signal. Git runs in the background, so results are waited for rather than read
 * straight after the call.
 */
#include "FullDisk.h"
#include "GitSftpProbes.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "TestGit.h"
#include "TreeRows.h"
#include "core/FileSystemName.h"
#include "core/OutsideProgram.h"
#include "sources/engine/GitRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace {

QLabel* statusOf(const GitCompareWidget& tool)
{
    return GitCompareProbe(tool).statusLabel();
}

QTreeWidget* treeOf(const GitCompareWidget& tool)
{
    return GitCompareProbe(tool).resultTree();
}

// The rows as "letter path", in the order shown.
QStringList rowsOf(const GitCompareWidget& tool)
{
    // Column 0 stores the status letter and column 1 the unescaped path as user data. The visible
    // text would not do: it reads "Modified (Git status)" for M and shows a line end in a name as
    // "\x0A".
    QStringList rows;
    QTreeWidget* tree = treeOf(tool);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        rows << item->data(0, Qt::UserRole).toString() + ' ' + item->data(1, Qt::UserRole).toString();
    }
    return rows;
}

// The path is the one git reports, relative to the root of the work tree, and not the escaped text
// the row shows.
QTreeWidgetItem* rowFor(const GitCompareWidget& tool, const QString& path)
{
    return rowWithData(treeOf(tool), 1, path);
}

// Gives the inputs in a fixed order that the expected lists must follow: folder, mode, left ref,
// right ref, and "editable" or "locked". The last one is read from the left ref field alone.
QStringList gitFields(const GitCompareWidget& git)
{
    const GitCompareProbe probe(git);
    return {probe.repoPathEdit()->text(), probe.modeCombo()->currentData().toString(),
            probe.refEdit(Side::Left)->text(), probe.refEdit(Side::Right)->text(),
            probe.refEdit(Side::Left)->isEnabled() ? "editable" : "locked"};
}

} // namespace

// Qt Test runs initTestCase first, then each private slot, once for every row of the slot's
// "_data" partner. Rows share this one object, so whatever a test writes under the common folder
// is still there for the next row and the next test.
class GitCompareTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nameStatusIsReadWhole_data();
    void nameStatusIsReadWhole();
    void tempBlobFilesKeepTheLastSuffix_data();
    void tempBlobFilesKeepTheLastSuffix();
    void outsideProgramsStopAtTheirLimitOrOnCancel();
    void outsideProgramsPourOutMoreErrorOutputThanIsKept();
    void outputIntoAFileReplacesItOnlyOnSuccess_data();
    void outputIntoAFileReplacesItOnlyOnSuccess();
    void outputIntoAFileOnAFullDiskKeepsTheOldFile_data();
    void outputIntoAFileOnAFullDiskKeepsTheOldFile();
    void setRepositoryPicksModeAndRefs_data();
    void setRepositoryPicksModeAndRefs();
    void listsWorkingTreeChanges();
    void rowsSayWhatChangedOnOneLine_data();
    void rowsSayWhatChangedOnOneLine();
    void doubleClickOpensBothVersions_data();
    void doubleClickOpensBothVersions();
    void aRenameOpensFromItsOldPath();
    void refsModeComparesTwoRevisions();
    void theWorkingTreeOnTheLeftReadsInReverse();
    void aBadRefShowsGitsErrorAndRecordsNothing_data();
    void aBadRefShowsGitsErrorAndRecordsNothing();
    void aSubfolderJoinsPathsToTheRoot();
    void aCompareAsksForTheRootOnce();
    void theRepositoryRunsNoProgramOfItsOwn_data();
    void theRepositoryRunsNoProgramOfItsOwn();
    void aMissingObjectIsNeverFetched();
    void aWorkingTreeLinkIsComparedByItsText_data();
    void aWorkingTreeLinkIsComparedByItsText();
    void aRepositoryUnderANameThatIsNotUtf8Works_data();
    void aRepositoryUnderANameThatIsNotUtf8Works();
    void aFolderIsNotARepository();
    void aTypedRelativePathIsTheFolderItNames();
    void theToolBarShowsIconsOnlyWhenNarrow();
    void namesAreBytesEndToEnd_data();
    void namesAreBytesEndToEnd();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    QString linksRepository();

    // Holds the shared repository and the folders some tests add beside it. It is deleted with the
    // test object, so a file whose name Qt cannot spell has to be removed by the test that made
    // it.
    QTemporaryDir dir;
    // Set by initTestCase. Tests rely on exactly nine changes in it and on HEAD~1 existing, so a
    // file added or edited here changes counts in several of them.
    QString repo;
};

// Two commits give the refs tests something to compare: later.txt goes from v1 to v2 and
// between.txt appears. Neither is touched afterwards, so they show up only between HEAD~1 and
// HEAD, while the nine edits below show up only against the working tree.
void GitCompareTest::initTestCase()
{
    QVERIFY(dir.isValid());
    isolateGit();
    repo = dir.filePath("repo");
    QVERIFY(QDir().mkpath(repo));
    QVERIFY(git(repo, {"init", "-q"}));
    QVERIFY(commitFiles(repo,
                        {{"mod.txt", "one\n"},
                         {"staged.txt", "staged\n"},
                         {"del.txt", "gone\n"},
                         {"gone-too.txt", "x\n"},
                         {"old.txt", "moved\n"},
                         {"ü名.txt", "unicode\n"},
                         {" spaced .txt", "sp\n"},
                         {"sub/inner.txt", "in\n"},
                         {"later.txt", "v1\n"}},
                        "first"));
    QVERIFY(commitFiles(repo, {{"later.txt", "v2\n"}, {"between.txt", "new between\n"}}, "second"));

    // The working tree: modified, staged, added, deleted (from the index too, or from disk only),
    // renamed, and names git would quote.
    QVERIFY(writeFileContent(repo + "/mod.txt", "one\ntwo\n"));
    // Once added, this content is the same in the index and on disk, so a plain diff against the
    // index would miss it. It is listed only if the compare goes against HEAD.
    QVERIFY(writeFileContent(repo + "/staged.txt", "staged twice\n"));
    QVERIFY(git(repo, {"add", "staged.txt"}));
    QVERIFY(writeFileContent(repo + "/added.txt", "fresh\n"));
    QVERIFY(git(repo, {"add", "added.txt"}));
    QVERIFY(git(repo, {"rm", "-q", "del.txt"}));
    QVERIFY(QFile::remove(repo + "/gone-too.txt"));
    // The content stays the same, so git pairs the two names as a rename: one row R for new.txt
    // instead of a D and an A. That is why ten touched paths make nine changes.
    QVERIFY(git(repo, {"mv", "old.txt", "new.txt"}));
    QVERIFY(writeFileContent(repo + QString::fromUtf8("/ü名.txt"), "unicode changed\n"));
    QVERIFY(writeFileContent(repo + "/ spaced .txt", "sp changed\n"));
    QVERIFY(writeFileContent(repo + "/sub/inner.txt", "in changed\n"));
}

void GitCompareTest::nameStatusIsReadWhole_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("changes");

    // The length is given because the bytes hold NULs: built from the literal alone, the array
    // would end after "M". Here it is 1+1+5+1 for the first record and 1+1+1+1 for the second, 12
    // in all.
    QTest::newRow("plain letters") << QByteArray("M\0a.txt\0D\0b\0", 12) << QStringList{"M a.txt", "D b"};
    // A rename record has three fields where others have two, with the old path before the new
    // one. The similarity score after the letter is dropped, so R087 is read as R; the record
    // after it must still start at the right field.
    QTest::newRow("a rename gives its new path and its old one")
        << QByteArray("R087\0old name\0new name\0A\0x\0", 28) << QStringList{"R new name from old name", "A x"};
    QTest::newRow("a copy gives its new path and its source")
        << QByteArray("C100\0src\0dst\0", 13) << QStringList{"C dst from src"};
    // With NUL as the separator git does not quote names, so blanks at the ends, tabs and line
    // ends belong to the name and must not be trimmed or split on.
    QTest::newRow("names keep their spaces, tabs and newlines")
        << QByteArray("M\0 a\tb\nc \0", 10) << QStringList{"M  a\tb\nc "};
    QTest::newRow("an unknown letter is kept") << QByteArray("T\0link\0", 7) << QStringList{"T link"};
    QTest::newRow("nothing changed") << QByteArray() << QStringList{};
    // R050 needs two paths and the output ends after one. Only that record is lost: "M a" before
    // it is still returned.
    QTest::newRow("a cut record is dropped") << QByteArray("M\0a\0R050\0only-old\0", 18) << QStringList{"M a"};
}

// Each change is flattened to a line such as "R new name from old name", so one comparison covers
// the letter, both paths, the order and the number of changes. An empty old path adds nothing to
// the line.
void GitCompareTest::nameStatusIsReadWhole()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, changes);
    QStringList read;
    for (const GitChange& change : parseGitNameStatus(output))
        read << QString(change.status) + ' ' + change.path
                    + (change.oldPath.isEmpty() ? QString() : " from " + change.oldPath);
    QCOMPARE(read, changes);
}

void GitCompareTest::tempBlobFilesKeepTheLastSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suffix");
    // Only the part from the last dot counts: "a.tar.gz" gives ".gz", not ".tar.gz".
    QTest::newRow("several dots") << "dir/a.tar.gz" << ".gz";
    QTest::newRow("no dot") << "Makefile" << "";
}

void GitCompareTest::tempBlobFilesKeepTheLastSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, suffix);
    QString name;
    QVERIFY(writeTempBlobFile("content", path, &name));
    QCOMPARE(readTestFile(name), QByteArray("content"));
    const QString fileName = QFileInfo(name).fileName();
    // The process id in the name tells the next start whose file it was.
    const QString start = QString("ombrelayne-git-%1-").arg(QCoreApplication::applicationPid());
    QVERIFY(fileName.startsWith(start));
    // Start, six generated characters and suffix account for the whole length, so nothing else of
    // the path can be in the name. For "dir/a.tar.gz" that is the start plus 6 plus 3.
    QCOMPARE(fileName.size(), start.size() + QString("XXXXXX").size() + suffix.size());
    QVERIFY(fileName.endsWith(suffix));
    // Empty content must still make a file, of size zero: a side that does not exist, such as the
    // left of an added file, is opened as an empty file.
    QVERIFY(writeTempBlobFile(QByteArray(), path, &name));
    QCOMPARE(QFileInfo(name).size(), 0);
}

// Covers the ways a run can end: stopped at its limit, cancelled, never started, and exited with a
// code of its own. The caller tells them apart by status, so each must come out as its own value.
void GitCompareTest::outsideProgramsStopAtTheirLimitOrOnCancel()
{
    OutsideProgramCall sleeper;
    sleeper.program = "sleep";
    sleeper.arguments = {"30"};
    sleeper.finishLimitMs = 100;
    QCOMPARE(runOutsideProgram(sleeper).status, OutsideProgramResult::Status::TimedOut);

    // The same call again, now with a limit beyond the 30 seconds the program sleeps. The limit
    // can no longer be what ends it, so only the flag set after 100 ms explains a cancelled
    // status.
    sleeper.finishLimitMs = 60000;
    // Atomic because the second thread writes it while the runner, busy on this one, reads it.
    std::atomic_bool cancel{false};
    sleeper.cancel = &cancel;
    std::thread canceller([&cancel]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    QCOMPARE(runOutsideProgram(sleeper).status, OutsideProgramResult::Status::Cancelled);
    // The thread writes through a reference to a local variable, so it has to end before that
    // variable does. A thread object destroyed while still joinable also ends the whole process.
    canceller.join();

    OutsideProgramCall missing;
    missing.program = "ombrelayne-no-such-program";
    QCOMPARE(runOutsideProgram(missing).status, OutsideProgramResult::Status::NotFound);

    OutsideProgramCall failing;
    failing.program = "sh";
    // Writes to both streams and then fails. A code other than 0 still counts as having exited,
    // with 3 kept as the code, and the message comes from the error stream with its outer blanks
    // and line end removed: " trouble " becomes "trouble".
    failing.arguments = {"-c", "echo out; echo ' trouble ' >&2; exit 3"};
    failing.finishLimitMs = 60000;
    const OutsideProgramResult run = runOutsideProgram(failing);
    QCOMPARE(run.status, OutsideProgramResult::Status::Exited);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.programMessage(), QString("trouble"));
}

void GitCompareTest::outsideProgramsPourOutMoreErrorOutputThanIsKept()
{
    // Far more than a pipe holds: a runner that read the error output only at the end would
    // leave the program stalled until its limit.
    OutsideProgramCall flood;
    flood.program = "sh";
    // The echo runs only after head has written all its bytes, so "done" in the output shows that
    // the error stream was drained while the program was still running.
    flood.arguments = {"-c", "head -c 3000000 /dev/zero >&2; echo done"};
    flood.finishLimitMs = 60000;
    const OutsideProgramResult run = runOutsideProgram(flood);
    QVERIFY(run.succeeded());
    QCOMPARE(run.output, QByteArray("done\n"));
    QVERIFY(!run.errorOutput.isEmpty());
    // Some of the error output is kept but not all 3000000 bytes: the runner caps what it holds in
    // memory. Reaching that cap must not make the run fail or stop the draining.
    QVERIFY(run.errorOutput.size() < 3000000);
}

void GitCompareTest::outputIntoAFileReplacesItOnlyOnSuccess_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QByteArray>("content"); // of the file afterwards

    QTest::newRow("a success replaces the file") << "printf new" << 60000 << QByteArray("new");
    QTest::newRow("more than a pipe holds") << "head -c 3000000 /dev/zero" << 60000 << QByteArray(3000000, '\0');
    // The program writes "half" before it fails, so output that went straight into the target
    // would already have destroyed "old". The file may be replaced only once the exit code is
    // known.
    QTest::newRow("a failure after some output keeps the old file") << "printf half; exit 2" << 60000
                                                                    << QByteArray("old");
    // With exec the shell becomes the sleep, so stopping the started process stops the sleep
    // itself and no child is left behind holding the output open.
    QTest::newRow("a program stopped at its limit keeps the old file") << "printf half; exec sleep 30" << 300
                                                                       << QByteArray("old");
}

void GitCompareTest::outputIntoAFileReplacesItOnlyOnSuccess()
{
    QFETCH(QString, script);
    QFETCH(int, limitMs);
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString target = writeTestFile(folder, "target.bin", "old");
    OutsideProgramCall call;
    call.program = "sh";
    call.arguments = {"-c", script};
    call.finishLimitMs = limitMs;
    const OutsideProgramResult run = runOutsideProgramIntoFile(call, target);
    // "old" as the expected content doubles as the mark for a run that must fail, so a row whose
    // successful script wrote "old" would be judged wrongly.
    QCOMPARE(run.succeeded(), content != "old");
    // The output goes to the file alone; the result does not carry a second copy of it.
    QVERIFY(run.output.isEmpty());
    QCOMPARE(readTestFile(target), content);
    // Nothing half-written is left beside it either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.bin"});
}

void GitCompareTest::outputIntoAFileOnAFullDiskKeepsTheOldFile_data()
{
    // The programs themselves write the file: each must fail when its write does.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // "%1": the test's folder

    // Both programs send their data to standard output, tar through its -O option, so the write
    // that fails is the one into the target's folder.
    QTest::newRow("git show") << "git" << QStringList{"-C", "%1/repo", "show", "HEAD"};
    QTest::newRow("tar member") << "tar" << QStringList{"-xOf", "%1/member.tar", "--", "member.txt"};
}

void GitCompareTest::outputIntoAFileOnAFullDiskKeepsTheOldFile()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // The archive is made before the disk is filled and lies in the common folder, not on the
    // small disk, so only the target is short of space.
    QVERIFY(writeTestFile(dir, "member.txt", QByteArray(5000, 'm')).size() > 0);
    QVERIFY(QProcess::execute("tar", {"-cf", dir.filePath("member.tar"), "-C", dir.path(), "member.txt"}) == 0);
    FullDisk disk;
    // A full disk cannot be set up everywhere. The test is then skipped with the reason given, not
    // failed.
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    const QString target = disk.filePath("target.txt");
    // The old content has to be written before the disk is filled, as there would be no room for
    // it afterwards.
    QVERIFY(writeFileContent(target, "old"));
    QVERIFY(disk.fill());
    OutsideProgramCall call;
    call.program = program;
    // Replaces "%1" in every argument of this row's own copy, so "%1/repo" becomes the path of the
    // shared repository.
    call.arguments = arguments.replaceInStrings("%1", dir.path());
    call.finishLimitMs = 60000;
    const OutsideProgramResult run = runOutsideProgramIntoFile(call, target);
    // Released before the results are checked, because a failing check leaves the function at
    // once.
    disk.release();
    QVERIFY(!run.succeeded());
    QCOMPARE(readTestFile(target), QByteArray("old"));
}

void GitCompareTest::setRepositoryPicksModeAndRefs_data()
{
    QTest::addColumn<QStringList>("specs"); // given one after the other
    QTest::addColumn<QStringList>("fields");
    // The folder does not exist and need not: the fields are filled from the call alone. A
    // relative name is made absolute against the current folder.
    const QString folder = QDir("nowhere").absolutePath();
    // "a|b" comes first to put the tool in refs mode, so that the second spec has to switch it
    // back. The fields then show the fixed spellings HEAD and WORKTREE whatever case was given,
    // and the refs are locked.
    QTest::newRow("HEAD|WORKTREE, spaced and in any case, is the working tree")
        << QStringList{"a|b", " head | WorkTree "} << QStringList{folder, "worktree", "HEAD", "WORKTREE", "locked"};
    QTest::newRow("WORKTREE alone, in any case, is the working tree")
        << QStringList{"a|b", "worktree"} << QStringList{folder, "worktree", "HEAD", "WORKTREE", "locked"};
    QTest::newRow("two refs, trimmed, select the refs mode; a third part is ignored")
        << QStringList{" v1.0 | main|x"} << QStringList{folder, "refs", "v1.0", "main", "editable"};
    // One ref that is not WORKTREE does not make a pair. It is ignored as a whole: "v2" replaces
    // neither "a" nor "b", and the mode stays.
    QTest::newRow("a single ref keeps the mode and the refs")
        << QStringList{"a|b", "v2"} << QStringList{folder, "refs", "a", "b", "editable"};
    QTest::newRow("an empty spec keeps them too")
        << QStringList{"a|b", ""} << QStringList{folder, "refs", "a", "b", "editable"};
}

void GitCompareTest::setRepositoryPicksModeAndRefs()
{
    QFETCH(QStringList, specs);
    QFETCH(QStringList, fields);
    GitCompareWidget tool;
    // The specs are given back to back, without waiting, so a second call may arrive while the
    // first compare is still running. The fields are checked right after the last call: they must
    // not depend on git's answer.
    for (const QString& spec : specs)
        tool.setRepository("nowhere", spec);
    QCOMPARE(gitFields(tool), fields);
    QTRY_VERIFY(!tool.isBusy());
    // Index 0 is the working tree mode. Choosing it by hand must put HEAD and WORKTREE back and
    // lock them, just as the spec does; mid(1) leaves out the folder, which the mode does not
    // touch.
    GitCompareProbe(tool).modeCombo()->setCurrentIndex(0);
    QCOMPARE(gitFields(tool).mid(1), (QStringList{"worktree", "HEAD", "WORKTREE", "locked"}));
}

void GitCompareTest::rowsSayWhatChangedOnOneLine_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QStringList>("shown"); // status and path as the row shows them

    // A raw line end would spread the row over two lines, so it is shown as its two hex digits:
    // byte 10 becomes "\x0A". Only the shown text is escaped; the row is still found by its real
    // path.
    QTest::newRow("a line end in a path") << QByteArray("new\nline.txt")
                                          << QStringList{"Modified (Git status)", "new\\x0Aline.txt"};
    QTest::newRow("a tab and a carriage return in a path")
        << QByteArray("tab\tcr\r.txt") << QStringList{"Modified (Git status)", "tab\\x09cr\\x0D.txt"};
    // Content is the same on both sides here, so "Modified" would tell the user nothing. The row
    // names both modes instead.
    QTest::newRow("the mode alone") << QByteArray("m.sh")
                                    << QStringList{QString::fromUtf8("Mode changed: 100644 → 100755"), "m.sh"};
    QTest::newRow("a file that became a link")
        << QByteArray("l") << QStringList{QString::fromUtf8("Type changed: file → link"), "l"};
}

void GitCompareTest::rowsSayWhatChangedOnOneLine()
{
    QFETCH(QByteArray, path);
    QFETCH(QStringList, shown);
    const QString shownRepo = dir.filePath("shown");
    // The first data row builds the repository and the others reuse it. It is never changed after
    // its second commit, so the order of the rows does not matter.
    if (!QFileInfo::exists(shownRepo)) {
        QVERIFY(QDir().mkpath(shownRepo));
        QVERIFY(git(shownRepo, {"init", "-q"}));
        QVERIFY(commitFiles(shownRepo, {{"new\nline.txt", "a\n"}, {"tab\tcr\r.txt", "a\n"}, {"m.sh", "echo\n"},
                                        {"l", "x\n"}},
                            "first"));
        QVERIFY(QFile::remove(shownRepo + "/l") && QFile::link("target", shownRepo + "/l"));
        // Git records just one permission, whether the owner may execute the file, so adding that
        // bit turns 100644 into 100755.
        QVERIFY(QFile::setPermissions(shownRepo + "/m.sh", QFile::permissions(shownRepo + "/m.sh") | QFile::ExeOwner));
        // Names only the two text files, yet the link and the new mode must land in this commit
        // too, since the compare is between HEAD~1 and HEAD and does not look at the working tree.
        QVERIFY(commitFiles(shownRepo, {{"new\nline.txt", "b\n"}, {"tab\tcr\r.txt", "b\n"}}, "second"));
    }
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    tool.setRepository(shownRepo, "HEAD~1|HEAD");
    QTRY_COMPARE(finished.count(), 1);
    QTreeWidgetItem* row = rowFor(tool, QString::fromUtf8(path));
    QVERIFY2(row, qPrintable(rowsOf(tool).join(", ")));
    QCOMPARE((QStringList{row->text(0), row->text(1)}), shown);
}

void GitCompareTest::listsWorkingTreeChanges()
{
    GitCompareWidget tool;
    QSignalSpy titles(&tool, &GitCompareWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    // An empty spec on a new tool means the default pair, which the finished signal reports in
    // full as "HEAD|WORKTREE".
    tool.setRepository(repo, QString());
    QTRY_COMPARE(finished.count(), 1);
    QStringList rows = rowsOf(tool);
    rows.sort();
    // Sorted on both sides, so this checks the set of rows and not their order. In "M  spaced
    // .txt" the first blank separates the letter and the second belongs to the name.
    QCOMPARE(rows, (QStringList{"A added.txt", "D del.txt", "D gone-too.txt", "M  spaced .txt", "M mod.txt",
                                "M staged.txt", "M sub/inner.txt", QString::fromUtf8("M ü名.txt"), "R new.txt"}));
    // Checks the order as shown: rows go by path and not by status, and a name that starts with a
    // blank comes before the letters.
    QCOMPARE(treeOf(tool)->topLevelItem(0)->text(1), QString(" spaced .txt"));
    QCOMPARE(rowFor(tool, "mod.txt")->text(0), QString("Modified (Git status)"));
    QCOMPARE(statusOf(tool)->text(), QString::fromUtf8("Working tree ↔ HEAD  ·  9 change(s)"));
    QCOMPARE(titles.last().at(0).toString(), QString("Git: repo"));
    QCOMPARE(finished.last(), (QVariantList{repo, "HEAD|WORKTREE"}));

    // Unchanged inputs, refreshed again, are a second finished comparison.
    tool.setRepository(repo, "HEAD|WORKTREE");
    QTRY_COMPARE(finished.count(), 2);
}

void GitCompareTest::doubleClickOpensBothVersions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    // True where the right side is the repository's own file, so that edits made in the compare
    // reach it. A deleted file has none, and an empty temporary file takes its place.
    QTest::addColumn<bool>("rightIsWorkFile");

    QTest::newRow("modified") << "mod.txt" << QByteArray("one\n") << QByteArray("one\ntwo\n") << true;
    QTest::newRow("staged") << "staged.txt" << QByteArray("staged\n") << QByteArray("staged twice\n") << true;
    QTest::newRow("added: an empty left side") << "added.txt" << QByteArray() << QByteArray("fresh\n") << true;
    QTest::newRow("deleted: an empty right side") << "del.txt" << QByteArray("gone\n") << QByteArray() << false;
    QTest::newRow("non-ASCII name") << QString::fromUtf8("ü名.txt") << QByteArray("unicode\n")
                                    << QByteArray("unicode changed\n") << true;
    QTest::newRow("space-edged name") << " spaced .txt" << QByteArray("sp\n") << QByteArray("sp changed\n") << true;
}

void GitCompareTest::doubleClickOpensBothVersions()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(bool, rightIsWorkFile);

    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(repo, QString());
    QTRY_COMPARE(finished.count(), 1);
    QTreeWidgetItem* row = rowFor(tool, path);
    QVERIFY(row);
    // The signal is emitted directly instead of clicking with a mouse, so the test does not depend
    // on where the row is drawn or on the window being shown.
    emit treeOf(tool)->itemDoubleClicked(row, 0);
    QTRY_COMPARE(opened.count(), 1);
    const QString leftFile = opened.at(0).at(0).toString();
    const QString rightFile = opened.at(0).at(1).toString();
    // The left side is HEAD's content written to a temporary file. The file keeps the suffix of
    // the path, which still tells what kind of text it holds.
    QCOMPARE(readTestFile(leftFile), left);
    QVERIFY(QFileInfo(leftFile).fileName().startsWith("ombrelayne-git-"));
    QVERIFY(leftFile.endsWith(".txt"));
    QCOMPARE(readTestFile(rightFile), right);
    // Compared as two truth values, so the row fails either way: when a copy is opened in place of
    // the work file, and when a deleted path is passed on as if it existed.
    QCOMPARE(rightFile == QDir(repo).filePath(path), rightIsWorkFile);
}

void GitCompareTest::aRenameOpensFromItsOldPath()
{
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(repo, QString());
    QTRY_COMPARE(finished.count(), 1);
    QTreeWidgetItem* row = rowFor(tool, "new.txt");
    QVERIFY(row);
    QCOMPARE(row->toolTip(1), "Renamed from old.txt");
    emit treeOf(tool)->itemDoubleClicked(row, 1);
    QTRY_COMPARE(opened.count(), 1);
    // HEAD knows this content only as old.txt. Asking for new.txt at HEAD would find nothing, so
    // the row has to remember the path it was renamed from.
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), QByteArray("moved\n"));
    QCOMPARE(opened.at(0).at(1).toString(), QDir(repo).filePath("new.txt"));
}

void GitCompareTest::refsModeComparesTwoRevisions()
{
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    // Neither side is the working tree, so the nine uncommitted changes must not appear and both
    // sides open as temporary files.
    tool.setRepository(repo, "HEAD~1|HEAD");
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(rowsOf(tool), (QStringList{"A between.txt", "M later.txt"}));
    QCOMPARE(statusOf(tool)->text(), QString::fromUtf8("HEAD~1 ↔ HEAD  ·  2 change(s)"));
    QCOMPARE(finished.last(), (QVariantList{repo, "HEAD~1|HEAD"}));

    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "later.txt"), 0);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), QByteArray("v1\n"));
    QCOMPARE(readTestFile(opened.at(0).at(1).toString()), QByteArray("v2\n"));

    // A path added between the refs opens against an empty older side.
    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "between.txt"), 0);
    QTRY_COMPARE(opened.count(), 2);
    QCOMPARE(readTestFile(opened.at(1).at(0).toString()), QByteArray());
    QCOMPARE(readTestFile(opened.at(1).at(1).toString()), QByteArray("new between\n"));
}

void GitCompareTest::theWorkingTreeOnTheLeftReadsInReverse()
{
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    // The left side is the older one in the reading of the rows, so the letters turn round:
    // added.txt is on disk but not in HEAD and is listed as D, while del.txt is only in HEAD and
    // is listed as A.
    tool.setRepository(repo, "worktree|HEAD");
    QTRY_COMPARE(finished.count(), 1);
    const QStringList rows = rowsOf(tool);
    QVERIFY(rows.contains("D added.txt"));
    QVERIFY(rows.contains("A del.txt"));
    // In this order the pair is kept as it was typed, lower case included. Only HEAD on the left
    // with WORKTREE on the right is turned into the fixed spelling.
    QCOMPARE(finished.last(), (QVariantList{repo, "worktree|HEAD"}));

    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "del.txt"), 0);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), QByteArray());
    QCOMPARE(readTestFile(opened.at(0).at(1).toString()), QByteArray("gone\n"));
    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "mod.txt"), 0);
    QTRY_COMPARE(opened.count(), 2);
    // The work file itself is opened here too, this time on the left, and HEAD's copy moves to the
    // right.
    QCOMPARE(opened.at(1).at(0).toString(), repo + "/mod.txt");
    QCOMPARE(readTestFile(opened.at(1).at(1).toString()), QByteArray("one\n"));
}

void GitCompareTest::aBadRefShowsGitsErrorAndRecordsNothing_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("message");
    // A ref that starts with a dash would be read by git as an option. It has to be turned down
    // before git is started, with a message that names it.
    QTest::newRow("an option-like ref is refused, never passed as an option")
        << "-x|HEAD" << "Not a valid Git ref: \"-x\"";
    // git diff would accept this option and write its output to the named file. The test checks at
    // its end that no such file exists.
    QTest::newRow("an option-like right ref too") << "HEAD|--output=/tmp/owned" << "Not a valid Git ref";
    QTest::newRow("an unknown ref gives git's message") << "no-such-ref|HEAD" << "no-such-ref";
}

void GitCompareTest::aBadRefShowsGitsErrorAndRecordsNothing()
{
    QFETCH(QString, spec);
    QFETCH(QString, message);
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy titles(&tool, &GitCompareWidget::tabTitleChanged);
    // A good compare first, so that there are rows to clear and counts to hold. After the bad ref
    // the list must be empty, while the finished and title signals stay at one each.
    tool.setRepository(repo, QString());
    QTRY_COMPARE(finished.count(), 1);
    tool.setRepository(repo, spec);
    // Waits for the tool to fall idle instead of for the finished signal, which a failed compare
    // does not send.
    QTRY_VERIFY(!tool.isBusy());
    QVERIFY2(statusOf(tool)->text().contains(message), qPrintable(statusOf(tool)->text()));
    // Git prints its usage text when it is given arguments it does not understand, so this text
    // would mean that the ref had reached git in the wrong form.
    QVERIFY(!statusOf(tool)->text().contains("usage:"));
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(titles.count(), 1);
    QVERIFY(!QFileInfo::exists("/tmp/owned"));
}

void GitCompareTest::aSubfolderJoinsPathsToTheRoot()
{
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(repo + "/sub", QString());
    QTRY_COMPARE(finished.count(), 1);
    // All nine changes of the repository are listed, not just the one below the chosen folder.
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 9);
    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "sub/inner.txt"), 0);
    QTRY_COMPARE(opened.count(), 1);
    // Git gives changed paths relative to the root, here "sub/inner.txt". Joined to the chosen
    // folder instead, this would name "sub/sub/inner.txt", which does not exist.
    QCOMPARE(opened.at(0).at(1).toString(), repo + "/sub/inner.txt");
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), QByteArray("in\n"));
}

// The work tree's root is asked of git once for a compare of the working tree from a subfolder,
// not again for its untracked files.
void GitCompareTest::aCompareAsksForTheRootOnce()
{
    const QString folder = dir.filePath("logging-git");
    const QString log = dir.filePath("git-rev-parse.log");
    // Looked up before PATH is changed: found afterwards, it would be the wrapper itself, which
    // would then start itself without end.
    const QString realGit = QStandardPaths::findExecutable("git");
    QVERIFY(!realGit.isEmpty() && QDir().mkpath(folder));
    // Notes each call that has rev-parse as a whole word, then becomes the real git with the same
    // arguments. The blanks put around the argument list let the word match in first or last place
    // as well. Both paths go into one arg call, so a "%" in the first is not taken for a
    // placeholder.
    QVERIFY(writeFileContent(folder + "/git", QStringLiteral("#!/bin/sh\ncase \" $* \" in *\" rev-parse \"*) echo "
                                                             "rev-parse >> '%1' ;; esac\nexec '%2' \"$@\"\n")
                                                  .arg(log, realGit)
                                                  .toUtf8()));
    QVERIFY(QFile::setPermissions(folder + "/git", QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Programs started later take their PATH from this process, so the wrapper is found first. The
    // old value is put back before the first check on the results, so that later tests run the
    // real git.
    qputenv("PATH", QFile::encodeName(folder) + ':' + path);
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    tool.setRepository(repo + "/sub", QString());
    QTRY_COMPARE(finished.count(), 1);
    qputenv("PATH", path);
    QVERIFY(rowFor(tool, "sub/inner.txt"));
    QCOMPARE(readTestFile(log), QByteArray("rev-parse\n"));
}

void GitCompareTest::theRepositoryRunsNoProgramOfItsOwn_data()
{
    // Configuration appended to the repository's own ("%1": a program that leaves a mark when
    // run, then passes its input or its file through), the attributes that name its driver, and
    // a hook of the repository's.
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("hook");

    QTest::newRow("a clean filter") << QByteArray("[filter \"x\"]\n\tclean = %1\n") << QByteArray("*.txt filter=x\n")
                                    << QString();
    // Git treats a required filter that fails or has no command as an error. Emptying the command
    // alone would therefore stop the listing, and the compare must still give its row.
    QTest::newRow("a required clean filter, which still lists")
        << QByteArray("[filter \"x\"]\n\tclean = %1\n\trequired = true\n") << QByteArray("*.txt filter=x\n")
        << QString();
    QTest::newRow("a smudge filter") << QByteArray("[filter \"x\"]\n\tsmudge = %1\n") << QByteArray("*.txt filter=x\n")
                                     << QString();
    QTest::newRow("a process filter") << QByteArray("[filter \"x\"]\n\tprocess = %1\n")
                                      << QByteArray("*.txt filter=x\n") << QString();
    // Git splits "-c name=value" at the first "=", so an override of this filter written that way
    // would be cut inside the filter's name.
    QTest::newRow("a filter whose name holds '='")
        << QByteArray("[filter \"a=b.c\"]\n\tclean = %1\n") << QByteArray("*.txt filter=a=b.c\n") << QString();
    // The byte 0xff cannot occur in UTF-8. Reading the name into a string and writing it out again
    // could give a different name, and the setting would then miss the filter.
    QTest::newRow("a filter whose name is not UTF-8")
        << QByteArray("[filter \"n\xffq\"]\n\tclean = %1\n") << QByteArray("*.txt filter=n\xffq\n") << QString();
    // Git looks for a relative include beside the file that names it, here in the .git folder. The
    // test writes included.cfg there for every row, but only this row's configuration draws it in.
    QTest::newRow("a filter in an included file")
        << QByteArray("[include]\n\tpath = included.cfg\n") << QByteArray("*.txt filter=inc\n") << QString();
    QTest::newRow("a text converter") << QByteArray("[diff \"x\"]\n\ttextconv = %1\n") << QByteArray("*.txt diff=x\n")
                                      << QString();
    // Set in both places git knows: as a driver that the attributes choose for a path, and as a
    // general command for all diffs.
    QTest::newRow("an external diff driver")
        << QByteArray("[diff \"x\"]\n\tcommand = %1\n[diff]\n\texternal = %1\n") << QByteArray("*.txt diff=x\n")
        << QString();
    QTest::newRow("a file-system monitor") << QByteArray("[core]\n\tfsmonitor = %1\n") << QByteArray() << QString();
    QTest::newRow("a hook run when the index is written") << QByteArray() << QByteArray() << "post-index-change";
}

void GitCompareTest::theRepositoryRunsNoProgramOfItsOwn()
{
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, attributes);
    QFETCH(QString, hook);
    QTemporaryDir scratch;
    const QString other = scratch.filePath("hostile");
    QVERIFY(QDir().mkpath(other));
    const QString mark = scratch.filePath("ran");
    const QString program = scratch.filePath("program.sh");
    // The script leaves the mark and then hands its data on, so a filter that did run would still
    // give plausible content. Only the mark gives it away.
    QVERIFY(writeFileContent(program, QString("#!/bin/sh\ntouch '%1'\ncat \"$@\" 2>/dev/null\n").arg(mark).toUtf8()));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(git(other, {"init", "-q"}));
    // Committed before the configuration is extended. The attributes already name a driver, but
    // none is defined yet, so making the commit cannot leave the mark.
    QVERIFY(commitFiles(other, {{"a.txt", "a\n"}, {"same.txt", "same\n"}, {".gitattributes", attributes}}, "a"));

    const QByteArray configText = QByteArray(config).replace("%1", QFile::encodeName(program));
    QFile configFile(other + "/.git/config");
    // Appended, because the settings git init wrote into the file must stay for the repository to
    // work.
    QVERIFY(configFile.open(QIODevice::Append));
    QCOMPARE(configFile.write(configText), configText.size());
    configFile.close();
    QVERIFY(writeFileContent(other + "/.git/included.cfg",
                             QString("[filter \"inc\"]\n\tclean = %1\n").arg(program).toUtf8()));
    if (!hook.isEmpty())
        QVERIFY(QFile::copy(program, other + "/.git/hooks/" + hook));
    // A changed file, and one whose time alone changed: git reads both through the filters, and
    // writes the index it refreshed.
    QVERIFY(writeFileContent(other + "/a.txt", "b\n"));
    QFile same(other + "/same.txt");
    QVERIFY(same.open(QIODevice::ReadWrite));
    QVERIFY(same.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
    same.close();

    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(other, QString());
    // Waits for idle with a long limit, so a compare that ends in an error goes on at once to the
    // count below instead of using up the wait.
    QVERIFY(QTest::qWaitFor([&]() { return !tool.isBusy(); }, 60000));
    QCOMPARE(finished.count(), 1);
    // same.txt must not be listed: its time differs from the one in the index, but its content
    // does not.
    QCOMPARE(rowsOf(tool), QStringList{"M a.txt"});
    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "a.txt"), 0);
    QTRY_COMPARE(opened.count(), 1);
    // Both sides as their raw bytes.
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), QByteArray("a\n"));
    QCOMPARE(readTestFile(opened.at(0).at(1).toString()), QByteArray("b\n"));
    // Checked last, so it covers both the listing and the opening of the two sides.
    QVERIFY(!QFileInfo::exists(mark));
}

void GitCompareTest::aMissingObjectIsNeverFetched()
{
    // A partial clone lacks the blobs: git would fetch one when asked for it, through whatever
    // transport the repository's remote names, here a command of its own.
    QTemporaryDir scratch;
    const QString source = scratch.filePath("source");
    const QString clone = scratch.filePath("clone");
    const QString mark = scratch.filePath("fetched");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(git(source, {"init", "-q"}));
    QVERIFY(commitFiles(source, {{"a.txt", "a\n"}}, "a"));
    // The source must agree to leave objects out, or the clone would arrive with its blobs.
    QVERIFY(git(source, {"config", "uploadpack.allowFilter", "true"}));
    // --no-local makes git go through its transport rather than copy the object files, so that the
    // blob filter applies. --no-checkout keeps the clone from asking for the blobs straight away
    // to fill its working tree.
    QVERIFY(git(scratch.path(), {"clone", "-q", "--no-local", "--no-checkout", "--filter=blob:none",
                                 QUrl::fromLocalFile(source).toString(), clone}));
    // The ext transport runs the text after "::" as a command. "% " stands for a blank inside one
    // argument, so sh gets "touch" and the path of the mark as a single script.
    QVERIFY(git(clone, {"config", "remote.origin.url", "ext::sh -c touch% " + mark}));
    // Git does not allow the ext transport by default. Without this setting a fetch would be
    // refused by git itself, and the mark would prove nothing about the tool.
    QVERIFY(git(clone, {"config", "protocol.ext.allow", "always"}));

    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(clone, QString());
    QTRY_COMPARE(finished.count(), 1);
    // Nothing was checked out, so the file counts as deleted. Listing it needs only the commit and
    // its tree, which the clone has; the blob is first needed when the row is opened.
    QCOMPARE(rowsOf(tool), QStringList{"D a.txt"});
    // Set up before the double click, because a modal dialog would hold up the test until someone
    // answered it.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "a.txt"), 0);
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(answers.titles, QStringList{"Cannot compare"});
    QCOMPARE(opened.count(), 0);
    QVERIFY(!QFileInfo::exists(mark));
}

// A repository whose working tree changed links: one pointed elsewhere, outside the repository
// or at a folder; a file replaced by a link; a folder replaced by a link to a folder outside
// that holds a file of the same name.
QString GitCompareTest::linksRepository()
{
    // Built on first use and then shared by the data rows. Failures are reported as an empty
    // string, because QVERIFY returns without a value and cannot be used in a function that
    // returns one.
    const QString links = dir.filePath("links");
    if (QFileInfo::exists(links))
        return links;
    const QString outside = dir.filePath("outside");
    const QByteArray root = QFile::encodeName(links) + '/';
    // The last argument asks for a link instead of a plain file, with the text as the link's
    // target.
    const auto link = [&root](const char* name, const QByteArray& text) {
        return writeByteNamedFile(root + name, text, true);
    };
    if (!QDir().mkpath(links + "/dir") || !QDir().mkpath(links + "/sub") || !QDir().mkpath(outside)
        || !writeFileContent(outside + "/secret.txt", "secret\n")
        || !writeFileContent(outside + "/x.txt", "outside x\n") || !git(links, {"init", "-q"}))
        return QString();
    const QList<std::pair<const char*, QByteArray>> files{
        {"plain.txt", "plain\n"}, {"target.txt", "target\n"}, {"file.txt", "text\n"},
        {"dir/x.txt", "inside\n"}, {"sub/keep.txt", "keep\n"}};
    for (const auto& [name, content] : files) {
        if (!writeFileContent(links + '/' + name, content))
            return QString();
    }
    // All three links start out pointing at plain.txt, so in the commit the blob of each is the
    // nine bytes "plain.txt".
    if (!link("retarget", "plain.txt") || !link("outward", "plain.txt") || !link("tofolder", "plain.txt")
        || !git(links, {"add", "-A"}) || !git(links, {"commit", "-q", "-m", "links"}))
        return QString();
    // Removing a link takes away the link and leaves its target. This has to come before the new
    // links are made under the same names, and dir must be empty before it can be removed.
    for (const char* name : {"retarget", "outward", "tofolder", "file.txt", "dir/x.txt"})
        QFile::remove(links + '/' + name);
    // After this, "dir/x.txt" still leads to a file, the one outside with the text "outside x".
    // Following the link would make a deleted file look like a modified one.
    if (!QDir(links).rmdir("dir") || !link("retarget", "target.txt")
        || !link("outward", QFile::encodeName(outside) + "/secret.txt") || !link("tofolder", "sub")
        || !link("file.txt", "target.txt") || !link("dir", QFile::encodeName(outside)))
        return QString();
    return links;
}

void GitCompareTest::aWorkingTreeLinkIsComparedByItsText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");

    QTest::newRow("a link pointed at another file") << "retarget" << "M" << QByteArray("plain.txt")
                                                    << QByteArray("target.txt");
    // The right side is the path stored in the link. The text "secret" there would mean that the
    // link had been followed out of the repository.
    QTest::newRow("a link pointed outside the repository")
        << "outward" << "M" << QByteArray("plain.txt") << QFile::encodeName(dir.filePath("outside/secret.txt"));
    QTest::newRow("a link pointed at a folder") << "tofolder" << "M" << QByteArray("plain.txt") << QByteArray("sub");
    // T is git's letter for a change of type. The left side is the old file's text and the right
    // side is the link's target, not what target.txt holds.
    QTest::newRow("a file replaced by a link") << "file.txt" << "T" << QByteArray("text\n") << QByteArray("target.txt");
    QTest::newRow("a file under a folder a link replaced") << "dir/x.txt" << "D" << QByteArray("inside\n")
                                                           << QByteArray();
}

void GitCompareTest::aWorkingTreeLinkIsComparedByItsText()
{
    QFETCH(QString, path);
    QFETCH(QString, status);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    const QString links = linksRepository();
    QVERIFY(!links.isEmpty());

    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(links, QString());
    QTRY_COMPARE(finished.count(), 1);
    // As git itself lists them, the files it does not track included.
    QByteArray reference;
    QVERIFY(git(links, {"diff", "--name-status", "-z", "HEAD", "--"}, &reference));
    QStringList gitRows;
    for (const GitChange& change : parseGitNameStatus(reference))
        gitRows << QString(change.status) + ' ' + change.path;
    QVERIFY(git(links, {"ls-files", "--others", "--exclude-standard", "-z"}, &reference));
    for (const QByteArray& untracked : reference.split('\0')) {
        // Each name ends in a NUL, so the split leaves an empty piece after the last one, which is
        // no file.
        if (!untracked.isEmpty())
            gitRows << "? " + QString::fromUtf8(untracked);
    }
    gitRows.sort();
    QStringList rows = rowsOf(tool);
    rows.sort();
    // Git's own lists serve as the reference, so the expected rows need no upkeep here. The new
    // link "dir" is among the untracked entries.
    QCOMPARE(rows, gitRows);
    QVERIFY(rows.contains(status + ' ' + path));

    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, path), 0);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), left);
    QCOMPARE(readTestFile(opened.at(0).at(1).toString()), right);
}

void GitCompareTest::aRepositoryUnderANameThatIsNotUtf8Works_data()
{
    QTest::addColumn<QString>("refs");
    QTest::addColumn<bool>("typed"); // typed into the field and refreshed, else set
    QTest::newRow("set, working tree against HEAD") << "HEAD|WORKTREE" << false;
    // A typed path brings no refs with it, so this row can only expect the pair a new tool starts
    // with.
    QTest::newRow("typed, working tree against HEAD") << "HEAD|WORKTREE" << true;
    QTest::newRow("set, two revisions") << "HEAD~1|HEAD" << false;
}

void GitCompareTest::aRepositoryUnderANameThatIsNotUtf8Works()
{
    QFETCH(QString, refs);
    QFETCH(bool, typed);
    // Made under a plain name, where git and Qt can name it, then renamed.
    QTemporaryDir scratch;
    const QString made = scratch.filePath("made");
    const QString plainRepo = made + "/repo";
    QVERIFY(QDir().mkpath(plainRepo));
    QVERIFY(git(plainRepo, {"init", "-q"}));
    for (const char* content : {"one\n", "two\n"})
        QVERIFY(commitFiles(plainRepo, {{"a.txt", content}}, content));
    QVERIFY(writeFileContent(plainRepo + "/a.txt", "three\n"));
    // A lone 0xe9 followed by a letter is not valid UTF-8, so an ordinary conversion to a string
    // and back would lose the byte.
    const QByteArray parent = QFile::encodeName(scratch.path()) + "/par\xe9nt";
    // The system call takes the bytes as they are. Qt's own rename would encode a string and could
    // not produce this name.
    QCOMPARE(::rename(QFile::encodeName(made).constData(), parent.constData()), 0);
    // Turns the bytes into a string the tool can carry about and turn back into the same bytes
    // when it needs the folder.
    const QString bytesRepo = fileSystemString(parent + "/repo");

    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy titles(&tool, &GitCompareWidget::tabTitleChanged);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    if (typed) {
        GitCompareProbe(tool).repoPathEdit()->setText(bytesRepo);
        // Called by name through Qt's meta-object, which does just what the tool's refresh does
        // after the path is typed.
        QMetaObject::invokeMethod(&tool, "onRefresh");
    } else {
        tool.setRepository(bytesRepo, refs);
    }
    QVERIFY(QTest::qWaitFor([&]() { return !tool.isBusy(); }, 60000));
    // From here until the folder has its plain name back, results are only collected. A failing
    // check would leave the function and the folder would keep a name that Qt cannot remove.
    const bool listed = finished.count() == 1;
    const QString status = statusOf(tool)->text();
    QStringList rows = rowsOf(tool);
    QList<QByteArray> sides;
    if (listed) {
        emit treeOf(tool)->itemDoubleClicked(rowFor(tool, "a.txt"), 0);
        if (QTest::qWaitFor([&]() { return opened.count() == 1; }, 60000)) {
            for (const QVariant& side : opened.at(0))
                sides << readTestFile(side.toString());
        }
    }
    // Qt removes the folders by names it can spell.
    QCOMPARE(::rename(parent.constData(), QFile::encodeName(made).constData()), 0);
    QCOMPARE(GitCompareProbe(tool).repoPathEdit()->text(), bytesRepo);
    QVERIFY2(listed, qPrintable(status));
    QCOMPARE(finished.at(0).at(0).toString(), bytesRepo);
    QCOMPARE(titles.at(0).at(0).toString(), QString("Git: repo"));
    QCOMPARE(rows, QStringList{"M a.txt"});
    // HEAD holds "two", its parent "one" and the disk "three", so each pair of refs expects two
    // different texts and a swapped or wrong side is noticed.
    const QList<QByteArray> expected{refs == "HEAD~1|HEAD" ? "one\n" : "two\n",
                                     refs == "HEAD~1|HEAD" ? "two\n" : "three\n"};
    QCOMPARE(sides, expected);
}

void GitCompareTest::aFolderIsNotARepository()
{
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    // Outside any clone: the test's temporary folder may lie in one (the build's own), which git
    // finds above the folder chosen.
    QTemporaryDir plain(QStringLiteral("/tmp/git-outside-XXXXXX"));
    // Fills the list first, so the empty list further down shows that the old rows were cleared
    // when the new folder failed.
    tool.setRepository(repo, QString());
    QTRY_COMPARE(finished.count(), 1);
    tool.setRepository(plain.path(), QString());
    QTRY_VERIFY(!tool.isBusy());
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 0);
    QVERIFY(!statusOf(tool)->text().isEmpty());
    QCOMPARE(finished.count(), 1);

    GitCompareProbe(tool).repoPathEdit()->clear();
    QMetaObject::invokeMethod(&tool, "onRefresh");
    // Read without waiting: an empty field is answered within the refresh itself, before any
    // compare is started.
    QCOMPARE(statusOf(tool)->text(), QString("Select a Git repository folder"));
}

void GitCompareTest::aTypedRelativePathIsTheFolderItNames()
{
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back before the checks, where
    // a failure would leave the function early.
    QVERIFY(QDir::setCurrent(dir.path()));
    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    GitCompareProbe(tool).repoPathEdit()->setText(" repo ");
    QMetaObject::invokeMethod(&tool, "onRefresh");
    const bool listed = QTest::qWaitFor([&]() { return finished.count() == 1; }, 30000);
    QDir::setCurrent(before);
    QVERIFY(listed);
    // The blanks around the typed text are dropped, but the path is reported as typed and not made
    // absolute, unlike one given through setRepository.
    QCOMPARE(finished.last().at(0).toString(), QString("repo"));
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 9);
}

void GitCompareTest::theToolBarShowsIconsOnlyWhenNarrow()
{
    // Puts the tool in a tab as a parent would, so that it gets its width from the window. The tab
    // widget takes ownership of it.
    QTabWidget tabs;
    auto* tool = new GitCompareWidget;
    tabs.addTab(tool, "Git");
    tabs.resize(1200, 500);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QToolBar* bar = tool->findChild<QToolBar*>();
    QVERIFY(bar);
    QList<QToolButton*> buttons;
    // The tool bar may hold other widgets beside its buttons. The cast leaves those out, as their
    // style has no label to hide.
    for (QAction* action : bar->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            buttons << button;
    }
    QCOMPARE(buttons.size(), 2);
    // Reads the styles afresh on every call, which the waiting comparisons below need as they ask
    // again and again.
    const auto styles = [&buttons] {
        QList<Qt::ToolButtonStyle> shown;
        for (const QToolButton* button : std::as_const(buttons))
            shown << button->toolButtonStyle();
        return shown;
    };
    const QList<Qt::ToolButtonStyle> labelled(buttons.size(), Qt::ToolButtonTextUnderIcon);
    const QList<Qt::ToolButtonStyle> iconsOnly(buttons.size(), Qt::ToolButtonIconOnly);
    QCOMPARE(styles(), labelled);
    QList<int> labelledWidths;
    for (const QToolButton* button : std::as_const(buttons))
        labelledWidths << button->width();

    tabs.resize(420, 500);
    // The resize reaches the tool bar through events, so the style is waited for; the smaller
    // width follows later still and is waited for separately.
    QTRY_COMPARE(styles(), iconsOnly);
    // Narrower, and a button without its label still says what it does.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QTRY_VERIFY(buttons.at(i)->width() < labelledWidths.at(i));
        QVERIFY(!buttons.at(i)->icon().isNull());
        QVERIFY(!buttons.at(i)->toolTip().isEmpty());
    }

    tabs.resize(1200, 500);
    // The labels must come back when there is room again, so the switch may not be one-way.
    QTRY_COMPARE(styles(), labelled);
}


void GitCompareTest::namesAreBytesEndToEnd_data()
{
    QTest::addColumn<QString>("refs");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::newRow("working tree against HEAD") << "HEAD|WORKTREE" << QByteArray("v2\n") << QByteArray("v3\n");
    QTest::newRow("two revisions") << "HEAD~1|HEAD" << QByteArray("v1\n") << QByteArray("v2\n");
}

void GitCompareTest::namesAreBytesEndToEnd()
{
    QFETCH(QString, refs);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    // The row's name goes into the folder's name with blanks as dashes, such as
    // "bytes-two-revisions", so each row gets a repository of its own in the common folder.
    const QString bytesRepo = dir.filePath("bytes-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(QDir().mkpath(bytesRepo));
    QVERIFY(git(bytesRepo, {"init", "-q"}));
    const QByteArray latin = "lat\xe9.txt";
    const QByteArray lineEnd = "new\nline.txt";
    // As long as a name may be: git show cannot give its content, which it also tries as a file.
    const QByteArray longest = QByteArray(251, 'a') + ".txt";
    const QByteArray root = QFile::encodeName(bytesRepo) + '/';
    int version = 0;
    for (const char* content : {"v1\n", "v2\n"}) {
        QVERIFY(writeByteNamedFile(root + latin, content));
        QVERIFY(writeByteNamedFile(root + longest, content));
        QVERIFY(writeByteNamedFile(root + lineEnd, QByteArray(content) + QByteArray::number(version++)));
        QVERIFY(git(bytesRepo, {"add", "-A"}));
        QVERIFY(git(bytesRepo, {"commit", "-q", "-m", "version"}));
    }
    // The third version exists only on disk. Against HEAD the sides are v2 and v3; between the two
    // revisions v1 and v2, and v3 must not show up.
    QVERIFY(writeByteNamedFile(root + latin, "v3\n"));
    QVERIFY(writeByteNamedFile(root + longest, "v3\n"));
    QVERIFY(writeByteNamedFile(root + lineEnd, "v3\n"));

    GitCompareWidget tool;
    QSignalSpy finished(&tool, &GitCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &GitCompareWidget::openTextCompare);
    tool.setRepository(bytesRepo, refs);
    QTRY_COMPARE(finished.count(), 1);
    const QString latinName = fileSystemString(latin);
    QCOMPARE(rowsOf(tool), (QStringList{"M " + QString::fromLatin1(longest), "M " + latinName, "M new\nline.txt"}));
    // Shown readable, each kept byte as "\xHH"; as many rows as git itself lists.
    QCOMPARE(rowFor(tool, latinName)->text(1), QStringLiteral("lat\\xE9.txt"));
    QByteArray reference;
    const QStringList refPair = refs.split('|');
    // One ref makes git compare it with the working tree, two make it compare them with each
    // other. The "--" after them keeps a ref from being taken for a path.
    QVERIFY(git(bytesRepo, QStringList{"diff", "--name-status", "-z", refPair.at(0)}
                               + (refPair.at(1) == "WORKTREE" ? QStringList{} : QStringList{refPair.at(1)})
                               + QStringList{"--"},
                &reference));
    // Every row here is a plain change of two fields, letter and path, each ended by a NUL. Three
    // rows therefore make six; a rename, with three fields, would break the sum.
    QCOMPARE(reference.count('\0'), 2 * treeOf(tool)->topLevelItemCount());

    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, latinName), 0);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), left);
    // A name the compare cannot hand to the system comes as a copy it can open.
    const QString rightFile = opened.at(0).at(1).toString();
    QCOMPARE(readTestFile(rightFile), right);
    QVERIFY(QFileInfo(rightFile).fileName().endsWith(".txt"));
    // Opens the name of full length, whose content has to be found in some other way than by git
    // show with the path.
    emit treeOf(tool)->itemDoubleClicked(rowFor(tool, QString::fromLatin1(longest)), 0);
    QTRY_COMPARE(opened.count(), 2);
    QCOMPARE(readTestFile(opened.at(1).at(0).toString()), left);
    QCOMPARE(readTestFile(opened.at(1).at(1).toString()), right);
    // Qt removes the folders by names it can spell, which this one is not.
    QCOMPARE(::unlink((root + latin).constData()), 0);
}

// Creates the application object that the widgets need, then runs the slots. The class is declared
// in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(GitCompareTest)
#include "tst_gitcompare.moc"
