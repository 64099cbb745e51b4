// The folder compare's file operations, manual alignment and HTML report, driven through the real
// widget on temporary trees; every question is answered as a user would.

#include "HeadlessBrowser.h"
#include "foldercompare/FolderCompareProbe.h"
#include "ModalAnswers.h"
#include "folder/FolderFixture.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QInputDialog>
#include <QThread>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace {

// Walks the whole tree, nested rows included, and compares the stored relative path, not the shown
// text: the row found for "docs/b.txt" displays just "b.txt". Gives nullptr when no row matches,
// which the tests also use to show that an entry is gone from one side.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& relative)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, FolderRole::RelativeName).toString() == relative)
            return *it;
    }
    return nullptr;
}

// The tests look for pieces of this text with contains(), and the pieces start with a space, as in
// " copy: ", so whatever precedes the operation's name in the log stays out of the check.
QString logOf(FolderCompareWidget& widget)
{
    return FolderCompareProbe(widget).logPanel()->toPlainText();
}

// Makes an answer for a QInputDialog: fill in the text, then accept. The text is captured by value
// because the answer runs later, when the dialog is open, and by then the caller's string may be
// gone.
ModalAnswers::Answer typeText(const QString& text)
{
    return [text](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        input->setTextValue(text);
        input->accept();
    };
}

} // namespace

// The tests share one pattern: build fresh trees, load them into a new widget, run a command
// through the probe, wait with settle(), then check the disk, the rows' roles and the log. A
// ModalAnswers object has to exist before the command that opens the dialog, since a modal dialog
// would otherwise block the test. left and right belong to the trees built last, so a test may use
// them only after makeTrees() or its own setup.
class FolderFileOperationsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Numbers the tree pairs within the one temporary directory. It is raised before use, so the
    // first pair lives under "1", the next under "2", and nothing a test or data row leaves behind
    // shows up in the next one.
    int serial = 0;
    QString left;
    QString right;

    // left:  docs/ (a.txt, b.txt), only-left/ (x.txt, .hidden), a-only.txt
    // right: docs/ (a.txt, extra.txt), b-only.txt
    void makeTrees()
    {
        const QString base = dir.filePath(QString::number(++serial));
        left = base + QStringLiteral("/left");
        right = base + QStringLiteral("/right");
        // Each item is a path and its content, split by "=". The contents matter later: "first" is
        // the 5 bytes the properties test expects, and "first" against "second" makes the manually
        // aligned pair differ.
        QVERIFY(buildTree(left, {"docs/a.txt=same", "docs/b.txt=b", "only-left/x.txt=x", "only-left/.hidden=h",
                                 "a-only.txt=first"}));
        QVERIFY(buildTree(right, {"docs/a.txt=same", "docs/extra.txt=e", "b-only.txt=second"}));
    }

    // Leaves the widget with both sides listed and idle. makeTrees() has to come first because it
    // sets the left and right paths that go into the edits, and the wait at the end keeps a
    // command from starting while the load is still going on.
    void load(FolderCompareWidget& widget)
    {
        makeTrees();
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        settle(widget);
    }

    // Keeps the event loop running until no file operation runs and the controller is idle, both
    // at the same moment, or fails when the QTRY timeout is over. Results on disk, in the rows and
    // in the log are read after it. When nothing was started it passes at once, so it can also
    // follow a refused command.
    static void settle(FolderCompareWidget& widget)
    {
        QTRY_VERIFY(!widget.controller().fileOperationRunning() && !widget.controller().isBusy());
    }

