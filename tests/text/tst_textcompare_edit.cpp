// What the user does with a shown text compare: stepping through blocks, copying a block across
// and undoing it, saving a side (line endings, encodings, failures, where it goes, what it will
// not write silently) and the question before a new compare replaces unsaved edits.

#include "FullDisk.h"
#include "TextCompareProbe.h"
#include "textview/DiffViewFixtures.h"
#include "textview/LineNumberArea.h"
#include "textview/RowMarks.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

#include <memory>

namespace {

// Compared with each other the two fixtures give six rows: "keep 1", the changed "value" line,
// "keep 2", "only on the left" with nothing opposite, "keep 3" and "only on the right" with
// nothing opposite. Rows 1, 3 and 5 differ, and an equal row stands between them, so there are
// three blocks of one row. The tests below count on this layout when they look up a line's row and
// use it as the start of its block.
const QByteArray kLeftFixture = "keep 1\nvalue = 1\nkeep 2\nonly on the left\nkeep 3\n";
const QByteArray kRightFixture = "keep 1\nvalue = 2\nkeep 2\nkeep 3\nonly on the right\n";

QByteArray utf16le(const QString& text)
{
    // Copies the string's code units as they lie in memory, two bytes for each, so the order of
    // the bytes is the host's and the result is UTF-16 LE on a little-endian machine. No byte
    // order mark is added; callers that want one put it in front. The QByteArray owns its copy and
    // may outlive `text`.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The first row that holds `text` on either side, or -1.
int rowHolding(const QList<DiffLine>& rows, const QString& text)
{
    for (int i = 0; i < rows.size(); ++i) {
        // The whole text of a row has to match, not a part of it, and the first match wins. A test
        // that looks up a line should therefore use a text that occurs once: with the fixtures
        // above, "value = 1" gives row 1 and "only on the right" gives row 5.
        if (rows[i].text[Side::Left] == text || rows[i].text[Side::Right] == text)
            return i;
    }
    return -1;
}

// Where in `gutter` the copy arrow of the block at `blockStart` answers, as `hitTest` finds it;
// (-1, -1) when it is nowhere in sight.
QPoint copyArrowPoint(const QWidget* gutter, const std::function<int(const QPoint&)>& hitTest, int blockStart)
{
    // The arrow's height depends on font and layout, so the column through its centre is probed
    // pixel by pixel instead of computing a position. The first hit is the topmost pixel at which
    // the hit test names this block, which is enough for a click.
    for (int y = 0; y < gutter->height(); ++y) {
        const QPoint point(kCopyArrowCentre, y);
        if (hitTest(point) == blockStart)
            return point;
    }
    // Callers test `y() >= 0` before they click, so a block without an arrow, or one scrolled out
    // of the gutter, fails the test there and not by a click that lands nowhere.
    return QPoint(-1, -1);
}

} // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name with
// `_data` adds. The tests build a widget of their own and reach into it through a
// TextCompareWidgetTest probe; what they share is the temporary folder and the watch for dialogs.
class TestTextCompareEdit : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, not just once for a test function, so the titles noted in one row
    // cannot fail the next. The new watch is built before the assignment destroys the old one, so
    // for a moment both exist.
    void init() { unexpected = std::make_unique<UnexpectedDialogs>(); }
    // A dialog that a test did not announce makes that same row fail here, after its body has
    // ended. This is why tests that expect no question need not check for one themselves.
    void cleanup() { QCOMPARE(unexpected->titles, QStringList()); }
    void nextAndPreviousWalkTheBlocks_data();
    void nextAndPreviousWalkTheBlocks();
    void viewFiltersShowTheSameRowsInBothPanes();
    void goToLineMovesTheFocusedPane_data();
    void goToLineMovesTheFocusedPane();
    void blockCopyMakesTheTargetLinesEqual_data();
    void blockCopyMakesTheTargetLinesEqual();
    void copyThenNextGoesToTheBlockAfterIt_data();
    void copyThenNextGoesToTheBlockAfterIt();
    void everyKeyIsNamedBesideItsCommand_data();
    void everyKeyIsNamedBesideItsCommand();
    void aKeyThatCannotActSaysWhy_data();
    void aKeyThatCannotActSaysWhy();
    void aCopyArrowCopiesOnlyWithEdit_data();
    void aCopyArrowCopiesOnlyWithEdit();
    void blockCopyKeepsTextTypedJustBefore_data();
    void blockCopyKeepsTextTypedJustBefore();
    void undoOfABlockCopyStaysAtTheBlock();
    void blockCopyNeedsAnEditableTarget_data();
    void blockCopyNeedsAnEditableTarget();
    void typedTextBecomesLinesWhileFillersStayOut_data();
    void typedTextBecomesLinesWhileFillersStayOut();
    void undoRestoresTheTextBeforeAnEditThatMovedTheRows_data();
    void undoRestoresTheTextBeforeAnEditThatMovedTheRows();
    void liveRecompareKeepsWhatTheUserSees_data();
    void liveRecompareKeepsWhatTheUserSees();
    void onlyTheNewestRecompareIsShown();
    void savesInTheChosenLineEndingAndEncoding_data();
    void savesInTheChosenLineEndingAndEncoding();
    void failedSaveKeepsTheFileAndTheEdits_data();
    void failedSaveKeepsTheFileAndTheEdits();
    void savesToTheComparedFile();
    void asksForANameWhenTheSideHasNoFile_data();
    void asksForANameWhenTheSideHasNoFile();
    void asksBeforeSavingWhatItCannotWriteFaithfully_data();
    void asksBeforeSavingWhatItCannotWriteFaithfully();
    void bytesThatDidNotDecodeAreWrittenBack();
    void asksBeforeANewCompareDropsUnsavedEdits_data();
    void asksBeforeANewCompareDropsUnsavedEdits();
    void anotherEncodingReadsTheFileAgain();
    void reloadAsksOnlyAboutUnsavedEdits_data();
    void reloadAsksOnlyAboutUnsavedEdits();

private:
    QString file(const QString& name, const QByteArray& bytes)
    {
        // Every test writes into the same folder, so the names carry a prefix of the test that
        // uses them ("copy-", "next-", "ask-"). Rows of one test write the same names again and so
        // begin with the bytes they ask for, whatever the row before has saved there.
        return writeTestFile(dir, name, bytes);
    }
    // Lives as long as the test object, across all its tests, and takes the files with it when it
    // is destroyed. A file that must be absent at the start of a row has to be removed by the test
    // itself.
    QTemporaryDir dir;
    std::unique_ptr<UnexpectedDialogs> unexpected;
};

void TestTextCompareEdit::nextAndPreviousWalkTheBlocks_data()
{
    // One letter stands for one row: E is an equal row, the other letters are rows that differ.
    // The lists `rowsReached` and `statuses` hold one entry for each letter of `steps`, since the
    // test reads them by the index of the step.
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("steps"); // n = Next, p = Previous
    QTest::addColumn<QList<int>>("rowsReached");
    QTest::addColumn<QStringList>("statuses");

    // Counted from 0, the M is at row 3 and the R at row 10. Three times Next gives 3, 10 and 10
    // again, because there is no wrap to the first block, and Previous then goes back to 3.
    QTest::newRow("blocks at 3 and 10, Next stops at the last")
        << QStringLiteral("EEEMEEEEEERE") << QStringLiteral("nnnp") << QList<int>{3, 10, 10, 3}
        << QStringList{QStringLiteral("Diff 1/2"), QStringLiteral("Diff 2/2"),
                       QStringLiteral("Diff 2/2"), QStringLiteral("Diff 1/2")};
    QTest::newRow("Previous from no block goes to the first")
        << QStringLiteral("EEEMEEEEEERE") << QStringLiteral("p") << QList<int>{3}
        << QStringList{QStringLiteral("Diff 1/2")};
    // Row 0 is a block by itself, rows 2 and 3 form the second one, so "Diff 2/2" starts at row 2.
    // The first Next has to stop at row 0, the row at the very top, and must not skip it as if it
    // were already visited.
    QTest::newRow("one identical row separates two blocks")
        << QStringLiteral("AERA") << QStringLiteral("nnn") << QList<int>{0, 2, 2}
        << QStringList{QStringLiteral("Diff 1/2"), QStringLiteral("Diff 2/2"),
                       QStringLiteral("Diff 2/2")};
    // Rows 1 to 3 are of three different kinds but touch each other, so they count as one block
    // that starts at row 1. With a single block, Next and Previous both end on it.
    QTest::newRow("added next to removed is one block")
        << QStringLiteral("EARME") << QStringLiteral("np") << QList<int>{1, 1}
        << QStringList{QStringLiteral("Diff 1/1"), QStringLiteral("Diff 1/1")};
}

void TestTextCompareEdit::nextAndPreviousWalkTheBlocks()
{
    QFETCH(QString, kinds);
    QFETCH(QString, steps);
    QFETCH(QList<int>, rowsReached);
    QFETCH(QStringList, statuses);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // With Edit off the rows appear in the read-only row views. The cursors checked below belong
    // to the editable panes, so Edit goes on before the rows arrive.
    probe.editButton()->setChecked(true);
    probe.deliver(rowsFromKinds(kinds));
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i] == QLatin1Char('n'))
            widget.controller().onNextDiff();
        else
            widget.controller().onPrevDiff();
        QCOMPARE(probe.pane(Side::Left)->textCursor().blockNumber(), rowsReached[i]);
        QCOMPARE(probe.pane(Side::Right)->textCursor().blockNumber(), rowsReached[i]);
        // `currentBlock` is an index into `blockStarts`, not a row, so it is translated before the
        // comparison. For the first example the second Next gives index 1, and the entry there is
        // row 10.
        QCOMPARE(probe.blockStarts().at(probe.currentBlock()), rowsReached[i]);
        QCOMPARE(probe.status(), statuses[i]);
    }
}

