/*
 * Drives a merge tab the way a user would, through slots, keys, drops, buttons and dialogs, and
 * compares the merged text, conflict counter, status line, branch panes and saved bytes with
 * results worked out by hand. Three small files written once at the start serve many tests; tests
 * that need other bytes write them under other names or in a folder of their own. A merge finishes
 * in the event loop, so a test starts it, waits for it, and then edits, takes or saves. Dialogs
 * block the call that opens them, so their answers are queued beforehand. Line numbers handed to
 * the probe count from 0, while those in the tab's own messages count from 1.
 */
#include "text/ThreeWayMergeProbe.h"
#include "text/MergedTextEdit.h"
#include "ContextMenus.h"
#include "ModalAnswers.h"
#include "ReadOnlyTarget.h"
#include "TestFiles.h"
#include "core/UiLanguage.h"
#include "diff/TextLines.h"
#include "kit/Theme.h"
#include "textview/DiffRowsView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>

#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The four marker lines in the order a block holds them: left text follows the first, base text
// the second, right text the third, and the fourth closes the block. Expected texts and hand edits
// are built from the same constants, so a changed label has to be changed here as well, and in the
// few tests that spell the markers out as bytes.
const QString kL = QStringLiteral("<<<<<<< LEFT");
const QString kB = QStringLiteral("||||||| BASE");
const QString kS = QStringLiteral("=======");
const QString kR = QStringLiteral(">>>>>>> RIGHT");

// Puts breaks between the lines and none after the last, so a text that ends in a line break needs
// an empty string at the end of its list: {"a", ""} gives "a\n", while {"a"} gives "a".
QString lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n'));
}

// A first save of the merge into `target`, a new file, named in the dialog that asks where; the
// titles of any other dialog that showed.
QStringList firstSaveInto(ThreeWayMergeWidget& w, const QString& target)
{
    // A file left by an earlier row would bring up the question about replacing it, and that title
    // would then be in the returned list.
    QFile::remove(target);
    // Open conflicts in the merge would also bring up a question, so this helper suits merges that
    // leave none. Its callers here merge such inputs and compare the returned list with an empty
    // one.
    UnexpectedDialogs unexpected;
    ModalAnswers answers({ModalAnswers::chooseFile(target)});
    w.onSave();
    return unexpected.titles;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before the
// tests. A slot whose name ends in _data is not a test itself: it fills the table of rows for the
// test of the same name, which then runs once per row. A new test needs its declaration among the
// slots, or it is compiled but not run.
class ThreeWayMergeWidgetTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mergeShowsBranchesAndConflicts();
    void missingOrUnreadableInputsChangeNothing_data();
    void missingOrUnreadableInputsChangeNothing();
    void takesResolveBlocks_data();
    void takesResolveBlocks();
    void handEditsAreParsedAgain_data();
    void handEditsAreParsedAgain();
    void colouringFollowsEdits();
    void navigationWrapsAround_data();
    void navigationWrapsAround();
    void branchPanesShowTheConflictAtTheCursor();
    void theCounterKeepsItsWidth();
    void theFirstTakeActsOnTheFirstConflict_data();
    void theFirstTakeActsOnTheFirstConflict();
    void aTakeResolvesTheBlockTheCounterNames_data();
    void aTakeResolvesTheBlockTheCounterNames();
    void branchPanesGoToTheBlocksPlaceInTheBase();
    void branchPanesOfferNoCopyArrows();
    void saveRoundTripKeepsTheInputsForm_data();
    void saveRoundTripKeepsTheInputsForm();
    void aLineTooLongToEditIsShownCutAndSavedWhole();
    void firstSaveAsksWhereAndConfirmsAnInput_data();
    void firstSaveAsksWhereAndConfirmsAnInput();
    void saveAsksAboutWhatItWouldWrite_data();
    void saveAsksAboutWhatItWouldWrite();
    void bytesThatDidNotDecodeAreWrittenBack();
    void aFailedWriteKeepsTheTextUnsaved();
    void aReadOnlyTargetIsRefusedAndSavedElsewhere();
    void aTargetChangedOnDiskIsAskedAbout_data();
    void aTargetChangedOnDiskIsAskedAbout();
    void unsavedMergedTextIsAskedAbout_data();
    void unsavedMergedTextIsAskedAbout();
    void dropsFillThePaths_data();
    void dropsFillThePaths();
    void browseButtonsFillTheirOwnPath_data();
    void browseButtonsFillTheirOwnPath();
    void swapExchangesTheBranchesOnly();
    void aSecondMergeReplacesARunningOne();
    void takingAnEmptySectionLeavesNoLine_data();
    void takingAnEmptySectionLeavesNoLine();
    void aLargeMergeIsShownAndEditedWhole();
    void theMergedTextReadsWholeWhileItGoesIn();
    void mergedPaneUsesTheComparePanesFont();
    void aLongMergedLineStaysOneRow();
    void branchRowsAreSelectedAndCopied_data();
    void branchRowsAreSelectedAndCopied();
    void counterBadgeIsReadableInBothThemes_data();
    void counterBadgeIsReadableInBothThemes();
    void keysRunTheirCommands_data();
    void keysRunTheirCommands();
    void keysActOnTheShownTabOnly();
    void returnInAPathFieldStartsTheMerge();
    void textsFollowTheInterfaceLanguage_data();
    void textsFollowTheInterfaceLanguage();

private:
    // Helpers stand outside the private slots, since Qt Test would run a helper without
    // parameters, such as writeTwoConflicts, as one more test.
    QString at(const QString& name) const { return dir.filePath(name); }
    // Gives back an empty string when the file could not be written, which is why callers check
    // the result with isEmpty before they go on.
    QString write(const QString& name, const QByteArray& bytes) { return writeTestFile(dir, name, bytes); }
    // base.txt, left.txt, right.txt with two conflicts (lines 2 and 4 of the base) and one change
    // each side makes alone.
    void writeTwoConflicts();
    // Merges base.txt, left.txt and right.txt of another folder.
    static void mergeIn(ThreeWayMergeWidget& w, const QTemporaryDir& inputs);
    // Takes names inside the shared folder, not paths, and comes back once the merge has ended.
    // Without names it merges the three files of writeTwoConflicts, so its result is the text in
    // twoConflicts.
    void merge(ThreeWayMergeWidget& w, const QString& base = QStringLiteral("base.txt"),
               const QString& left = QStringLiteral("left.txt"), const QString& right = QStringLiteral("right.txt"));

    // Holds the shared files for the whole run and is deleted with the test object. No test may
    // write over base.txt, left.txt or right.txt in it, because later tests merge them again;
    // extra files get names of their own, such as rt-base.txt or base3.txt.
    QTemporaryDir dir;
    // Filled once by initTestCase and only read afterwards. Tests refer to its lines by index, so
    // a line added to the shared files moves the numbers in many tables below.
    QStringList twoConflicts; // the merged lines of writeTwoConflicts
};

void ThreeWayMergeWidgetTests::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, so none of them runs against a folder
    // or files that are not there.
    QVERIFY(dir.isValid());
    writeTwoConflicts();
}

void ThreeWayMergeWidgetTests::writeTwoConflicts()
{
    QVERIFY(!write("base.txt", "alpha line one\nbravo line two\ncharlie line three\ndelta line four\necho five\n"
                               "foxtrot six\n")
                 .isEmpty());
    QVERIFY(!write("left.txt", "alpha line one\nbravo line two (left)\ncharlie line three\ndelta line four (left)\n"
                               "echo five\nfoxtrot six\n")
                 .isEmpty());
    QVERIFY(!write("right.txt", "alpha line one\nbravo line two (right)\ncharlie line three\n"
                                "delta line four (right)\necho five\nfoxtrot six (right)\n")
                 .isEmpty());
    twoConflicts = QStringList{"alpha line one",
                               kL, "bravo line two (left)", kB, "bravo line two", kS, "bravo line two (right)", kR,
                               "charlie line three",
                               kL, "delta line four (left)", kB, "delta line four", kS, "delta line four (right)", kR,
                               "echo five", "foxtrot six (right)", ""};
}

void ThreeWayMergeWidgetTests::merge(ThreeWayMergeWidget& w, const QString& base, const QString& left,
                                     const QString& right)
{
    const ThreeWayMergeProbe probe(w);
    // The paths go in before onMerge, which reads them when it starts.
    probe.setPaths(at(base), at(left), at(right));
    w.onMerge();
    // The merge is still running when onMerge returns. Checks made without this wait would see the
    // old text, and the merged pane would still be read-only.
    probe.waitForMerge();
}

void ThreeWayMergeWidgetTests::mergeIn(ThreeWayMergeWidget& w, const QTemporaryDir& inputs)
{
    const ThreeWayMergeProbe probe(w);
    // The same steps as in merge, but with files the calling test owns, so it can save over its
    // inputs or change them on disk without harm to the shared ones.
    probe.setPaths(inputs.filePath("base.txt"), inputs.filePath("left.txt"), inputs.filePath("right.txt"));
    w.onMerge();
    probe.waitForMerge();
}

void ThreeWayMergeWidgetTests::keysRunTheirCommands_data()
{
    // The values of a row are matched to the columns by position and must have exactly the
    // column's type. A plain string literal is accepted for a QString column, but an enum value is
    // not accepted for an int column, hence the int casts in other tables.
    QTest::addColumn<bool>("merged");   // whether the two conflicts were merged first
    QTest::addColumn<int>("cursorLine"); // of the merged text, before the key
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("line1"); // line 1 of the merged text after the key
    QTest::addColumn<QString>("status");
    const QString marker = kL;
    for (const char* key : {"F8", "Alt+Down"})
        QTest::newRow(qPrintable(QStringLiteral("%1 goes to the next conflict").arg(QLatin1String(key))))
            << true << 1 << QKeySequence(QString::fromLatin1(key)) << "Conflict 2 of 2" << marker << "Ready";
    for (const char* key : {"F7", "Shift+F8", "Alt+Up"})
        QTest::newRow(qPrintable(QStringLiteral("%1 goes to the previous conflict").arg(QLatin1String(key))))
            << true << 9 << QKeySequence(QString::fromLatin1(key)) << "Conflict 1 of 2" << marker << "Ready";
    QTest::newRow("Ctrl+1 takes left") << true << 1 << QKeySequence(QStringLiteral("Ctrl+1")) << "Conflict 1 of 1"
                                       << "bravo line two (left)" << "Editing — 1 conflict(s) left";
    QTest::newRow("Ctrl+2 takes base") << true << 1 << QKeySequence(QStringLiteral("Ctrl+2")) << "Conflict 1 of 1"
                                       << "bravo line two" << "Editing — 1 conflict(s) left";
    QTest::newRow("Ctrl+3 takes right") << true << 1 << QKeySequence(QStringLiteral("Ctrl+3")) << "Conflict 1 of 1"
                                        << "bravo line two (right)" << "Editing — 1 conflict(s) left";
    // Without a merge the merged text is empty and the counter says nothing. The key must still
    // answer, in the status line, and must not open a file dialog, which would hold the test up.
    QTest::newRow("Ctrl+S before a merge says there is nothing to save")
        << false << 0 << QKeySequence(QStringLiteral("Ctrl+S")) << "" << ""
        << "Nothing to save: the merged text has no unsaved changes";
}

