// The git tab's state without its widgets: the mode and refs its inputs name, the listing of a
// real repository's changes made by the real git, and the opening of a path's two versions.

#include "ControllerRuns.h"
#include "TestFiles.h"
#include "TestGit.h"
#include "sources/engine/GitCompareController.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives GitCompareController against small repositories that real git builds once, in
// initTestCase, under a single temporary folder. Listing and opening run in the background, so the
// tests start a run, let the event loop turn until the controller is no longer busy or its signal
// has come, then check the list, the status and the files handed out. Most data rows name a
// repository and a pair of refs, and the test turns the name into a path. The repositories are
// shared between tests and must stay as built. Tests that set environment variables gather their
// results first, unset the variables, and only then compare.
Q_DECLARE_METATYPE(GitCompareMode)

namespace {

// Mode, ref fields, refs compared and the refs a session keeps, as one line each.
QStringList inputsOf(const GitCompareController& git)
{
    // The second entry is the raw text of the two fields and the third the refs really compared.
    // They differ when a field holds spaces or when the mode ignores what was typed, as with " v1
    // |WORKTREE" beside "HEAD|WORKTREE".
    return {git.mode() == GitCompareMode::Refs ? "refs" : "worktree",
            git.refText(Side::Left) + '|' + git.refText(Side::Right),
            git.ref(Side::Left) + '|' + git.ref(Side::Right), git.sessionRefs()};
}

// The changes as "letter path", in git's order.
QStringList changesOf(const GitCompareController& git)
{
    QStringList rows;
    // Git's order is kept unsorted, so a test that compares the whole list checks the order too.
    for (const GitChange& change : git.changes())
        rows << QString(change.status) + ' ' + change.path;
    return rows;
}

} // namespace

// Qt Test runs the private slots on one object, initTestCase before the others, so the paths set
// there serve every test. A slot ending in _data supplies the rows of the slot with the same name.
class GitCompareControllerTest : public QObject
{
    Q_OBJECT

private slots:
    // Each QVERIFY returns on failure, and a failed initTestCase keeps the tests from running, so
    // none of them meets a half-built repository.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Must come before the first git command: an environment variable reaches only the
        // processes started after it is set.
        isolateGit();
        repo = dir.filePath("repo");
        QVERIFY(QDir().mkpath(repo));
        QVERIFY(git(repo, {"init", "-q"}));
        QVERIFY(commitFiles(repo, {{"kept.txt", "v1\n"}, {"dropped.txt", "old\n"}}, "first"));
        // HEAD~1 holds kept.txt and dropped.txt, and HEAD adds between.txt. Between the two
        // revisions that makes one file added and one modified, while dropped.txt, being the same
        // in both, must not be listed.
        QVERIFY(commitFiles(repo, {{"kept.txt", "v2\n"}, {"between.txt", "new\n"}}, "second"));
        // The working tree: one file changed, one deleted.
        QVERIFY(writeFileContent(repo + "/kept.txt", "v3\n"));
        // Removed from the disk alone, not with git rm. The index still holds dropped.txt and
        // HEAD's kept.txt, so both changes exist only between the repository and the disk.
        QVERIFY(QFile::remove(repo + "/dropped.txt"));

        // A repository of moves: a rename and a copy between its revisions, and a rename with a
        // changed line in its working tree.
        moves = dir.filePath("moves");
        QVERIFY(QDir().mkpath(moves));
        QVERIFY(git(moves, {"init", "-q"}));
        // Without this setting git's diff looks for renames only, and d.txt would be listed as
        // added instead of copied from c.txt.
        QVERIFY(git(moves, {"config", "diff.renames", "copies"}));
        QVERIFY(commitFiles(moves, {{"a.txt", kMoved}, {"c.txt", kCopied}}, "first"));
        QVERIFY(git(moves, {"mv", "a.txt", "b.txt"}));
        // c.txt is changed in the same commit because git, in its ordinary copy search, takes only
        // files changed in that diff as sources. Left as it was, c.txt would not be found as the
        // origin of d.txt. The staged move of a.txt to b.txt goes into this commit too.
        QVERIFY(commitFiles(moves, {{"c.txt", kCopied + "changed\n"}, {"d.txt", kCopied}}, "second"));
        QVERIFY(git(moves, {"mv", "b.txt", "e.txt"}));
        // The move is staged but this edit is not. The 40 bytes of kMoved survive in a file of 49,
        // about 81 percent alike, well over the 50 percent git asks for by default to call it a
        // rename.
        QVERIFY(writeFileContent(moves + "/e.txt", kMoved + "one more\n"));