void TestTextCompareEdit::viewFiltersShowTheSameRowsInBothPanes()
{
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    probe.editButton()->setChecked(true);
    probe.deliver(rowsFromKinds(QStringLiteral("EAEMRE")));
    // Writes one character for each text block of the pane, "+" when it is visible and "-" when it
    // is hidden. Hidden rows stay in the document, so the string has the length of the full result
    // and shows at once whether both panes hide the same rows.
    const auto shown = [](DiffTextEdit* pane) {
        QString rows;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
            rows += block.isVisible() ? QLatin1Char('+') : QLatin1Char('-');
        return rows;
    };
    // In "EAEMRE" rows 1, 3 and 4 differ, which gives "-+-++-". The Identical mode below has to
    // show the exact complement, "+-+--+", so no row is lost in both modes or shown in both.
    widget.controller().setShowMode(ShowMode::Differences);
    QCOMPARE(shown(probe.pane(Side::Left)), QStringLiteral("-+-++-"));
    QCOMPARE(shown(probe.pane(Side::Right)), QStringLiteral("-+-++-"));
    widget.controller().setShowMode(ShowMode::Identical);
    QCOMPARE(shown(probe.pane(Side::Left)), QStringLiteral("+-+--+"));
    QCOMPARE(shown(probe.pane(Side::Right)), QStringLiteral("+-+--+"));
    // The button tells which mode is on, so it must drop its check when another mode is set
    // through the controller and not by a click on a button. The new result further down checks it
    // again.
    QVERIFY(!probe.showAllButton()->isChecked());
    // Every new result shows all rows again.
    probe.deliver(rowsFromKinds(QStringLiteral("EAE")));
    QCOMPARE(shown(probe.pane(Side::Left)), QStringLiteral("+++"));
    QVERIFY(probe.showAllButton()->isChecked());
}

void TestTextCompareEdit::goToLineMovesTheFocusedPane_data()
{
    QTest::addColumn<bool>("rightFocused");
    QTest::newRow("left pane by default") << false;
    QTest::newRow("right pane when it has the focus") << true;
}

void TestTextCompareEdit::goToLineMovesTheFocusedPane()
{
    QFETCH(bool, rightFocused);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    probe.editButton()->setChecked(true);
    // Eight equal rows have no fillers, so on both sides line n is row n - 1. That lets the test
    // compare line numbers with block numbers directly.
    probe.deliver(rowsFromKinds(QStringLiteral("EEEEEEEE")));
    widget.show();
    // A widget gets the keyboard focus only in an active window. Without this wait `setFocus`
    // could come too early and the right pane would not count as focused when the command asks.
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    if (rightFocused) {
        probe.pane(Side::Right)->setFocus();
        QTRY_VERIFY(probe.pane(Side::Right)->hasFocus());
    }
    ModalAnswers answers({[](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        input->setIntValue(6);
        input->accept();
    }});
    widget.onGotoLine();
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Go to line")});
    DiffTextEdit* moved = probe.pane(rightFocused ? Side::Right : Side::Left);
    DiffTextEdit* other = probe.pane(rightFocused ? Side::Left : Side::Right);
    QCOMPARE(moved->textCursor().blockNumber(), 5);
    QCOMPARE(other->textCursor().blockNumber(), 0);
}

void TestTextCompareEdit::blockCopyMakesTheTargetLinesEqual_data()
{
    QTest::addColumn<QString>("block"); // the text of a line of the block
    QTest::addColumn<bool>("toRight");
    // Holds the full bytes of the target file, so a copy that also touched a neighbouring line, or
    // lost the last line break, would fail as well.
    QTest::addColumn<QByteArray>("saved"); // the target file after the copy

    QTest::newRow("changed line, left to right")
        << QStringLiteral("value = 1") << true
        << QByteArray("keep 1\nvalue = 1\nkeep 2\nkeep 3\nonly on the right\n");
    // The source has a line where the target has none, so the copy inserts it. It has to land
    // between "keep 2" and "keep 3", the place its row has in the compare, and not at the end of
    // the file.
    QTest::newRow("left-only line, left to right")
        << QStringLiteral("only on the left") << true
        << QByteArray("keep 1\nvalue = 2\nkeep 2\nonly on the left\nkeep 3\n"
                      "only on the right\n");
    // Making the sides equal also works the other way round: where the source has no line, the
    // copy takes the target's line out. No empty line may stay behind in the saved file.
    QTest::newRow("right-only line, left to right removes it")
        << QStringLiteral("only on the right") << true
        << QByteArray("keep 1\nvalue = 2\nkeep 2\nkeep 3\n");
    QTest::newRow("right-only line, right to left")
        << QStringLiteral("only on the right") << false
        << QByteArray("keep 1\nvalue = 1\nkeep 2\nonly on the left\nkeep 3\n"
                      "only on the right\n");
    QTest::newRow("left-only line, right to left removes it")
        << QStringLiteral("only on the left") << false
        << QByteArray("keep 1\nvalue = 1\nkeep 2\nkeep 3\n");
}

void TestTextCompareEdit::blockCopyMakesTheTargetLinesEqual()
{
    QFETCH(QString, block);
    QFETCH(bool, toRight);
    QFETCH(QByteArray, saved);
    const QString left = file(QStringLiteral("copy-left.txt"), kLeftFixture);
    const QString right = file(QStringLiteral("copy-right.txt"), kRightFixture);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);

    // The row is looked up before the copy and used again after it. That works because a copy
    // keeps the rows in place, even one that removes a line: "only on the right" is the last row,
    // number 5, and is still there afterwards as an equal row.
    const int row = rowHolding(probe.rows().toList(), block);
    QVERIFY(row >= 0);
    DiffTextEdit* target = probe.pane(toRight ? Side::Right : Side::Left);
    const QString before = target->toPlainText();
    const int diffsBefore = int(std::count_if(probe.rows().begin(), probe.rows().end(),
                                              [](const DiffLine& r) { return r.kind != DiffLineKind::Equal; }));

    // The arrow belongs to the side it copies from, so the signal of the left pane copies to the
    // right and the other way round. Emitting it goes past the mouse and the hit test, which
    // aCopyArrowCopiesOnlyWithEdit covers.
    if (toRight)
        emit probe.pane(Side::Left)->arrowClicked(row);
    else
        emit probe.pane(Side::Right)->arrowClicked(row);

    QVERIFY(toRight ? probe.dirty(Side::Right) : probe.dirty(Side::Left));
    QVERIFY(probe.saveButton(toRight ? Side::Right : Side::Left)->isEnabled());
    QCOMPARE(probe.rows()[row].kind, DiffLineKind::Equal);
    const int diffsAfter = int(std::count_if(probe.rows().begin(), probe.rows().end(),
                                             [](const DiffLine& r) { return r.kind != DiffLineKind::Equal; }));
    // The fixtures start with three rows that differ and each block has one row, so two are left
    // after the copy. The summary must already give the new number, without another compare in
    // between.
    QCOMPARE(diffsAfter, diffsBefore - 1);
    QVERIFY(probe.controller().summary().startsWith(QStringLiteral("Compare done: %1 changed line(s)").arg(diffsAfter)));
    // The status names the block now current, as Next would.
    QCOMPARE(probe.status(),
             QStringLiteral("Diff %1/%2").arg(probe.currentBlock() + 1).arg(probe.blockStarts().size()));

    // The whole copy is one undo step of the target pane.
    const QString copied = target->toPlainText();
    // Guards the undo check that follows: if the copy had left the text as it was, comparing it
    // with `before` after the undo would prove nothing.
    QVERIFY(copied != before);
    target->undo();
    QCOMPARE(target->toPlainText(), before);
    // One undo has to use up the whole history. If the copy were made of several steps, for
    // example a removal and an insertion, an undo would still be available here.
    QVERIFY(!target->document()->isUndoAvailable());
    // The redo is not just a check of its own: it brings the copied text back so that the save
    // below writes it.
    target->redo();
    QCOMPARE(target->toPlainText(), copied);

    if (toRight)
        widget.onSave(Side::Right);
    else
        widget.onSave(Side::Left);
    // Reading the file back shows that filler rows, which the pane displays as empty lines, do not
    // reach the disk. The expected bytes contain none for the two blocks that stay different.
    QCOMPARE(readTestFile(toRight ? right : left), saved);
    QVERIFY(!(toRight ? probe.dirty(Side::Right) : probe.dirty(Side::Left)));
    QCOMPARE(
        probe.status(),
        (toRight ? QStringLiteral("Right file saved: %1") : QStringLiteral("Left file saved: %1"))
            .arg(toRight ? right : left));
}