// The keys act on the tab's window whichever of its controls has the focus.
void ThreeWayMergeWidgetTests::keysRunTheirCommands()
{
    QFETCH(bool, merged);
    QFETCH(int, cursorLine);
    QFETCH(QKeySequence, key);
    QFETCH(QString, counter);
    QFETCH(QString, line1);
    QFETCH(QString, status);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    w.show();
    w.activateWindow();
    // Shortcuts fire only in the active window, so a key sent before the window system has
    // activated this one would be lost and the row would fail for no fault of the tab.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (merged)
        merge(w);
    probe.putCursorOn(cursorLine);
    probe.mergedEdit()->setFocus();
    // The focus is in the merged pane, an editor with key handling of its own. The row passes only
    // if the tab's command gets the key and not the editor.
    QTest::keySequence(probe.mergedEdit(), key);
    QCOMPARE(probe.counter()->text(), counter);
    // value(1) gives an empty string when there is no second line, which is what the row without a
    // merge expects; at(1) would be out of range there.
    QCOMPARE(probe.merged().split(QLatin1Char('\n')).value(1), line1);
    QCOMPARE(probe.status(), status);
}

// Two merge tabs in one window bind the same keys: only the tab shown takes them.
void ThreeWayMergeWidgetTests::keysActOnTheShownTabOnly()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Both tabs are children of one window, so the same key is bound twice in it. Were both
    // bindings live, Qt would report the key as ambiguous and run neither command.
    auto* shown = new ThreeWayMergeWidget(&window);
    auto* hidden = new ThreeWayMergeWidget(&window);
    layout->addWidget(shown);
    layout->addWidget(hidden);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    merge(*shown);
    merge(*hidden);
    // Hidden only after both merges, so that both tabs hold the same text with the cursor on the
    // same block. The key is then the one thing that can set their counters apart.
    hidden->hide();
    ThreeWayMergeProbe(*shown).putCursorOn(1);
    ThreeWayMergeProbe(*hidden).putCursorOn(1);
    QTest::keySequence(ThreeWayMergeProbe(*shown).mergedEdit(), QKeySequence(QStringLiteral("F8")));
    QCOMPARE(ThreeWayMergeProbe(*shown).counter()->text(), QStringLiteral("Conflict 2 of 2"));
    // The hidden tab must still name its first block, which shows that the key did not reach it.
    QCOMPARE(ThreeWayMergeProbe(*hidden).counter()->text(), QStringLiteral("Conflict 1 of 2"));
}

void ThreeWayMergeWidgetTests::returnInAPathFieldStartsTheMerge()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    probe.setPaths(at("base.txt"), at("left.txt"), at("right.txt"));
    // The merge has to start from the key alone: this test does not call onMerge, so the wait and
    // the comparison below rest on what Return set off.
    QTest::keyClick(probe.branchEdit(Side::Right), Qt::Key_Return);
    probe.waitForMerge();
    QCOMPARE(probe.merged(), lines(twoConflicts));
}

// Walks through one good merge from the empty tab to the shown result. The state before the merge
// is checked first, because an empty counter and a counter that reached zero have to look
// different.
void ThreeWayMergeWidgetTests::mergeShowsBranchesAndConflicts()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    QCOMPARE(probe.status(), QStringLiteral("Ready"));
    // Before a merge the counter has nothing to count: no green "all resolved".
    QCOMPARE(probe.counter()->text(), QString());
    QCOMPARE(probe.counter()->styleSheet(), QString());
    QCOMPARE(probe.counter()->toolTip(), QStringLiteral("No merge has run yet"));
    // The spies are set up before the merge, so the counts further down include whatever this
    // merge emitted.
    QSignalSpy titles(&w, &ThreeWayMergeWidget::tabTitleChanged);
    QSignalSpy finished(&w, &ThreeWayMergeWidget::comparisonFinished);
    // The spaces around two of the paths must be trimmed before the files are read. The last check
    // of this test sees the paths without them, so the trimmed form is also what goes out with the
    // signal.
    probe.setPaths(QStringLiteral("  ") + at("base.txt"), at("left.txt"), at("right.txt") + QStringLiteral(" "));
    w.onMerge();
    probe.waitForMerge();

    QCOMPARE(probe.merged(), lines(twoConflicts));
    QCOMPARE(probe.conflictCount(), 2);
    // The first conflict is current at once: framed, named, and what a take acts on.
    QCOMPARE(probe.counter()->text(), QStringLiteral("Conflict 1 of 2"));
    QCOMPARE(probe.cursorLine(), 1);
    QCOMPARE(probe.framed(), std::make_pair(1, 7));
    QVERIFY(probe.counter()->styleSheet().contains(QLatin1String("#b22222")));
    QCOMPARE(probe.counter()->toolTip(), QStringLiteral("2 conflicts still unresolved"));
    QCOMPARE(probe.status(), QStringLiteral("Ready"));
    QVERIFY(!w.hasUnsavedChanges());
    // Each branch pane shows the branch's own lines aligned against the base.
    QCOMPARE(ThreeWayMergeProbe::branchTexts(probe.leftPane()),
             (QStringList{"alpha line one", "bravo line two (left)", "charlie line three", "delta line four (left)",
                          "echo five", "foxtrot six", ""}));
    // A line that the branch changed slightly stays one row, marked as modified, not a removed row
    // and an added one. The row numbers of these small files therefore equal the base's line
    // numbers, which other tests count on.
    QCOMPARE(probe.rightPane()->rows().value(1).kind, DiffLineKind::Modified);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("left.txt  ⇔  right.txt"));
    QCOMPARE(finished.count(), 1);
    // The signal carries base, left and right in this order.
    QCOMPARE(finished.at(0), (QVariantList{at("base.txt"), at("left.txt"), at("right.txt")}));
}

void ThreeWayMergeWidgetTests::missingOrUnreadableInputsChangeNothing_data()
{
    // The names are turned into paths in the shared folder by the test, except the empty one,
    // which stays empty. Turned into a path it would name the folder itself, and the row would
    // check another failure.
    QTest::addColumn<QStringList>("paths"); // base, left, right after a first good merge
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("big");
    QTest::newRow("an empty path") << QStringList{"base.txt", "", "right.txt"} << "Missing files"
                                   << "Select base, left, and right files first.";
    QTest::newRow("a missing base file") << QStringList{"gone.txt", "left.txt", "right.txt"} << "Read failed"
                                         << "Cannot read base file: File does not exist";
    // The base file is readable in this row, so the message has to name the input that failed and
    // not simply the first one.
    QTest::newRow("a missing left file") << QStringList{"base.txt", "gone.txt", "right.txt"} << "Read failed"
                                         << "Cannot read left file: File does not exist";
    QTest::newRow("a right file over the limit") << QStringList{"base.txt", "left.txt", "big.txt"} << "Read failed"
                                                 << "Cannot read right file: File too large (>50 MB)";
}

void ThreeWayMergeWidgetTests::missingOrUnreadableInputsChangeNothing()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // One byte over the limit, the smallest size that must be refused.
    QVERIFY(!sparseTestFile(dir, QStringLiteral("big.txt"), kMergeFileLimitBytes + 1).isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    // A good merge comes first, so that there is a result to lose. The checks at the end then show
    // that a failed merge left text, conflicts and signals as they were.
    merge(w);
    // Spies made after the good merge start at zero, so the one title and one finished signal it
    // sent are not counted.
    QSignalSpy titles(&w, &ThreeWayMergeWidget::tabTitleChanged);
    QSignalSpy finished(&w, &ThreeWayMergeWidget::comparisonFinished);
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    const auto path = [this](const QString& name) { return name.isEmpty() ? QString() : at(name); };
    probe.setPaths(path(paths.at(0)), path(paths.at(1)), path(paths.at(2)));
    w.onMerge();
    probe.waitForMerge();
    // The reading is part of the running merge, so the box may come up only while the event loop
    // runs. The comparison is therefore repeated until the title is there or the time is up.
    QTRY_COMPARE(answers.titles, QStringList{title});
    QCOMPARE(answers.texts, QStringList{text});
    QCOMPARE(probe.merged(), lines(twoConflicts));
    QCOMPARE(probe.conflictCount(), 2);
    QCOMPARE(titles.count(), 0);
    QCOMPARE(finished.count(), 0);
}

// A step of the form "line N" puts the cursor on that line, and the other steps are slots called
// by name. Rows that should end in a refusal list the title of the box, and the other rows leave
// the list empty. A cursor line of -1 means that the row does not check it.
void ThreeWayMergeWidgetTests::takesResolveBlocks_data()
{
    QTest::addColumn<QStringList>("steps"); // "line N" puts the cursor, the others name a slot
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<QStringList>("boxes");

    const QStringList head{"alpha line one"};
    const QStringList second{kL, "delta line four (left)", kB, "delta line four", kS, "delta line four (right)", kR};
    const QStringList tail{"echo five", "foxtrot six (right)", ""};
    QTest::newRow("left on the first block, the cursor goes to the next")
        << QStringList{"line 3", "onTakeLeft"}
        << (head + QStringList{"bravo line two (left)", "charlie line three"} + second + tail)
        << "Conflict 1 of 1" << "Editing — 1 conflict(s) left" << 3 << QStringList();
    QTest::newRow("then right on the remaining one")
        << QStringList{"line 1", "onTakeLeft", "onTakeRight"}
        << (head + QStringList{"bravo line two (left)", "charlie line three", "delta line four (right)"} + tail)
        << "Conflicts left: 0" << "Editing — 0 conflict(s) left" << 3 << QStringList();
    QTest::newRow("base on the last block")
        << QStringList{"line 15", "onTakeBase"}
        << (head + twoConflicts.mid(1, 8) + QStringList{"delta line four"} + tail) << "Conflict 1 of 1"
        << "Editing — 1 conflict(s) left" << 1 << QStringList();
    QTest::newRow("take with the cursor outside every block asks for one")
        << QStringList{"line 8", "onTakeRight"} << twoConflicts << "Conflicts left: 2" << "Ready" << 8
        << QStringList{QStringLiteral("Take a section")};
    // Taking everything from one side settles the blocks only. The last line keeps the right
    // branch's change even when all left sections are taken, because it was merged without a
    // conflict.
    QTest::newRow("all left") << QStringList{"onTakeLeftAll"}
                              << (head + QStringList{"bravo line two (left)", "charlie line three",
                                                     "delta line four (left)"} + tail)
                              << "Conflicts left: 0" << "Editing — 0 conflict(s) left" << -1 << QStringList();
    QTest::newRow("all right") << QStringList{"onTakeRightAll"}
                               << (head + QStringList{"bravo line two (right)", "charlie line three",
                                                      "delta line four (right)"} + tail)
                               << "Conflicts left: 0" << "Editing — 0 conflict(s) left" << -1 << QStringList();
}