private slots:
    // Runs once before the tests; when it fails, Qt Test runs none of them, so no test works on a
    // temporary directory that could not be made.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A copied pair is compared again from disk: a folder whose copy leaves an extra entry on the
    // destination is still different, a one-sided folder copied across is the same.
    void copyToOtherSideComparesThePairAgain()
    {
        FolderCompareWidget widget;
        load(widget);
        // The same row pointer is read again after the copy, so this test also relies on the row
        // being updated in place and not replaced.
        QTreeWidgetItem* onlyLeft = findItem(FolderCompareProbe(widget).leftTree(), "only-left");
        // The row has nothing on the right yet, so the destination is asked of the widget; the
        // checks below show it to be only-left directly under the right root.
        FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/only-left", FolderCompareProbe(widget).resolvedSidePath(onlyLeft, Side::Right), onlyLeft);
        settle(widget);
        QCOMPARE(readTestFile(right + "/only-left/x.txt"), QByteArray("x"));
        // A folder copied where none was arrives whole, dot-named entries included.
        QCOMPARE(readTestFile(right + "/only-left/.hidden"), QByteArray("h"));
        // The row was left-only before the copy. Its new status comes from the comparison made
        // after the operation.
        QCOMPARE(onlyLeft->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Same));
        // The opposite row has taken the name too, so the entry now shows on both sides.
        QCOMPARE(partnerItem(onlyLeft)->text(0), QStringLiteral("only-left"));
        QVERIFY(logOf(widget).contains(QStringLiteral(" copy: %1/only-left -> %2/only-left").arg(left, right)));

        QTreeWidgetItem* docs = findItem(FolderCompareProbe(widget).leftTree(), "docs");
        FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/docs", right + "/docs", docs);
        settle(widget);
        // The right folder now holds a.txt, b.txt and extra.txt, the left one just a.txt and
        // b.txt. extra.txt has no partner, so docs cannot become the same.
        QCOMPARE(docs->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Different));
        // A copy adds and overwrites but removes nothing from the destination; taking away extra
        // entries is what a mirror does.
        QVERIFY(findItem(FolderCompareProbe(widget).rightTree(), "docs/extra.txt"));
        QCOMPARE(findItem(FolderCompareProbe(widget).rightTree(), "docs/b.txt")->text(0), QStringLiteral("b.txt"));
    }

    // A nested one-sided file copied across gets its folders on the other side, and those folders
    // show on both sides from then on.
    // A copy into a folder present on both sides leaves the source's dot-named entries there as
    // they are, and the log says how many and where.
    void hiddenEntriesLeftAloneAreTold()
    {
        FolderCompareWidget widget;
        load(widget);
        // Written after the load, straight into the source folder. docs exists on both sides, so
        // the copy goes into a folder that is already there, unlike the only-left copy, where the
        // dot-named file goes along.
        QVERIFY(writeFileContent(left + "/docs/.secret", "s"));
        QTreeWidgetItem* docs = findItem(FolderCompareProbe(widget).leftTree(), "docs");
        FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/docs", right + "/docs", docs);
        settle(widget);
        QVERIFY(!QFileInfo::exists(right + "/docs/.secret"));
        // The count is 1 because .secret is the single dot-named entry in left/docs, and the path
        // in the message is the source folder, where the entry remained, not the destination.
        const QString told = QStringLiteral("1 hidden entry was left as it is in %1/docs").arg(left);
        QVERIFY2(logOf(widget).contains(told), qPrintable(logOf(widget)));
    }

    void aNestedCopyGivesItsFoldersTheirOtherSide()
    {
        FolderCompareWidget widget;
        load(widget);
        QTreeWidgetItem* file = findItem(FolderCompareProbe(widget).leftTree(), "only-left/x.txt");
        // copySelectedToSide() takes no path and works from the tree's selection, so the row is
        // made current first.
        FolderCompareProbe(widget).leftTree()->setCurrentItem(file);
        FolderCompareProbe(widget).fileCommands()->copySelectedToSide(Side::Right);
        settle(widget);
        QCOMPARE(readTestFile(right + "/only-left/x.txt"), QByteArray("x"));
        QCOMPARE(file->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Same));
        QTreeWidgetItem* folder = findItem(FolderCompareProbe(widget).leftTree(), "only-left");
        // x.txt is the one listed entry in only-left, so once it is equal on both sides the folder
        // is too. The .hidden file beside it is not listed and does not count against it.
        QCOMPARE(folder->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Same));
        QCOMPARE(partnerItem(folder)->text(0), QStringLiteral("only-left"));
        // The folder's row has to carry the new right path as well, since the folder came into
        // being on disk only as a by-product of copying the file.
        QCOMPARE(folder->data(0, FolderRole::RightPath).toString(), right + "/only-left");
    }

    // The tool-bar copy reports failures once with both counts and each failure's reason, and a
    // failed copy changes nothing.
    void toolBarCopyCountsFailures()
    {
        FolderCompareWidget widget;
        load(widget);
        // Replaces the step that copies a single file, so the failure comes without a full disk.
        // It returns false and fills in the reason; the text given here has to turn up unchanged
        // in the final message.
        widget.controller().setFileCopier([](const QString&, const QString&, QString* reason) {
            *reason = QStringLiteral("disk full");
            return false;
        });
        FolderCompareProbe(widget).leftTree()->setCurrentItem(findItem(FolderCompareProbe(widget).leftTree(), "a-only.txt"));
        // Set up before the command, while the message is awaited after it: the report comes when
        // the operation ends, which may be after copySelectedToSide() has returned.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        FolderCompareProbe(widget).fileCommands()->copySelectedToSide(Side::Right);
        QTRY_VERIFY(answers.allAnswered());
        settle(widget);
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Copy to Right side")});
        // The failure names the target on the right, not the source. One file was tried and
        // failed, hence "0 succeeded, 1 failed".
        QCOMPARE(answers.texts,
                 QStringList{QStringLiteral("Done: 0 succeeded, 1 failed\n%1/a-only.txt: disk full").arg(right)});
        QVERIFY(!QFileInfo::exists(right + "/a-only.txt"));

        // Nothing selected: nothing happens and nothing is asked.
        FolderCompareProbe(widget).rightTree()->clearSelection();
        FolderCompareProbe(widget).fileCommands()->copySelectedToSide(Side::Left);
        // Asked directly, without settle(): waiting first would also pass if an operation had been
        // started and had already ended.
        QVERIFY(!widget.controller().fileOperationRunning());
    }

    // A long copy shows that it works and stops between two files when cancelled: the file in
    // hand is finished, the next is never started, and no failure is reported.
    void aCopyIsCancelledBetweenFiles()
    {
        FolderCompareWidget widget;
        load(widget);
        // Both files differ from their targets: one already the same would not be written again.
        QVERIFY(writeFileContent(left + "/docs/a.txt", "changed"));
        // The copier runs while the test goes on in its own thread, so both values are atomic.
        // They are shared pointers because the controller keeps the copier, and the copier's
        // captures must stay valid for as long as it does.
        auto started = std::make_shared<std::atomic_int>(0);
        auto release = std::make_shared<std::atomic_bool>(false);
        widget.controller().setFileCopier([started, release](const QString& source, const QString& target, QString* reason) {
            ++*started;
            // Holds the first file in the middle of its copy until the test lets go, which gives a
            // fixed moment for the cancel. After that the real copy is made, so the file in hand
            // does get finished.
            while (!release->load())
                QThread::msleep(5);
            return copyPathEntry(source, target, reason);
        });
        QTreeWidgetItem* docs = findItem(FolderCompareProbe(widget).leftTree(), "docs");
        // Watches for any dialog from here on; its empty list of titles further down shows that a
        // cancel is not reported as a failure.
        UnexpectedDialogs unexpected;
        FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/docs", right + "/docs", docs);
        // Waits until the first file is in hand. A cancel before that could stop the operation
        // with nothing started, and the case between two files would not be reached.
        QTRY_COMPARE(started->load(), 1);
        QVERIFY(FolderCompareProbe(widget).statusLabel()->text().startsWith(QStringLiteral("Working...")));
        QVERIFY(FolderCompareProbe(widget).cancelButton()->isEnabled());
        FolderCompareProbe(widget).cancelButton()->click();
        // Released only after the click. The other way round, the copy could go on to the second
        // file before the cancel arrived.
        release->store(true);
        settle(widget);
        // Two files were due, a.txt and b.txt. The counter still being 1 after the operation has
        // ended shows that the second was never started.
        QCOMPARE(started->load(), 1);
        QVERIFY(unexpected.titles.isEmpty());
        QVERIFY(logOf(widget).contains(QStringLiteral(" operation cancelled")));
        QVERIFY(QFileInfo::exists(right + "/docs/a.txt"));
        // b.txt did not exist on the right before, so its absence shows that it was neither copied
        // nor begun.
        QVERIFY(!QFileInfo::exists(right + "/docs/b.txt"));
    }

    // Goes through both answers on the same file: No must leave the file and the log untouched,
    // Yes must remove the file and log it. The first answers live in their own block, so they are
    // gone before the second set takes over.
    void deleteAsksFirst()
    {
        FolderCompareWidget widget;
        load(widget);
        const QString path = left + "/a-only.txt";
        {
            ModalAnswers answers({ModalAnswers::click(QMessageBox::No)});
            FolderCompareProbe(widget).fileCommands()->deletePath(path);
            // Read right after the call: the question is put and answered before deletePath()
            // returns.
            QCOMPARE(answers.texts, QStringList{QStringLiteral("Delete %1?").arg(path)});
        }
        settle(widget);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!logOf(widget).contains(QStringLiteral(" delete: ")));
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        FolderCompareProbe(widget).fileCommands()->deletePath(path);
        settle(widget);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(logOf(widget).contains(QStringLiteral(" delete: %1").arg(path)));
    }

    // A folder goes as the compare listed it: a file edited or added in it since stays, with the
    // folders that hold it, and the delete says so; what was as listed goes. A hidden entry, which
    // the compare never lists, keeps the folder too.
    void aFolderIsDeletedAsListed_data()
    {
        QTest::addColumn<QString>("change");
        // Paths below the left root that must still exist afterwards, in the order in which the
        // test body looks for them, because the two lists are compared element by element. An
        // empty list means that the whole folder goes and no message follows.
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("why");
        const QString changed = QStringLiteral("changed or appeared since the analysis");
        QTest::newRow("nothing changed") << "" << QStringList() << QString();
        QTest::newRow("a hidden file in it") << "hidden" << QStringList{"docs", "docs/a.txt", "docs/b.txt"} << "did not list";
        // The folder is checked whole before anything in it goes: what was listed stays with it.
        const QString unlisted = QStringLiteral("did not list");
        QTest::newRow("a file edited") << "edit" << QStringList{"docs", "docs/a.txt", "docs/b.txt"} << changed;
        QTest::newRow("a file added") << "add" << QStringList{"docs", "docs/a.txt", "docs/b.txt", "docs/new.txt"}
                                      << unlisted;
        QTest::newRow("a folder added")
            << "folder" << QStringList{"docs", "docs/a.txt", "docs/b.txt", "docs/sub", "docs/sub/y.txt"} << unlisted;
    }
    void aFolderIsDeletedAsListed()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, kept);
        QFETCH(QString, why);
        FolderCompareWidget widget;
        // The change is made after this load, so the widget still holds the earlier listing while
        // the disk has moved on.
        load(widget);
        const QString docs = left + "/docs";
        if (change == "hidden")
            QVERIFY(writeFileContent(docs + "/.hidden", "h"));
        // The new text is 24 bytes long where "b" was 1, so the file differs from its listing in
        // size as well, whatever its time stamp says.
        if (change == "edit")
            QVERIFY(writeFileContent(docs + "/b.txt", "edited since the compare"));
        if (change == "add")
            QVERIFY(writeFileContent(docs + "/new.txt", "n"));
        if (change == "folder")
            QVERIFY(buildTree(docs, {"sub/y.txt=y"}));
        // The first answer confirms the question, the second closes the message about what was
        // kept. Both are prepared for each row, though the second is not needed when the delete
        // goes through.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes), ModalAnswers::click(QMessageBox::Ok)});
        FolderCompareProbe(widget).fileCommands()->deletePath(docs);
        settle(widget);
        QStringList remaining;
        for (const char* name : {"docs", "docs/a.txt", "docs/b.txt", "docs/new.txt", "docs/sub", "docs/sub/y.txt"}) {
            if (QFileInfo::exists(left + '/' + QLatin1String(name)))
                remaining << name;
        }
        QCOMPARE(remaining, kept);
        // With nothing kept, the second answer must be left over: had a message appeared after a
        // complete delete, it would have been used up. With something kept, both must be used.
        QCOMPARE(answers.allAnswered(), !kept.isEmpty());
        if (!kept.isEmpty())
            QVERIFY2(answers.texts.last().contains(why), qPrintable(answers.texts.join(' ')));
    }

    // A folder reached through a link below a root may lie anywhere: no operation writes or
    // deletes in it, and the refusal says which link is in the way. The link itself can go.
    void nothingChangesBehindALink_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("delete") << "delete";
        QTest::newRow("copy to the other side") << "copy";
        QTest::newRow("mirror") << "mirror";
    }
    void nothingChangesBehindALink()
    {
        QFETCH(QString, operation);
        FolderCompareWidget widget;
        load(widget);
        // A sibling of left and right under the same numbered directory, so it lies outside both
        // roots and can be reached from them only through the links.
        const QString outside = QFileInfo(left).absolutePath() + "/outside";
        QVERIFY(buildTree(outside, {"kept.txt=k", "x.txt=x"}));
        QVERIFY(QFile::link(outside, left + "/lnk"));
        QVERIFY(QFile::link(outside, right + "/lnk"));
        {
            // The mirror onto the link is allowed and first asks for a confirmation, so it gets
            // Yes. The other two are refused with a message, which needs Ok.
            ModalAnswers answers({ModalAnswers::click(operation == "mirror" ? QMessageBox::Yes : QMessageBox::Ok)});
            if (operation == "delete")
                FolderCompareProbe(widget).fileCommands()->deletePath(left + "/lnk/kept.txt");
            else if (operation == "copy")
                FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/a-only.txt", right + "/lnk/a-only.txt", nullptr);
            else
                FolderCompareProbe(widget).fileCommands()->mirrorToSide(left + "/docs", right + "/lnk", Side::Right);
            QTRY_VERIFY(answers.allAnswered());
            QCOMPARE(answers.texts.size(), 1);
            // The link named is the one on the side that would be changed: the delete works below
            // left/lnk, the copy would write below right/lnk.
            if (operation != "mirror")
                QVERIFY2(answers.texts.at(0).contains(QStringLiteral("reached through the link %1/lnk").arg(
                             operation == "delete" ? left : right)),
                         qPrintable(answers.texts.at(0)));
        }
        settle(widget);
        if (operation == "mirror") {
            // The link is the destination itself: it is replaced by the mirrored folder, and what
            // it led to stays.
            QVERIFY(!QFileInfo(right + "/lnk").isSymLink());
            // The mirrored folder holds exactly what left/docs has. Neither kept.txt nor x.txt is
            // in it, so the contents behind the link were not merged in.
            QCOMPARE(treeState(right + "/lnk"), (QStringList{"a.txt=same", "b.txt=b"}));
        }
        // Holds for all three operations: nothing was deleted there, and a-only.txt did not arrive
        // through the link either.
        QCOMPARE(treeState(outside), (QStringList{"kept.txt=k", "x.txt=x"}));
    }

    void renameTakesOnlyPlainNames_data()
    {
        QTest::addColumn<QString>("typed");
        // A "%1" in the text stands for the left root, which is not known until the trees are
        // built; the test body fills it in.
        QTest::addColumn<QString>("refusal"); // empty: the rename happens
        QTest::newRow("parent folder") << ".." << "Not a valid name: ..";
        QTest::newRow("this folder") << "." << "Not a valid name: .";
        QTest::newRow("a slash") << "sub/x.txt" << "Not a valid name: sub/x.txt";
        QTest::newRow("a backslash") << "sub\\x.txt" << "Not a valid name: sub\\x.txt";
        QTest::newRow("an entry that exists") << "docs" << "Cannot rename: %1/a-only.txt";
        // Where the file system ignores letter case, the new name already leads to the file being
        // renamed. It must not be taken for another entry in the way, as docs is in the row
        // before.
        QTest::newRow("letter case only") << "A-only.txt" << "";
    }
    void renameTakesOnlyPlainNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        FolderCompareWidget widget;
        load(widget);
        const QString path = left + "/a-only.txt";
        QList<ModalAnswers::Answer> steps{typeText(typed)};
        // A refused name brings up a second dialog after the input one, so it needs a second
        // answer; an accepted name does not.
        if (!refusal.isEmpty())
            steps << ModalAnswers::click(QMessageBox::Ok);
        ModalAnswers answers(steps);
        FolderCompareProbe(widget).fileCommands()->renamePath(path, QStringLiteral("a-only.txt"));
        settle(widget);
        if (refusal.isEmpty()) {
            QVERIFY(QFileInfo::exists(left + "/" + typed));
            QVERIFY(logOf(widget).contains(QStringLiteral(" rename: %1 -> %2/%3").arg(path, left, typed)));
        } else {
            // Index 0 belongs to the input dialog and index 1 to the refusal. arg() is applied
            // only where the text has a "%1", since QString warns when there is no place marker to
            // fill.
            QCOMPARE(answers.texts.value(1), refusal.contains(QLatin1String("%1")) ? refusal.arg(left) : refusal);
            QCOMPARE(readTestFile(path), QByteArray("first"));
            // docs is checked in each refused row, because in one of them it is the name that was
            // typed and must not be replaced by the file.
            QVERIFY(QFileInfo(left + "/docs").isDir());
        }
    }

    // The side's read-only flag protects it from every operation that would write into it.
    void readOnlySideIsNotWritten()
    {
        FolderCompareWidget widget;
        load(widget);
        widget.applySessionJson(QJsonObject{{QStringLiteral("rightReadOnly"), true}});
        QTreeWidgetItem* item = findItem(FolderCompareProbe(widget).leftTree(), "a-only.txt");
        const QString target = FolderCompareProbe(widget).resolvedSidePath(item, Side::Right);
        // One Ok for each of the three commands. Delete and mirror normally ask for a Yes or No
        // first; here the refusal has to come in place of that question.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok), ModalAnswers::click(QMessageBox::Ok),
                              ModalAnswers::click(QMessageBox::Ok)});
        FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/a-only.txt", target, item);
        FolderCompareProbe(widget).fileCommands()->deletePath(right + "/b-only.txt");
        FolderCompareProbe(widget).fileCommands()->mirrorToSide(left + "/docs", right + "/docs", Side::Right);
        settle(widget);
        // The texts are in the order of the calls. Each names the path on the right that would
        // have been changed; for the copy and the mirror that is the destination, as the left side
        // may still be read.
        QCOMPARE(answers.texts, QStringList({QStringLiteral("Cannot change %1: its side is read-only.").arg(target),
                                             QStringLiteral("Cannot change %1/b-only.txt: its side is read-only.").arg(right),
                                             QStringLiteral("Cannot change %1/docs: its side is read-only.").arg(right)}));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo::exists(right + "/b-only.txt"));
        // extra.txt has no partner on the left, so a mirror that went ahead would have removed it.
        QVERIFY(QFileInfo::exists(right + "/docs/extra.txt"));
    }

    // The folder chooser starts where the source is; accepting it names the source itself, which
    // is refused and stays.
    void copyOrMoveOntoItselfIsRefused_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy to folder") << false;
        QTest::newRow("move to folder") << true;
    }
    void copyOrMoveOntoItselfIsRefused()
    {
        QFETCH(bool, move);
        FolderCompareWidget widget;
        load(widget);
        // Stands in for the folder dialog and hands back the folder it was told to start in, as if
        // the user had accepted it without choosing another.
        FolderCompareProbe(widget).fileCommands()->setFolderChooser([](const QString&, const QString& start) { return start; });
        const QString source = left + "/only-left";
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        if (move)
            FolderCompareProbe(widget).fileCommands()->moveToFolder(source, QStringLiteral("only-left"));
        else
            FolderCompareProbe(widget).fileCommands()->copyToFolder(source, QStringLiteral("only-left"));
        QTRY_VERIFY(answers.allAnswered());
        settle(widget);
        QCOMPARE(answers.titles, QStringList{move ? QStringLiteral("Move failed") : QStringLiteral("Copy failed")});
        // Only the start of the message is compared, up to the refused path; what follows it is
        // left open.
        QVERIFY(answers.texts.value(0).startsWith((move ? QStringLiteral("Cannot move to: %1") : QStringLiteral("Cannot copy to: %1")).arg(source)));
        // Both files are read back, since a move onto itself that went ahead could lose the
        // source.
        QCOMPARE(readTestFile(source + "/x.txt"), QByteArray("x"));
        QCOMPARE(readTestFile(source + "/.hidden"), QByteArray("h"));
    }

    // The move and the mirror run on the same widget, so the mirror starts from rows the move has
    // already changed. docs takes no part in the move and is still as it was built.
    void moveToOtherSideAndMirror()
    {
        FolderCompareWidget widget;
        load(widget);
        QTreeWidgetItem* onlyLeft = findItem(FolderCompareProbe(widget).leftTree(), "only-left");
        FolderCompareProbe(widget).fileCommands()->moveToOtherSide(left + "/only-left", FolderCompareProbe(widget).resolvedSidePath(onlyLeft, Side::Right));
        settle(widget);
        QVERIFY(!QFileInfo::exists(left + "/only-left"));
        // The folder did not exist on the right, so its dot-named file goes along, as it does with
        // a copy.
        QCOMPARE(readTestFile(right + "/only-left/.hidden"), QByteArray("h"));
        QVERIFY(logOf(widget).contains(QStringLiteral(" move: %1/only-left -> %2/only-left").arg(left, right)));

        // No leaves the destination alone; Yes makes it the source.
        {
            ModalAnswers answers({ModalAnswers::click(QMessageBox::No)});
            FolderCompareProbe(widget).fileCommands()->mirrorToSide(left + "/docs", right + "/docs", Side::Right);
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Confirm mirror sync")});
        }
        settle(widget);
        // Checked after settle(), so a mirror started in spite of the No would have had time to
        // finish and show up here.
        QVERIFY(QFileInfo::exists(right + "/docs/extra.txt"));
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        FolderCompareProbe(widget).fileCommands()->mirrorToSide(left + "/docs", right + "/docs", Side::Right);
        settle(widget);
        // The mirror makes the destination equal to the source in both directions: extra.txt,
        // unknown on the left, goes, and b.txt, missing on the right, arrives.
        QVERIFY(!QFileInfo::exists(right + "/docs/extra.txt"));
        QCOMPARE(readTestFile(right + "/docs/b.txt"), QByteArray("b"));
        QVERIFY(logOf(widget).contains(QStringLiteral(" mirror: %1/docs -> %2/docs").arg(left, right)));
    }

    // Two files of one size and time are the same file by the quick check, which a folder's
    // mirror or copy keeps; where a content compare read them and found them different, the
    // operation writes the file all the same.
    void aPairOfOneSizeAndTimeIsWrittenWhereTheCompareFoundItDifferent_data()
    {
        QTest::addColumn<bool>("contentCompare");
        QTest::addColumn<bool>("mirror");
        // What the right f.txt must contain at the end. The left one holds "new", the right one
        // "old", so "old" means that the file was passed over and "new" that it was written.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("listed, mirror") << false << true << QByteArray("old");
        QTest::newRow("listed, copy") << false << false << QByteArray("old");
        QTest::newRow("compared, mirror") << true << true << QByteArray("new");
        QTest::newRow("compared, copy") << true << false << QByteArray("new");
    }
    void aPairOfOneSizeAndTimeIsWrittenWhereTheCompareFoundItDifferent()
    {
        QFETCH(bool, contentCompare);
        QFETCH(bool, mirror);
        QFETCH(QByteArray, expected);
        const QString base = dir.filePath(QString::number(++serial));
        left = base + QStringLiteral("/left");
        right = base + QStringLiteral("/right");
        // The usual trees do not fit here. "new" and "old" are both 3 bytes long and carry the
        // same time suffix, so size and time cannot tell them apart. g.txt is equal in content too
        // and has to stay "g" in each row.
        QVERIFY(buildTree(left, {"docs/f.txt=new@700", "docs/g.txt=g@700"}));
        QVERIFY(buildTree(right, {"docs/f.txt=old@700", "docs/g.txt=g@700"}));
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        settle(widget);
        // Without this step the rows rest on the listing alone, and the pair passes for equal. The
        // binary compare reads both files and finds the difference, which the operation afterwards
        // has to respect.
        if (contentCompare) {
            widget.startContentCompare(CompareMethod::Binary);
            settle(widget);
        }
        QTreeWidgetItem* docs = findItem(FolderCompareProbe(widget).leftTree(), "docs");
        QVERIFY(docs);
        if (mirror) {
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
            FolderCompareProbe(widget).fileCommands()->mirrorToSide(left + "/docs", right + "/docs", Side::Right);
        } else {
            FolderCompareProbe(widget).fileCommands()->copyToOtherSide(left + "/docs", right + "/docs", docs);
        }
        settle(widget);
        QCOMPARE(readTestFile(right + "/docs/f.txt"), expected);
        QCOMPARE(readTestFile(right + "/docs/g.txt"), QByteArray("g"));
    }

    // Creates a folder through the name dialog, then brings docs up to date in both directions. No
    // answer is prepared for the update, which is expected to run without a question.
    void newFolderAndUpdate()
    {
        FolderCompareWidget widget;
        load(widget);
        {
            ModalAnswers answers({typeText(QStringLiteral("made"))});
            FolderCompareProbe(widget).fileCommands()->createFolder(left + "/docs", true, true);
        }
        settle(widget);
        QVERIFY(QFileInfo(left + "/docs/made").isDir());
        QVERIFY(logOf(widget).contains(QStringLiteral(" new folder: %1/docs/made").arg(left)));

        FolderCompareProbe(widget).fileCommands()->updateBothSides(left + "/docs", right + "/docs");
        settle(widget);
        // Each side receives what it lacked: b.txt goes to the right and extra.txt to the left.
        // Nothing is removed, in contrast to a mirror.
        QCOMPARE(readTestFile(right + "/docs/b.txt"), QByteArray("b"));
        QCOMPARE(readTestFile(left + "/docs/extra.txt"), QByteArray("e"));
        QVERIFY(logOf(widget).contains(QStringLiteral(" update both: %1/docs <-> %2/docs").arg(left, right)));
    }

    void propertiesTellWhatIsThere()
    {
        FolderCompareWidget widget;
        load(widget);
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok), ModalAnswers::click(QMessageBox::Ok)});
        FolderCompareProbe(widget).fileCommands()->showProperties(left + "/a-only.txt");
        FolderCompareProbe(widget).fileCommands()->showProperties(left + "/docs");
        QCOMPARE(answers.titles, QStringList({QStringLiteral("Properties"), QStringLiteral("Properties")}));
        // Formatted in the pattern the dialog uses, so the text can be compared as a whole. The
        // fixture's files carry this fixed time, not the time of the run.
        const QString time = kFixtureTime.toString(QStringLiteral("yyyy/M/d h:mm:ss"));
        QCOMPARE(answers.texts.value(0), QStringLiteral("Path: %1/a-only.txt\nType: File\nSize: 5 bytes\n"
                                                        "Modified: %2\nRead-only: No").arg(left, time));
        // For a folder the size is a fixed marker and not a sum of its files. The path and the
        // time are left out of this check.
        QVERIFY(answers.texts.value(1).contains(QStringLiteral("\nType: Folder\nSize: <folder>\n")));
    }

    void manualAlignmentPairsTwoOneSidedRows()
    {
        FolderCompareWidget widget;
        load(widget);
        {
            // docs/a.txt exists on both sides, so it already has a partner and the command turns
            // it down before offering a choice.
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
            widget.onManualAlign(findItem(FolderCompareProbe(widget).leftTree(), "docs/a.txt"));
            QCOMPARE(answers.texts, QStringList{QStringLiteral(
                                        "Select a left-only or right-only item, then pair it with an item unique on "
                                        "the other side.")});
        }
        // 8 for these trees: docs with a.txt, b.txt and extra.txt, only-left with x.txt, and the
        // two single files at the top. The pairing turns two entries into one, leaving 7.
        const int before = int(FolderCompareProbe(widget).entries().size());
        QStringList offered;
        // Notes what the list offers and takes its last item, a-only.txt, so the result depends on
        // the choice made and not on the first item being preselected.
        ModalAnswers answers({[&offered](QDialog* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            offered = input->comboBoxItems();
            input->setTextValue(offered.last());
            input->accept();
        }});
        // Started from the right-only row: it keeps its place and takes the left entry in.
        QTreeWidgetItem* clicked = findItem(FolderCompareProbe(widget).rightTree(), "b-only.txt");
        widget.onManualAlign(clicked);
        // Just the left-only entries of the clicked row's own level are offered: docs/b.txt is
        // left-only too but lies one level deeper. A folder is in the list although the clicked
        // row is a file.
        QCOMPARE(offered, QStringList({QStringLiteral("only-left  (%1/only-left)").arg(left),
                                       QStringLiteral("a-only.txt  (%1/a-only.txt)").arg(left)}));
        QCOMPARE(int(FolderCompareProbe(widget).entries().size()), before - 1);
        QTreeWidgetItem* leftItem = partnerItem(clicked);
        QCOMPARE(leftItem->text(0), QStringLiteral("a-only.txt"));
        QCOMPARE(clicked->text(0), QStringLiteral("b-only.txt"));
        QCOMPARE(clicked->data(0, FolderRole::LeftPath).toString(), left + "/a-only.txt");
        QCOMPARE(clicked->data(0, FolderRole::RightPath).toString(), right + "/b-only.txt");
        // The left row shows a-only.txt, yet no row of the left tree goes by that relative path
        // any more: the entry now belongs to the row that was clicked.
        QVERIFY(!findItem(FolderCompareProbe(widget).leftTree(), "a-only.txt"));
        QVERIFY(logOf(widget).contains(QStringLiteral(" manual align: a-only.txt <-> b-only.txt")));
        // Compared from disk: the two contents differ.
        QTRY_VERIFY(clicked->data(0, FolderRole::Compared).toBool());
        QCOMPARE(clicked->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Different));

        // Nothing left to pair with at this level.
        ModalAnswers none({ModalAnswers::click(QMessageBox::Ok)});
        // x.txt is left-only, so the command accepts it, but its level is the inside of only-left,
        // and the right side has nothing there.
        widget.onManualAlign(findItem(FolderCompareProbe(widget).leftTree(), "only-left/x.txt"));
        QCOMPARE(none.texts, QStringList{QStringLiteral("No unique items on the other side at this level to pair with.")});

        // A refresh shows the two apart again.
        widget.onRefresh();
        settle(widget);
        // Both rows are looked up afresh by their own relative paths; the pointers from before the
        // refresh are not used again.
        QVERIFY(findItem(FolderCompareProbe(widget).leftTree(), "a-only.txt"));
        QVERIFY(findItem(FolderCompareProbe(widget).rightTree(), "b-only.txt"));
    }

    void reportHoldsEveryEntryEscaped()
    {
        makeTrees();
        // Adds one more file to the left tree that is already built, before the widget loads it.
        // Its name holds the characters HTML must escape, and its 4 bytes give the size looked for
        // in the report.
        QVERIFY(buildTree(left, {"R&D <x>.txt=1234"}));
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        settle(widget);
        widget.startContentCompare(CompareMethod::Binary);
        settle(widget);
        // The 8 entries of the usual trees and the added file. only-left/.hidden is not among
        // them.
        QTRY_COMPARE(int(FolderCompareProbe(widget).entries().size()), 9);
        const QString html = widget.buildHtmlReport();
        QVERIFY(html.contains(QStringLiteral("<td>\U0001F4C4 R&amp;D &lt;x&gt;.txt</td>")));
        QVERIFY(html.contains(QStringLiteral("<tr class=\"status-modified\"><td> docs</td>")));
        // A left-only file: its size on the left, "-" for the missing right side.
        QVERIFY(html.contains(QStringLiteral("</span></td><td>4</td><td>-</td>")));
        // Same is docs/a.txt, different is docs itself. Left only are docs/b.txt, only-left, its
        // x.txt, a-only.txt and the added file; right only are docs/extra.txt and b-only.txt. 1 +
        // 1 + 5 + 2 gives the 9.
        QVERIFY(html.contains(QStringLiteral("Total: 9 items | Same: 1 | Different: 1 | Left only: 5 | Right only: 2")));

        // The export command: a file that cannot be written says so.
        const QString unwritable = dir.filePath(QStringLiteral("missing/out.html"));
        // Settles the file name in advance, in place of a save dialog. The folder "missing" is
        // never created, so the file cannot be opened for writing.
        FolderCompareProbe(widget).chooseSaveFileAs(unwritable);
        {
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
            widget.onExportHtml();
            // The line after the path is left out of the check, as its wording may differ from one
            // system to another.
            QVERIFY(answers.texts.value(0).startsWith(QStringLiteral("Cannot write file: %1\n").arg(unwritable)));
        }
        // Never given any paths, so there is nothing to export. No file name is prepared for it:
        // the message has to come before a file would be asked for.
        FolderCompareWidget empty;
        {
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
            empty.onExportHtml();
            QCOMPARE(answers.texts, QStringList{QStringLiteral("No comparison result to export")});
        }

        const QString report = dir.filePath(QStringLiteral("report-%1.html").arg(serial));
        QString reason;
        // Calls the writer without the command around it: success gives a file for the browser
        // below, failure gives false and a reason and opens no dialog.
        QVERIFY(widget.writeHtmlReport(report, &reason));
        QVERIFY(!widget.writeHtmlReport(dir.filePath(QStringLiteral("missing/out.html")), &reason));
        QVERIFY(!reason.isEmpty());
        // QSKIP leaves the test at this point, so it stands behind the checks that need no
        // browser; those have run in any case.
        if (HeadlessBrowser::program().isEmpty())
            QSKIP("No browser installed to open the report");
        const QString dom = HeadlessBrowser::render(report);
        // The name is still escaped text after the browser has parsed the page. Had it been
        // written raw, "<x>" would have become an element of its own.
        QVERIFY2(dom.contains(QStringLiteral("R&amp;D &lt;x&gt;.txt")), qPrintable(dom.left(400)));
        // One table row for each of the 9 entries, counted in the parsed page, so no row was lost
        // or swallowed by broken markup.
        QCOMPARE(dom.count(QStringLiteral("<tr class=")), 9);
        QVERIFY(dom.contains(QStringLiteral("<div class=\"summary\">Total: 9 items")));
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(FolderFileOperationsTest)
#include "tst_folderfileops.moc"