void TestTextCompareEdit::copyThenNextGoesToTheBlockAfterIt_data()
{
    // Nine lines, the right side changing lines 2, 5 and 8: three blocks, named by their right
    // side's line (X, Y and Z).
    QTest::addColumn<int>("nexts");    // F8 presses before the copy
    QTest::addColumn<bool>("toRight"); // Ctrl+Alt+Right, else Ctrl+Alt+Left
    QTest::addColumn<bool>("recompare");
    QTest::addColumn<QString>("framedBlock"); // the block current after the copy
    QTest::addColumn<QString>("statusAfterCopy");
    QTest::addColumn<QString>("blockAfterNext");
    QTest::addColumn<QString>("statusAfterNext");
    // Alt alone with the arrow, for the desktops that keep Ctrl+Alt with an arrow for themselves.
    QTest::addColumn<bool>("altOnly");
    // The same expectations are used with and without another compare after the copy. The
    // numbering made by the copy itself and the one a fresh run gives must agree, or the framed
    // block would jump when the live compare catches up.
    for (const bool recompare : {false, true}) {
        const char* const again = recompare ? ", compared again" : "";
        // One F8 goes to X. Copying it leaves Y and Z, and Y moves up into the first place, so it
        // is framed as "Diff 1/2" and the next F8 reaches Z. If the copy advanced to Z by itself,
        // Y would be passed over.
        QTest::addRow("first block, left to right%s", again)
            << 1 << true << recompare << "Y" << "Diff 1/2" << "Z" << "Diff 2/2" << false;
        QTest::addRow("first block, right to left%s", again)
            << 1 << false << recompare << "Y" << "Diff 1/2" << "Z" << "Diff 2/2" << false;
        // Three times F8 goes to Z. After its copy there is no third block, so the frame falls
        // back to the last one left, Y, which is number 2 of 2. Next has nowhere to go and stays
        // on it.
        QTest::addRow("last block, left to right%s", again)
            << 3 << true << recompare << "Y" << "Diff 2/2" << "Y" << "Diff 2/2" << false;
        QTest::addRow("last block, right to left%s", again)
            << 3 << false << recompare << "Y" << "Diff 2/2" << "Y" << "Diff 2/2" << false;
    }
    QTest::newRow("first block, left to right, Alt+Right")
        << 1 << true << false << "Y" << "Diff 1/2" << "Z" << "Diff 2/2" << true;
    QTest::newRow("last block, right to left, Alt+Left")
        << 3 << false << false << "Y" << "Diff 2/2" << "Y" << "Diff 2/2" << true;
}