void ThreeWayMergeWidgetTests::takesResolveBlocks()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, merged);
    QFETCH(QString, counter);
    QFETCH(QString, status);
    QFETCH(int, cursorLine);
    QFETCH(QStringList, boxes);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    // One reply is ready for the row that is refused. In the other rows it stays unused, and the
    // list of titles checked below must then be empty.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("line ")))
            probe.putCursorOn(step.mid(5).toInt());
        else
            QVERIFY(QMetaObject::invokeMethod(&w, step.toLatin1().constData()));
    }
    // Compared as one string, so a missing or extra line break at a block's edge fails the row as
    // well.
    QCOMPARE(probe.merged(), lines(merged));
    QCOMPARE(probe.counter()->text(), counter);
    QCOMPARE(probe.status(), status);
    if (cursorLine >= 0)
        QCOMPARE(probe.cursorLine(), cursorLine);
    QCOMPARE(answers.titles, boxes);
    // Text becomes unsaved exactly in the rows where a take went through, which are the rows
    // without a box.
    QCOMPARE(w.hasUnsavedChanges(), boxes.isEmpty());
}

void ThreeWayMergeWidgetTests::handEditsAreParsedAgain_data()
{
    QTest::addColumn<int>("line");    // of the merged text of two conflicts
    QTest::addColumn<QString>("typed"); // replaces that line
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("conflicts");

    const QString mismatch = QStringLiteral("Conflict markers do not match: %1 (line %2)");
    QTest::newRow("the last closing marker deleted")
        << 15 << "" << QStringLiteral("Conflict markers not closed (>>>>>>> RIGHT is missing)") << "Conflict markers unreadable" << 0;
    QTest::newRow("a second opening marker in a left section")
        << 10 << kL << mismatch.arg(QStringLiteral("nested left conflict marker")).arg(11) << "Conflict markers unreadable"
        << 0;
    QTest::newRow("a separator in a right section")
        << 6 << kS << mismatch.arg(QStringLiteral("nested marker in the right section")).arg(7) << "Conflict markers unreadable"
        << 0;
    // A separator has seven equal signs. The longer line is ordinary right text, so both blocks
    // stay and the cursor is still in the first.
    QTest::newRow("eight equal signs there are text") << 6 << "========" << "Editing — 2 conflict(s) left"
                                                      << "Conflict 1 of 2" << 2;
    QTest::newRow("an edit outside the blocks") << 8 << "charlie edited" << "Editing — 2 conflict(s) left"
                                                << "Conflicts left: 2" << 2;
    QTest::newRow("the separator of a block typed over")
        << 13 << "delta merged" << mismatch.arg(QStringLiteral("closing marker too early (the ======= was skipped)")).arg(16)
        << "Conflict markers unreadable" << 0;
    // Without an opening marker the rest of the block is plain text outside any block, so only the
    // first conflict counts. The cursor is no longer in a block, hence "Conflicts left: 1" and no
    // position.
    QTest::newRow("the opening marker of a block typed over: its other markers are ignored")
        << 9 << "delta merged" << "Editing — 1 conflict(s) left" << "Conflicts left: 1" << 1;
}

void ThreeWayMergeWidgetTests::handEditsAreParsedAgain()
{
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(QString, counter);
    QFETCH(int, conflicts);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    // The checks follow at once, without a wait, so the new parse must be done by the time the
    // edit returns.
    probe.retypeLine(line, typed);
    QCOMPARE(probe.status(), status);
    QCOMPARE(probe.counter()->text(), counter);
    QCOMPARE(probe.conflictCount(), conflicts);
    // Where the markers cannot be read, the counter's short text does not say why. Its tooltip
    // gives the same reason as the status line.
    if (conflicts == 0)
        QCOMPARE(probe.counter()->toolTip(), status);
    QVERIFY(w.hasUnsavedChanges());
}

// The background a merged line is painted with; invalid for a plain line.
static QColor lineBackground(QPlainTextEdit* edit, int line)
{
    // Reads the formats laid over the line's layout, not the character formats stored in the
    // document. The first range stands for the whole line, which fits lines coloured from end to
    // end in one colour.
    const QList<QTextLayout::FormatRange> formats = edit->document()->findBlockByNumber(line).layout()->formats();
    return formats.isEmpty() ? QColor() : formats.first().format.background().color();
}

// Only the lines whose class an edit changed are coloured again, and those are.
void ThreeWayMergeWidgetTests::colouringFollowsEdits()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    // The colours in this test are those of the light theme, so a test that switches the theme
    // must switch it back before it ends.
    const QColor rightText(235, 252, 235);
    QCOMPARE(lineBackground(probe.mergedEdit(), 14), rightText);
    QCOMPARE(lineBackground(probe.mergedEdit(), 16), QColor());
    probe.retypeLine(15, QStringLiteral("no longer a marker"));
    QCOMPARE(lineBackground(probe.mergedEdit(), 15), rightText);
    QCOMPARE(lineBackground(probe.mergedEdit(), 16), rightText);
    probe.retypeLine(15, kR);
    QCOMPARE(lineBackground(probe.mergedEdit(), 15), QColor(190, 240, 195));
    QCOMPARE(lineBackground(probe.mergedEdit(), 16), QColor());
    // A line typed in above every block moves the blocks down, with their colours.
    probe.putCursorOn(0);
    probe.type(QStringLiteral("new first line\n"));
    QCOMPARE(lineBackground(probe.mergedEdit(), 0), QColor());
    QCOMPARE(lineBackground(probe.mergedEdit(), 2), QColor(255, 190, 200));
    QCOMPARE(lineBackground(probe.mergedEdit(), 17), QColor());
}

void ThreeWayMergeWidgetTests::navigationWrapsAround_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("to");
    QTest::newRow("next from the first") << 2 << "onNextConflict" << 9;
    QTest::newRow("next from the last wraps to the first") << 12 << "onNextConflict" << 1;
    QTest::newRow("previous from the first wraps to the last") << 1 << "onPrevConflict" << 9;
    QTest::newRow("previous from the last") << 15 << "onPrevConflict" << 1;
    QTest::newRow("next from outside goes to the first") << 8 << "onNextConflict" << 1;
    QTest::newRow("previous from outside goes to the last") << 0 << "onPrevConflict" << 9;
}

void ThreeWayMergeWidgetTests::navigationWrapsAround()
{
    QFETCH(int, from);
    QFETCH(QString, slot);
    QFETCH(int, to);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    probe.putCursorOn(from);
    QVERIFY(QMetaObject::invokeMethod(&w, slot.toLatin1().constData()));
    QCOMPARE(probe.cursorLine(), to);
    // The cursor must land at the start of the opening marker and not keep the column it had.
    QCOMPARE(probe.mergedEdit()->textCursor().positionInBlock(), 0);
}

// The branch panes keep their diff colours; inside a block they mark that block's sections.
void ThreeWayMergeWidgetTests::branchPanesShowTheConflictAtTheCursor()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    probe.putCursorOn(10);
    QCOMPARE(probe.leftPane()->highlightFirst(), 3);
    QCOMPARE(probe.leftPane()->highlightLast(), 3);
    QCOMPARE(probe.rightPane()->highlightFirst(), 3);
    probe.putCursorOn(8);
    // Between the blocks nothing is marked, and -1 stands for no row.
    QCOMPARE(probe.leftPane()->highlightFirst(), -1);
    QCOMPARE(probe.rightPane()->highlightFirst(), -1);
    // Marking a block adds no rows: six lines and the empty one after the final break make seven.
    QCOMPARE(probe.leftPane()->rows().size(), 7);
}

// Whatever the counter says, the buttons after it stay where they are, and its text fits.
void ThreeWayMergeWidgetTests::theCounterKeepsItsWidth()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    w.resize(1200, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    merge(w);
    QToolButton* previous = nullptr;
    // The button is found by its label, and it stands after the counter in the row, so its place
    // moves as soon as the counter's width does.
    for (QToolButton* button : w.findChildren<QToolButton*>()) {
        if (button->text() == QLatin1String("Prev"))
            previous = button;
    }
    QVERIFY(previous);
    QLabel* counter = probe.counter();
    QStringList texts;
    QSet<int> widths;
    QSet<int> buttonPlaces;
    // Notes text, width and button place for one state of the counter. Pending events are handled
    // first, because a new text changes the layout only when the event loop gets to it. Sets hold
    // the numbers, so equal values in different states leave one entry.
    const auto look = [&]() {
        QCoreApplication::processEvents();
        texts << counter->text();
        widths << counter->width();
        buttonPlaces << previous->mapTo(&w, QPoint(0, 0)).x();
        QVERIFY2(counter->sizeHint().width() <= counter->width(), qPrintable(counter->text()));
    };
    look();
    probe.putCursorOn(8);
    look();
    probe.putCursorOn(1);
    w.onTakeLeft();
    look();
    QCOMPARE(texts, (QStringList{"Conflict 1 of 2", "Conflicts left: 2", "Conflict 1 of 1"}));
    // Checked before the next edit on purpose: the longer warning text may need a wider label, and
    // only the three ordinary texts have to share one width.
    QCOMPARE(widths.size(), 1);
    QCOMPARE(buttonPlaces.size(), 1);
    // Markers that no longer parse: the longer text is shown whole.
    probe.retypeLine(0, kL);
    look();
    QCOMPARE(texts.constLast(), QStringLiteral("Conflict markers unreadable"));
}

void ThreeWayMergeWidgetTests::theFirstTakeActsOnTheFirstConflict_data()
{
    QTest::addColumn<int>("linesAbove"); // equal lines above the first conflict
    QTest::addColumn<QString>("take");
    QTest::addColumn<QString>("taken");
    QTest::newRow("left, near the top") << 1 << "onTakeLeft" << "L1";
    QTest::newRow("base, near the top") << 1 << "onTakeBase" << "b1";
    // With 5000 lines above, the block is beyond the part of the text that goes into the pane
    // first. The cursor can be put on it only once its line is there.
    QTest::newRow("right, below the lines the pane takes first") << 5000 << "onTakeRight" << "R1";
}

// Right after the result is shown, with nothing clicked or stepped to, a take resolves the first
// conflict without asking where, and the next one becomes current.
void ThreeWayMergeWidgetTests::theFirstTakeActsOnTheFirstConflict()
{
    QFETCH(int, linesAbove);
    QFETCH(QString, take);
    QFETCH(QString, taken);
    QByteArray above;
    // The numbered lines are the same in all three files but differ from one another, so the merge
    // can match them in just one way.
    for (int i = 0; i < linesAbove; ++i)
        above += "same " + QByteArray::number(i) + '\n';
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", above + "b1\nc\nb2\nd\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", above + "L1\nc\nL2\nd\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", above + "R1\nc\nR2\nd\n").isEmpty());
    UnexpectedDialogs unexpected;
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    mergeIn(w, inputs);
    QCOMPARE(probe.conflictCount(), 2);
    QCOMPARE(probe.counter()->text(), QStringLiteral("Conflict 1 of 2"));
    // With lines counted from 0, the number of lines above the block is also the line on which it
    // starts.
    QCOMPARE(probe.cursorLine(), linesAbove);

    QVERIFY(QMetaObject::invokeMethod(&w, take.toLatin1().constData()));
    // A take without a current block would ask where to act. An empty list of dialogs shows that
    // the first conflict was current without a click or a step.
    QCOMPARE(unexpected.titles, QStringList());
    QCOMPARE(probe.conflictCount(), 1);
    QCOMPARE(probe.mergedEdit()->document()->findBlockByNumber(linesAbove).text(), taken);
    QCOMPARE(probe.counter()->text(), QStringLiteral("Conflict 1 of 1"));
    // The block left over is told by its base text "b2", so the first one was resolved and not the
    // other.
    QCOMPARE(probe.conflict(0).base, QStringList{QStringLiteral("b2")});
}