        // A repository whose revisions and working tree hold other kinds at one path: r1 and r2
        // hold a.txt as a file, the disk a folder; f.txt became a folder, m.sh executable and l a
        // link between r1 and r2; w.sh is executable on disk only; u.txt is not tracked.
        kinds = dir.filePath("kinds");
        QVERIFY(QDir().mkpath(kinds));
        QVERIFY(git(kinds, {"init", "-q"}));
        QVERIFY(commitFiles(kinds, {{"a.txt", "one\n"}, {"f.txt", "file\n"}, {"m.sh", "echo\n"}, {"l", "x\n"}}, "r1"));
        QVERIFY(git(kinds, {"tag", "r1"}));
        // Both names must be free first: f.txt becomes a folder in the next commit, and a link
        // cannot be made where a file already stands.
        QVERIFY(QFile::remove(kinds + "/f.txt") && QFile::remove(kinds + "/l"));
        // The link points at a name that does not exist, which does no harm: git stores the text
        // of the link as its content, here the six characters "target" without a line end.
        QVERIFY(QFile::link("target", kinds + "/l"));
        // Git records a single permission for a file, whether its owner may execute it. Setting
        // that bit turns mode 100644 into 100755 and leaves the content alone.
        QVERIFY(QFile::setPermissions(kinds + "/m.sh", QFile::permissions(kinds + "/m.sh") | QFile::ExeOwner));
        QVERIFY(commitFiles(kinds, {{"a.txt", "two\n"}, {"f.txt/inner.txt", "inner\n"}, {"w.sh", "w\n"}}, "r2"));
        QVERIFY(git(kinds, {"tag", "r2"}));
        // Done after r2 is tagged, so HEAD still has a.txt as a file holding "two" while the disk
        // has a folder of that name. Reading a revision's side from the disk would find no file
        // here.
        QVERIFY(QFile::remove(kinds + "/a.txt"));
        QVERIFY(QDir().mkpath(kinds + "/a.txt") && writeFileContent(kinds + "/a.txt/on-disk.txt", "disk\n"));
        // w.sh was committed without the bit, so its mode is the only thing that differs between
        // HEAD and the disk.
        QVERIFY(QFile::setPermissions(kinds + "/w.sh", QFile::permissions(kinds + "/w.sh") | QFile::ExeOwner));
        QVERIFY(writeFileContent(kinds + "/u.txt", "untracked\n"));
        bare = dir.filePath("bare.git");
        // Cloned after both tags exist, so r1 and r2 come along. A clone takes committed history
        // only: the folder at a.txt, the new mode of w.sh and u.txt stay behind.
        QVERIFY(git(dir.path(), {"clone", "-q", "--bare", kinds, bare}));

        // A rename between two revisions.
        renames = dir.filePath("renames");
        QVERIFY(QDir().mkpath(renames));
        QVERIFY(git(renames, {"init", "-q"}));
        QVERIFY(commitFiles(renames, {{"a.txt", kMoved}}, "first"));
        QVERIFY(git(renames, {"mv", "a.txt", "b.txt"}));
        // The move is already staged and there is no file to write, so a plain commit is enough.
        // The content stays identical, which makes it an exact rename.
        QVERIFY(git(renames, {"commit", "-q", "-m", "moved"}));

        // A repository before its first commit: one file added, one not.
        unborn = dir.filePath("unborn");
        QVERIFY(QDir().mkpath(unborn));
        // HEAD now names a branch that has no commit, so it cannot be resolved to a revision. A
        // comparison with HEAD has to treat that side as holding no files.
        QVERIFY(git(unborn, {"init", "-q"}));
        QVERIFY(writeFileContent(unborn + "/added.txt", "added\n"));
        QVERIFY(git(unborn, {"add", "added.txt"}));
        QVERIFY(writeFileContent(unborn + "/new.txt", "new\n"));

        // More files made executable on disk than one command line can name.
        modes = dir.filePath("modes");
        QVERIFY(QDir().mkpath(modes));
        QVERIFY(git(modes, {"init", "-q"}));
        QList<QPair<QString, QByteArray>> many;
        for (int i = 0; i < kManyModes; ++i)
            many.append({manyModesName(i), "same\n"});
        // Committed before the execute bits are set, so that all these files differ from HEAD by
        // mode alone.
        QVERIFY(commitFiles(modes, many, "first"));
        for (const auto& file : std::as_const(many))
            QVERIFY(QFile::setPermissions(modes + '/' + file.first, QFile::permissions(modes + '/' + file.first) | QFile::ExeOwner));