// After a copy the block that takes the copied one's number is framed in both panes and the map
// and named in the status; the next F8 goes to the block after it, so "F8, copy" over and over
// visits every block.
void TestTextCompareEdit::copyThenNextGoesToTheBlockAfterIt()
{
    QFETCH(int, nexts);
    QFETCH(bool, toRight);
    QFETCH(bool, recompare);
    QFETCH(QString, framedBlock);
    QFETCH(QString, statusAfterCopy);
    QFETCH(QString, blockAfterNext);
    QFETCH(QString, statusAfterNext);
    QFETCH(bool, altOnly);
    const QString left = file(QStringLiteral("next-left.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    const QString right = file(QStringLiteral("next-right.txt"), "1\nX\n3\n4\nY\n6\n7\nZ\n9\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.show();
    widget.activateWindow();
    // The test presses real keys, and shortcuts are delivered only in an active window. The wait
    // comes before the first key for that reason.
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    QVERIFY(probe.compare(left, right));
    QCOMPARE(probe.blockStarts().size(), 3);
    // The block the views frame, by its right side's lines; the map must frame the same rows.
    const auto framed = [&probe]() {
        // The pair holds the first and the last row of the framed block, both included; a negative
        // first row means that nothing is framed.
        const QPair<int, int> rows = probe.framed(Side::Left);
        // Returns a sentence that equals none of the expected block names. The comparison at the
        // call then fails and prints what went wrong, which a failed check inside the lambda could
        // not pass on to the test function.
        if (rows != probe.framed(Side::Right) || rows != probe.mapFramed() || rows.first < 0)
            return QStringLiteral("views disagree or frame nothing");
        QStringList texts;
        for (int row = rows.first; row <= rows.second; ++row) {
            // A row without a line on the right has no line number there and adds no text. The
            // texts of several rows would be joined with "/", so "Y" also proves that the frame
            // covers a single right-hand line.
            if (probe.rows()[row].line[Side::Right] >= 1)
                texts << probe.rows()[row].text[Side::Right];
        }
        return texts.join(QLatin1Char('/'));
    };
    probe.editButton()->setChecked(true);

    for (int i = 0; i < nexts; ++i)
        QTest::keyClick(&widget, Qt::Key_F8);
    // Confirms the starting point: after one F8 the status is "Diff 1/3", after three it is "Diff
    // 3/3". A lost key press is noticed here and not mistaken for a wrong copy.
    QCOMPARE(probe.status(), QStringLiteral("Diff %1/3").arg(nexts));
    QTest::keyClick(&widget, toRight ? Qt::Key_Right : Qt::Key_Left,
                    altOnly ? Qt::AltModifier : Qt::ControlModifier | Qt::AltModifier);
    // The count must drop from three to two as soon as the key has been handled, before the
    // optional compare below. That compare must then leave it at two.
    QCOMPARE(probe.blockStarts().size(), 2);
    if (recompare) {
        probe.rediffNow();
        QVERIFY(probe.waitRediff());
        QCOMPARE(probe.blockStarts().size(), 2);
    }
    QCOMPARE(framed(), framedBlock);
    QCOMPARE(probe.status(), statusAfterCopy);

    QTest::keyClick(&widget, Qt::Key_F8);
    QCOMPARE(framed(), blockAfterNext);
    // Next also carries the cursor to the first row of the block it frames, so typing or another
    // copy starts from the block the user sees.
    QCOMPARE(probe.pane(Side::Left)->textCursor().blockNumber(), probe.framed(Side::Left).first);
    QCOMPARE(probe.status(), statusAfterNext);
}

void TestTextCompareEdit::everyKeyIsNamedBesideItsCommand_data()
{
    QTest::addColumn<QString>("where"); // a tool-bar button's text, "save left/right" or "menu"
    QTest::addColumn<QString>("shown"); // its tool tip, or an entry of the Actions menu
    QTest::newRow("Previous") << "Previous" << "Previous difference (F7, Shift+F8, Alt+Up)";
    QTest::newRow("Next") << "Next" << "Next difference (F8, Alt+Down)";
    QTest::newRow("Copy right") << "Copy right" << "Copy to right side (Ctrl+Alt+Right, Alt+Right)";
    QTest::newRow("Copy left") << "Copy left" << "Copy to left side (Ctrl+Alt+Left, Alt+Left)";
    QTest::newRow("Save left") << "save left" << "Save left file (Ctrl+S)";
    QTest::newRow("Save right") << "save right" << "Save right file (Ctrl+S)";
    // The text of a menu action may hold a tab; Qt shows what follows it in the shortcut column.
    // The expected entry therefore contains the tab, and changing the key means changing this text
    // too.
    QTest::newRow("Find") << "menu" << "Find...\tCtrl+F";
    QTest::newRow("Go to line") << "menu" << "Go to line...\tCtrl+G";
    QTest::newRow("Save edited sides") << "menu" << "Save edited sides\tCtrl+S";
}

void TestTextCompareEdit::everyKeyIsNamedBesideItsCommand()
{
    QFETCH(QString, where);
    QFETCH(QString, shown);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    if (where == QLatin1String("menu")) {
        auto* actions = widget.findChild<QToolButton*>(QStringLiteral("textActionsMenuBtn"));
        QVERIFY(actions && actions->menu());
        QStringList entries;
        for (const QAction* action : actions->menu()->actions())
            entries << action->text();
        // The entries are joined for the failure message, so a renamed command or key can be seen
        // in the output next to the others.
        QVERIFY2(entries.contains(shown), qPrintable(entries.join(QLatin1String(" | "))));
        return;
    }
    // The save buttons are reached by their side through the probe; the remaining tool-bar buttons
    // are searched by their visible text in the loop below.
    if (where.startsWith(QLatin1String("save "))) {
        QCOMPARE(probe.saveButton(where.endsWith(QLatin1String("left")) ? Side::Left : Side::Right)->toolTip(), shown);
        return;
    }
    QToolButton* button = nullptr;
    // Goes through all tool buttons of the widget and keeps the last one whose text matches. The
    // check after the loop turns a renamed button into a failure in place of a null pointer.
    for (QToolButton* candidate : widget.findChildren<QToolButton*>()) {
        if (candidate->text() == where)
            button = candidate;
    }
    QVERIFY(button);
    QCOMPARE(button->toolTip(), shown);
}

void TestTextCompareEdit::aKeyThatCannotActSaysWhy_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("rightReadOnly");
    QTest::addColumn<int>("nexts"); // F8 presses first
    QTest::addColumn<QString>("status");
    // In each row exactly one condition for the copy is missing, so the status can name just one
    // reason. Here F8 is still pressed once, so there is a current block and Edit alone is in the
    // way. The last row has Edit on and a writable side but presses no F8.
    QTest::newRow("editing off") << false << false << 1 << "Copying a block edits a side: turn on Edit first";
    QTest::newRow("target read-only") << true << true << 1 << "The right side is read-only in the session settings";
    QTest::newRow("no current block") << true << false << 0 << "No current difference: go to one with Next first";
}

// Ctrl+Alt+Right that cannot copy leaves both sides as they are and says why in the status line.
void TestTextCompareEdit::aKeyThatCannotActSaysWhy()
{
    QFETCH(bool, editing);
    QFETCH(bool, rightReadOnly);
    QFETCH(int, nexts);
    QFETCH(QString, status);
    const QString left = file(QStringLiteral("key-left.txt"), kLeftFixture);
    const QString right = file(QStringLiteral("key-right.txt"), kRightFixture);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    QVERIFY(probe.compare(left, right));
    // The order matters: Edit and the read-only setting are in place before F8 and the copy key,
    // so the refusal is decided by the state a user would have at the moment of the key press.
    probe.editButton()->setChecked(editing);
    probe.setReadOnly(Side::Right, rightReadOnly);
    for (int i = 0; i < nexts; ++i)
        QTest::keyClick(&widget, Qt::Key_F8);
    const QString before = probe.pane(Side::Right)->toPlainText();
    const int blocks = int(probe.blockStarts().size());

    // The key copies to the right, which is why the right side is the one made read-only and the
    // one checked for changes afterwards.
    QTest::keyClick(&widget, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(probe.status(), status);
    QCOMPARE(probe.pane(Side::Right)->toPlainText(), before);
    QCOMPARE(probe.blockStarts().size(), blocks);
    QVERIFY(!probe.dirty(Side::Right));
}

void TestTextCompareEdit::aCopyArrowCopiesOnlyWithEdit_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("fromLeft");
    QTest::addColumn<QString>("block"); // a line of the block, on the side the arrow is on
    QTest::newRow("edit off, left arrow") << false << true << "value = 1";
    QTest::newRow("edit off, right arrow") << false << false << "only on the right";
    QTest::newRow("edit on, left to right") << true << true << "value = 1";
    QTest::newRow("edit on, right to left") << true << false << "only on the right";
}

// A click on a copy arrow answers as the copy keys do: with Edit off, shown in the read-only row
// views, it says that the copy needs Edit and changes nothing; with Edit on, the block is copied
// to the other side.
void TestTextCompareEdit::aCopyArrowCopiesOnlyWithEdit()
{
    QFETCH(bool, editing);
    QFETCH(bool, fromLeft);
    QFETCH(QString, block);
    const QString left = file(QStringLiteral("arrow-left.txt"), kLeftFixture);
    const QString right = file(QStringLiteral("arrow-right.txt"), kRightFixture);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // A size of its own gives the gutter enough height for the six rows, so the arrow searched for
    // below is in sight.
    widget.resize(900, 500);
    widget.show();
    // The click needs a window that is laid out and on the screen, not one with the focus, so
    // waiting for exposure is enough here, unlike in the tests that press keys.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(editing);
    // Switching Edit changes which views show the rows. The test goes on when the widget is idle,
    // so that the gutter looked up next is the one in use.
    QVERIFY(probe.waitIdle());
    QCOMPARE(probe.rowsReadOnly(), !editing);

    const Side from = fromLeft ? Side::Left : Side::Right;
    const Side target = otherSide(from);
    // Puts the kind and both texts of every row into a list of strings. Comparing two such lists
    // catches a change on either side or in the kind, and a failure prints the row that differs.
    const auto rowsText = [&probe] {
        QStringList texts;
        for (const DiffLine& line : probe.rows())
            texts << QStringLiteral("%1 %2|%3").arg(int(line.kind)).arg(line.text[Side::Left], line.text[Side::Right]);
        return texts;
    };
    const QStringList before = rowsText();
    const int row = rowHolding(probe.rows().toList(), block);
    QVERIFY(row >= 0);
    QWidget* gutter = nullptr;
    std::function<int(const QPoint&)> hitTest;
    // The two modes draw their arrows in different widgets: the line number area beside the pane,
    // or the viewport of the read-only view. The hit test has to come from the same widget that
    // gets the click, as the point is in that widget's coordinates.
    if (editing) {
        LineNumberArea* area = probe.pane(from)->lineNumberWidget();
        gutter = area;
        hitTest = [area](const QPoint& point) { return area->arrowHitTest(point); };
    } else {
        DiffRowsView* view = probe.rowsView(from);
        gutter = view->viewport();
        hitTest = [view](const QPoint& point) { return view->arrowHitTest(point); };
    }
    // `row` can stand for the start of the block because the fixture's blocks have one row each.
    // For a longer block the arrow would answer with its first row only, and a row further down
    // would not be found.
    const QPoint point = copyArrowPoint(gutter, hitTest, row);
    QVERIFY(point.y() >= 0);
    QTest::mouseClick(gutter, Qt::LeftButton, {}, point);

    if (!editing) {
        QCOMPARE(probe.status(), QStringLiteral("Copying a block edits a side: turn on Edit first"));
        QCOMPARE(rowsText(), before);
        QVERIFY(!probe.dirty(target));
        // The file of the side that would have received the block still holds its fixture, so the
        // refused click wrote nothing to disk either.
        QCOMPARE(readTestFile(fromLeft ? right : left), fromLeft ? kRightFixture : kLeftFixture);
        return;
    }
    QCOMPARE(probe.rows()[row].kind, DiffLineKind::Equal);
    QCOMPARE(probe.rows()[row].text[target], block);
    // The row in the compare result and the row on the screen are checked separately: the copy has
    // to update both, not just the data behind the view.
    QCOMPARE(probe.shownRowText(target, row), block);
    QVERIFY(probe.dirty(target));
    // The side the block came from gets no edit and must not ask to be saved.
    QVERIFY(!probe.dirty(from));
}

void TestTextCompareEdit::blockCopyKeepsTextTypedJustBefore_data()
{
    // Typed at the end of a line outside the "value" block, then that block is copied left to
    // right before the panes are compared again.
    QTest::addColumn<bool>("typedLeft");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("typed"); // a line feed stands for the Return key
    QTest::newRow("in the source pane, above the block")
        << true << QStringLiteral("keep 1") << QStringLiteral("!");
    // A new line above the block moves "value = 1" one line down in the source pane while the rows
    // of the last compare still have it in its old place. A copy that trusted old line positions
    // would take the wrong text.
    QTest::newRow("a new line in the source pane, above the block")
        << true << QStringLiteral("keep 1") << QStringLiteral("\nnew");
    QTest::newRow("in the target pane, below the block")
        << false << QStringLiteral("keep 3") << QStringLiteral("!");
    QTest::newRow("a new line in the target pane, below the block")
        << false << QStringLiteral("keep 3") << QStringLiteral("\nnew");
}

void TestTextCompareEdit::blockCopyKeepsTextTypedJustBefore()
{
    QFETCH(bool, typedLeft);
    QFETCH(QString, line);
    QFETCH(QString, typed);
    const QString left = file(QStringLiteral("quick-left.txt"), kLeftFixture);
    const QString right = file(QStringLiteral("quick-right.txt"), kRightFixture);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);

    DiffTextEdit* pane = probe.pane(typedLeft ? Side::Left : Side::Right);
    // Finds the first occurrence in the pane's text. Both lines used, "keep 1" and "keep 3", occur
    // once on each side, so this is the line meant by the data row.
    QTextCursor cursor = pane->document()->find(line);
    QVERIFY(!cursor.isNull());
    cursor.movePosition(QTextCursor::EndOfBlock);
    pane->setTextCursor(cursor);
    typeInto(pane, typed);
    QVERIFY(pane->toPlainText().contains(line + typed));

    const int row = rowHolding(probe.rows().toList(), QStringLiteral("value = 1"));
    QVERIFY(row >= 0);
    // There is deliberately no wait between the typing and this click: the copy arrives while the
    // live compare has not yet seen the typed text. The wait comes after it, so the checks below
    // look at the settled panes.
    emit probe.pane(Side::Left)->arrowClicked(row);
    QVERIFY(probe.waitRediff());

    QVERIFY2(pane->toPlainText().contains(line + typed), qPrintable(pane->toPlainText()));
    QVERIFY2(probe.pane(Side::Right)->toPlainText().contains(QStringLiteral("value = 1")),
             qPrintable(probe.pane(Side::Right)->toPlainText()));
    widget.onSave(Side::Left);
    widget.onSave(Side::Right);
    // The line break at the end shows that the typed text finished its line. For "!" the file must
    // contain "keep 1!" as the end of a line, for the new line it must contain "keep 1" and then
    // "new".
    QVERIFY(readTestFile(typedLeft ? left : right).contains((line + typed + QLatin1Char('\n')).toUtf8()));
    // The breaks on both sides pin this to a whole line, so the copied value cannot have been
    // glued to a neighbour.
    QVERIFY(readTestFile(right).contains("\nvalue = 1\n"));
}

// Undoing a block copy far down the file shows the block it gave back, not the top of the file.
void TestTextCompareEdit::undoOfABlockCopyStaysAtTheBlock()
{
    QByteArray leftText;
    QByteArray rightText;
    for (int line = 1; line <= 200; ++line) {
        leftText += QByteArray::number(line) + '\n';
        rightText += (line == 150 ? QByteArray("changed") : QByteArray::number(line)) + '\n';
    }
    const QString left = file(QStringLiteral("far-left.txt"), leftText);
    const QString right = file(QStringLiteral("far-right.txt"), rightText);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(900, 500);
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);
    QTest::keyClick(&widget, Qt::Key_F8);
    QTest::keyClick(&widget, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    DiffTextEdit* target = probe.pane(Side::Right);
    QVERIFY(!target->toPlainText().contains(QStringLiteral("changed")));

    // Goes through the pane's own edit history and not through QTextDocument directly; the place
    // the user sees after the undo is part of what is tested here.
    target->editHistory().undo();
    QVERIFY(target->toPlainText().contains(QStringLiteral("changed")));
    QCOMPARE(target->textCursor().blockNumber(), 149);
    const QPair<int, int> shown = target->rowsInView();
    // The cursor alone could sit on the right row outside the visible part, so the range of rows
    // in view has to include 149 as well. The message prints that range.
    QVERIFY2(shown.first <= 149 && 149 <= shown.second, qPrintable(QStringLiteral("%1-%2").arg(shown.first).arg(shown.second)));
}