void ThreeWayMergeWidgetTests::aTakeResolvesTheBlockTheCounterNames_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("named"); // before each take: "<block's base>: <counter>"
    QTest::addColumn<QStringList>("merged");
    // The first block is current as soon as the result is shown.
    const QStringList nexts{"onTakeRight", "onNextConflict", "onTakeLeft", "onNextConflict", "onTakeBase"};
    // A take moves on to the next block itself: a Next after it skips one, as the counter shows.
    QTest::newRow("Next between the takes")
        << nexts << QStringList{"b1: Conflict 1 of 3", "b3: Conflict 2 of 2", "b2: Conflict 1 of 1"}
        << QStringList{"a", "R1", "c", "b2", "d", "L3", "e", ""};
    QTest::newRow("takes one after the other")
        << QStringList{"onTakeRight", "onTakeLeft", "onTakeBase"}
        << QStringList{"b1: Conflict 1 of 3", "b2: Conflict 1 of 2", "b3: Conflict 1 of 1"}
        << QStringList{"a", "R1", "c", "L2", "d", "b3", "e", ""};
    // From the first block, Previous wraps to b3. After that take no block follows, so the one
    // before it, b2, becomes current, and the next Previous goes from there to b1. That is why the
    // second take is named "Conflict 1 of 2" and b2 is still open at the end.
    QTest::newRow("Previous from the last wraps")
        << QStringList{"onPrevConflict", "onTakeLeft", "onPrevConflict", "onTakeRight"}
        << QStringList{"b3: Conflict 3 of 3", "b1: Conflict 1 of 2"}
        << QStringList{"a", "R1", "c", kL, "L2", kB, "b2", kS, "R2", kR, "d", "L3", "e", ""};
}

// The block a take acts on is the one the counter names and the merged pane frames, and both
// branch panes mark its place, which is the same base line in each.
void ThreeWayMergeWidgetTests::aTakeResolvesTheBlockTheCounterNames()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, named);
    QFETCH(QStringList, merged);
    write("base3.txt", "a\nb1\nc\nb2\nd\nb3\ne\n");
    write("left3.txt", "a\nL1\nc\nL2\nd\nL3\ne\n");
    write("right3.txt", "a\nR1\nc\nR2\nd\nR3\ne\n");
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w, QStringLiteral("base3.txt"), QStringLiteral("left3.txt"), QStringLiteral("right3.txt"));
    QCOMPARE(probe.conflictCount(), 3);
    const QStringList base{"a", "b1", "c", "b2", "d", "b3", "e"};
    QStringList seen;
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("onTake"))) {
            // "Conflict 2 of 3" splits into four words, and the second is the position counted
            // from 1. "Conflicts left: 3" has three words, so the size check also fails when no
            // block is current.
            const QStringList counter = probe.counter()->text().split(QLatin1Char(' '));
            QCOMPARE(counter.size(), 4);
            const ConflictBlock& block = probe.conflict(counter.at(1).toInt() - 1);
            QCOMPARE(probe.framed(), std::make_pair(block.startLine, block.endLine));
            // Looks the block up by its base line, which occurs once in the base. The index works
            // as a row number in both panes because each earlier changed line takes up one row
            // there.
            const int baseLine = int(base.indexOf(block.base.value(0)));
            QCOMPARE(probe.leftPane()->highlightFirst(), baseLine);
            QCOMPARE(probe.rightPane()->highlightFirst(), baseLine);
            // Written down before the take runs, since the slot removes the block to which the
            // reference points.
            seen << block.base.join(QLatin1Char('/')) + QStringLiteral(": ") + probe.counter()->text();
        }
        QVERIFY(QMetaObject::invokeMethod(&w, step.toLatin1().constData()));
    }
    QCOMPARE(seen, named);
    QCOMPARE(probe.merged(), lines(merged));
}

// A block whose section reads like lines above it is still shown at its own place: both panes
// go to the block's base lines, not to the first lines that read the same.
void ThreeWayMergeWidgetTests::branchPanesGoToTheBlocksPlaceInTheBase()
{
    QByteArray base;
    QByteArray left;
    QByteArray right;
    for (int i = 1; i <= 80; ++i) {
        const QByteArray line = i % 10 == 5 ? QByteArray("}") : "line " + QByteArray::number(i);
        base += (i == 60 ? QByteArray("return 60;") : line) + '\n';
        left += (i == 60 ? QByteArray("}") : line) + '\n';
        right += (i == 60 ? QByteArray("};") : line) + '\n';
    }
    write("basefar.txt", base);
    write("leftfar.txt", left);
    write("rightfar.txt", right);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    w.resize(1200, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    merge(w, QStringLiteral("basefar.txt"), QStringLiteral("leftfar.txt"), QStringLiteral("rightfar.txt"));
    QCOMPARE(probe.conflictCount(), 1);
    w.onNextConflict();
    QCOMPARE(probe.counter()->text(), QStringLiteral("Conflict 1 of 1"));
    // The base line taken out and the branch's line put in for it.
    for (DiffRowsView* pane : {probe.leftPane(), probe.rightPane()}) {
        // "return 60;" has too little in common with either branch's line to share a row with it,
        // so the change takes two rows, 59 and 60, and the mark covers both.
        QCOMPARE(pane->highlightFirst(), 59);
        QCOMPARE(pane->highlightLast(), 60);
        QCOMPARE(pane->currentLineIndex(), 59);
    }
    // Row 59 is not on the first screen of a window 500 high, so the panes must have scrolled, and
    // by the same amount, to keep their rows side by side.
    QVERIFY(probe.leftPane()->verticalScrollBar()->value() > 0);
    QCOMPARE(probe.leftPane()->verticalScrollBar()->value(), probe.rightPane()->verticalScrollBar()->value());
}

// The branches are only read: a click anywhere on a branch pane's rows, its gutter included,
// copies nothing into the merged text and changes no row.
void ThreeWayMergeWidgetTests::branchPanesOfferNoCopyArrows()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    w.resize(1400, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    merge(w);
    const QString merged = probe.merged();
    for (DiffRowsView* pane : {probe.leftPane(), probe.rightPane()}) {
        const QStringList rows = ThreeWayMergeProbe::branchTexts(pane);
        // Rows are one line of the pane's font high and start at the top of the viewport, so the
        // middle of row 2 is at two and a half row heights.
        const int rowHeight = QFontMetrics(pane->font()).height();
        for (int row = 0; row < rows.size(); ++row) {
            // The first places are near the left edge, where the gutter is, and the later ones
            // further in. Single and double clicks are both tried on every row.
            for (const int x : {1, 8, 20, 40}) {
                QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(x, row * rowHeight + rowHeight / 2));
                QTest::mouseDClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   QPoint(x, row * rowHeight + rowHeight / 2));
            }
        }
        QCOMPARE(ThreeWayMergeProbe::branchTexts(pane), rows);
    }
    QCOMPARE(probe.merged(), merged);
    QVERIFY(!w.hasUnsavedChanges());
}

// The merges here have no conflicts, so the save depends on form alone: encoding, byte order mark,
// line breaks and a final break or its lack. The last column is compared byte for byte.
void ThreeWayMergeWidgetTests::saveRoundTripKeepsTheInputsForm_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("LF files stay LF, with their final break")
        << QByteArray("a\nb\nc\n") << QByteArray("A\nb\nc\n") << QByteArray("a\nb\nC\n") << QByteArray("A\nb\nC\n");
    // None of these files ends in a line break, and the saved one must not get one either.
    QTest::newRow("CR LF files stay CR LF") << QByteArray("a\r\nb\r\nc") << QByteArray("A\r\nb\r\nc")
                                            << QByteArray("a\r\nb\r\nC") << QByteArray("A\r\nb\r\nC");
    // The right branch changed nothing but the breaks of lines c and d. A break counts as part of
    // its line, so that change is merged like any other, next to the left branch's "A".
    QTest::newRow("a branch that re-types lines with CR LF changes those lines' breaks")
        << QByteArray("a\nb\nc\nd\n") << QByteArray("A\nb\nc\nd\n") << QByteArray("a\nb\nc\r\nd\r\n")
        << QByteArray("A\nb\nc\r\nd\r\n");
    // The breaks follow the branch a line was taken from: TWO to FIVE come from the right with LF,
    // SEVEN-L from the left with CR LF, and the untouched lines keep the CR LF of the base.
    QTest::newRow("lines re-typed with LF in a CR LF file keep LF, the others CR LF")
        << QByteArray("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\n")
        << QByteArray("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nSEVEN-L\r\n")
        << QByteArray("one\r\nTWO\nTHREE\nFOUR\nFIVE\nsix\r\nseven\r\n")
        << QByteArray("one\r\nTWO\nTHREE\nFOUR\nFIVE\nsix\r\nSEVEN-L\r\n");
    QTest::newRow("GBK stays GBK") << QByteArray("\xD6\xD0\nb\nc\nd\n") << QByteArray("\xD6\xD0\nB\nc\nd\n")
                                   << QByteArray("\xD6\xD0\nb\nc\nD\n") << QByteArray("\xD6\xD0\nB\nc\nD\n");
    QTest::newRow("UTF-8 with a mark keeps it")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9\nm\nb\n") << QByteArray("\xEF\xBB\xBF\xC3\xA9\nm\nB\n")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9!\nm\nb\n") << QByteArray("\xEF\xBB\xBF\xC3\xA9!\nm\nB\n");
    // The length is given because the text contains zero bytes, at the first of which a plain
    // literal would end. The mark is a literal of its own because a hex escape takes in as many
    // hex digits as follow, and the letter a is one. Two bytes of mark, two for the letter and two
    // for the break make 6.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE" "a\0\n\0", 6) << QByteArray("\xFF\xFE" "b\0\n\0", 6)
                               << QByteArray("\xFF\xFE" "a\0\n\0", 6) << QByteArray("\xFF\xFE" "b\0\n\0", 6);
    QTest::newRow("an insertion on one side is kept") << QByteArray("a\nb\n") << QByteArray("a\nnew\nb\n")
                                                      << QByteArray("a\nb\n") << QByteArray("a\nnew\nb\n");
    QTest::newRow("an empty base with one branch") << QByteArray() << QByteArray("x\ny\n") << QByteArray()
                                                   << QByteArray("x\ny\n");
    // The plain text of a QTextDocument turns no-break spaces into spaces and these separators
    // into line breaks. A save built on it would write other characters and split the line in two.
    QTest::newRow("no-break spaces and line and paragraph separators stay")
        << QByteArray("a\xC2\xA0" "b\nm\nx\xE2\x80\xA8y\xE2\x80\xA9z\n")
        << QByteArray("a\xC2\xA0" "B\nm\nx\xE2\x80\xA8y\xE2\x80\xA9z\n")
        << QByteArray("a\xC2\xA0" "b\nm\nx\xE2\x80\xA8y\xE2\x80\xA9z!\n")
        << QByteArray("a\xC2\xA0" "B\nm\nx\xE2\x80\xA8y\xE2\x80\xA9z!\n");
    QTest::newRow("mixed line ends stay each line's own") << QByteArray("a\r\nb\nc\r\nd\n")
                                                         << QByteArray("A\r\nb\nc\r\nd\n")
                                                         << QByteArray("a\r\nb\nc\r\nD\n")
                                                         << QByteArray("A\r\nb\nc\r\nD\n");
    // A CR with no LF after it is part of the line's text here. Taken as a line end, it would
    // split the first line and shift the ones after it.
    QTest::newRow("a lone CR inside a line stays") << QByteArray("progress 10%\rprogress 20%\nb\nc\nd\n")
                                                  << QByteArray("progress 10%\rprogress 20%\nB\nc\nd\n")
                                                  << QByteArray("progress 10%\rprogress 20%\nb\nc\nD\n")
                                                  << QByteArray("progress 10%\rprogress 20%\nB\nc\nD\n");
}