        // Another repository, which the environment of a git hook may point at.
        other = dir.filePath("other");
        QVERIFY(QDir().mkpath(other));
        QVERIFY(git(other, {"init", "-q"}));
        QVERIFY(commitFiles(other, {{"elsewhere.txt", "x\n"}}, "other"));
        // With a committed file and an untracked one of its own, this repository gives itself
        // away: if git were led here, these names could turn up in a listing that should hold only
        // e.txt.
        QVERIFY(writeFileContent(other + "/stray.txt", "y\n"));
    }

    void specsSelectModeAndRefs_data()
    {
        QTest::addColumn<QStringList>("specs"); // given one after the other
        QTest::addColumn<QStringList>("inputs");
        // The mode, then the same pair three times: the text in the fields, the refs compared and
        // the refs kept for a session. The names are expected in capitals however they were typed.
        const QStringList workingTree{"worktree", "HEAD|WORKTREE", "HEAD|WORKTREE", "HEAD|WORKTREE"};

        QTest::newRow("nothing given is the working tree") << QStringList() << workingTree;
        // "a|b" is given first so that the controller has left its starting state. Without it the
        // row would pass even if the second spec were ignored.
        QTest::newRow("HEAD|WORKTREE, spaced and in any case, is the working tree")
            << QStringList{"a|b", " head | WorkTree "} << workingTree;
        QTest::newRow("WORKTREE alone, in any case, is the working tree")
            << QStringList{"a|b", "worktree"} << workingTree;
        QTest::newRow("two refs, trimmed, select the refs mode; a third part is ignored")
            << QStringList{" v1.0 | main|x"} << QStringList{"refs", "v1.0|main", "v1.0|main", "v1.0|main"};
        QTest::newRow("a single ref keeps the mode and the refs")
            << QStringList{"a|b", "v2"} << QStringList{"refs", "a|b", "a|b", "a|b"};
        // Only HEAD on the left with WORKTREE on the right is the working-tree mode. Turned round,
        // the pair stays in the refs mode and keeps its letters as typed.
        QTest::newRow("the working tree may be the left side")
            << QStringList{"worktree|HEAD"} << QStringList{"refs", "worktree|HEAD", "worktree|HEAD", "worktree|HEAD"};
    }

    void specsSelectModeAndRefs()
    {
        QFETCH(QStringList, specs);
        QFETCH(QStringList, inputs);
        GitCompareController git;
        for (const QString& spec : specs)
            git.selectRefs(spec);
        QCOMPARE(inputsOf(git), inputs);
        // No repository was set and no refresh asked for, so choosing refs must not start a run by
        // itself.
        QVERIFY(!git.isBusy());
    }

    // What is typed in a ref field counts in the refs mode only, and the working-tree mode puts
    // what it compares back in the fields.
    void typedRefsCountInTheRefsModeOnly()
    {
        GitCompareController git;
        QSignalSpy inputsChanged(&git, &GitCompareController::inputsChanged);
        git.setRefText(Side::Left, " v1 ");
        // The field shows what was typed, spaces included, while the refs compared and those kept
        // for the session are still HEAD and WORKTREE.
        QCOMPARE(inputsOf(git), (QStringList{"worktree", " v1 |WORKTREE", "HEAD|WORKTREE", "HEAD|WORKTREE"}));
        git.setMode(GitCompareMode::Refs);
        // The text typed earlier was not lost: the change of mode makes it count, trimmed from "
        // v1 " to "v1", and the field keeps its spaces.
        QCOMPARE(inputsOf(git), (QStringList{"refs", " v1 |WORKTREE", "v1|WORKTREE", "v1|WORKTREE"}));
        git.setMode(GitCompareMode::WorkingTree);
        QCOMPARE(inputsOf(git), (QStringList{"worktree", "HEAD|WORKTREE", "HEAD|WORKTREE", "HEAD|WORKTREE"}));
        // Three calls came before this, one setRefText and two setMode, so a signal from each of
        // them would make three.
        QCOMPARE(inputsChanged.count(), 2);
    }

    void listsTheChangesOfARealRepository_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("status");

        // The status names the working tree first although HEAD is the left side. Git lists by
        // path, so dropped.txt comes before kept.txt.
        QTest::newRow("working tree against HEAD") << QString() << QStringList{"D dropped.txt", "M kept.txt"}
                                                   << QString::fromUtf8("Working tree ↔ HEAD  ·  2 change(s)");
        QTest::newRow("two revisions") << "HEAD~1|HEAD" << QStringList{"A between.txt", "M kept.txt"}
                                       << QString::fromUtf8("HEAD~1 ↔ HEAD  ·  2 change(s)");
    }

    void listsTheChangesOfARealRepository()
    {
        QFETCH(QString, spec);
        QFETCH(QStringList, changes);
        QFETCH(QString, status);
        GitCompareController git;
        // The spies are attached before setRepository, so that a signal sent during the call
        // itself is counted as well.
        QSignalSpy titles(&git, &GitCompareController::tabTitleChanged);
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        git.setRepository(repo, spec);
        // setRepository returns while the listing is still going. Its outcome arrives through the
        // event loop, which has not turned yet, so this check does not depend on how fast git is.
        QVERIFY(git.isBusy());
        QCOMPARE(git.statusText(), QString::fromUtf8("Reading changes from Git…"));
        // The macro keeps the event loop turning while it waits, which lets the outcome be
        // delivered. It ends as soon as the count fits, and 30 seconds is only the limit for a
        // slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY(!git.isBusy());
        QCOMPARE(changesOf(git), changes);
        QCOMPARE(git.statusText(), status);
        QCOMPARE(titles.last().first().toString(), "Git: repo");
        // The signal carries the folder and the refs in the form a session keeps them, so a
        // listener need not ask the controller for either.
        QCOMPARE(finished.last(), (QVariantList{repo, git.sessionRefs()}));
    }

    void failuresLeaveNothingShown_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("status");

        QTest::newRow("an empty field") << "  " << "HEAD|WORKTREE" << "Select a Git repository folder";
        QTest::newRow("an unknown ref") << "repo" << "no-such-ref|HEAD" << "no-such-ref";
        // Git would read a leading "--" as an option, so the text is refused for its form, with a
        // message of its own, unlike the unknown ref above.
        QTest::newRow("an option-like ref") << "repo" << "--output=x|HEAD" << "Not a valid Git ref";
        QTest::newRow("a folder outside any repository") << "." << "HEAD|WORKTREE" << "";
        // HEAD~1 exists in this repository of two commits, so the rows below fail for their form
        // and not for an unknown name. HEAD has a single parent, so even HEAD^@, which stands for
        // one commit here, is refused.
        const QString oneRevision = "A revision field takes one revision, not a range or several";
        QTest::newRow("a range") << "repo" << "HEAD~1..HEAD|HEAD" << oneRevision;
        QTest::newRow("a symmetric range") << "repo" << "HEAD|HEAD~1...HEAD" << oneRevision;
        QTest::newRow("a negated revision") << "repo" << "^HEAD~1|HEAD" << oneRevision;
        QTest::newRow("a revision's parents") << "repo" << "HEAD^@|HEAD" << oneRevision;
        QTest::newRow("two revisions in a field") << "repo" << "HEAD~1 HEAD|WORKTREE" << oneRevision;
        QTest::newRow("the working tree of a bare repository") << "bare" << "HEAD|WORKTREE"
                                                              << "This repository is bare: it has no working tree.";
    }

    // A failed listing drops the list shown before, says why and records nothing; an empty field
    // runs nothing and leaves the list alone.
    void failuresLeaveNothingShown()
    {
        QFETCH(QString, field);
        QFETCH(QString, spec);
        QFETCH(QString, status);
        // The test's temporary folder may lie in a clone (the build's own), and git finds a
        // repository above the folder chosen, whatever ceiling the environment sets.
        QTemporaryDir outside(QStringLiteral("/tmp/git-outside-XXXXXX"));
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        // A listing that works comes first: it puts two changes in the list, so a list that a
        // failure empties can be told from one that was never filled.
        git.setRepository(repo, QString());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);

        // The row's field is a key, not a path: "repo" and "bare" stand for repositories, "." for
        // the folder outside them all. Other text, such as the blanks, goes in as it is.
        git.setRepositoryText(field == "repo" ? repo : field == "bare" ? bare : field == "." ? outside.path() : field);
        git.selectRefs(spec);
        git.refresh();
        // Waits for the end of the run and not for comparisonFinished, which a failed listing does
        // not send. For the blank field nothing runs, so the wait is over at once.
        QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        // The row gives only a part of the status. An empty part is contained in every text, so
        // the second condition still demands that some reason is shown.
        QVERIFY2(git.statusText().contains(status) && !git.statusText().isEmpty(), qPrintable(git.statusText()));
        QCOMPARE(git.changes().isEmpty(), field != "  ");
        // The one signal counted is that of the first, successful listing.
        QCOMPARE(finished.count(), 1);
    }

    void aNewerListingDropsTheStaleOne()
    {
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        git.setRepository(repo, QString());
        git.selectRefs("HEAD~1|HEAD");
        // There is no wait after setRepository, so this second listing starts while the first is
        // still current and takes its place.
        git.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        // The first listing's answer, were it delivered late, would be in by the end of its thread.
        QVERIFY(waitForEveryRunToEnd());
        QCOMPARE(finished.count(), 1);
        // With a single signal, its refs tell which listing it came from: the first would have
        // reported HEAD|WORKTREE.
        QCOMPARE(finished.first().at(1).toString(), "HEAD~1|HEAD");
        QCOMPARE(changesOf(git), (QStringList{"A between.txt", "M kept.txt"}));
    }

    void cancelSaysSoAndKeepsTheList()
    {
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        git.setRepository(repo, QString());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        git.selectRefs("HEAD~1|HEAD");
        git.refresh();
        // Called before the event loop turns again, so the outcome of the listing cannot have been
        // delivered yet, even if git has already finished.
        git.cancel();
        // The run stays current: its outcome still comes and ends it.
        QVERIFY(git.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        QCOMPARE(git.statusText(), "Cancelled");
        // The refs now chosen are HEAD~1 and HEAD, yet the list is still that of the working tree:
        // a cancelled run replaces nothing.
        QCOMPARE(changesOf(git), (QStringList{"D dropped.txt", "M kept.txt"}));
        QCOMPARE(finished.count(), 1);
    }

    void openingAChange_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArrayList>("sides"); // the two files' contents, when they open
        QTest::addColumn<QString>("notice"); // the title of what the user is told instead

        QTest::newRow("changed in the working tree")
            << QString() << "kept.txt" << QByteArrayList{"v2\n", "v3\n"} << QString();
        QTest::newRow("deleted from the working tree: an empty right side")
            << QString() << "dropped.txt" << QByteArrayList{"old\n", ""} << QString();
        QTest::newRow("changed between revisions")
            << "HEAD~1|HEAD" << "kept.txt" << QByteArrayList{"v1\n", "v2\n"} << QString();
        QTest::newRow("added between revisions: an empty left side")
            << "HEAD~1|HEAD" << "between.txt" << QByteArrayList{"", "new\n"} << QString();
        // The refs of the row above turned round: the file added on the way from HEAD~1 to HEAD is
        // deleted on the way back, and its content moves to the left.
        QTest::newRow("deleted between revisions: an empty right side")
            << "HEAD|HEAD~1" << "between.txt" << QByteArrayList{"new\n", ""} << QString();
        QTest::newRow("renamed in the working tree: the old path on the left")
            << "moves" << "e.txt" << QByteArrayList{kMoved, kMoved + "one more\n"} << QString();
        // With the sides turned round, e.txt on the disk is the old path and b.txt in HEAD the new
        // one, so the change is listed under b.txt.
        QTest::newRow("renamed with the working tree on the left")
            << "moves:WORKTREE|HEAD" << "b.txt" << QByteArrayList{kMoved + "one more\n", kMoved} << QString();
        QTest::newRow("renamed between revisions")
            << "moves:HEAD~1|HEAD" << "b.txt" << QByteArrayList{kMoved, kMoved} << QString();
        // The left side is c.txt as it was in HEAD~1, before its "changed" line, which is why both
        // sides are equal.
        QTest::newRow("copied between revisions")
            << "moves:HEAD~1|HEAD" << "d.txt" << QByteArrayList{kCopied, kCopied} << QString();
    }

    void openingAChange()
    {
        QFETCH(QString, spec);
        QFETCH(QString, path);
        QFETCH(QByteArrayList, sides);
        QFETCH(QString, notice);
        // "moves:refs": the repository of moves.
        const bool inMoves = spec.startsWith("moves");
        // Cuts the six characters of "moves:", so "moves:HEAD~1|HEAD" becomes "HEAD~1|HEAD". The
        // bare word "moves" has only five and leaves an empty text, which selects the working
        // tree.
        if (inMoves)
            spec = spec.mid(6);
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        QSignalSpy opened(&git, &GitCompareController::openTextCompare);
        QSignalSpy notices(&git, &GitCompareController::noticeRaised);
        git.setRepository(inMoves ? moves : repo, spec);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // A change that was never assigned has a null status letter. It serves below as the sign
        // that the path was not listed.
        GitChange listed;
        for (const GitChange& change : git.changes()) {
            if (change.path == path)
                listed = change;
        }
        QVERIFY2(!listed.status.isNull(), qPrintable(changesOf(git).join(", ")));
        // The old path has to be passed on from the listing: for a rename or a copy, the left side
        // does not exist under the new name.
        git.openChange(path, listed.status, listed.oldPath);
        QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        QVERIFY(git.statusText().isEmpty());
        if (!notice.isEmpty()) {
            QCOMPARE(opened.count(), 0);
            QCOMPARE(notices.count(), 1);
            const auto told = notices.first().first().value<GitNotice>();
            QCOMPARE(told.kind, GitNotice::Kind::Warning);
            QCOMPARE(told.title, notice);
            return;
        }
        QCOMPARE(notices.count(), 0);
        QCOMPARE(opened.count(), 1);
        // The signal hands over two file paths, left then right, and not the contents. A path
        // missing from one side still gets a file there, an empty one.
        QCOMPARE((QByteArrayList{readTestFile(opened.first().at(0).toString()),
                                 readTestFile(opened.first().at(1).toString())}),
                 sides);
    }

    void sidesComeFromWhereTheyAreAsked_data()
    {
        QTest::addColumn<QString>("repository"); // of the fixtures
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("listedAs"); // "letter path"
        QTest::addColumn<QByteArrayList>("sides");
        QTest::addColumn<QString>("note"); // the status once it opens

        // The two modes git gives a regular file, without and with the owner's right to execute.
        // Where the contents are equal, this note is all that tells the user what changed.
        const QString modeChanged = QString::fromUtf8("Mode changed: 100644 → 100755");
        QTest::newRow("a file in both revisions, a folder on disk now")
            << "kinds" << "r1|r2" << "M a.txt" << QByteArrayList{"one\n", "two\n"} << QString();
        QTest::newRow("a file that became a folder between revisions")
            << "kinds" << "r1|r2" << "D f.txt" << QByteArrayList{"file\n", ""} << QString();
        QTest::newRow("the file in the folder that replaced it")
            << "kinds" << "r1|r2" << "A f.txt/inner.txt" << QByteArrayList{"", "inner\n"} << QString();
        QTest::newRow("a file of HEAD that is a folder on disk")
            << "kinds" << "" << "D a.txt" << QByteArrayList{"two\n", ""} << QString();
        QTest::newRow("untracked, the working tree on the right")
            << "kinds" << "" << "? u.txt" << QByteArrayList{"", "untracked\n"} << QString();
        // An untracked file keeps its "?" when the working tree is on the left; it is not listed
        // as deleted, and its content goes to the left.
        QTest::newRow("untracked, the working tree on the left")
            << "kinds" << "WORKTREE|HEAD" << "? u.txt" << QByteArrayList{"untracked\n", ""} << QString();
        QTest::newRow("only the mode changed between revisions")
            << "kinds" << "r1|r2" << "M m.sh" << QByteArrayList{"echo\n", "echo\n"} << modeChanged;
        QTest::newRow("only the mode changed in the working tree")
            << "kinds" << "" << "M w.sh" << QByteArrayList{"w\n", "w\n"} << modeChanged;
        QTest::newRow("a file became a link") << "kinds" << "r1|r2" << "T l" << QByteArrayList{"x\n", "target"}
                                              << QString::fromUtf8("Type changed: file → link");
        QTest::newRow("a rename, with renames off in the user's settings")
            << "renames" << "HEAD~1|HEAD" << "R b.txt" << QByteArrayList{kMoved, kMoved} << QString();
        QTest::newRow("before the first commit, a file added")
            << "unborn" << "" << "A added.txt" << QByteArrayList{"", "added\n"} << QString();
        QTest::newRow("before the first commit, a file not tracked")
            << "unborn" << "" << "? new.txt" << QByteArrayList{"", "new\n"} << QString();
        // The last name is asked for, number 1499, because a listing that handled only the first
        // batch of names would still get the early ones right.
        QTest::newRow("the last of many files whose mode alone changed")
            << "modes" << "" << "M " + manyModesName(kManyModes - 1) << QByteArrayList{"same\n", "same\n"}
            << modeChanged;
        QTest::newRow("a bare repository's revisions")
            << "bare" << "r1|r2" << "M a.txt" << QByteArrayList{"one\n", "two\n"} << QString();
    }

    // Each side is read where it is asked for: a revision's from the repository alone, whatever
    // the disk holds; the working tree's from the disk, on either side; nothing where the path is
    // not on a side. The user's settings turn no rename into two changes.
    void sidesComeFromWhereTheyAreAsked()
    {
        QFETCH(QString, repository);
        QFETCH(QString, spec);
        QFETCH(QString, listedAs);
        QFETCH(QByteArrayList, sides);
        QFETCH(QString, note);
        // The user's own settings, in a file of the test's: the real ones stay untouched.
        const QString userConfig = dir.filePath("user.gitconfig");
        QVERIFY(writeFileContent(userConfig, "[diff]\n\trenames = false\n"));
        // Takes the place of the user's own global settings for each git started from now on. It
        // turns rename detection off, which the row of the renames repository must not notice.
        qputenv("GIT_CONFIG_GLOBAL", QFile::encodeName(userConfig));
        const QString folder = repository == "kinds" ? kinds
                               : repository == "bare" ? bare
                               : repository == "renames" ? renames
                               : repository == "modes"   ? modes
                                                         : unborn;
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        QSignalSpy opened(&git, &GitCompareController::openTextCompare);
        QSignalSpy notices(&git, &GitCompareController::noticeRaised);
        git.setRepository(folder, spec);
        // A listing that fails never sends its signal, so waiting for that would use up the whole
        // time limit. The end of the run comes either way, and the status can then be reported.
        QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        const QStringList changes = changesOf(git);
        GitChange listed;
        for (const GitChange& change : git.changes()) {
            // The letter is compared along with the path, so a file listed as another kind of
            // change counts as not found.
            if (QString(change.status) + ' ' + change.path == listedAs)
                listed = change;
        }
        if (!listed.status.isNull()) {
            git.openChange(listed.path, listed.status, listed.oldPath);
            QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        }
        // The variable belongs to the whole process and would reach later tests. It is removed
        // before the results are compared, because a failed comparison returns at once.
        qunsetenv("GIT_CONFIG_GLOBAL");
        QVERIFY2(finished.count() == 1, qPrintable(git.statusText()));
        QVERIFY2(!listed.status.isNull(), qPrintable(changes.join(", ") + " / " + git.statusText()));
        QCOMPARE(gitChangeNote(listed), note);
        QCOMPARE(notices.count(), 0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE((QByteArrayList{readTestFile(opened.first().at(0).toString()),
                                 readTestFile(opened.first().at(1).toString())}),
                 sides);
        QCOMPARE(git.statusText(), note);
    }

    // What git sets for the programs its hooks start, or a user has set: git is run on the folder
    // chosen, its own index, objects and settings, as if none were set.
    void theEnvironmentPointsGitNowhereElse_data()
    {
        QTest::addColumn<QStringList>("variables"); // "NAME=value"; %1: the other repository
        QTest::addColumn<QString>("field");         // below the repository of moves
        QTest::newRow("GIT_DIR") << QStringList{"GIT_DIR=%1/.git"} << QString();
        QTest::newRow("GIT_WORK_TREE") << QStringList{"GIT_WORK_TREE=%1"} << QString();
        QTest::newRow("GIT_INDEX_FILE") << QStringList{"GIT_INDEX_FILE=%1/.git/index"} << QString();
        QTest::newRow("GIT_OBJECT_DIRECTORY") << QStringList{"GIT_OBJECT_DIRECTORY=%1/.git/objects"} << QString();
        QTest::newRow("GIT_COMMON_DIR") << QStringList{"GIT_COMMON_DIR=%1/.git"} << QString();
        // A ceiling at the repository's root forbids git to climb from "sub" into it, so with the
        // variable in force no repository would be found.
        QTest::newRow("GIT_CEILING_DIRECTORIES above a subfolder")
            << QStringList{"GIT_CEILING_DIRECTORIES=%2"} << "sub";
        // The three work only together: the count says how many numbered pairs of key and value
        // follow. In force, they would make git compare HEAD with the other repository's files.
        QTest::newRow("GIT_CONFIG_COUNT, KEY and VALUE")
            << QStringList{"GIT_CONFIG_COUNT=1", "GIT_CONFIG_KEY_0=core.worktree", "GIT_CONFIG_VALUE_0=%1"}
            << QString();
        // If this reached git, the rename would fall apart into b.txt deleted and e.txt added.
        QTest::newRow("GIT_CONFIG_PARAMETERS") << QStringList{"GIT_CONFIG_PARAMETERS='diff.renames'='false'"}
                                               << QString();
        QTest::newRow("all of them at once")
            << QStringList{"GIT_DIR=%1/.git", "GIT_WORK_TREE=%1", "GIT_INDEX_FILE=%1/.git/index",
                           "GIT_PREFIX=sub/", "GIT_NAMESPACE=other", "GIT_DISCOVERY_ACROSS_FILESYSTEM=1"}
            << QString();
    }

    void theEnvironmentPointsGitNowhereElse()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, field);
        // Git does not track empty folders, so "sub" adds nothing to the listing. Rows after the
        // first find it there already, which mkpath accepts.
        QVERIFY(QDir().mkpath(moves + "/sub"));
        QList<QByteArray> set;
        for (const QString& variable : std::as_const(variables)) {
            // A copy is filled in because replace changes the text in place and the row's own is
            // const.
            const QString filled = QString(variable).replace("%1", other).replace("%2", moves);
            // Only the first "=" divides name from value, since a value may hold more of them:
            // 'diff.renames'='false' must stay whole.
            const qsizetype equals = filled.indexOf('=');
            set << filled.left(equals).toUtf8();
            qputenv(set.last().constData(), filled.mid(equals + 1).toUtf8());
        }
        // The ceiling the whole test sets (isolateGit) is one of them: it goes for this row too.
        const QByteArray ceiling = qgetenv("GIT_CEILING_DIRECTORIES");
        if (!set.contains("GIT_CEILING_DIRECTORIES"))
            qunsetenv("GIT_CEILING_DIRECTORIES");
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        QSignalSpy opened(&git, &GitCompareController::openTextCompare);
        git.setRepository(field.isEmpty() ? moves : moves + '/' + field, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        // The list and the status are copied now, because opening the file below changes the
        // status and a failure has to report that of the listing.
        QStringList changes = changesOf(git);
        QString status = git.statusText();
        // first() on an empty list is not allowed. With nothing listed the opening is skipped, and
        // the comparison after the clean-up reports it.
        if (!git.changes().isEmpty()) {
            git.openChange("e.txt", git.changes().first().status, git.changes().first().oldPath);
            QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
        }
        for (const QByteArray& name : std::as_const(set))
            qunsetenv(name.constData());
        qputenv("GIT_CEILING_DIRECTORIES", ceiling);
        QCOMPARE(finished.count(), 1);
        QVERIFY2(changes == QStringList{"R e.txt"}, qPrintable(changes.join(", ") + " / " + status));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(readTestFile(opened.first().at(0).toString()), kMoved);
        QCOMPARE(readTestFile(opened.first().at(1).toString()), kMoved + "one more\n");
    }

    // A repository opened at a subfolder, with files of one name at the root and below it: the
    // user's settings change neither the paths listed (from the root, the whole tree, untracked
    // files after them) nor the file opened for a path.
    void userSettingsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("settings"); // "key=value", in the repository's configuration
        QTest::newRow("none") << QStringList();
        QTest::newRow("diff.relative") << QStringList{"diff.relative=true"};
        QTest::newRow("diff.noprefix") << QStringList{"diff.noprefix=true"};
        QTest::newRow("diff.mnemonicPrefix") << QStringList{"diff.mnemonicPrefix=true"};
        QTest::newRow("core.quotePath") << QStringList{"core.quotePath=true"};
        QTest::newRow("color.ui=always") << QStringList{"color.ui=always", "color.diff=always"};
        QTest::newRow("status.relativePaths") << QStringList{"status.relativePaths=true"};
        QTest::newRow("all of them") << QStringList{"diff.relative=true", "diff.noprefix=true",
                                                    "diff.mnemonicPrefix=true", "core.quotePath=true",
                                                    "color.ui=always", "status.relativePaths=true"};
    }

    void userSettingsChangeNothing()
    {
        QFETCH(QStringList, settings);
        // Each row gets a repository of its own, settings-1, settings-2 and so on, because the
        // settings are written into its configuration and would otherwise stay for the next row.
        const QString root = dir.filePath(QString("settings-%1").arg(++serial));
        QVERIFY(QDir().mkpath(root));
        QVERIFY(git(root, {"init", "-q"}));
        // The accented letter matters to core.quotePath: with it on, git's line output puts the
        // path in quotes and writes the letter as \303\251.
        const QString accented = QString::fromUtf8("sub/café.txt");
        // The s.txt at the root is never changed, so it must not be listed. Its content, "root",
        // would show at once if opening sub/s.txt looked up the name in the wrong folder.
        QVERIFY(commitFiles(root, {{"s.txt", "root\n"}, {"sub/s.txt", "sub v1\n"}, {"top.txt", "t1\n"},
                                   {accented, "c1\n"}},
                            "first"));
        QVERIFY(writeFileContent(root + "/sub/s.txt", "sub v2\n"));
        QVERIFY(writeFileContent(root + "/top.txt", "t2\n"));
        QVERIFY(writeFileContent(root + '/' + accented, "c2\n"));
        QVERIFY(writeFileContent(root + "/sub/new.txt", "untracked\n"));
        for (const QString& setting : settings) {
            const qsizetype equals = setting.indexOf('=');
            QVERIFY(git(root, {"config", setting.left(equals), setting.mid(equals + 1)}));
        }
        GitCompareController git;
        QSignalSpy finished(&git, &GitCompareController::comparisonFinished);
        QSignalSpy opened(&git, &GitCompareController::openTextCompare);
        // Opened one level below the root, where relative paths would drop the "sub/" and leave
        // out top.txt.
        git.setRepository(root + "/sub", QString());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(changesOf(git), (QStringList{"M sub/café.txt", "M sub/s.txt", "M top.txt", "? sub/new.txt"}));
        const QList<std::pair<QString, QByteArrayList>> opens{{"sub/s.txt", {"sub v1\n", "sub v2\n"}},
                                                              {"sub/new.txt", {"", "untracked\n"}}};
        for (const auto& [path, sides] : opens) {
            // The spy goes on counting across the loop, so it is emptied to let each opening be
            // checked for exactly one signal.
            opened.clear();
            // Positions 1 and 3 are those of sub/s.txt and sub/new.txt in the list just compared.
            // Neither is a rename, so no old path is given.
            git.openChange(path, git.changes().at(path == "sub/s.txt" ? 1 : 3).status);
            QTRY_VERIFY_WITH_TIMEOUT(!git.isBusy(), 30000);
            QCOMPARE(opened.count(), 1);
            QCOMPARE((QByteArrayList{readTestFile(opened.first().at(0).toString()),
                                     readTestFile(opened.first().at(1).toString())}),
                     sides);
        }
    }