void TestTextCompareEdit::blockCopyNeedsAnEditableTarget_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("targetReadOnly");
    // The two rows separate the two locks: first Edit is off while the side itself may be written,
    // then Edit is on but the side is read-only. Either one has to be enough to stop the copy.
    QTest::newRow("tab locked") << false << false;
    QTest::newRow("target side read-only") << true << true;
}

void TestTextCompareEdit::blockCopyNeedsAnEditableTarget()
{
    QFETCH(bool, editMode);
    QFETCH(bool, targetReadOnly);
    const QString left = file(QStringLiteral("lock-left.txt"), kLeftFixture);
    const QString right = file(QStringLiteral("lock-right.txt"), kRightFixture);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(editMode);
    probe.setReadOnly(Side::Right, targetReadOnly);
    const QString before = probe.pane(Side::Right)->toPlainText();

    // Makes a block current, so that the copy below has something to copy and is refused because
    // of the lock, not for want of a block.
    widget.controller().onNextDiff();
    probe.copyInto(Side::Right);
    // A second way to the same copy: the arrow names its block by the row where it starts and
    // needs no current one. Both ways have to respect the lock.
    emit probe.pane(Side::Left)->arrowClicked(probe.blockStarts().last());
    QCOMPARE(probe.pane(Side::Right)->toPlainText(), before);
    QVERIFY(!probe.dirty(Side::Right));
    QVERIFY(!probe.copyButton(Side::Right)->isEnabled());
    QVERIFY(!probe.saveButton(Side::Right)->isEnabled());
}

void TestTextCompareEdit::typedTextBecomesLinesWhileFillersStayOut_data()
{
    // The left side "a", "c" shows an empty filler row where the right side has "b".
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed"); // a line feed stands for the Return key
    QTest::addColumn<QByteArray>("saved");
    // Row 1 of the left pane is the filler. Text typed there makes it a line of the file, between
    // "a" and "c".
    QTest::newRow("text typed into the filler row")
        << 1 << QStringLiteral("b") << QByteArray("a\nb\nc\n");
    // Return at the end of "a" adds a real line, while the filler after it stays a filler. The
    // file gets "x" but no empty line for the filler.
    QTest::newRow("a new line before the filler")
        << 0 << QStringLiteral("\nx") << QByteArray("a\nx\nc\n");
    QTest::newRow("an untouched filler") << 2 << QStringLiteral("!") << QByteArray("a\nc!\n");
    // Return pressed in the filler splits it into two empty rows, yet just one empty line may be
    // saved: the user typed one line break, so one line is added.
    QTest::newRow("an empty line typed into the filler row")
        << 1 << QStringLiteral("\n") << QByteArray("a\n\nc\n");
}

void TestTextCompareEdit::typedTextBecomesLinesWhileFillersStayOut()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    const QString left = file(QStringLiteral("typed-left.txt"), "a\nc\n");
    const QString right = file(QStringLiteral("typed-right.txt"), "a\nb\nc\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    probe.editButton()->setChecked(true);
    QVERIFY(probe.compare(left, right));
    // The filler is an empty block in the document, so the plain text has an empty line in the
    // middle that the file lacks. The file's last line break adds no row, which is why the text
    // ends with "c".
    QCOMPARE(probe.pane(Side::Left)->toPlainText(), QStringLiteral("a\n\nc"));

    QTextCursor cursor(probe.pane(Side::Left)->document()->findBlockByNumber(row));
    cursor.movePosition(QTextCursor::EndOfBlock);
    probe.pane(Side::Left)->setTextCursor(cursor);
    typeInto(probe.pane(Side::Left), typed);
    // The save comes after the live compare has set the rows anew, so the test also shows that
    // typed lines are still told from fillers once the rows have been replaced.
    QVERIFY(probe.waitRediff());
    widget.onSave(Side::Left);
    QCOMPARE(readTestFile(left), saved);
}

void TestTextCompareEdit::undoRestoresTheTextBeforeAnEditThatMovedTheRows_data()
{
    // Both sides start as "alpha", "beta", "gamma", all rows equal. Each edit is one step (as a
    // paste is) at the end of a line of one pane; the re-compare then gives rows the panes did not
    // have before.
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("inserted");
    // So much text is added that the two versions of "beta" are no longer shown as one changed row
    // but as a removed and an added one. Both panes then get a row more, which is the shift the
    // undo has to cope with.
    QTest::newRow("left line becomes a removed and added pair")
        << true << 1 << QStringLiteral(" XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    QTest::newRow("right line becomes a removed and added pair")
        << false << 1 << QStringLiteral(" XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    QTest::newRow("new left line puts a filler on the right") << true << 0 << QStringLiteral("\nnew");
    QTest::newRow("new right line puts a filler on the left") << false << 2 << QStringLiteral("\nnew");
    // The "-" is not inserted; the test takes it as a sign to cut the whole line.
    QTest::newRow("removed left line") << true << 0 << QStringLiteral("-");
}

void TestTextCompareEdit::undoRestoresTheTextBeforeAnEditThatMovedTheRows()
{
    QFETCH(bool, left);
    QFETCH(int, line);
    QFETCH(QString, inserted);
    const QByteArray original = "alpha\nbeta\ngamma\n";
    const QString leftPath = file(QStringLiteral("undo-left.txt"), original);
    const QString rightPath = file(QStringLiteral("undo-right.txt"), original);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    DiffTextEdit* edited = probe.pane(left ? Side::Left : Side::Right);
    DiffTextEdit* other = probe.pane(left ? Side::Right : Side::Left);
    // Both files have the same content, so this one text is what either pane has to show again
    // after the undo.
    const QString shown = edited->toPlainText();
    // The key goes to one particular pane, because each keeps an undo history of its own and the
    // last part of the test undoes in both.
    const auto undoKey = [](DiffTextEdit* pane) { QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier); };

    QTextCursor cursor(edited->document()->findBlockByNumber(line));
    if (inserted == QLatin1String("-")) {
        // The whole line and its break go, as a cut of the line would take them.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        edited->setTextCursor(cursor);
        edited->cut();
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock);
        edited->setTextCursor(cursor);
        edited->insertPlainText(inserted);
    }
    QVERIFY(probe.waitRediff());
    // Makes sure that the edit really produced different rows. Without it the undo could pass
    // although the case the test is about never came up.
    QVERIFY(std::any_of(probe.rows().cbegin(), probe.rows().cend(),
                        [](const DiffLine& row) { return row.kind != DiffLineKind::Equal; }));
    // The compare has changed the rows of the document since the edit, by fillers for example, and
    // that must not have cleared the undo history.
    QVERIFY(edited->document()->isUndoAvailable());

    QVERIFY(widget.hasUnsavedChanges());

    undoKey(edited);
    QVERIFY(probe.waitRediff());
    QCOMPARE(edited->toPlainText(), shown);
    QCOMPARE(other->toPlainText(), shown);
    // Any filler row the edit brought in has to be gone again, on both sides: three lines, three
    // rows.
    QCOMPARE(probe.rows().size(), 3);
    QVERIFY(std::all_of(probe.rows().cbegin(), probe.rows().cend(),
                        [](const DiffLine& row) { return row.kind == DiffLineKind::Equal; }));
    // Back to the file's text: nothing is left to save.
    QVERIFY(!widget.hasUnsavedChanges());

    // The edit comes back with redo, and undo in the other pane undoes an edit made there after it.
    edited->editHistory().redo();
    QVERIFY(probe.waitRediff());
    QVERIFY(widget.hasUnsavedChanges());
    // Takes the lines without the fillers. The edit in the other pane below may change the fillers
    // here, so comparing the plain text would fail even though no line was touched.
    const QStringList editedLines = FillerBlocks::lineTexts(edited->document());
    QVERIFY(editedLines != shown.split(QLatin1Char('\n')));
    QTextCursor otherCursor(other->document()->lastBlock());
    otherCursor.movePosition(QTextCursor::EndOfBlock);
    other->setTextCursor(otherCursor);
    other->insertPlainText(QStringLiteral("\nlast"));
    QVERIFY(probe.waitRediff());
    // Undoes the newer edit in the pane where it was made. The older edit in the first pane has to
    // survive, and the next undo there must still find it, although the rows have been set anew
    // several times in between.
    undoKey(other);
    QVERIFY(probe.waitRediff());
    QVERIFY(!other->toPlainText().contains(QStringLiteral("last")));
    QCOMPARE(FillerBlocks::lineTexts(edited->document()), editedLines);
    undoKey(edited);
    QVERIFY(probe.waitRediff());
    QCOMPARE(edited->toPlainText(), shown);
    QCOMPARE(other->toPlainText(), shown);
}

void TestTextCompareEdit::liveRecompareKeepsWhatTheUserSees_data()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("a left line becomes a removed and added pair") << true;
    QTest::newRow("a right line becomes a removed and added pair") << false;
}