void ThreeWayMergeWidgetTests::saveRoundTripKeepsTheInputsForm()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QByteArray, saved);
    QVERIFY(!write("rt-base.txt", base).isEmpty());
    QVERIFY(!write("rt-left.txt", left).isEmpty());
    QVERIFY(!write("rt-right.txt", right).isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w, "rt-base.txt", "rt-left.txt", "rt-right.txt");
    QCOMPARE(probe.conflictCount(), 0);
    const QString target = at("rt-merged.txt");
    // An empty list means that the save asked nothing except where to write.
    QCOMPARE(firstSaveInto(w, target), QStringList());
    QCOMPARE(readTestFile(target), saved);
    QCOMPARE(probe.status(), QStringLiteral("Saved: %1").arg(target));
    // Read back, the saved file gives the same merged text.
    const QString merged = probe.merged();
    // The saved file takes all three places, so nothing can differ and the merged text is simply
    // the file as read. If it equals the text from before the save, writing and reading fit
    // together.
    merge(w, "rt-merged.txt", "rt-merged.txt", "rt-merged.txt");
    QCOMPARE(probe.merged(), merged);
}

// Laid out whole in an editable pane, a line of megabytes held the window for minutes: the pane
// shows it cut and read-only, and the save still writes every byte of it.
void ThreeWayMergeWidgetTests::aLineTooLongToEditIsShownCutAndSavedWhole()
{
    // A little over the limit is enough to make the pane cut the line. The other two lines differ
    // between the branches, so the merge still has something to join around it.
    const QByteArray longLine(kMaxEditableLineChars + 100, 'x');
    QVERIFY(!write("long-base.txt", "a\n" + longLine + "\nc\n").isEmpty());
    QVERIFY(!write("long-left.txt", "A\n" + longLine + "\nc\n").isEmpty());
    QVERIFY(!write("long-right.txt", "a\n" + longLine + "\nC\n").isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w, "long-base.txt", "long-left.txt", "long-right.txt");
    QCOMPARE(probe.conflictCount(), 0);
    QVERIFY(probe.mergedEdit()->isReadOnly());
    QVERIFY(probe.status().contains(QStringLiteral("shown read-only and cut")));
    const QTextBlock shownLine = probe.mergedEdit()->document()->findBlockByNumber(1);
    // The pane holds less than the line, and its start is still the line's own. The bytes for the
    // save therefore have to come from the merge and not from the pane.
    QVERIFY(shownLine.length() < longLine.size());
    QVERIFY(shownLine.text().startsWith(QString::fromLatin1(longLine.left(100))));

    // The keys go to a read-only pane, and none of them may reach the text that is saved below.
    QTest::keyClicks(probe.mergedEdit(), QStringLiteral("typed"));
    QVERIFY(!probe.merged().contains(QStringLiteral("typed")));
    const QString target = at("long-merged.txt");
    QCOMPARE(firstSaveInto(w, target), QStringList());
    QCOMPARE(readTestFile(target), "A\n" + longLine + "\nC\n");
}

void ThreeWayMergeWidgetTests::firstSaveAsksWhereAndConfirmsAnInput_data()
{
    QTest::addColumn<QString>("chosen");     // in the first dialog; empty cancels it
    // The button is stored as a number, and 0 is QMessageBox::NoButton, so it cannot be mistaken
    // for an answer.
    QTest::addColumn<int>("overwrite");      // the answer about the existing file; 0: none asked
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancelled dialog") << "" << 0 << "" << false;
    QTest::newRow("the right input, confirmed") << "right.txt" << int(QMessageBox::Yes)
                                                << "%1 is the right branch file of this merge. Overwrite it with "
                                                   "the merged text?"
                                                << true;
    QTest::newRow("the base input, refused") << "base.txt" << int(QMessageBox::Cancel)
                                             << "%1 is the base file of this merge. Overwrite it with the merged "
                                                "text?"
                                             << false;
    QTest::newRow("another existing file") << "other.txt" << int(QMessageBox::Yes) << "%1 already exists. Replace it?"
                                           << true;
    QTest::newRow("a new file") << "new.txt" << 0 << "" << true;
}

void ThreeWayMergeWidgetTests::firstSaveAsksWhereAndConfirmsAnInput()
{
    QFETCH(QString, chosen);
    QFETCH(int, overwrite);
    QFETCH(QString, question);
    QFETCH(bool, written);
    // Each row has a folder of its own, since some rows write over an input of the merge.
    QTemporaryDir inputs;
    const auto put = [&](const char* name, const QByteArray& bytes) { return writeTestFile(inputs, name, bytes); };
    QVERIFY(!put("base.txt", "a\nm\nb\n").isEmpty() && !put("left.txt", "A\nm\nb\n").isEmpty()
            && !put("right.txt", "a\nm\nB\n").isEmpty() && !put("other.txt", "other\n").isEmpty());
    const QString target = chosen.isEmpty() ? QString() : inputs.filePath(chosen);
    // Read before the save, so that a refused save can be shown to have left the file's bytes
    // alone. A target that is not there yet reads as empty.
    const QByteArray before = readTestFile(target);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    mergeIn(w, inputs);
    probe.putCursorOn(0);
    // The typed character makes the text unsaved, without which the save would have nothing to do.
    // It also tells the saved text from any input.
    probe.type(QStringLiteral("!"));

    QList<ModalAnswers::Answer> replies{ModalAnswers::chooseFile(target)};
    // The second reply is queued only for rows that expect a question, so that the count of
    // answers further down fits the row.
    if (overwrite)
        replies << ModalAnswers::click(QMessageBox::StandardButton(overwrite));
    ModalAnswers answers(replies);
    w.onSave();
    QCOMPARE(answers.titles.value(0), QStringLiteral("Save merge result as"));
    // A question is filled in with the path only where the row has one. A missing second dialog
    // gives an empty text, the same as the row's empty question.
    QCOMPARE(answers.texts.value(1), question.isEmpty() ? QString() : question.arg(target));
    QCOMPARE(answers.answered(), overwrite ? 2 : 1);
    QCOMPARE(readTestFile(target), written ? QByteArray("!A\nm\nB\n") : before);
    QCOMPARE(w.hasUnsavedChanges(), !written);
    if (!written)
        return;
    // The chosen target is kept: the next save overwrites it without a question.
    UnexpectedDialogs unexpected;
    // The cursor stayed behind the "!", so the text now begins with "!?A".
    probe.type(QStringLiteral("?"));
    w.onSave();
    QCOMPARE(unexpected.titles, QStringList());
    QCOMPARE(readTestFile(target), QByteArray("!?A\nm\nB\n"));
}

void ThreeWayMergeWidgetTests::saveAsksAboutWhatItWouldWrite_data()
{
    QTest::addColumn<QByteArray>("leftBytes");
    QTest::addColumn<QByteArray>("rightBytes");
    QTest::addColumn<int>("editLine");   // -1: no edit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("open conflicts") << QByteArray("a\nX\n") << QByteArray("a\nY\n") << -1 << ""
                                    << QStringLiteral("1 unresolved conflict")
                                    << QStringLiteral("1 conflict is unresolved")
                                    << QByteArray("a\n<<<<<<< LEFT\nX\n||||||| BASE\nb\n=======\nY\n>>>>>>> RIGHT\n");
    QTest::newRow("markers that no longer parse")
        << QByteArray("a\nX\n") << QByteArray("a\nY\n") << 7 << "" << "Save merge as"
        << "The merged text still holds conflict marker lines"
        << QByteArray("a\n<<<<<<< LEFT\nX\n||||||| BASE\nb\n=======\nY\n\n");
}

void ThreeWayMergeWidgetTests::saveAsksAboutWhatItWouldWrite()
{
    QFETCH(QByteArray, leftBytes);
    QFETCH(QByteArray, rightBytes);
    QFETCH(int, editLine);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(QString, textStart);
    QFETCH(QByteArray, saved);
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", "a\nb\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", leftBytes).isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", rightBytes).isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    mergeIn(w, inputs);
    if (editLine >= 0)
        probe.retypeLine(editLine, typed);
    const QString target = inputs.filePath("merged.txt");
    // Cancel comes first and must leave no file, so the second round finds the target free as well
    // and gets no question about replacing it. Both rounds therefore meet the same two dialogs.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
        // The third reply is a spare for a dialog that should not come. The count of two below
        // shows that it was not used.
        ModalAnswers answers({ModalAnswers::chooseFile(target),
                              ModalAnswers::click(answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Cancel),
                              ModalAnswers::click(QMessageBox::No)});
        w.onSaveAs();
        QCOMPARE(answers.titles.value(1), question);
        QVERIFY2(answers.texts.value(1).startsWith(textStart), qPrintable(answers.texts.value(1)));
        QCOMPARE(answers.answered(), 2);
        QCOMPARE(QFile::exists(target), answer == QMessageBox::Yes);
    }
    QCOMPARE(readTestFile(target), saved);
}

// The left branch changed the encoding, so the merged text is saved in it; the character the end
// of the file cut off is kept as its bytes and written back, with nothing to ask.
void ThreeWayMergeWidgetTests::bytesThatDidNotDecodeAreWrittenBack()
{
    // In GBK the first two bytes after the breaks form one character, and the last byte is the
    // first half of another. The base and the right file are plain ASCII, so the encoding can come
    // from the left branch alone.
    const QByteArray left("a\nb\n\xD6\xD0\xD6");
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", "a\nb\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", left).isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", "a\nb\n").isEmpty());
    ThreeWayMergeWidget w;
    mergeIn(w, inputs);
    const QString target = inputs.filePath("merged.txt");
    ModalAnswers answers({ModalAnswers::chooseFile(target)});
    w.onSaveAs();
    QCOMPARE(answers.answered(), 1);
    QCOMPARE(readTestFile(target), left);
}

void ThreeWayMergeWidgetTests::aFailedWriteKeepsTheTextUnsaved()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    probe.putCursorOn(0);
    probe.type(QStringLiteral("!"));
    // The folder does not exist, so the write has to fail, and as there is no file either, no
    // question about replacing one comes first. The replies are the file name, the consent to open
    // conflicts and the closing of the error box.
    const QString target = at("no such folder/merged.txt");
    ModalAnswers answers({ModalAnswers::chooseFile(target), ModalAnswers::click(QMessageBox::Yes),
                          ModalAnswers::click(QMessageBox::Ok)});
    w.onSaveAs();
    QCOMPARE(answers.titles.value(2), QStringLiteral("Save failed"));
    QCOMPARE(answers.texts.value(2),
             QStringLiteral("Cannot write file: %1\nNo such file or directory").arg(target));
    // The text counts as saved only after a write that worked. Otherwise closing or merging again
    // would drop it without a question.
    QVERIFY(w.hasUnsavedChanges());
    QCOMPARE(probe.status(), QStringLiteral("Editing — 2 conflict(s) left"));
}