private:
    static constexpr int kManyModes = 1500;
    static QString manyModesName(int i)
    {
        // The number is padded to five digits, 1499 giving "01499", so each name has 72
        // characters. The 1500 names come to 108,000 characters, without the separators between
        // them.
        return QString("mode-%1-with-a-name-long-enough-that-thousands-fill-a-command-line.sh").arg(i, 5, 10, QChar('0'));
    }

    // Long enough that git finds a moved file with a changed line alike.
    inline static const QByteArray kMoved = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n";
    // Shares no line with kMoved, so git cannot take one file for the origin of the other when it
    // pairs moved and copied files.
    inline static const QByteArray kCopied = "copied\nfrom\nhere\nand\nthere\n";
    int serial = 0;
    // Deletes its folder when the test object goes, and with it the repositories and the settings
    // file made below it.
    QTemporaryDir dir;
    // This path and those after it are empty until initTestCase fills them in, and do not change
    // afterwards.
    QString repo;
    QString moves;
    QString kinds;
    QString bare;
    QString renames;
    QString unborn;
    QString modes;
    // Never given to a controller as its repository: it is only what the environment variables
    // point at.
    QString other;
};

// Makes the application object whose event loop the waiting macros turn. Without it the outcomes
// of the background runs would not be delivered.
QTEST_MAIN(GitCompareControllerTest)
#include "tst_gitcomparecontroller.moc"