// The user looks at the rows from line 201 on, with the cursor on line 251 of one pane and a
// selection in the other; a line far above the view is changed so much that the re-compare
// gives both panes a row more there. The panes take only that row: the view, the cursor and the
// selection stay on their text, and undo takes the edit back.
void TestTextCompareEdit::liveRecompareKeepsWhatTheUserSees()
{
    QFETCH(bool, left);
    QByteArray content;
    for (int i = 1; i <= 400; ++i)
        content += "line " + QByteArray::number(i) + "\n";
    const QString leftPath = file(QStringLiteral("live-left.txt"), content);
    const QString rightPath = file(QStringLiteral("live-right.txt"), content);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(900, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    DiffTextEdit* edited = probe.pane(left ? Side::Left : Side::Right);
    DiffTextEdit* other = probe.pane(left ? Side::Right : Side::Left);

    QTextCursor caret(edited->document()->findBlockByNumber(250));
    caret.setPosition(caret.position() + 4);
    edited->setTextCursor(caret);
    QTextCursor selection(other->document()->findBlockByNumber(299));
    selection.setPosition(selection.position() + 2);
    selection.setPosition(other->document()->findBlockByNumber(300).position() + 3, QTextCursor::KeepAnchor);
    other->setTextCursor(selection);
    edited->verticalScrollBar()->setValue(200);
    QCOMPARE(edited->firstRowSpan().block.text(), QStringLiteral("line 201"));
    QCOMPARE(other->firstRowSpan().block.text(), QStringLiteral("line 201"));
    const QString selected = other->textCursor().selectedText();

    const QString inserted = QStringLiteral(" XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    QTextCursor typing(edited->document()->findBlockByNumber(99));
    typing.movePosition(QTextCursor::EndOfBlock);
    typing.insertText(inserted);
    QVERIFY(probe.waitRediff());

    const QList<DiffLine> rows = probe.rows().toList();
    QCOMPARE(rows.size(), 401);
    QCOMPARE(int(std::count_if(rows.cbegin(), rows.cend(), [](const DiffLine& row) { return row.kind != DiffLineKind::Equal; })), 2);
    QVERIFY(rowHolding(rows, QStringLiteral("line 100") + inserted) >= 0);
    for (DiffTextEdit* pane : {edited, other})
        QCOMPARE(pane->blockCount(), 401);
    QCOMPARE(edited->firstRowSpan().block.text(), QStringLiteral("line 201"));
    QCOMPARE(other->firstRowSpan().block.text(), QStringLiteral("line 201"));
    // Having the same text at the top is not quite enough: both panes must also have it at the
    // same row number, or they would scroll out of step from here on.
    QCOMPARE(edited->firstRowSpan().row, other->firstRowSpan().row);
    QCOMPARE(edited->textCursor().block().text(), QStringLiteral("line 251"));
    QCOMPARE(edited->textCursor().positionInBlock(), 4);
    QCOMPARE(other->textCursor().selectedText(), selected);

    QTest::keyClick(edited, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(probe.waitRediff());
    // The content ends with a line break, for which the pane has no row of its own, so the last
    // character is cut off before the comparison.
    QCOMPARE(edited->toPlainText(), QString::fromLatin1(content.chopped(1)));
    QCOMPARE(other->toPlainText(), QString::fromLatin1(content.chopped(1)));
    QCOMPARE(probe.rows().size(), 400);
    QVERIFY(std::all_of(probe.rows().cbegin(), probe.rows().cend(), [](const DiffLine& row) { return row.kind == DiffLineKind::Equal; }));
}

// An edit made while the re-compare of the one before is still on its way makes that run stale:
// its rows, which would give the other pane a filler row, never reach the panes.
void TestTextCompareEdit::onlyTheNewestRecompareIsShown()
{
    const QByteArray original = "alpha\nbeta\ngamma\n";
    const QString leftPath = file(QStringLiteral("newest-left.txt"), original);
    const QString rightPath = file(QStringLiteral("newest-right.txt"), original);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    const QString shown = probe.pane(Side::Left)->toPlainText();

    QTextCursor cursor(probe.pane(Side::Left)->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    probe.pane(Side::Left)->setTextCursor(cursor);
    probe.pane(Side::Left)->insertPlainText(QStringLiteral(" XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"));
    // Starts the compare at once and does not wait for its result, so the run is still under way
    // when the undo below makes it stale.
    probe.rediffNow();
    // A QPointer turns null when the thread object is destroyed. The test uses that further down
    // as the sign that the first run is over, and a plain pointer would dangle by then.
    const QPointer<QThread> firstRun = probe.liveThread();
    QVERIFY(firstRun);
    // Set up after the first compare has filled the pane, so it counts nothing but what happens
    // from now on. A filler row put into the right pane, even one removed again at once, would be
    // noted.
    QSignalSpy rightChanges(probe.pane(Side::Right)->document(), &QTextDocument::contentsChange);
    // The undo is itself an edit: it asks for a newer compare, with the text both files started
    // with, and so makes the run above the older one.
    probe.pane(Side::Left)->editHistory().undo();
    QVERIFY(probe.waitRediff());
    // The first run's outcome was posted before its thread ended.
    QTRY_VERIFY(firstRun.isNull());

    // Checking the final text alone would miss rows that were shown for a moment and then taken
    // back. No change in the right document at all proves that the stale result was dropped.
    QCOMPARE(rightChanges.count(), 0);
    QCOMPARE(probe.pane(Side::Left)->toPlainText(), shown);
    QCOMPARE(probe.pane(Side::Right)->toPlainText(), shown);
    QCOMPARE(probe.rows().size(), 3);
    QVERIFY(std::all_of(probe.rows().cbegin(), probe.rows().cend(), [](const DiffLine& row) { return row.kind == DiffLineKind::Equal; }));
}

void TestTextCompareEdit::savesInTheChosenLineEndingAndEncoding_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("lineEnding");
    QTest::addColumn<QByteArray>("saved");

    // The original has CR LF and the test picks "Unix", so every line break in the file has to
    // change, also those of the lines that were not edited.
    QTest::newRow("Unix") << QByteArray("a\r\nb\r\nc\r\n") << QStringLiteral("Unix")
                          << QByteArray("a\nB\nc\n");
    QTest::newRow("Mac") << QByteArray("a\r\nb\r\nc\r\n") << QStringLiteral("Mac")
                         << QByteArray("a\rB\rc\r");
    QTest::newRow("PC") << QByteArray("a\nb\nc\n") << QStringLiteral("PC")
                        << QByteArray("a\r\nB\r\nc\r\n");
    // Choosing a line ending must not add one: the last line had none and gets none, although the
    // other breaks are written as chosen.
    QTest::newRow("no line break after the last line stays so")
        << QByteArray("a\nb\nc") << QStringLiteral("Unix") << QByteArray("a\nB\nc");
    // FF FE is the UTF-16 little-endian byte order mark. It has to be written again, and the line
    // breaks have to be encoded as two bytes a character like the text, not added as single bytes
    // afterwards.
    QTest::newRow("UTF-16 LE, text and line endings")
        << QByteArray("\xff\xfe", 2) + utf16le(QStringLiteral("a\r\nb\r\nc\r\n"))
        << QStringLiteral("PC")
        << QByteArray("\xff\xfe", 2) + utf16le(QStringLiteral("a\r\nB\r\nc\r\n"));
}

void TestTextCompareEdit::savesInTheChosenLineEndingAndEncoding()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, lineEnding);
    QFETCH(QByteArray, saved);
    const QString left = file(QStringLiteral("eol-left.txt"), original);
    const QString right = file(QStringLiteral("eol-right.txt"), "a\nB\nc\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // A new tab reads both sides as UTF-8 and then selects the encodings it detected, which the
    // next compare reads them with.
    QVERIFY(probe.compare(left, right));
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);
    // Makes the one block that differs, "b" against "B", current. The copy into the left side on
    // the next line works on the current block and gives the save an edit to write.
    widget.controller().onNextDiff();
    probe.copyInto(Side::Left);
    probe.eolCombo(Side::Left)->setCurrentText(lineEnding);
    widget.onSave(Side::Left);
    QCOMPARE(readTestFile(left), saved);
}

void TestTextCompareEdit::failedSaveKeepsTheFileAndTheEdits_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<bool>("becomesFolder");
    // The replacement is written beside the file on a disk that has no room left for it, so the
    // old file cannot be replaced.
    QTest::newRow("file cannot be replaced") << true << false;
    QTest::newRow("path is now a folder") << false << true;
}