// A file the user may not write is not replaced behind their back: the save says why and
// offers another name, where the merge then goes.
void ThreeWayMergeWidgetTests::aReadOnlyTargetIsRefusedAndSavedElsewhere()
{
    // The helper tells through reason() when it could not set up a file that refuses writing here.
    // The test is then skipped, since the save would succeed and prove nothing.
    ReadOnlyTarget locked(QStringLiteral("merged.txt"), "old\n");
    if (!locked.reason().isEmpty())
        QSKIP(qPrintable(locked.reason()));
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    probe.putCursorOn(0);
    probe.type(QStringLiteral("!"));
    const QString elsewhere = locked.elsewhere(QStringLiteral("merged.txt"));
    // In order: the locked file, consent to replace it and to save with open conflicts, the Save
    // button in the failure box, the new name, and consent to the open conflicts again. The new
    // name has no file yet, so nothing is asked about replacing one.
    ModalAnswers answers({ModalAnswers::chooseFile(locked.path()), ModalAnswers::click(QMessageBox::Yes),
                          ModalAnswers::click(QMessageBox::Yes), ModalAnswers::click(QMessageBox::Save),
                          ModalAnswers::chooseFile(elsewhere), ModalAnswers::click(QMessageBox::Yes)});
    w.onSaveAs();
    QCOMPARE(answers.titles.value(3), QStringLiteral("Save failed"));
    QCOMPARE(answers.texts.value(3),
             QStringLiteral("Cannot write file: %1\n%2").arg(locked.path(), locked.writeFailure()));
    QCOMPARE(readTestFile(locked.path()), QByteArray("old\n"));
    QVERIFY(!w.hasUnsavedChanges());
    // The text begins with the typed "!" and went to the second name, while the locked file still
    // holds its old bytes.
    QVERIFY(readTestFile(elsewhere).startsWith("!"));
    QCOMPARE(probe.status(), QStringLiteral("Saved: %1").arg(elsewhere));
}

// Each kind of change is tried on an input, which the merge has only read, and on a file that an
// earlier save wrote. The two come to be known by different ways, and the save must notice a
// change in either.
void ThreeWayMergeWidgetTests::aTargetChangedOnDiskIsAskedAbout_data()
{
    QTest::addColumn<bool>("input");    // the right input, else a file the merge saved before
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<int>("answer");
    const int cancel = QMessageBox::Cancel;
    const int overwrite = QMessageBox::Yes;
    QTest::newRow("saved file, appended") << false << DiskChange::Append << cancel;
    QTest::newRow("saved file, same size and times") << false << DiskChange::SameSizeOldTimes << cancel;
    QTest::newRow("saved file, replaced") << false << DiskChange::Replaced << cancel;
    QTest::newRow("saved file, replaced, overwritten") << false << DiskChange::Replaced << overwrite;
    QTest::newRow("right input, appended") << true << DiskChange::Append << cancel;
    QTest::newRow("right input, same size and times") << true << DiskChange::SameSizeOldTimes << cancel;
    QTest::newRow("right input, replaced") << true << DiskChange::Replaced << cancel;
    QTest::newRow("right input, appended, overwritten") << true << DiskChange::Append << overwrite;
}

// Another program writes the file between the merge's read (or its last save) and this save: the
// save asks before that is lost, whatever the change left of the file's size and times.
void ThreeWayMergeWidgetTests::aTargetChangedOnDiskIsAskedAbout()
{
    QFETCH(bool, input);
    QFETCH(DiskChange, change);
    QFETCH(int, answer);
    QTemporaryDir inputs;
    const auto put = [&](const char* name, const QByteArray& bytes) { return writeTestFile(inputs, name, bytes); };
    QVERIFY(!put("base.txt", "a\nm\nb\n").isEmpty() && !put("left.txt", "A\nm\nb\n").isEmpty()
            && !put("right.txt", "a\nm\nB\n").isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    mergeIn(w, inputs);
    probe.putCursorOn(0);
    probe.type(QStringLiteral("!"));
    const QString target = inputs.filePath(input ? QStringLiteral("right.txt") : QStringLiteral("merged.txt"));
    QList<ModalAnswers::Answer> replies;
    QStringList titles;
    // An input chosen as target brings two dialogs of its own before the question about the
    // change. A file saved before is already the target, so its save opens just that question.
    if (input) {
        replies << ModalAnswers::chooseFile(target) << ModalAnswers::click(QMessageBox::Yes);
        titles << QStringLiteral("Save merge result as") << QStringLiteral("Confirm overwrite");
    } else {
        QCOMPARE(firstSaveInto(w, target), QStringList());
        probe.type(QStringLiteral("?"));
    }
    // The change is made after the merge and the first save have seen the file, and before the
    // next save. The returned bytes are what the other program left, and after a cancel they must
    // still be there.
    const QByteArray theirs = changeBehind(target, change);
    QVERIFY(!theirs.isEmpty());
    replies << ModalAnswers::click(QMessageBox::StandardButton(answer));
    titles << QStringLiteral("File changed on disk");
    ModalAnswers answers(replies);
    w.onSave();
    QCOMPARE(answers.titles, titles);
    QVERIFY2(answers.texts.constLast().contains(target), qPrintable(answers.texts.constLast()));
    const bool overwritten = answer == QMessageBox::Yes;
    // In the input case one character was typed; in the other the second one came after the first
    // save, which gives "!?A".
    QCOMPARE(readTestFile(target), overwritten ? QByteArray(input ? "!A\nm\nB\n" : "!?A\nm\nB\n") : theirs);
    QCOMPARE(w.hasUnsavedChanges(), !overwritten);
    if (!overwritten)
        return;
    // What the save wrote is what is on disk now: the next save asks nothing.
    UnexpectedDialogs unexpected;
    probe.type(QStringLiteral("+"));
    w.onSave();
    QCOMPARE(unexpected.titles, QStringList());
    QVERIFY(readTestFile(target).contains('+'));
}

void ThreeWayMergeWidgetTests::unsavedMergedTextIsAskedAbout_data()
{
    // The action says what is about to replace the merged text. Cancel must keep the text and its
    // unsaved state, and Discard and Save must both let the replacement go ahead.
    QTest::addColumn<QString>("action"); // "merge", "preview drop" or "three-file drop"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("merge, cancel") << "merge" << int(QMessageBox::Cancel) << false;
    QTest::newRow("merge, discard") << "merge" << int(QMessageBox::Discard) << true;
    QTest::newRow("merge, save") << "merge" << int(QMessageBox::Save) << true;
    QTest::newRow("preview drop, cancel") << "preview drop" << int(QMessageBox::Cancel) << false;
    QTest::newRow("preview drop, discard") << "preview drop" << int(QMessageBox::Discard) << true;
    QTest::newRow("three-file drop, cancel") << "three-file drop" << int(QMessageBox::Cancel) << false;
    QTest::newRow("three-file drop, discard") << "three-file drop" << int(QMessageBox::Discard) << true;
}

void ThreeWayMergeWidgetTests::unsavedMergedTextIsAskedAbout()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    ThreeWayMergeWidget w;
    w.resize(900, 600);
    ThreeWayMergeProbe probe(w);
    merge(w);
    probe.putCursorOn(8);
    probe.type(QStringLiteral("edited "));
    const QString edited = probe.merged();
    const QString saved = at("unsaved-merged.txt");
    QFile::remove(saved);
    QList<ModalAnswers::Answer> replies{ModalAnswers::click(QMessageBox::StandardButton(answer))};
    if (answer == QMessageBox::Save)
        replies << ModalAnswers::chooseFile(saved) << ModalAnswers::click(QMessageBox::Yes);
    ModalAnswers answers(replies);
    // The second lines are found in no other file, so the panes can show them only if they read
    // the dropped files.
    const QStringList droppedLeft{"alpha line one", "dropped left two"};
    const QStringList droppedRight{"alpha line one", "dropped right two"};
    if (action == QLatin1String("merge")) {
        w.onMerge();
        probe.waitForMerge();
    } else if (action == QLatin1String("three-file drop")) {
        QVERIFY(!write("dropped-left.txt", lines(droppedLeft).toUtf8()).isEmpty());
        QVERIFY(!write("dropped-right.txt", lines(droppedRight).toUtf8()).isEmpty());
        // An x of 450 in a tab 900 wide is in the middle third. With three files the place does
        // not matter, as their order gives base, left and right; the single file further down
        // becomes the base because of it.
        probe.drop({at("base.txt"), at("dropped-left.txt"), at("dropped-right.txt")}, 450);
        probe.waitForMerge();
    } else {
        // With a branch missing the drop only previews the base; with all three it would merge.
        probe.branchEdit(Side::Right)->clear();
        probe.drop({at("base.txt")}, 450);
    }
    QCOMPARE(answers.titles.value(0), QStringLiteral("Unsaved changes"));
    QCOMPARE(probe.merged() != edited, replaced);
    QCOMPARE(w.hasUnsavedChanges(), !replaced);
    // The file must hold the edited text, so the save has to run before the new merge puts its own
    // text in the pane.
    if (answer == QMessageBox::Save)
        QCOMPARE(readTestFile(saved), edited.toUtf8());
    if (action == QLatin1String("preview drop") && replaced)
        QVERIFY(probe.merged().startsWith(QStringLiteral("[Base file preview: base.txt]\n\nalpha line one\n")));
    // Dropped branches show, merged or not: the panes never stay on branches the paths no longer
    // name.
    if (action == QLatin1String("three-file drop")) {
        QVERIFY(ThreeWayMergeProbe::branchTexts(probe.leftPane()).contains(droppedLeft.last()));
        QVERIFY(ThreeWayMergeProbe::branchTexts(probe.rightPane()).contains(droppedRight.last()));
    }
}

// A tab 900 wide has its thirds at 300 and 600. The rows test the edges from the side where they
// change: 299 is still left, 300 is middle, and 600 is right.
void ThreeWayMergeWidgetTests::dropsFillThePaths_data()
{
    QTest::addColumn<QStringList>("dropped"); // names; "folder" is the fixture folder itself
    QTest::addColumn<int>("x");               // in a tab 900 wide
    QTest::addColumn<QStringList>("paths");   // base, left, right after the drop
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("merged");
    QTest::newRow("three files merge at once") << QStringList{"base.txt", "left.txt", "right.txt"} << 450
                                               << QStringList{"base.txt", "left.txt", "right.txt"} << "Ready" << true;
    // Two files become left and right wherever they are dropped. The x of 100 would make a single
    // file the left branch.
    QTest::newRow("two files are the branches") << QStringList{"left.txt", "right.txt"} << 100
                                                << QStringList{"", "left.txt", "right.txt"}
                                                << "Dropped 2 file(s); need base, left, and right to merge." << false;
    QTest::newRow("one file on the left third") << QStringList{"left.txt"} << 299
                                                << QStringList{"", "left.txt", ""}
                                                << "Dropped 1 file(s); need base, left, and right to merge." << false;
    QTest::newRow("one file on the middle third") << QStringList{"base.txt"} << 300
                                                  << QStringList{"base.txt", "", ""}
                                                  << "Dropped 1 file(s); need base, left, and right to merge." << false;
    QTest::newRow("one file on the right third") << QStringList{"right.txt"} << 600
                                                 << QStringList{"", "", "right.txt"}
                                                 << "Dropped 1 file(s); need base, left, and right to merge." << false;
    QTest::newRow("a folder only changes nothing") << QStringList{"folder"} << 100 << QStringList{"", "", ""}
                                                   << "Ready" << false;
    // The folder is left out before the files are counted. The file then counts as a single one
    // and goes by its place, 800, to the right; counted as two, it would land in a branch by
    // order.
    QTest::newRow("a folder and a file count one file") << QStringList{"folder", "right.txt"} << 800
                                                        << QStringList{"", "", "right.txt"}
                                                        << "Dropped 1 file(s); need base, left, and right to merge."
                                                        << false;
}

void ThreeWayMergeWidgetTests::dropsFillThePaths()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, x);
    QFETCH(QStringList, paths);
    QFETCH(QString, status);
    QFETCH(bool, merged);
    ThreeWayMergeWidget w;
    w.resize(900, 600);
    ThreeWayMergeProbe probe(w);
    QSignalSpy finished(&w, &ThreeWayMergeWidget::comparisonFinished);
    QStringList files;
    for (const QString& name : dropped)
        files << (name == QLatin1String("folder") ? dir.path() : at(name));
    probe.drop(files, x);
    probe.waitForMerge();
    const auto path = [this](const QString& name) { return name.isEmpty() ? QString() : at(name); };
    QCOMPARE((QStringList{probe.baseEdit()->text(), probe.branchEdit(Side::Left)->text(),
                          probe.branchEdit(Side::Right)->text()}),
             (QStringList{path(paths.at(0)), path(paths.at(1)), path(paths.at(2))}));
    QCOMPARE(probe.status(), status);
    QCOMPARE(finished.count(), merged ? 1 : 0);
    if (merged)
        QCOMPARE(probe.merged(), lines(twoConflicts));
    // A branch dropped without a full set is shown at once, before any merge. Row 1 is the line
    // that tells left.txt from the other files.
    if (!paths.at(1).isEmpty() && !merged)
        QCOMPARE(ThreeWayMergeProbe::branchTexts(probe.leftPane()).value(1), QStringLiteral("bravo line two (left)"));
    if (!paths.at(0).isEmpty() && !merged)
        QVERIFY(probe.merged().startsWith(QStringLiteral("[Base file preview: base.txt]\n\n")));
    // A branch pane offers Go to line only where it shows rows: an empty one has no range to offer.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const Side side : kBothSides) {
        // The table lists base, left and right, so index 1 belongs to the left pane and 2 to the
        // right. After a merge both panes have rows.
        const bool shown = merged || !paths.at(side == Side::Left ? 1 : 2).isEmpty();
        QCOMPARE(contextMenuOffers(probe.branchPane(side)->viewport(), QPoint(20, 5), QStringLiteral("Go to line...")),
                 shown);
    }
}

void ThreeWayMergeWidgetTests::browseButtonsFillTheirOwnPath_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("base") << 0 << "Select base file";
    QTest::newRow("left branch") << 1 << "Select left branch file";
    QTest::newRow("right branch") << 2 << "Select right branch file";
}

void ThreeWayMergeWidgetTests::browseButtonsFillTheirOwnPath()
{
    QFETCH(int, button);
    QFETCH(QString, title);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    QList<QPushButton*> browseButtons;
    for (QPushButton* candidate : w.findChildren<QPushButton*>()) {
        if (candidate->text() == QLatin1String("..."))
            browseButtons << candidate;
    }
    // Three buttons share the label "...", and the row picks one by its position in the order
    // base, left, right. A fourth with the same label could shift that order, so the count is
    // checked first.
    QCOMPARE(browseButtons.size(), 3);
    const QList<QLineEdit*> edits{probe.baseEdit(), probe.branchEdit(Side::Left), probe.branchEdit(Side::Right)};
    // Each field gets a known text, so a button that fills a neighbour's path as well shows up in
    // the loop below.
    for (QLineEdit* edit : edits)
        edit->setText(QStringLiteral("unchanged"));
    QSignalSpy finished(&w, &ThreeWayMergeWidget::comparisonFinished);
    ModalAnswers answers({ModalAnswers::chooseFile(at("left.txt"))});
    browseButtons.at(button)->click();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.titles, QStringList{title});
    for (int i = 0; i < edits.size(); ++i)
        QCOMPARE(edits.at(i)->text(), i == button ? at("left.txt") : QStringLiteral("unchanged"));
    // Browsing only fills the path: no merge starts.
    QVERIFY(!w.isMerging());
    QCOMPARE(finished.count(), 0);
}

void ThreeWayMergeWidgetTests::swapExchangesTheBranchesOnly()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    // The rows are taken before the click, to be looked for on the other side afterwards.
    const QStringList leftRows = ThreeWayMergeProbe::branchTexts(probe.leftPane());
    const QStringList rightRows = ThreeWayMergeProbe::branchTexts(probe.rightPane());
    probe.swapButton()->click();
    QCOMPARE(probe.branchEdit(Side::Left)->text(), at("right.txt"));
    QCOMPARE(probe.branchEdit(Side::Right)->text(), at("left.txt"));
    QCOMPARE(ThreeWayMergeProbe::branchTexts(probe.leftPane()), rightRows);
    QCOMPARE(ThreeWayMergeProbe::branchTexts(probe.rightPane()), leftRows);
    // The swap itself leaves the merged text alone, so until the next merge its LEFT sections
    // still hold the text of the file that is now on the right.
    QCOMPARE(probe.merged(), lines(twoConflicts));
    QCOMPARE(probe.conflictCount(), 2);
    // The next merge takes the swapped branches.
    w.onMerge();
    probe.waitForMerge();
    QVERIFY(probe.merged().contains(kL + QStringLiteral("\nbravo line two (right)\n")));
}

void ThreeWayMergeWidgetTests::aSecondMergeReplacesARunningOne()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    QSignalSpy finished(&w, &ThreeWayMergeWidget::comparisonFinished);
    // With the same file on both sides this merge would end without a conflict. Its result cannot
    // be mistaken for that of the second merge, which has two.
    probe.setPaths(at("base.txt"), at("left.txt"), at("left.txt"));
    w.onMerge();
    // The text about to be replaced takes no typing while the merge runs.
    QVERIFY(probe.mergedEdit()->isReadOnly());
    QCOMPARE(probe.status(), QStringLiteral("Merging..."));
    // The new path is in place before the second start. The one finished signal has to carry it,
    // which shows that the first merge was dropped and sent nothing.
    probe.branchEdit(Side::Right)->setText(at("right.txt"));
    w.onMerge();
    probe.waitForMerge();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(2).toString(), at("right.txt"));
    QCOMPARE(probe.merged(), lines(twoConflicts));
    QVERIFY(!probe.mergedEdit()->isReadOnly());
    QCOMPARE(probe.status(), QStringLiteral("Ready"));
}

void ThreeWayMergeWidgetTests::takingAnEmptySectionLeavesNoLine_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QString>("merged"); // after Take left on the first block

    QTest::newRow("a block between lines") << QByteArray("a\nb\nc\n") << QByteArray("a\nc\n")
                                           << QByteArray("a\nB\nc\n") << "a\nc\n";
    QTest::newRow("the only block of the text") << QByteArray("b\n") << QByteArray() << QByteArray("B\n") << "";
    QTest::newRow("a block that ends the text")
        << QByteArray("a\nb") << QByteArray("a\n") << QByteArray("a\nB") << "a\n";
}

// A section with no line takes the block's place with nothing, not with an empty line.
void ThreeWayMergeWidgetTests::takingAnEmptySectionLeavesNoLine()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QString, merged);
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", base).isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", left).isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", right).isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    mergeIn(w, inputs);
    QCOMPARE(probe.conflictCount(), 1);
    probe.putCursorOn(probe.merged().section(kL, 0, 0).count(QLatin1Char('\n')));
    w.onTakeLeft();
    QCOMPARE(probe.merged(), merged);
    QCOMPARE(probe.conflictCount(), 0);
}

// A merged text far longer than what the pane takes at once: shown, counted, navigated,
// resolved and saved whole.
// Each piece of a long merged text lets go of its lines once the document holds them: every line
// read meanwhile, from the document or from those still to go in, is the one given.
void ThreeWayMergeWidgetTests::theMergedTextReadsWholeWhileItGoesIn()
{
    QStringList given;
    // Three full pieces and a short fourth, so the filling passes several piece borders and ends
    // on a piece that is not full.
    const int count = 3 * SliceTimer::kPieceLines + 7;
    for (int i = 0; i < count; ++i)
        given << QStringLiteral("merged line %1").arg(i);
    MergedTextEdit edit;
    edit.setLines(given);
    int readsWhileFilling = 0;
    // Reads the whole text, four lines across the border between the first two pieces, and the
    // last line. With both ends included, the range from two before the border to one after it has
    // 4 lines. Reads made during the filling are counted, so the test can tell that some took
    // place.
    const auto readsAsGiven = [&] {
        if (edit.isFilling())
            ++readsWhileFilling;
        const int last = count - 1;
        return edit.linesBetween(0, last) == given
            && edit.linesBetween(SliceTimer::kPieceLines - 2, SliceTimer::kPieceLines + 1)
            == given.mid(SliceTimer::kPieceLines - 2, 4)
            && edit.linesBetween(last, last) == QStringList{given.last()};
    };
    // Nothing but the first part can be in the document yet, so most of this read comes from the
    // lines still waiting.
    QVERIFY(readsAsGiven());
    QSignalSpy filled(&edit, &MergedTextEdit::filled);
    // Runs on each change of the document, which is in the middle of the filling, when a line
    // could be missing from both places or be found in both. The QVERIFY leaves only the lambda,
    // but Qt Test still records the failure.
    QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit, [&] { QVERIFY(readsAsGiven()); });
    QVERIFY(filled.wait(30000));
    // Guards against a filling that went in at once, in which case the checks above would have
    // read nothing but a finished document.
    QVERIFY(readsWhileFilling > 1);
    QCOMPARE(edit.document()->blockCount(), count);
    QVERIFY(readsAsGiven());
}