void TestTextCompareEdit::failedSaveKeepsTheFileAndTheEdits()
{
    QFETCH(bool, diskFull);
    QFETCH(bool, becomesFolder);
    FullDisk disk;
    // Filling a disk is not possible everywhere. When the helper gives a reason, the row is
    // skipped with that reason, not failed; the other row needs no such disk and runs anyway.
    if (diskFull && !disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    QString left;
    if (diskFull) {
        left = disk.filePath(QStringLiteral("full.txt"));
        QVERIFY(writeFileContent(left, kLeftFixture));
    } else {
        left = file(QStringLiteral("gone.txt"), kLeftFixture);
    }
    const QString right = file(QStringLiteral("fail-right.txt"), kRightFixture);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);
    widget.controller().onNextDiff();
    probe.copyInto(Side::Left);
    // The path becomes a folder after the compare and the edit, so the widget still believes in
    // the file it read and learns about the change when it saves.
    if (becomesFolder) {
        QVERIFY(QFile::remove(left));
        QVERIFY(QDir().mkdir(left));
    }
    // Filled last: the original must already be on the disk and be compared before the room is
    // gone.
    if (diskFull)
        QVERIFY(disk.fill());

    // A folder in the file's place is a change on disk: the user is asked first.
    QList<ModalAnswers::Answer> replies;
    QStringList titles;
    if (becomesFolder) {
        replies << ModalAnswers::click(QMessageBox::Save);
        titles << QStringLiteral("File changed on disk");
    }
    replies << ModalAnswers::click(QMessageBox::Ok);
    titles << QStringLiteral("Save failed");
    ModalAnswers answers(replies);
    widget.onSave(Side::Left);
    // In the check below, "Cannot write file: " has 19 characters and the line break makes 20. A
    // text longer than the path plus 20 therefore has something after the break, whatever the
    // system's wording of the reason is.
    QCOMPARE(answers.titles, titles);
    // The reason follows on a line of its own.
    QVERIFY2(answers.texts.constLast().startsWith(
                 QStringLiteral("Cannot write file: %1\n").arg(left))
                 && answers.texts.constLast().size() > left.size() + 20,
             qPrintable(answers.texts.constLast()));
    // The edit is still there to be saved: the side stays marked as changed and its button
    // enabled, so the user can try again once the cause is removed.
    QVERIFY(probe.dirty(Side::Left));
    QVERIFY(probe.saveButton(Side::Left)->isEnabled());
    QVERIFY(!probe.status().startsWith(QStringLiteral("Left file saved")));
    disk.release();
    // The old content has to be complete after the failed save, not cut short or empty. For the
    // other row there is no file left to read, as a folder is in its place.
    if (!becomesFolder)
        QCOMPARE(readTestFile(left), kLeftFixture);
}

void TestTextCompareEdit::savesToTheComparedFile()
{
    const QString left = file(QStringLiteral("compared-left.txt"), kLeftFixture);
    const QString right = file(QStringLiteral("compared-right.txt"), kRightFixture);
    const QString typed = dir.filePath(QStringLiteral("typed-later.txt"));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);
    widget.controller().onNextDiff();
    probe.copyInto(Side::Left);
    // Changes the path field without starting a compare. The text in the pane still belongs to the
    // file compared before, so the save has to go there, and the path typed in must not come into
    // being.
    widget.pathEdit(Side::Left)->setText(typed);
    widget.onSave(Side::Left);
    QVERIFY(!QFile::exists(typed));
    QVERIFY(readTestFile(left) != kLeftFixture);
    QCOMPARE(probe.status(), QStringLiteral("Left file saved: %1").arg(left));
}

void TestTextCompareEdit::asksForANameWhenTheSideHasNoFile_data()
{
    QTest::addColumn<QString>("leftPath");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("nothing compared yet") << QString() << QByteArray("typed");
    // A side without a file ends its lines as the other side does.
    QTest::newRow("clipboard text") << QStringLiteral("[Clipboard]") << QByteArray("typed\n");
}

void TestTextCompareEdit::asksForANameWhenTheSideHasNoFile()
{
    QFETCH(QString, leftPath);
    QFETCH(QByteArray, saved);
    const QString right = file(QStringLiteral("named-right.txt"), "right\n");
    const QString chosen = dir.filePath(QStringLiteral("chosen.txt"));
    // Both data rows save to this name in the shared folder, so what the row before wrote is
    // removed. The content read at the end can then only come from this row.
    QFile::remove(chosen);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // With an empty path nothing is compared at all, and the user types into a fresh tab. No other
    // side has been read, so the saved text gets no line break at its end.
    if (!leftPath.isEmpty())
        QVERIFY(probe.compare(leftPath, right));
    probe.editButton()->setChecked(true);
    QTest::keyClicks(probe.pane(Side::Left), QStringLiteral("typed"));
    QVERIFY(probe.dirty(Side::Left));

    ModalAnswers answers({ModalAnswers::chooseFile(chosen)});
    widget.onSave(Side::Left);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Save left file as")});
    QCOMPARE(readTestFile(chosen), saved);
    // The chosen name becomes the path of the side, so the field shows where the text now lives.
    QCOMPARE(widget.pathEdit(Side::Left)->text(), chosen);
    QVERIFY(!probe.dirty(Side::Left));
}

void TestTextCompareEdit::asksBeforeSavingWhatItCannotWriteFaithfully_data()
{
    QTest::addColumn<QByteArray>("leftBytes");
    QTest::addColumn<QByteArray>("rightBytes");
    QTest::addColumn<bool>("ignoreMinor");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("saveAnyway");
    // The plain left file is read as ISO-8859-1, and the right one has a line with characters
    // outside that encoding. Copying this line to the left creates a text that the left file's
    // encoding cannot express.
    QTest::newRow("characters the encoding cannot hold, kept")
        << QByteArray("plain\n") << QByteArray("plain\n\xe6\x97\xa5\xe6\x9c\xac\n") << false
        << QStringLiteral("cannot be saved as ISO-8859-1") << false;
    QTest::newRow("characters the encoding cannot hold, saved anyway")
        << QByteArray("plain\n") << QByteArray("plain\n\xe6\x97\xa5\xe6\x9c\xac\n") << false
        << QStringLiteral("cannot be saved as ISO-8859-1") << true;
    // Minor ignores blank lines, so the rows leave them out and a save could not write them.
    QTest::newRow("blank lines hidden by Minor, kept")
        << QByteArray("one\n\ntwo\n") << QByteArray("one\ntwo\nthree\n") << true
        << QStringLiteral("1 blank line of lossy-left.txt is not shown") << false;
}

void TestTextCompareEdit::asksBeforeSavingWhatItCannotWriteFaithfully()
{
    QFETCH(QByteArray, leftBytes);
    QFETCH(QByteArray, rightBytes);
    QFETCH(bool, ignoreMinor);
    QFETCH(QString, reason);
    QFETCH(bool, saveAnyway);
    const QString left = file(QStringLiteral("lossy-left.txt"), leftBytes);
    const QString right = file(QStringLiteral("lossy-right.txt"), rightBytes);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    if (ignoreMinor) {
        // Minor is switched on before the edit. A new compare with unsaved edits would bring up a
        // question of its own, and this test is about the one that a save asks.
        probe.minorButton()->click();
        QVERIFY(probe.waitIdle());
    }
    probe.editButton()->setChecked(true);
    // The last block is the line that the right side has and the left has not, in all three rows,
    // so the arrow adds it to the left side and makes that side worth saving.
    emit probe.pane(Side::Right)->arrowClicked(probe.blockStarts().last());
    QVERIFY(probe.dirty(Side::Left));

    ModalAnswers answers({ModalAnswers::click(saveAnyway ? QMessageBox::Yes : QMessageBox::No)});
    widget.onSave(Side::Left);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Save left file")});
    QVERIFY2(answers.texts.at(0).contains(reason), qPrintable(answers.texts.at(0)));
    // One answer decides both checks. After "No" the file has its old bytes and the edit stays
    // unsaved; after "Yes" the file has changed and the side counts as saved.
    QCOMPARE(readTestFile(left) == leftBytes, !saveAnyway);
    QCOMPARE(probe.dirty(Side::Left), !saveAnyway);
}

// Chinese in the local code page, its last character cut off by the end of the file: the cut byte
// is kept as it was read, so a save after an edit elsewhere writes it back and has nothing to ask.
void TestTextCompareEdit::bytesThatDidNotDecodeAreWrittenBack()
{
    const QString left = file(QStringLiteral("kept-left.txt"), QByteArray("\xd6\xd0\nsame\nold\n\xd6"));
    const QString right = file(QStringLiteral("kept-right.txt"), QByteArray("\xd6\xd0\nsame\nnew\n\xd6"));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);
    emit probe.pane(Side::Right)->arrowClicked(probe.blockStarts().first());
    QVERIFY(probe.dirty(Side::Left));

    // An empty list of answers: the test expects no dialog at all, and the check after the save
    // says so.
    ModalAnswers answers(QList<ModalAnswers::Answer>{});
    widget.onSave(Side::Left);
    QCOMPARE(answers.titles, QStringList());
    // The edited line is new, and the single byte at the end is the one that was read: not
    // replaced by a question mark or a replacement character, and not followed by a line break the
    // file never had.
    QCOMPARE(readTestFile(left), QByteArray("\xd6\xd0\nsame\nnew\n\xd6"));
    QVERIFY(!probe.dirty(Side::Left));
}

void TestTextCompareEdit::asksBeforeANewCompareDropsUnsavedEdits_data()
{
    QTest::addColumn<QString>("trigger");
    // Holds the value of a message box button as a number, so it can be stored in the table
    // without registering the enum; the test turns it back into a button.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("comparedAgain");
    QTest::addColumn<bool>("fileSaved");

    const int save = QMessageBox::Save;
    const int discard = QMessageBox::Discard;
    const int cancel = QMessageBox::Cancel;
    // Four ways to start a new compare or reading meet the answers. Cancel has to stop the action,
    // Discard lets it go ahead without writing, and Save writes the file first and then goes
    // ahead.
    QTest::newRow("Enter, cancel") << QStringLiteral("enter") << cancel << false << false;
    QTest::newRow("Enter, discard") << QStringLiteral("enter") << discard << true << false;
    QTest::newRow("Enter, save") << QStringLiteral("enter") << save << true << true;
    QTest::newRow("Minor, cancel") << QStringLiteral("minor") << cancel << false << false;
    QTest::newRow("Minor, discard") << QStringLiteral("minor") << discard << true << false;
    QTest::newRow("Swap, cancel") << QStringLiteral("swap") << cancel << false << false;
    QTest::newRow("Swap, save") << QStringLiteral("swap") << save << true << true;
    QTest::newRow("encoding, cancel") << QStringLiteral("encoding") << cancel << false << false;
    QTest::newRow("encoding, discard") << QStringLiteral("encoding") << discard << true << false;
}