void ThreeWayMergeWidgetTests::aLargeMergeIsShownAndEditedWhole()
{
    QStringList base;
    for (int i = 0; i < 60000; ++i)
        base << QStringLiteral("line %1 of the base").arg(i);
    QStringList left = base;
    QStringList right = base;
    left[50000] = QStringLiteral("line 50000 of the left");
    right[50000] = QStringLiteral("line 50000 of the right");
    right[10] = QStringLiteral("line 10 of the right");
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", (base.join('\n') + '\n').toUtf8()).isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", (left.join('\n') + '\n').toUtf8()).isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", (right.join('\n') + '\n').toUtf8()).isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    probe.setPaths(inputs.filePath("base.txt"), inputs.filePath("left.txt"), inputs.filePath("right.txt"));
    w.onMerge();
    // The merged text goes in first; the branch panes show their first screen and take the rest
    // once it is all there.
    QTRY_VERIFY_WITH_TIMEOUT(probe.mergedEdit()->document()->blockCount() > 1, 30000);
    // The branch panes hold all their rows from the first lines on (read-only row views have
    // nothing to fill), the block's far down included.
    const auto allRows = [&] {
        // The files end in a line break, so a full pane has at least one row more than the 60000
        // lines.
        return probe.leftPane()->rowCount() > base.size() && probe.rightPane()->rowCount() > base.size();
    };
    QVERIFY(allRows());
    // Lets the remaining pieces go in one turn of the event loop at a time and looks at the panes
    // between them, which a plain wait would not do.
    while (w.isMerging()) {
        QVERIFY(allRows());
        QCoreApplication::processEvents();
    }
    // The first block, far down, is current at once, in the branch panes as well.
    QCOMPARE(probe.cursorLine(), 50000);
    for (DiffRowsView* pane : {probe.leftPane(), probe.rightPane()})
        QCOMPARE(pane->currentLineIndex(), 50000);
    QStringList expected = right.mid(0, 50000);
    expected << kL << left[50000] << kB << base[50000] << kS << right[50000] << kR;
    expected += base.mid(50001);
    expected << QString();
    QCOMPARE(probe.merged(), lines(expected));
    QCOMPARE(probe.conflictCount(), 1);
    QVERIFY(!probe.mergedEdit()->isReadOnly());

    w.onNextConflict();
    QCOMPARE(probe.cursorLine(), 50000);
    // A line typed in above the block moves it down.
    probe.putCursorOn(5);
    probe.type(QStringLiteral("typed\n"));
    QCOMPARE(probe.conflictCount(), 1);
    // The typed line moved the block from 50000 to 50001, so 50003 is its base marker, well inside
    // it.
    probe.putCursorOn(50003);
    w.onTakeRight();
    QCOMPARE(probe.conflictCount(), 0);
    expected.insert(5, QStringLiteral("typed"));
    // Removes the 7 lines from 50001 up to, but not including, 50008, and the line put in there
    // next is the one that was taken. The typed line is inserted into the list first, so these
    // numbers already count it.
    expected.erase(expected.begin() + 50001, expected.begin() + 50008);
    expected.insert(50001, right[50000]);
    QCOMPARE(probe.merged(), lines(expected));
    // The pieces went in without undo; the user's edits after them are undone as ever.
    const QStringList taken = expected;
    // The whole take is one undo step: a single undo brings the block back and a single redo
    // resolves it again.
    probe.mergedEdit()->undo();
    QCOMPARE(probe.conflictCount(), 1);
    probe.mergedEdit()->redo();
    QCOMPARE(probe.merged(), lines(taken));
}

void ThreeWayMergeWidgetTests::branchRowsAreSelectedAndCopied_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("from"); // rows clicked, then Shift-clicked; -1: Ctrl+A instead
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("copied");
    QTest::newRow("a run of rows, a line the branch put in") << Side::Left << 0 << 2 << QStringLiteral("a\nb\nnew");
    QTest::newRow("a run upwards") << Side::Left << 3 << 1 << QStringLiteral("b\nnew\nc");
    // The right branch has no line b. The row that stands for it is between a and c, so the three
    // selected rows give two lines.
    QTest::newRow("a run over a line the branch took out") << Side::Right << 0 << 2 << QStringLiteral("a\nc");
    // The last row is the empty line after the final break, which is why the copied text ends in a
    // break.
    QTest::newRow("all rows") << Side::Right << -1 << -1 << QStringLiteral("a\nc\nd right\n");
}

// The branches are read and copied from, their own lines only: a row standing for a base line
// the branch does not have gives none.
void ThreeWayMergeWidgetTests::branchRowsAreSelectedAndCopied()
{
    QFETCH(Side, side);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, copied);
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", "a\nb\nc\nd\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", "a\nb\nnew\nc\nd\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", "a\nc\nd right\n").isEmpty());
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    w.resize(1200, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    mergeIn(w, inputs);
    QAbstractScrollArea* pane = probe.branchPane(side);
    pane->setFocus();
    if (from < 0) {
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    } else {
        // Clicks go to the middle of a row and of the pane's width, away from the gutter. The
        // first click sets one end of the run and the Shift-click the other, which may lie above
        // it.
        const int rowHeight = QFontMetrics(pane->font()).height();
        const auto rowPoint = [&](int row) { return QPoint(pane->viewport()->width() / 2, row * rowHeight + rowHeight / 2); };
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(from));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(to));
    }
    // Emptied first, so that text left by an earlier row cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);
    // Copying is all a branch pane does: the merged text is as the merge left it.
    QVERIFY(!w.hasUnsavedChanges());
}

void ThreeWayMergeWidgetTests::mergedPaneUsesTheComparePanesFont()
{
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    QCOMPARE(probe.mergedEdit()->font(), probe.leftPane()->font());
    QCOMPARE(probe.mergedEdit()->font().styleHint(), QFont::Monospace);
}

// Each merged line stays one row, as in the branch panes beside it, whatever the pane's width: a
// wrapped pane is laid out whole again at every change of its width, seconds at a million lines.
void ThreeWayMergeWidgetTests::aLongMergedLineStaysOneRow()
{
    // 31 characters repeated 20 times make 620, more than fit the widest of the windows tried
    // below, so a pane that wrapped would have to break the line.
    const QString longLine = QStringLiteral("a long line of the left branch ").repeated(20);
    QTemporaryDir inputs;
    QVERIFY(!writeTestFile(inputs, "base.txt", "one\ntwo\nthree\n").isEmpty());
    QVERIFY(!writeTestFile(inputs, "left.txt", ("one\n" + longLine + "\nthree\n").toUtf8()).isEmpty());
    QVERIFY(!writeTestFile(inputs, "right.txt", "one\ntwo\nthree\n").isEmpty());
    ThreeWayMergeWidget w;
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ThreeWayMergeProbe probe(w);
    mergeIn(w, inputs);
    QPlainTextEdit* pane = probe.mergedEdit();
    const QTextBlock block = pane->document()->findBlockByNumber(1);
    QCOMPARE(block.text(), longLine);
    for (const int width : {900, 1400, 700}) {
        w.resize(width, 600);
        // A resize is carried out by the window system and may take a moment, so the loop waits
        // for the width before it measures.
        QTRY_COMPARE(w.width(), width);
        // Lays the line out at the pane's width, as a paint would.
        pane->document()->documentLayout()->blockBoundingRect(block);
        QCOMPARE(block.layout()->lineCount(), 1);
        // A single row that is wider than the pane must be reachable by scrolling sideways.
        QTRY_VERIFY(pane->horizontalScrollBar()->maximum() > 0);
    }
}

namespace {

// The relative luminance used for contrast ratios, from 0 for black to 1 for white. The channels
// are made linear before they are weighted, because equal steps of the stored value are not equal
// steps of light: a stored 0.5 comes to about 0.21. The three weights add up to 1.
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Reads a six-digit colour out of a style sheet. What stands before the name must be the start, a
// space, a semicolon or a brace, so "color" does not match the end of "background-color". Without
// a match the captured text is empty and the colour is invalid, which the caller checks.
QColor styleColour(const QString& styleSheet, const char* property)
{
    const QRegularExpression pattern(QStringLiteral("(?:^|[ ;{])%1:(#[0-9a-fA-F]{6})").arg(QLatin1String(property)));
    return QColor(pattern.match(styleSheet).captured(1));
}

} // namespace

void ThreeWayMergeWidgetTests::counterBadgeIsReadableInBothThemes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("resolved");
    QTest::newRow("light, open conflicts") << false << false;
    QTest::newRow("light, all resolved") << false << true;
    QTest::newRow("dark, open conflicts") << true << false;
    QTest::newRow("dark, all resolved") << true << true;
}

// The badge's text reads on its background (4.5:1 or better), and in the dark theme the badge
// is dark too instead of a bright patch; a live switch of the theme takes it along.
void ThreeWayMergeWidgetTests::counterBadgeIsReadableInBothThemes()
{
    QFETCH(bool, dark);
    QFETCH(bool, resolved);
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    merge(w);
    // With no conflict left the badge takes its other pair of colours, which has to be readable as
    // well.
    if (resolved)
        w.onTakeLeftAll();
    // The theme is switched after the tab was built and merged, so the style read next is the one
    // the live switch gave.
    applyTheme(qApp, dark);
    const QString style = probe.counter()->styleSheet();
    // Put back before the first check, because a failed check leaves the function at once and
    // later tests would then run in the dark theme.
    applyTheme(qApp, false);
    const QColor text = styleColour(style, "color");
    const QColor background = styleColour(style, "background");
    QVERIFY2(text.isValid() && background.isValid(), qPrintable(style));
    const double lt = luminance(text);
    const double lb = luminance(background);
    // The lighter of the two goes on top, so the order of text and background does not matter.
    // White on black gives 1.05 / 0.05, which is 21, and equal colours give 1.
    const double contrast = (std::max(lt, lb) + 0.05) / (std::min(lt, lb) + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), background.name()).arg(contrast)));
    // A luminance under 0.1 counts as a dark badge. The comparison works both ways: dark in the
    // dark theme, and not dark in the light one.
    QCOMPARE(lb < 0.1, dark);
}

// The filter column holds only the beginning of the file filter, up to its first pattern, so more
// patterns can be added without a change here.
void ThreeWayMergeWidgetTests::textsFollowTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("saveTitle");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("counterTip");
    QTest::newRow("English") << "en_US" << "Click Merge to start." << "Save merge result as"
                             << "Text files (*.txt" << "No merge has run yet";
    QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("点击“合并”开始。")
                             << QString::fromUtf8("另存合并结果") << QString::fromUtf8("文本文件 (*.txt")
                             << QString::fromUtf8("尚未运行合并");
}

// The tab speaks the interface's language only: no Chinese in the English interface, no English
// in the Chinese one.
void ThreeWayMergeWidgetTests::textsFollowTheInterfaceLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, placeholder);
    QFETCH(QString, saveTitle);
    QFETCH(QString, filter);
    QFETCH(QString, counterTip);
    setCurrentUiLocale(locale);
    installUiTranslator(qApp);
    // Runs when the function is left, after a failed check too. Without it the tests that follow
    // would compare English texts with a tab in Chinese.
    const auto restoreEnglish = qScopeGuard([] {
        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(qApp);
    });
    ThreeWayMergeWidget w;
    ThreeWayMergeProbe probe(w);
    QVERIFY2(probe.mergedEdit()->placeholderText().startsWith(placeholder),
             qPrintable(probe.mergedEdit()->placeholderText()));
    // The hint names the button by the label it has.
    QVERIFY2(placeholder.contains(probe.mergeButtonText()), qPrintable(probe.mergeButtonText()));
    QCOMPARE(probe.counter()->toolTip(), counterTip);
    QStringList filters;
    // This answer is a function that gets the dialog itself: it notes the filters and then
    // cancels, so nothing is written. Save as opens its dialog even before a merge, unlike Ctrl+S,
    // which then only reports that there is nothing to save.
    ModalAnswers answers({[&filters](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            filters = files->nameFilters();
        dialog->reject();
    }});
    w.onSaveAs();
    QCOMPARE(answers.titles, QStringList{saveTitle});
    QVERIFY2(filters.value(0).startsWith(filter), qPrintable(filters.join(QLatin1Char('|'))));
}

// Supplies main with an application object and runs the class. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ThreeWayMergeWidgetTests)
#include "tst_threewaymergewidget.moc"