void TestTextCompareEdit::asksBeforeANewCompareDropsUnsavedEdits()
{
    QFETCH(QString, trigger);
    QFETCH(int, answer);
    QFETCH(bool, comparedAgain);
    QFETCH(bool, fileSaved);
    const QString left = file(QStringLiteral("ask-left.txt"), "first\nsecond\n");
    const QString right = file(QStringLiteral("ask-right.txt"), "first\nother\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    probe.editButton()->setChecked(true);
    // The cursor is at the start of the pane, so the text goes in front of the first line, which
    // becomes "edited first". The last check of the test looks for exactly that at the start of
    // the file.
    QTest::keyClicks(probe.pane(Side::Left), QStringLiteral("edited "));
    QVERIFY(probe.dirty(Side::Left));
    const QString edited = probe.pane(Side::Left)->toPlainText();
    const QString encoding = probe.encodingCombo(Side::Left)->currentText();

    // Created after the first compare has finished, so a count of 1 means one further compare and
    // not the one that set up the test.
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    ModalAnswers answers({ModalAnswers::click(QMessageBox::StandardButton(answer))});
    if (trigger == QLatin1String("enter"))
        QTest::keyClick(widget.pathEdit(Side::Left), Qt::Key_Return);
    else if (trigger == QLatin1String("minor"))
        probe.minorButton()->click();
    else if (trigger == QLatin1String("swap"))
        widget.onSwapSides();
    else
        probe.encodingCombo(Side::Left)->setCurrentText(QStringLiteral("Big5"));
    QVERIFY(probe.waitIdle());
    // A compare queued meanwhile starts now; once it has delivered its outcome, every count
    // below is final.
    QCoreApplication::sendPostedEvents();
    QVERIFY(probe.waitIdle());

    // The list has a single title, so the question comes once for one action. A second one, for
    // example when the queued compare starts, would make the lists differ.
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Unsaved changes")});
    QVERIFY(answers.texts.at(0).contains(QStringLiteral("The left side has unsaved changes.")));
    QCOMPARE(readTestFile(left) != QByteArray("first\nsecond\n"), fileSaved);
    if (trigger == QLatin1String("encoding")) {
        // A re-decode is no run of its own: it shows the file's text again, or nothing changes.
        QCOMPARE(probe.pane(Side::Left)->toPlainText() != edited, comparedAgain);
        QCOMPARE(probe.encodingCombo(Side::Left)->currentText() != encoding, comparedAgain);
    } else {
        QCOMPARE(finished.count(), comparedAgain ? 1 : 0);
    }
    // Cancel has to put back more than the text: the paths must not be swapped, and the Minor
    // button, which the click had already switched, must not stay checked while the result shown
    // ignores it.
    if (!comparedAgain) {
        QVERIFY(probe.dirty(Side::Left));
        QCOMPARE(probe.pane(Side::Left)->toPlainText(), edited);
        QCOMPARE(widget.pathEdit(Side::Left)->text(), left);
        QVERIFY(!probe.minorButton()->isChecked());
    } else {
        QVERIFY(!probe.dirty(Side::Left));
    }
    // `left` is still the path of the file that was edited, also after a swap. The save has to
    // write the edit there before the sides change places, not into the file that takes the left
    // side afterwards.
    if (fileSaved)
        QVERIFY(readTestFile(left).startsWith("edited first"));
}

// The tab keeps what it needs of the files' bytes, not the bytes: another encoding reads the file
// again, and a file that can no longer be read leaves the text and the choice as they were. The
// other side, without edits, keeps what it shows.
void TestTextCompareEdit::anotherEncodingReadsTheFileAgain()
{
    const QString left = file(QStringLiteral("recode-left.txt"), QByteArray("\xD6\xD0\xCE\xC4\n"));
    const QString right = file(QStringLiteral("recode-right.txt"), "plain\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    const QString chinese = QStringLiteral("中文");
    const auto firstLine = [&] { return probe.shownRowText(Side::Left, 0); };
    QCOMPARE(firstLine(), chinese);

    // The right file changes on disk without the widget being told. Should the new encoding on the
    // left read both files again, "plain" would vanish from the right side.
    file(QStringLiteral("recode-right.txt"), "changed since\n");
    probe.encodingCombo(Side::Left)->setCurrentText(QStringLiteral("Big5"));
    // The bytes on disk are the same, so a different first line shows that they were decoded anew
    // with the encoding picked. Going back to GBK below gives the first text again, so nothing was
    // lost on the way.
    QVERIFY(firstLine() != chinese);
    QVERIFY(probe.shownText(Side::Right).contains(QStringLiteral("plain")));
    // The header names the encoding picked at once, not the one detected.
    QVERIFY2(probe.header().startsWith(QStringLiteral("Left: Big5 [")), qPrintable(probe.header()));
    probe.encodingCombo(Side::Left)->setCurrentText(QStringLiteral("GBK"));
    QCOMPARE(firstLine(), chinese);
    QVERIFY2(probe.header().startsWith(QStringLiteral("Left: GBK [")), qPrintable(probe.header()));

    // From here on the left file cannot be read again, so choosing UTF-8 has to fail with the
    // system's reason in the status.
    QVERIFY(QFile::remove(left));
    probe.encodingCombo(Side::Left)->setCurrentText(QStringLiteral("UTF-8"));
    QCOMPARE(probe.status(), QStringLiteral("Cannot open left file: %1 (No such file or directory)").arg(left));
    // The box had already moved to UTF-8 when the reading failed. It has to return to GBK, or it
    // would name an encoding that the text shown was not read with.
    QCOMPARE(probe.encodingCombo(Side::Left)->currentText(), QStringLiteral("GBK"));
    QCOMPARE(firstLine(), chinese);
}

void TestTextCompareEdit::reloadAsksOnlyAboutUnsavedEdits_data()
{
    QTest::addColumn<bool>("leftEdited");
    QTest::addColumn<bool>("rightEdited");
    QTest::addColumn<QString>("leftPath"); // empty: the compared file
    // Questions and answers belong together by position: the first answer goes to the first
    // dialog. An empty list says that the reload must go through, or be refused, without asking.
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("reloaded");
    const QString reload = QStringLiteral("Reload");
    const QString unsaved = QStringLiteral("Unsaved changes");
    QTest::newRow("no edits") << false << false << QString() << QStringList() << QList<int>()
                              << true;
    QTest::newRow("edits kept") << true << false << QString() << QStringList{reload}
                                << QList<int>{QMessageBox::No} << false;
    QTest::newRow("edits given up") << true << false << QString() << QStringList{reload}
                                    << QList<int>{QMessageBox::Yes} << true;
    // The reload replaces both panes, so the other side's edits are asked about as well.
    QTest::newRow("other side's edits kept") << false << true << QString() << QStringList{unsaved}
                                             << QList<int>{QMessageBox::Cancel} << false;
    // Two dialogs in a fixed order: first the reload's own question about the left side, then the
    // one about the edits on the other side. It takes both answers to let the reload happen.
    QTest::newRow("both sides, other side given up")
        << true << true << QString() << QStringList{reload, unsaved}
        << QList<int>{QMessageBox::Yes, QMessageBox::Discard} << true;
    QTest::newRow("clipboard text is never reloaded")
        << false << false << QStringLiteral("[Clipboard]") << QStringList() << QList<int>()
        << false;
}

void TestTextCompareEdit::reloadAsksOnlyAboutUnsavedEdits()
{
    QFETCH(bool, leftEdited);
    QFETCH(bool, rightEdited);
    QFETCH(QString, leftPath);
    QFETCH(QStringList, questions);
    QFETCH(QList<int>, answers);
    QFETCH(bool, reloaded);
    const QString left = file(QStringLiteral("reload-left.txt"), "one\ntwo\n");
    const QString right = file(QStringLiteral("reload-right.txt"), "one\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(leftPath.isEmpty() ? left : leftPath, right));
    probe.editButton()->setChecked(true);
    if (leftEdited)
        QTest::keyClicks(probe.pane(Side::Left), QStringLiteral("x"));
    if (rightEdited)
        QTest::keyClicks(probe.pane(Side::Right), QStringLiteral("y"));

    // Starts counting after the first compare, so the count is 1 when the reload has run and 0
    // when it was refused or there was no file to reload.
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    QList<ModalAnswers::Answer> replies;
    for (int answer : answers)
        replies << ModalAnswers::click(QMessageBox::StandardButton(answer));
    ModalAnswers modal(replies);
    widget.onReloadLeft();
    QVERIFY(probe.waitIdle());
    // A compare queued meanwhile starts now; once it has delivered its outcome, every count
    // below is final.
    QCoreApplication::sendPostedEvents();
    QVERIFY(probe.waitIdle());
    QCOMPARE(modal.titles, questions);
    QCOMPARE(finished.count(), reloaded ? 1 : 0);
    // A side is still marked as changed only if it was edited and the reload did not happen. With
    // "both sides, other side given up" both marks are gone, as the reload replaced both texts.
    QCOMPARE(probe.dirty(Side::Left), leftEdited && !reloaded);
    QCOMPARE(probe.dirty(Side::Right), rightEdited && !reloaded);
}

// Supplies `main` with the application object the widgets need and runs the slots above. The class
// is declared in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestTextCompareEdit)
#include "tst_textcompare_edit.moc"
