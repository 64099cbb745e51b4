/*
 * Drives a real DiffTextEdit through its public calls and checks what it then shows: block texts,
 * visible rows, fold regions, backgrounds, signals, cursor, scroll position and undo. Rows mostly
 * come from short strings of kind letters, go to setLines for one side, are changed by an edit or
 * a call, and are read back as compact strings that fit a table of expected values. What the view
 * finishes later, such as slices of rows or marks on long rows, is awaited with the QTRY macros,
 * which keep the event loop running. The dark theme switch is an application property, so it
 * outlives a single test.
 */
#include "textview/DiffTextEdit.h"

#include "kit/Theme.h"
#include "diff/DiffEngine.h"
#include "textview/DiffColours.h"
#include "textview/DiffViewFixtures.h"
#include "textview/RowMarks.h"
#include "textview/ShownView.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

namespace {

// One character for each block in document order, "1" shown and "0" hidden, so "101" means the
// middle one of three is hidden. Hidden blocks still exist in the document, which is why this
// walks the blocks and not what is painted.
QString visibilityMask(const DiffTextEdit& view)
{
    QString mask;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        mask += block.isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

// Writes each region as "first-last", both rows included, with "f" after a folded one: regions
// over rows 0 to 1 and 3 to 4, the second folded, give "0-1,3-4f". No regions give an empty
// string.
QString regionsText(DiffTextEdit& view)
{
    QStringList parts;
    for (const FoldRegion& region : view.folding().regions())
        parts << QStringLiteral("%1-%2%3").arg(region.startLine).arg(region.endLine).arg(region.folded ? "f" : "");
    return parts.join(QLatin1Char(','));
}

// Gives the text just as the row holds it. It equals the block's text only when the view strips
// nothing from it, so rows ending in a carriage return cannot be compared this way.
QString shownText(const DiffLine& row, bool leftSide)
{
    return leftSide ? row.text[Side::Left] : row.text[Side::Right];
}

// The row background that a view's extra selections give each block (the zebra shading left
// out): "-" none, "r" pale red, "R" removed red, "b" modified blue, "f" folded.
QString backgroundMask(const DiffTextEdit& view)
{
    // One place per block, hidden ones included, so an index in the mask is a block number. If
    // several full-width selections fall on one block, the last in the list decides its letter.
    QString mask(view.blockCount(), QLatin1Char('-'));
    for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
        // Marks on changed characters and on matches are in the same list; a row's colour is told
        // from them by filling the whole width.
        if (!selection.format.boolProperty(QTextFormat::FullWidthSelection))
            continue;
        const QColor colour = selection.format.background().color();
        QChar code;
        if (colour == QColor(255, 232, 232))
            code = QLatin1Char('r');
        else if (colour == QColor(255, 210, 210))
            code = QLatin1Char('R');
        else if (colour == QColor(220, 232, 255))
            code = QLatin1Char('b');
        else if (colour == QColor(248, 248, 248) || colour == QColor(20, 20, 20))
            code = QLatin1Char('f');
        else
            continue;
        mask[selection.cursor.blockNumber()] = code;
    }
    return mask;
}

// What a left and a right view must show for these rows.
QString expectedBackgrounds(const QList<DiffLine>& rows, bool leftSide)
{
    // A modified row is coloured on both sides, an added one on the right and a removed one on the
    // left. Opposite an added or removed row stands a filler, which has no row colour, so it gets
    // "-" like an identical row.
    QString mask;
    for (const DiffLine& row : rows) {
        if (row.kind == DiffLineKind::Modified)
            mask += leftSide ? QLatin1Char('b') : QLatin1Char('r');
        else if (row.kind == DiffLineKind::Added && !leftSide)
            mask += QLatin1Char('r');
        else if (row.kind == DiffLineKind::Removed && leftSide)
            mask += QLatin1Char('R');
        else
            mask += QLatin1Char('-');
    }
    return mask;
}

// The blocks' texts and filler marks, read block by block: what a snapshot must hold.
PaneSnapshot walkedPane(const DiffTextEdit& view)
{
    PaneSnapshot pane;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        pane.texts << block.text();
        // A block format without this property answers false, so a block that was never marked
        // counts as an ordinary line, even when it is empty.
        pane.fillerMarks << block.blockFormat().boolProperty(FillerBlocks::kProperty);
    }
    return pane;
}

// The column counts from the block's start and is not clamped, so it must lie within the block.
// The edit goes through a cursor on the document and not through key events, so it does not depend
// on focus or on the view being editable.
void insertAt(DiffTextEdit& view, int block, int column, const QString& text)
{
    QTextCursor cursor(view.document()->findBlockByNumber(block));
    cursor.setPosition(cursor.position() + column);
    cursor.insertText(text);
}

// Both ends are document positions. A break between two blocks takes up one position, so a range
// that crosses it joins the blocks. The largest valid end is characterCount() - 1.
void removeBetween(DiffTextEdit& view, int from, int to)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Edits made to a view as a user or its owner makes them, by name.
void editView(DiffTextEdit& view, const QString& edit)
{
    QTextDocument* doc = view.document();
    // These names are also the data tags of snapshotFollowsEveryChange. A name without a branch
    // here leaves the view unedited, so a name added there needs its branch.
    if (edit == QLatin1String("characters typed inside a line")) {
        insertAt(view, 1, 2, QStringLiteral("xyz"));
    } else if (edit == QLatin1String("Return splits a line")) {
        insertAt(view, 0, 3, QStringLiteral("\n"));
    } else if (edit == QLatin1String("text typed into the filler row")) {
        // In the rows "EEMAEREE" row 3 is an added one: block 3 is a filler in the left view and
        // an ordinary line in the right view.
        insertAt(view, 3, 0, QStringLiteral("new"));
    } else if (edit == QLatin1String("lines pasted at the top")) {
        insertAt(view, 0, 0, QStringLiteral("p\nq\n"));
    } else if (edit == QLatin1String("a selection over three lines removed")) {
        // Runs from inside block 1 to inside block 4. That takes out three breaks, so the document
        // has three blocks fewer and what is left of the two lines stands joined in block 1.
        removeBetween(view, doc->findBlockByNumber(1).position() + 2, doc->findBlockByNumber(4).position() + 1);
    } else if (edit == QLatin1String("the last line removed with its break")) {
        // The position before the last block's start is the break that ends the block above.
        // characterCount() includes the document's closing separator, so one less is the last
        // position a cursor can take.
        removeBetween(view, doc->lastBlock().position() - 1, doc->characterCount() - 1);
    } else if (edit == QLatin1String("everything removed")) {
        // One empty block is left, since a text document never has fewer than one.
        removeBetween(view, 0, doc->characterCount() - 1);
    } else if (edit == QLatin1String("a filler mark set on a line")) {
        // This changes a block's format but no character, so a copy that followed text changes
        // alone would miss it.
        FillerBlocks::setMark(doc->findBlockByNumber(4), true);
    } else if (edit == QLatin1String("edits undone and redone")) {
        // Two undos take back both edits and the redo brings in the first again: the document ends
        // with "abc" at block 2 and without the line added at block 5.
        insertAt(view, 2, 0, QStringLiteral("abc"));
        insertAt(view, 5, 0, QStringLiteral("x\n"));
        doc->undo();
        doc->undo();
        doc->redo();
    } else if (edit == QLatin1String("new rows between two edits")) {
        insertAt(view, 1, 0, QStringLiteral("more\n"));
        // The view edits its own document here: nine blocks, the eight first shown and the one
        // just added, become seven. The copy has to follow that as well as the typing before and
        // after it.
        view.updateLines(rowsFromKinds(QStringLiteral("EMAEERE")));
        insertAt(view, 0, 0, QStringLiteral("z"));
    } else if (edit == QLatin1String("a hundred edits anywhere")) {
        // The same sequence every run: a small linear congruential generator.
        quint32 seed = 52;
        const auto next = [&seed](int bound) {
            // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The first call
            // turns 52 into 1100459523.
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a few steps, so they are dropped
            // first: 1100459523 >> 8 is 4298670. The result runs from 0 to bound - 1, and qMax
            // keeps the divisor from being zero.
            return int((seed >> 8) % quint32(qMax(1, bound)));
        };
        // Covers plain text, a bare break, text around a break, and an empty string that inserts
        // nothing.
        const QStringList pieces{QStringLiteral("a"), QStringLiteral("\n"), QStringLiteral("bc\nd"), QString()};
        for (int i = 0; i < 100; ++i) {
            // Read again in each round, because the edits change it. The position is drawn from 0
            // to size inclusive, so the very end of the document can be hit too.
            const int size = doc->characterCount() - 1;
            const int at = next(size + 1);
            switch (next(4)) {
            case 0:
                // Takes zero to five characters, cut off at the end of the document; with zero
                // nothing is selected and nothing changes.
                removeBetween(view, at, qMin(size, at + next(6)));
                break;
            case 1:
                // May be drawn with nothing left to undo, in which case it does nothing.
                doc->undo();
                break;
            // Draws 2 and 3 both land here, so about half of the rounds insert, against a quarter
            // each that remove or undo.
            default: {
                QTextCursor cursor(doc);
                cursor.setPosition(at);
                cursor.insertText(pieces[next(int(pieces.size()))]);
            }
            }
        }
    }
}

QStringList paneLines(const DiffTextEdit& view)
{
    // Splitting keeps empty parts: an empty view gives one empty string, and empty lines, those at
    // the end included, keep their places.
    return view.toPlainText().split(QLatin1Char('\n'));
}

// Records the view's signals in the order they come.
struct SignalLog {
    // All the signals go into one list, so a test can compare their order across signals, which
    // separate spies would not show. The lambdas hold this object's address, so a copy of the log
    // would not be written to.
    explicit SignalLog(DiffTextEdit* view)
    {
        QObject::connect(view, &DiffTextEdit::foldToggled, view, [this](int line, bool folded) {
            entries << QStringLiteral("fold %1 %2").arg(line).arg(folded ? "on" : "off");
        });
        QObject::connect(view, &DiffTextEdit::lineActivated, view,
                         [this](int line) { entries << QStringLiteral("activated %1").arg(line); });
        QObject::connect(view, &DiffTextEdit::currentLineChanged, view,
                         [this](int line) { entries << QStringLiteral("current %1").arg(line); });
        QObject::connect(view, &DiffTextEdit::fontZoomChanged, view,
                         [this](int size) { entries << QStringLiteral("zoom %1").arg(size); });
        QObject::connect(view, &DiffTextEdit::userEdited, view, [this] { entries << QStringLiteral("edited"); });
    }
    // Tests make the log after their set-up, or clear it then, so that it holds what the action
    // under test caused and nothing before it.
    QStringList entries;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the test of the same name, which then runs once for each table row. The tests make
// their own views, so no rows, folds or history carry over from one run to the next. A failed
// check returns from the test function at once.
class TestDiffTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void theBlockFrameLeavesItsRowsReadable();
    void foldRegionsAreRunsOfIdenticalRows_data();
    void foldRegionsAreRunsOfIdenticalRows();
    void visibilityFollowsShowModeAndFolding_data();
    void visibilityFollowsShowModeAndFolding();
    void rebuildingOperationsUnfoldButKeepShowMode_data();
    void rebuildingOperationsUnfoldButKeepShowMode();
    void setLinesShowsOneBlockPerRow_data();
    void setLinesShowsOneBlockPerRow();
    void setLinesResetsShowModeOnly();
    void signalsComeInTheirOrder_data();
    void signalsComeInTheirOrder();
    void updateLinesWithMatchingRowsKeepsTextAndUndo();
    void everyBlockKeepsItsRowAfterAnEdit_data();
    void everyBlockKeepsItsRowAfterAnEdit();
    void updateLinesKeepsTheTopRowInView();
    void snapshotFollowsEveryChange_data();
    void snapshotFollowsEveryChange();
    void snapshotOfRowsShownInSlices();
    void updatePlannedBeforeAChangeIsRefused();
    void largeUpdateGoesInOverSeveralTurns_data();
    void largeUpdateGoesInOverSeveralTurns();
    void rowBackgroundsFollowKindAndSide_data();
    void rowBackgroundsFollowKindAndSide();
    void changedCharactersAreHighlighted_data();
    void changedCharactersAreHighlighted();
    void zebraShadingFollowsRowNumbers_data();
    void zebraShadingFollowsRowNumbers();
    void themeSwitchRecoloursTheRows();
    void foldedRegionLabelStandsAfterItsRow_data();
    void veryLongRowsGetOneChangeMark_data();
    void largeResultsAreShownInSlices();
    void resizingKeepsRowsWholeUnlessWrapped_data();
    void resizingKeepsRowsWholeUnlessWrapped();
    void veryLongRowsGetOneChangeMark();
    void aChangeFarRightInALongRowIsMarkedWhenScrolledTo();
    void foldedRegionLabelStandsAfterItsRow();
    void findWrapsAndHighlightsMatches();
    void ctrlWheelZoomsWithinBounds_data();
    void ctrlWheelZoomsWithinBounds();
    void setLineTextReplacesOneRow();
    void setLineTextsReplacesABlockOfRows();
};

void TestDiffTextEdit::foldRegionsAreRunsOfIdenticalRows_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("regions");
    QTest::newRow("no rows") << "" << "";
    QTest::newRow("one identical row forms none") << "E" << "";
    QTest::newRow("two identical rows form one") << "EE" << "0-1";
    // Rows 1 and 3 are identical but each stands alone between changes, and a region needs at
    // least two rows in a line.
    QTest::newRow("single identical rows between changes") << "AEMER" << "";
    // Rows 0 to 1 and 3 to 5 are regions; row 7, alone after the modified row 6, is not.
    QTest::newRow("runs split by changes") << "EEAEEEME" << "0-1,3-5";
    QTest::newRow("run at the end") << "MEEE" << "1-3";
}

void TestDiffTextEdit::foldRegionsAreRunsOfIdenticalRows()
{
    QFETCH(QString, kinds);
    QFETCH(QString, regions);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(kinds), Side::Left);
    QCOMPARE(regionsText(view), regions);
}

void TestDiffTextEdit::visibilityFollowsShowModeAndFolding_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<int>("mode");
    // The rows to toggle in this order once the mode is applied; a toggle names a region by its
    // first row.
    QTest::addColumn<QList<int>>("folds");
    QTest::addColumn<QString>("visible");
    // Regions are rows 0 to 1 and 5 to 7. Row 3 is a lone identical row, and rows 2 and 4 are
    // changes.
    const QString kinds = QStringLiteral("EEAEMEEE");
    QTest::newRow("all") << kinds << int(ShowMode::All) << QList<int>() << "11111111";
    // Rows 0 and 5 stay visible at the head of their regions. Row 3 heads no region, so it is
    // hidden altogether.
    QTest::newRow("differences keep the first row of each run") << kinds << int(ShowMode::Differences) << QList<int>()
                                                                 << "10101100";
    QTest::newRow("identical hides changed rows") << kinds << int(ShowMode::Identical) << QList<int>() << "11010111";
    QTest::newRow("folded region in all") << kinds << int(ShowMode::All) << QList<int>{5} << "11111100";
    // The same mask as without folds: in this mode a region shows just its first row already, and
    // so does a folded one.
    QTest::newRow("folded region in differences") << kinds << int(ShowMode::Differences) << QList<int>{0, 5} << "10101100";
    // The mode hides the changed rows 2 and 4, and the fold hides row 1 as well; both reasons to
    // hide a row apply together.
    QTest::newRow("folded region in identical") << kinds << int(ShowMode::Identical) << QList<int>{0} << "10010111";
    // Row 1 lies inside a region and row 3 is in none. Neither starts a region, so both toggles
    // must do nothing.
    QTest::newRow("fold of a row that starts no region") << kinds << int(ShowMode::All) << QList<int>{1, 3} << "11111111";
}

void TestDiffTextEdit::visibilityFollowsShowModeAndFolding()
{
    QFETCH(QString, kinds);
    QFETCH(int, mode);
    QFETCH(QList<int>, folds);
    QFETCH(QString, visible);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(kinds), Side::Left);
    // The mode is applied before any toggle, so the folds are put on rows that are already
    // filtered and the mask shows both at work.
    view.folding().setShowMode(ShowMode(mode));
    view.folding().apply();
    for (int start : folds)
        view.folding().toggle(start);
    QCOMPARE(visibilityMask(view), visible);
}

void TestDiffTextEdit::rebuildingOperationsUnfoldButKeepShowMode_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("regions");
    // The rows stay the same, so the same two regions come back, but without their "f".
    QTest::newRow("updateLines") << "updateLines" << "0-1,3-4";
    // Once row 2 is equal it joins the regions on either side of it into one run, rows 0 to 4. The
    // old folds would fit no region any more.
    QTest::newRow("setLineText") << "setLineText" << "0-4";
    QTest::newRow("markLinesEqual") << "markLinesEqual" << "0-4";
}

void TestDiffTextEdit::rebuildingOperationsUnfoldButKeepShowMode()
{
    QFETCH(QString, operation);
    QFETCH(QString, regions);
    const QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EEMEE"));
    DiffTextEdit view;
    view.setLines(rows, Side::Left);
    view.folding().setShowMode(ShowMode::Differences);
    view.folding().toggle(0);
    view.folding().toggle(3);
    // Makes sure that both folds are really on; otherwise the check after the operation could pass
    // with nothing having been unfolded.
    QCOMPARE(regionsText(view), QStringLiteral("0-1f,3-4f"));

    if (operation == QLatin1String("updateLines"))
        view.updateLines(rows);
    else if (operation == QLatin1String("setLineText"))
        view.setLineText(2, rows[2].text[Side::Right]);
    else
        view.markLinesEqual(2, 2);
    QCOMPARE(regionsText(view), regions);
    // These operations refresh the rows of the comparison being read, so the mode stays. setLines
    // goes back to ShowMode::All instead, as setLinesResetsShowModeOnly checks.
    QCOMPARE(view.currentShowMode(), ShowMode::Differences);
}

void TestDiffTextEdit::setLinesShowsOneBlockPerRow_data()
{
    QTest::addColumn<QStringList>("leftTexts");
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("no rows leave one empty block") << QStringList() << true << QStringList{QString()};
    QTest::newRow("carriage returns are not shown") << QStringList{"a\r", "b\r\r"} << true << QStringList{"a", "b"};
    // This character is the document's own break between blocks. Left in, it would make two blocks
    // of one row, and the blocks below would no longer match their row numbers; the replacement
    // character takes its place.
    QTest::newRow("a paragraph separator cannot split a row")
        << QStringList{QStringLiteral("x") + QChar(QChar::ParagraphSeparator) + "y", "z"} << true
        << QStringList{QStringLiteral("x") + QChar(QChar::ReplacementCharacter) + "y", "z"};
    QTest::newRow("right view shows fillers for left-only rows") << QStringList{"a", "b"} << false
                                                                 << QStringList{QString(), QString()};
}

void TestDiffTextEdit::setLinesShowsOneBlockPerRow()
{
    QFETCH(QStringList, leftTexts);
    QFETCH(bool, leftSide);
    QFETCH(QStringList, blocks);
    // The rows are removed ones: left line numbers count from 1, and -1 on the right means that
    // side has no line. That is why the right view shows nothing but fillers.
    QList<DiffLine> rows;
    for (int i = 0; i < leftTexts.size(); ++i)
        rows.append({DiffLineKind::Removed, {leftTexts[i], QString()}, {i + 1, -1}});
    DiffTextEdit view;
    view.setLines(rows, leftSide ? Side::Left : Side::Right);
    QCOMPARE(view.blockCount(), blocks.size());
    QCOMPARE(paneLines(view), blocks);
    // The row list keeps the text as it was given, "a\r" included, though the block shows "a". For
    // an empty list value(0) gives an empty string, which matches the left operand.
    QCOMPARE(view.rows().isEmpty() ? QString() : view.rows().first().text[Side::Left], leftTexts.value(0));
}

void TestDiffTextEdit::setLinesResetsShowModeOnly()
{
    DiffTextEdit view;
    SignalLog log(&view);
    view.setLines(rowsFromKinds(QStringLiteral("EEM")), Side::Left);
    view.folding().setShowMode(ShowMode::Identical);
    view.setCurrentLine(2);
    view.setHighlightRange(2, 2);
    // The set-up calls have left entries of their own; what matters is whether the second setLines
    // emits anything.
    log.entries.clear();
    view.setLines(rowsFromKinds(QStringLiteral("MEEA")), Side::Left);
    QCOMPARE(view.currentShowMode(), ShowMode::All);
    // The new list has four rows, so row 2 still exists and the current row and the highlighted
    // range can stay where they were.
    QCOMPARE(view.currentLineIndex(), 2);
    QCOMPARE(view.highlightFirst(), 2);
    QCOMPARE(view.highlightLast(), 2);
    QCOMPARE(log.entries, QStringList()); // replacing the text is no user edit
    // The old rows must not come back through undo, since they belong to a comparison that is no
    // longer shown.
    QVERIFY(!view.document()->isUndoAvailable());
}

void TestDiffTextEdit::signalsComeInTheirOrder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    // The current row starts at 1, so going to row 3 first reports the change and then the
    // activation.
    QTest::newRow("go to a row") << "goToLine 3" << QStringList{"current 3", "activated 3"};
    // Nothing changes, yet the row is still reported as activated.
    QTest::newRow("go to the current row") << "goToLine 1" << QStringList{"activated 1"};
    QTest::newRow("go to -1") << "goToLine -1" << QStringList();
    // There are six blocks, so index 6 is one past the last and is ignored just as -1 is.
    QTest::newRow("go to the block count") << "goToLine 6" << QStringList();
    QTest::newRow("same current row") << "setCurrentLine 1" << QStringList();
    // Unlike goToLine, setCurrentLine takes -1 as a value of its own, meaning no current row.
    QTest::newRow("current row cleared") << "setCurrentLine -1" << QStringList{"current -1"};
    QTest::newRow("fold a region") << "toggleFold 0" << QStringList{"fold 0 on"};
    QTest::newRow("fold a row inside a region") << "toggleFold 1" << QStringList();
    QTest::newRow("press in the text") << "press 4" << QStringList{"current 4", "activated 4"};
    // Replacing a row's text counts as a user's edit, while setLines does not.
    QTest::newRow("replace a row's text") << "setLineText 2" << QStringList{"edited"};
}

void TestDiffTextEdit::signalsComeInTheirOrder()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EEMEEA")), Side::Left);
    showView(view);
    // Done before the log exists, so its own signal is not recorded and row 1 is the known
    // starting point for the table.
    view.setCurrentLine(1);
    SignalLog log(&view);

    // An action is a name, a space and a row number. The number may be negative, which toInt reads
    // as such.
    const QString name = action.section(QLatin1Char(' '), 0, 0);
    const int row = action.section(QLatin1Char(' '), 1, 1).toInt();
    if (name == QLatin1String("goToLine")) {
        view.goToLine(row);
    } else if (name == QLatin1String("setCurrentLine")) {
        view.setCurrentLine(row);
    } else if (name == QLatin1String("toggleFold")) {
        view.folding().toggle(row);
    } else if (name == QLatin1String("setLineText")) {
        view.setLineText(row, QStringLiteral("typed"));
    } else {
        // Spans give a row's place in the viewport, so the view has to be shown first. The press
        // goes to the middle of the row's height, clear of its neighbours.
        const RowSpan span = view.rowSpans(view.viewport()->height()).at(row);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(30, span.top + span.height / 2));
    }
    QCOMPARE(log.entries, expected);
}

void TestDiffTextEdit::updateLinesWithMatchingRowsKeepsTextAndUndo()
{
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EMA")), Side::Left);
    QTextCursor cursor(view.document()->findBlockByNumber(1));
    // A cursor made from a block stands at its start, so block 1 now reads "new left 1 text".
    cursor.insertText(QStringLiteral("new "));
    const QString typed = view.toPlainText();

    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EMA"));
    // A fresh compare would report the typed text in its rows. Block and row then agree, and the
    // update has nothing to change in the document.
    rows[1].text[Side::Left] = QStringLiteral("new left 1 text");
    view.updateLines(rows);
    QCOMPARE(view.toPlainText(), typed);
    // The typing can still be undone. An update that filled the view afresh, as setLines does,
    // would have emptied the history.
    QVERIFY(view.document()->isUndoAvailable());
}

void TestDiffTextEdit::everyBlockKeepsItsRowAfterAnEdit_data()
{
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<bool>("editLeft");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("removeCount");
    QTest::addColumn<QString>("typed");
    const QString lines = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix");
    QTest::newRow("line typed into the left middle") << lines << lines << true << 2 << 0 << 0 << "inserted\n";
    QTest::newRow("lines pasted at the top of the right") << lines << lines << false << 0 << 0 << 0
                                                          << "p1\np2\np3\n";
    // Four characters from the start of block 1 are "two" and its break, so the whole line goes.
    QTest::newRow("line deleted on the left") << lines << lines << true << 1 << 0 << 4 << "";
    // Column 4 is the end of "four" and the one character removed is the break, which leaves the
    // line "fourfive".
    QTest::newRow("two lines joined on the right") << lines << lines << false << 3 << 4 << 1 << "";
    // The left view shows a, a filler, c and d, so block 1 is the filler that stands beside "b" on
    // the right.
    QTest::newRow("filler typed over") << QStringLiteral("a\nc\nd") << QStringLiteral("a\nb\nc\nd") << true << 1 << 0
                                       << 0 << "b";
    QTest::newRow("line appended at the end") << lines << lines << true << 5 << 3 << 0 << "\nseven";
    QTest::newRow("lines pasted in the left middle") << lines << lines << true << 3 << 0 << 0 << "p1\np2\np3\n";
    // The right view shows "a" and three fillers. The text goes in after "a", so three real lines
    // appear while the old fillers still follow them.
    QTest::newRow("fillers at the end typed over at once") << QStringLiteral("a\nb\nc\nd") << QStringLiteral("a")
                                                           << false << 0 << 1 << 0 << "\nb\nc\nd";
}

void TestDiffTextEdit::everyBlockKeepsItsRowAfterAnEdit()
{
    QFETCH(QString, leftText);
    QFETCH(QString, rightText);
    QFETCH(bool, editLeft);
    QFETCH(int, block);
    QFETCH(int, column);
    QFETCH(int, removeCount);
    QFETCH(QString, typed);

    // The owner's live re-diff: both panes' texts split at line feeds, diffed, and handed back.
    DiffTextEdit left;
    DiffTextEdit right;
    const auto rediff = [&](const QStringList& l, const QStringList& r) { return diffLines(l, r, DiffOptions()); };
    const QList<DiffLine> first = rediff(leftText.split(QLatin1Char('\n')), rightText.split(QLatin1Char('\n')));
    left.setLines(first, Side::Left);
    right.setLines(first, Side::Right);
    showView(left);
    showView(right);

    DiffTextEdit& edited = editLeft ? left : right;
    DiffTextEdit& other = editLeft ? right : left;
    QTextCursor cursor(edited.document()->findBlockByNumber(block));
    cursor.setPosition(cursor.position() + column);
    cursor.setPosition(cursor.position() + removeCount, QTextCursor::KeepAnchor);
    cursor.insertText(typed);
    // The cursor used for the edit is separate from the view's own. It is handed over so that the
    // view has a known cursor to keep in place during the update.
    edited.setTextCursor(cursor);
    // The other pane's cursor sits on its last line, after its second character.
    QTextCursor otherCursor(other.document()->lastBlock());
    // A block's length counts its break, so length - 1 is the end of the line. The smaller value
    // keeps the cursor on the last line when that has fewer than two characters.
    otherCursor.setPosition(otherCursor.position() + qMin(2, other.document()->lastBlock().length() - 1));
    other.setTextCursor(otherCursor);
    // The place is remembered as text and column, not as a block number, because new or dropped
    // fillers above may move the line to another block.
    const QString editedBefore = edited.textCursor().block().text();
    const int editedColumn = edited.textCursor().positionInBlock();
    const QString otherBefore = other.textCursor().block().text();
    const int otherColumn = other.textCursor().positionInBlock();

    // Both panes are read before either is updated; otherwise the diff would mix one pane's new
    // rows with the other's old ones.
    const QStringList leftLines = paneLines(left);
    const QStringList rightLines = paneLines(right);
    const QList<DiffLine> rows = rediff(leftLines, rightLines);
    left.updateLines(rows);
    right.updateLines(rows);

    for (DiffTextEdit* view : {&left, &right}) {
        const bool leftSide = view == &left;
        const QStringList& split = leftSide ? leftLines : rightLines;
        // Both views get the same row list, so they must end with equally many blocks, whatever
        // number of lines the edit added or removed.
        QCOMPARE(view->blockCount(), rows.size());
        QTextBlock textBlock = view->document()->begin();
        for (int i = 0; i < rows.size(); ++i, textBlock = textBlock.next()) {
            // The block shows the row's text, and the number beside it names that very line.
            QCOMPARE(textBlock.text(), shownText(rows[i], leftSide));
            // Line numbers count from 1, and a value below 1 means this side has no line in the
            // row.
            const int number = leftSide ? rows[i].line[Side::Left] : rows[i].line[Side::Right];
            if (number > 0)
                QCOMPARE(split.at(number - 1), textBlock.text());
            // The mark and the missing number must agree: a filler left marked after being typed
            // over, or a new one left unmarked, shows up here.
            QCOMPARE(textBlock.blockFormat().boolProperty(FillerBlocks::kProperty), number < 1);
        }
        QCOMPARE(backgroundMask(*view), expectedBackgrounds(rows, leftSide));
    }
    // The cursors stay on the text they were on.
    QCOMPARE(edited.textCursor().block().text(), editedBefore);
    QCOMPARE(edited.textCursor().positionInBlock(), editedColumn);
    QCOMPARE(other.textCursor().block().text(), otherBefore);
    QCOMPARE(other.textCursor().positionInBlock(), otherColumn);
}

void TestDiffTextEdit::updateLinesKeepsTheTopRowInView()
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1").arg(i);
    DiffTextEdit right;
    right.setLines(diffLines(lines, lines, DiffOptions()), Side::Right);
    showView(right);
    right.verticalScrollBar()->setValue(150);
    // With unwrapped rows the scroll value is the row at the top. This confirms the starting
    // point, so the later check cannot pass by chance.
    QCOMPARE(right.firstRowSpan().block.text(), QStringLiteral("line 150"));

    // A line typed on the left above the viewport gives the right pane a filler there.
    QStringList edited = lines;
    edited.insert(10, QStringLiteral("typed"));
    right.updateLines(diffLines(edited, lines, DiffOptions()));
    QCOMPARE(right.blockCount(), 301);
    QCOMPARE(right.firstRowSpan().block.text(), QStringLiteral("line 150"));
    QCOMPARE(right.firstRowSpan().row, 151);
}

void TestDiffTextEdit::snapshotFollowsEveryChange_data()
{
    QTest::addColumn<QString>("edit");
    for (const char* edit : {"characters typed inside a line", "Return splits a line", "text typed into the filler row",
                             "lines pasted at the top", "a selection over three lines removed",
                             "the last line removed with its break", "everything removed", "a filler mark set on a line",
                             "edits undone and redone", "new rows between two edits", "a hundred edits anywhere"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

// A snapshot is the pane's own copy of its blocks, kept up to date from the document's change
// notifications; it must say what a walk over the blocks says, whatever changed them.
void TestDiffTextEdit::snapshotFollowsEveryChange()
{
    QFETCH(QString, edit);
    // Side, order and marking combine to eight fresh views for each edit.
    for (const bool leftSide : {true, false}) {
        // The copy is made at the first snapshot, or at the first change when that comes first;
        // from rows shown with their filler marks or, before the owner asked for them, without.
        for (const bool snapshotFirst : {true, false}) {
            for (const bool marked : {true, false}) {
                DiffTextEdit view;
                // Gives either side a filler of its own: row 3, added, is one on the left, and row
                // 5, removed, is one on the right.
                view.setLines(rowsFromKinds(QStringLiteral("EEMAEREE")), leftSide ? Side::Left : Side::Right);
                if (marked)
                    view.markFillerRows();
                // Read by walking the blocks, because a call to snapshot() would itself make the
                // copy and the case in which the change comes first would never be tested.
                const PaneSnapshot walkedBefore = walkedPane(view);
                if (snapshotFirst) {
                    const PaneSnapshot before = view.snapshot();
                    QCOMPARE(before.texts, walkedBefore.texts);
                    QCOMPARE(before.fillerMarks, walkedBefore.fillerMarks);
                }

                editView(view, edit);
                const PaneSnapshot after = view.snapshot();
                const PaneSnapshot walked = walkedPane(view);
                QCOMPARE(after.texts, walked.texts);
                QCOMPARE(after.fillerMarks, walked.fillerMarks);
                QCOMPARE(after.side, leftSide ? Side::Left : Side::Right);
            }
        }
    }
}

// Rows that come in slices are shown as given once the last slice is in.
void TestDiffTextEdit::snapshotOfRowsShownInSlices()
{
    DiffTextEdit view;
    // 6001 rows are more than go in at once, so the view still lacks some when setLines returns,
    // as the next check confirms.
    view.setLines(rowsFromKinds(kindRuns(QStringLiteral("3000E 1A 3000E"))), Side::Left);
    QVERIFY(!view.allRowsShown());
    QTRY_VERIFY(view.allRowsShown());
    // A line put into the first long run moves everything below it down by one block, so rows from
    // later slices have to move in the copy too.
    insertAt(view, 2999, 0, QStringLiteral("x\n"));
    const PaneSnapshot walked = walkedPane(view);
    QCOMPARE(view.snapshot().texts, walked.texts);
    QCOMPARE(view.snapshot().fillerMarks, walked.fillerMarks);
}

// An update made from what the pane held is of no use once the pane changed: applied, its block
// edits would land on other text.
void TestDiffTextEdit::updatePlannedBeforeAChangeIsRefused()
{
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EEE")), Side::Left);
    // The plan describes edits against the snapshot it was made from. On the left an added row is
    // a filler, so it turns block 1 from a line into one.
    const PaneUpdate update = planPaneUpdate(view.snapshot(), rowsFromKinds(QStringLiteral("EAE")));
    QVERIFY(view.canApply(update));
    insertAt(view, 1, 0, QStringLiteral("typed "));
    QVERIFY(!view.canApply(update));

    // Planned again from the pane as it now is, the same rows give an update that can be applied.
    const PaneUpdate fresh = planPaneUpdate(view.snapshot(), rowsFromKinds(QStringLiteral("EAE")));
    QVERIFY(view.canApply(fresh));
    view.applyUpdate(fresh);
    QCOMPARE(view.blockCount(), 3);
    // The typed line is not in the new rows, so it is gone: row 1 is a marked filler and the view
    // still has three blocks.
    QVERIFY(walkedPane(view).fillerMarks[1]);
    QCOMPARE(view.snapshot().texts, walkedPane(view).texts);
}

void TestDiffTextEdit::largeUpdateGoesInOverSeveralTurns_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Rows of a second update that is applied while the first is still running; an empty string
    // means there is none.
    QTest::addColumn<QString>("newer");
    QTest::addColumn<bool>("typedFirst");
    // True where the update must still be unfinished right after applyUpdate. False makes no
    // claim, since the work may or may not be done by then.
    QTest::addColumn<bool>("acrossTurns");
    // Shown on the right, where a row of kind R is a filler row: the rows move the right side's
    // lines and their fillers, as a re-compare after an edit on the left does. Blocks put in
    // take several turns; blocks taken out go a thousand at a time in a few microseconds, and may all
    // go in one turn.
    QTest::newRow("fillers put in") << "10E 10E" << "10E 150000R 10E" << "" << false << true;
    QTest::newRow("fillers put in after an edit") << "10E 10E" << "10E 150000R 10E" << "" << true << true;
    QTest::newRow("fillers taken out after an edit") << "10E 150000R 10E" << "20E" << "" << true << false;
    // The right side has 300 lines before and after, while the fillers grow from 16000 to 204000
    // and their runs begin at other lines, so blocks are put in and taken out in several places.
    QTest::newRow("fillers at many places") << "100E 8000R 100E 8000R 100E"
                                            << "50E 100000R 150E 4000R 100E 100000R" << "" << true << true;
    QTest::newRow("a newer update takes over") << "10E 10E" << "10E 150000R 10E" << "5E 100000R 5M 10E" << false
                                               << true;
    QTest::newRow("a newer update takes over after an edit") << "10E 10E" << "10E 150000R 10E"
                                                             << "10E 80000R 10E" << true << true;
}

// An update of tens of thousands of blocks goes in over several turns of the event loop. Between
// two turns the pane's copy of its blocks says what the document holds, a newer update planned
// from it takes over, and in the end the pane shows the rows of the last update block for block,
// as one that went in at once does. The blocks it put in are one step of the history, which the
// user's undo passes over.
void TestDiffTextEdit::largeUpdateGoesInOverSeveralTurns()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, newer);
    QFETCH(bool, typedFirst);
    QFETCH(bool, acrossTurns);
    DiffTextEdit view;
    // Each right line keeps its text wherever the rows put it.
    const auto rightRows = [](const QString& runs) {
        // The generated texts contain the row's index, so a filler above a line would change its
        // text. Naming each line by its right number keeps it the same text in any row list, and
        // just the fillers differ.
        QList<DiffLine> rows = rowsFromKinds(kindRuns(runs));
        for (DiffLine& row : rows) {
            if (row.line[Side::Right] > 0)
                row.text[Side::Right] = QStringLiteral("line %1").arg(row.line[Side::Right]);
        }
        return rows;
    };
    QList<DiffLine> rows = rightRows(after);
    QList<DiffLine> newerRows = rightRows(newer);
    view.setLines(rightRows(before), Side::Right);
    // A list as long as 150020 rows comes in slices. They must all be in before the pane is copied
    // and an update planned from it.
    view.showAllRows();
    // The mark is what tells a filler from a line that happens to be empty, and the checks compare
    // it block by block.
    view.markFillerRows();
    view.setReadOnly(false);
    showView(view);
    QTextDocument* doc = view.document();
    const QStringList untyped = FillerBlocks::lineTexts(doc);
    if (typedFirst) {
        // What the user typed is in the rows that follow it.
        insertAt(view, 0, 0, QStringLiteral("typed "));
        // Without the typed text in its first row, an update would take the typing out again. The
        // list for a second update may be empty and is then skipped, as it has no first row.
        for (QList<DiffLine>* planned : {&rows, &newerRows}) {
            if (!planned->isEmpty())
                (*planned)[0].text[Side::Right].prepend(QStringLiteral("typed "));
        }
    }
    const PaneSnapshot beforeUpdate = walkedPane(view);

    view.applyUpdate(planPaneUpdate(view.snapshotForUpdate(), rows));
    // Checked before the event loop runs again: the call has returned while part of the work is
    // still waiting for later turns.
    if (acrossTurns)
        QVERIFY(view.isRebuilding());
    int midway = 0;
    // A failed check inside the lambda would leave just the lambda and let the test run on, so a
    // mismatch is written down here and checked after the loop.
    QString wrongCopy;
    // A timer with no interval fires whenever the loop has dealt with its waiting events, so its
    // slot gets its turn between two pieces of the update.
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] {
        // The timer may fire again before it is stopped, when the update is already complete and
        // there is no midway state left to look at.
        if (!view.isRebuilding())
            return;
        ++midway;
        const PaneSnapshot copy = view.snapshot();
        const PaneSnapshot walked = walkedPane(view);
        if (copy.texts != walked.texts || copy.fillerMarks != walked.fillerMarks)
            wrongCopy = QStringLiteral("at turn %1 the copy holds %2 blocks for %3").arg(midway).arg(copy.texts.size()).arg(walked.texts.size());
        // The second update starts at the first midway turn, while the first one is certainly
        // unfinished, and just once.
        if (!newer.isEmpty() && midway == 1) {
            view.applyUpdate(planPaneUpdate(view.snapshotForUpdate(), newerRows));
            // From here on the second list is what the pane has to show, so the final checks
            // compare with it.
            rows = newerRows;
        }
    });
    turn.start();
    QTRY_VERIFY_WITH_TIMEOUT(!view.isRebuilding(), 60000);
    turn.stop();
    // Proves that the midway checks ran at all; without it an update that finished in one go would
    // leave them untested.
    if (acrossTurns)
        QVERIFY(midway > 0);
    QCOMPARE(wrongCopy, QString());

    // The expected pane is worked out from the rows alone, so it owes nothing to the plan or to
    // the order in which the pieces went in.
    const PaneSnapshot expected = paneShowing(rows, Side::Right);
    const PaneSnapshot walked = walkedPane(view);
    QCOMPARE(walked.texts, expected.texts);
    QCOMPARE(walked.fillerMarks, expected.fillerMarks);
    QCOMPARE(view.snapshot().texts, expected.texts);
    QCOMPARE(view.snapshot().fillerMarks, expected.fillerMarks);
    QCOMPARE(view.rows().size(), rows.size());
    if (typedFirst) {
        // The pieces of an update are one step: one undo of the document takes them all out.
        if (newer.isEmpty()) {
            doc->undo();
            QCOMPARE(walkedPane(view).texts, beforeUpdate.texts);
            QCOMPARE(walkedPane(view).fillerMarks, beforeUpdate.fillerMarks);
            // Puts the update back as the newest step, so the user's undo below has to pass over
            // it to reach the typing.
            doc->redo();
            QCOMPARE(walkedPane(view).texts, expected.texts);
        }
        view.editHistory().undo();
        QCOMPARE(FillerBlocks::lineTexts(doc), untyped);
    } else {
        // With no edit to undo to, the rows are not kept in the history at all.
        QVERIFY(!doc->isUndoAvailable());
    }
}

void TestDiffTextEdit::rowBackgroundsFollowKindAndSide_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<QList<int>>("folds");
    QTest::addColumn<QString>("backgrounds");
    QTest::newRow("left view") << "EARM" << true << QList<int>() << "--Rb";
    // Modified and added rows share one pale red on the right. The removed row is a filler there
    // and stays plain.
    QTest::newRow("right view") << "EARM" << false << QList<int>() << "-r-r";
    // Rows 1 and 2 are hidden by the fold and get no colour. Rows 4 and 5 form a region as well,
    // but it is not folded.
    QTest::newRow("only the first row of a folded region") << "EEEMEE" << true << QList<int>{0} << "f--b--";
}

void TestDiffTextEdit::rowBackgroundsFollowKindAndSide()
{
    QFETCH(QString, kinds);
    QFETCH(bool, leftSide);
    QFETCH(QList<int>, folds);
    QFETCH(QString, backgrounds);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(kinds), leftSide ? Side::Left : Side::Right);
    for (int start : folds)
        view.folding().toggle(start);
    QCOMPARE(backgroundMask(view), backgrounds);
}

void TestDiffTextEdit::changedCharactersAreHighlighted_data()
{
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<QString>("marked");
    // The letters "a" and "b" stand at index 4, and the rest of the two lines is the same.
    QTest::newRow("left view marks its own changes") << "int a = 1;" << "int b = 1;" << true << "....x.....";
    QTest::newRow("right view marks its own changes") << "int a = 1;" << "int bb = 1;" << false << "....xx.....";
    // All of "text" is new, yet no character is marked: with nothing opposite, the row's own
    // colour says enough.
    QTest::newRow("empty side gets no marks") << "" << "text" << false << "....";
    // The texts differ in the carriage return alone, which the view does not show. A mark on it
    // would begin at index 2, past the end of the two shown characters.
    QTest::newRow("carriage return stays inside the row") << "ab\r" << "ab" << true << "..";
}

void TestDiffTextEdit::changedCharactersAreHighlighted()
{
    QFETCH(QString, leftText);
    QFETCH(QString, rightText);
    QFETCH(bool, leftSide);
    QFETCH(QString, marked);
    const QList<DiffLine> rows{{DiffLineKind::Modified, {leftText, rightText}, {1, 1}}};
    DiffTextEdit view;
    view.setLines(rows, leftSide ? Side::Left : Side::Right);
    const QColor expected = leftSide ? QColor(255, 200, 100, 140) : QColor(255, 180, 180, 200);
    // The block's length counts its break, so one less gives a place for each shown character.
    QString mask(view.document()->firstBlock().length() - 1, QLatin1Char('.'));
    for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
        if (selection.format.background().color() != expected)
            continue;
        QCOMPARE(selection.cursor.blockNumber(), 0);
        // Selections use document positions, which equal columns here because the view has a
        // single block.
        for (int i = selection.cursor.selectionStart(); i < selection.cursor.selectionEnd(); ++i)
            mask[i] = QLatin1Char('x');
        // The right view also changes the colour of the characters themselves, while the left one
        // is checked for its background alone.
        if (!leftSide)
            QCOMPARE(selection.format.foreground().color(), QColor(204, 0, 0));
    }
    QCOMPARE(mask, marked);
}

void TestDiffTextEdit::zebraShadingFollowsRowNumbers_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QList<int>>("folds");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("seen");
    // Rows 1 and 3 are odd and shaded. Row 2 is modified and shows its own blue.
    QTest::newRow("light theme shades odd rows") << false << "EEMEE" << QList<int>() << int(ShowMode::All) << "-sbs-";
    // The shading goes by row number and not by place on the screen: with row 2 hidden, the shaded
    // rows 1 and 3 stand next to each other.
    QTest::newRow("hidden rows let shaded rows meet")
        << false << "EEMEE" << QList<int>() << int(ShowMode::Identical) << "-ss-";
    // Rows 1 and 3 are odd, but the fold's grey and the blue of a modified row cover the shading.
    // Row 2 is hidden in the fold and has no letter.
    QTest::newRow("diff and fold colours lie over the shading")
        << false << "MEEM" << QList<int>{1} << int(ShowMode::All) << "bfb";
    QTest::newRow("dark theme has no shading") << true << "EEMEE" << QList<int>() << int(ShowMode::All) << "--b--";
}

void TestDiffTextEdit::zebraShadingFollowsRowNumbers()
{
    QFETCH(bool, dark);
    QFETCH(QString, kinds);
    QFETCH(QList<int>, folds);
    QFETCH(int, mode);
    QFETCH(QString, seen);
    // Set before the view is made, so that it starts out in the right theme. The property belongs
    // to the application and not to the view, so it is put back at the end.
    qApp->setProperty("appDarkTheme", dark);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(kinds), Side::Left);
    for (int start : folds)
        view.folding().toggle(start);
    view.showRows(ShowMode(mode));
    showView(view);
    // The colour each row in view shows past its text: "-" the view's own, "s" the shading,
    // "b" modified, "f" folded.
    const auto seenRows = [&view] {
        // The image is taken anew at each call, because QTRY_COMPARE calls this again until the
        // painting is as expected.
        const QImage image = view.viewport()->grab().toImage();
        const DiffColours& colours = diffColours();
        QString codes;
        for (RowSpan span = view.firstRowSpan(); span.block.isValid() && span.top < image.height();
             span = view.nextRowSpan(span)) {
            // Hidden rows still come up as spans, but without height; there is no pixel of theirs
            // to look at.
            if (span.height == 0)
                continue;
            // Five pixels from the right edge lies beyond these short texts, so the pixel shows
            // the row's background and no glyph.
            const QColor colour = image.pixelColor(image.width() - 5, span.top + span.height / 2);
            if (colour == view.viewport()->palette().base().color())
                codes += QLatin1Char('-');
            else if (colours.alternateRow.isValid() && colour == colours.alternateRow)
                codes += QLatin1Char('s');
            else if (colour == colours.modifiedLeftRow)
                codes += QLatin1Char('b');
            else if (colour == colours.foldedRow)
                codes += QLatin1Char('f');
            else
                codes += QLatin1Char('?');
        }
        return codes;
    };
    QTRY_COMPARE(seenRows(), seen);
    qApp->setProperty("appDarkTheme", false);
}

void TestDiffTextEdit::themeSwitchRecoloursTheRows()
{
    qApp->setProperty("appDarkTheme", false);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EEEMEE")), Side::Left);
    // Leaves row 0 as the fold's grey line, row 3 as the modified one and row 5 as an odd,
    // unchanged row that shows the shading.
    view.folding().toggle(0);
    showView(view);
    // The light theme shades every other row (row 5 here), the dark one none.
    const auto shadingShown = [&view] {
        // The shading is not among the extra selections, as the expected lists below have no entry
        // for row 5, so it is looked for in the painted pixels.
        const QImage image = view.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == QColor(244, 244, 245))
                    return true;
            }
        }
        return false;
    };
    const auto colours = [&view] {
        QStringList found;
        for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
            const QColor colour = selection.format.background().color();
            found << QStringLiteral("%1:%2,%3,%4").arg(selection.cursor.blockNumber()).arg(colour.red()).arg(colour.green()).arg(colour.blue());
        }
        // Sorted as text, so the result does not depend on the order of the selections. It also
        // puts "3:110" before "3:30" in the dark list.
        found.sort();
        return found.join(QLatin1Char(' '));
    };
    // Row 3 has two entries, one for its row background and one for the mark on its changed
    // characters.
    QTRY_COMPARE(colours(), QStringLiteral("0:248,248,248 3:220,232,255 3:255,200,100"));
    QVERIFY(shadingShown());

    qApp->setProperty("appDarkTheme", true);
    // The property is changed first and the view told afterwards, so that the colours it then
    // fetches are the new theme's.
    view.refreshTheme();
    QTRY_COMPARE(colours(), QStringLiteral("0:20,20,20 3:110,80,20 3:30,50,85"));
    QVERIFY(!shadingShown());
    // The pointer over the text must still be the text cursor after the switch.
    QCOMPARE(view.viewport()->cursor().shape(), Qt::IBeamCursor);
    qApp->setProperty("appDarkTheme", false);
}

void TestDiffTextEdit::foldedRegionLabelStandsAfterItsRow_data()
{
    QTest::addColumn<QString>("firstRowText");
    QTest::addColumn<int>("rows");

    QTest::newRow("a short row") << QStringLiteral("x") << 19;
    // A four-digit count also shows that the number is written without a thousands separator.
    QTest::newRow("a longer row") << QStringLiteral("int value = 1;") << 1234;
}

void TestDiffTextEdit::foldedRegionLabelStandsAfterItsRow()
{
    QFETCH(QString, firstRowText);
    QFETCH(int, rows);
    // The modified row at the end closes the run, so the folded region is rows 0 to rows - 1 and
    // its count equals the number in the label.
    QList<DiffLine> lines = rowsFromKinds(QString(rows, QLatin1Char('E')) + QStringLiteral("M"));
    // Both sides get the same text, since the row is still meant to be an identical one.
    lines[0].text[Side::Left] = lines[0].text[Side::Right] = firstRowText;
    DiffTextEdit view;
    view.setLines(lines, Side::Left);
    view.folding().toggle(0);
    showView(view);

    const RowSpan first = view.firstRowSpan();
    QCOMPARE(first.row, 0);
    const QString label = view.folding().labelText(0);
    // In the interface language, English here.
    QCOMPARE(label, QStringLiteral("··· %1 identical lines folded ···").arg(rows));
    const QRect shown = view.folding().labelRect(first);
    // In the text area, clear of the row's text, and wide enough for the whole label.
    QVERIFY(view.viewport()->rect().contains(shown));
    QVERIFY(shown.left() > QFontMetrics(view.font()).horizontalAdvance(firstRowText));
    QVERIFY(shown.width() >= QFontMetrics(QFont(QStringLiteral("Consolas"), 9)).horizontalAdvance(label));
    // The label belongs to the first row of a folded region, so the row after it has an empty
    // rectangle.
    QVERIFY(view.folding().labelRect(view.nextRowSpan(first)).isEmpty());
}

void TestDiffTextEdit::largeResultsAreShownInSlices()
{
    // Three full pieces and a short one of five rows, so both the steady case and the remainder
    // are covered.
    const int count = 3 * SliceTimer::kPieceLines + 5;
    const QList<DiffLine> rows = rowsFromKinds(QString(count - 1, QLatin1Char('E')) + QStringLiteral("A"));
    DiffTextEdit view;
    QSignalSpy done(&view, &DiffTextEdit::allRowsShownChanged);
    view.setLines(rows, Side::Right);
    // One piece goes in during setLines itself; the others need the event loop, which has not run
    // yet.
    QCOMPARE(view.blockCount(), SliceTimer::kPieceLines);
    QVERIFY(!view.allRowsShown());
    QTRY_VERIFY(view.allRowsShown());
    // The change is reported once, when the last row is in, and not for each slice.
    QCOMPARE(done.size(), 1);
    QCOMPARE(view.blockCount(), count);
    QCOMPARE(view.document()->lastBlock().text(), rows.last().text[Side::Right]);
    // This is the first row of the second piece, where a row lost or doubled between two pieces
    // would show.
    QCOMPARE(view.document()->findBlockByNumber(SliceTimer::kPieceLines).text(),
             rows[SliceTimer::kPieceLines].text[Side::Right]);
    QVERIFY(!view.document()->isUndoAvailable());

    // Going to a row that is not in yet brings in the rest at once; a new result starts afresh.
    view.setLines(rows, Side::Left);
    // The target lies far beyond the first piece, and no event loop runs between the two calls, so
    // the rows can be there just because goToLine fetched them.
    view.goToLine(count - 2);
    QVERIFY(view.allRowsShown());
    QCOMPARE(view.textCursor().blockNumber(), count - 2);
    view.setLines(rows.mid(0, 3), Side::Left);
    // Three rows fit in one piece and are all in when setLines returns.
    QVERIFY(view.allRowsShown());
    QCOMPARE(view.blockCount(), 3);
    // The slice an earlier fill queued is still waiting: handed out now, it adds nothing.
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    QCOMPARE(view.blockCount(), 3);
}

void TestDiffTextEdit::resizingKeepsRowsWholeUnlessWrapped_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("no wrap: one line, scrolled sideways") << false;
    QTest::newRow("word wrap: broken at the new width") << true;
}

// A view that does not wrap passes its resizes on with the old width, to spare every block a
// layout: the long row must still stay one line that the horizontal scroll bar reaches, and a
// wrapping view must still break it anew.
void TestDiffTextEdit::resizingKeepsRowsWholeUnlessWrapped()
{
    QFETCH(bool, wrapped);
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EEE"));
    rows[1].text[Side::Left] = QString(400, QLatin1Char('x'));
    DiffTextEdit view;
    view.setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    view.setLines(rows, Side::Left);
    showView(view);
    const QTextBlock longRow = view.document()->findBlockByNumber(1);
    // Counted at the first width; the narrower view must break the row into more lines than this.
    const int linesAtFirst = longRow.layout()->lineCount();

    view.resize(250, 600);
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    if (wrapped) {
        QVERIFY(longRow.layout()->lineCount() > linesAtFirst);
    } else {
        QCOMPARE(longRow.layout()->lineCount(), 1);
        // The block keeps a line count of its own beside that of its layout, and the two must
        // agree.
        QCOMPARE(longRow.lineCount(), 1);
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);
        const int narrowRange = view.horizontalScrollBar()->maximum();
        view.resize(400, 600);
        QCoreApplication::processEvents();
        // The range is the row's width less the viewport's. The view grows from 250 to 400, so the
        // maximum falls by 150; a range still computed from the old width would not.
        QCOMPARE(view.horizontalScrollBar()->maximum(), narrowRange - 150);
    }
}

using Marks = QList<QPair<int, int>>;

// The marks the editor is handed as extra selections, with those the pane paints itself on a long
// row.
class MarkedPane : public DiffTextEdit
{
public:
    using DiffTextEdit::blockMarks;

    QList<QTextEdit::ExtraSelection> marks()
    {
        QList<QTextEdit::ExtraSelection> all = extraSelections();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // The marks of other rows are in the extra selections already, so just the blocks the
            // pane paints itself are asked for theirs.
            if (!isSpanned(block))
                continue;
            for (const QTextLayout::FormatRange& mark : blockMarks(block)) {
                QTextEdit::ExtraSelection selection{QTextCursor(block), mark.format};
                // A mark over the full width keeps a cursor without a selection, so a search for
                // marked characters can tell it apart and pass over it.
                if (!mark.format.boolProperty(QTextFormat::FullWidthSelection)) {
                    // A mark's start counts from the block's start, while a cursor wants a
                    // position in the document, hence the block's position is added.
                    selection.cursor.setPosition(block.position() + mark.start);
                    selection.cursor.setPosition(block.position() + mark.start + mark.length, QTextCursor::KeepAnchor);
                }
                all.append(selection);
            }
        }
        return all;
    }
};

void TestDiffTextEdit::veryLongRowsGetOneChangeMark_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<Marks>("marks"); // (start, length) in the left view
    QTest::addColumn<bool>("toolTip");

    // Two characters differ, at a tenth and at nine tenths of the row.
    QTest::newRow("an ordinary row: each change marked")
        << 200 << Marks{{20, 1}, {180, 1}} << false;
    // With 10010 characters the changes are at 10010 / 10 = 1001 and 10010 * 9 / 10 = 9009. One
    // mark over both ends before 9010, so its length is 9010 - 1001 = 8009.
    QTest::newRow("a row over the limit: one mark over both, said in the tool tip")
        << kMaxInlineDiffChars + 10 << Marks{{1001, 8009}} << true;
}

void TestDiffTextEdit::veryLongRowsGetOneChangeMark()
{
    QFETCH(int, length);
    QFETCH(Marks, marks);
    QFETCH(bool, toolTip);
    QString left(length, QLatin1Char('a'));
    QString right = left;
    // X and Y differ from each other and from the filling, at the same index on both sides, so the
    // texts stay equally long and differ in just two places.
    left[length / 10] = QLatin1Char('X');
    right[length / 10] = QLatin1Char('Y');
    left[length * 9 / 10] = QLatin1Char('X');
    right[length * 9 / 10] = QLatin1Char('Y');
    MarkedPane view;
    view.setLines({DiffLine{DiffLineKind::Modified, {left, right}, {1, 1}}}, Side::Left);
    showView(view);

    // A long row's changes are worked out away from the window and come a moment later.
    const auto found = [&view] {
        Marks marked;
        for (const QTextEdit::ExtraSelection& selection : view.marks()) {
            if (selection.cursor.hasSelection())
                marked.append({selection.cursor.selectionStart(), selection.cursor.selectionEnd() - selection.cursor.selectionStart()});
        }
        return marked;
    };
    QTRY_COMPARE_WITH_TIMEOUT(found(), marks, 30000);
    // Read after the marks have arrived, so the tool tip is checked against a row whose changes
    // are known. An ordinary row must have none.
    QCOMPARE(!view.rowToolTip(0).isEmpty(), toolTip);
}

// A row with hundreds of changes has those near the view marked, wherever the view is scrolled.
void TestDiffTextEdit::aChangeFarRightInALongRowIsMarkedWhenScrolledTo()
{
    QString left;
    QString right;
    // Each piece has nine characters with the changed one at index 5, so the changes lie at 5, 14,
    // 23 and so on, up to 399 * 9 + 5 = 3596.
    for (int i = 0; i < 400; ++i) {
        left += QStringLiteral("word\tabc ");
        right += QStringLiteral("word\tXbc ");
    }
    MarkedPane view;
    view.setLines({DiffLine{DiffLineKind::Modified, {left, right}, {1, 1}}}, Side::Right);
    showView(view);
    const int position = int(right.lastIndexOf(QLatin1Char('X')));
    const auto marked = [&view](int at) {
        const QColor changed = rowColours(DiffLineKind::Modified, Side::Right).changed;
        for (const QTextEdit::ExtraSelection& selection : view.marks()) {
            // A selection's end is one past its last character, so the position must be below it.
            if (selection.format.background().color() == changed && selection.cursor.selectionStart() <= at
                && selection.cursor.selectionEnd() > at)
                return true;
        }
        return false;
    };
    // The first change is in view before any scrolling, which shows that marks arrive at all
    // before the far one is tried.
    QTRY_VERIFY_WITH_TIMEOUT(marked(int(right.indexOf(QLatin1Char('X')))), 30000);

    const QTextLine line = view.document()->firstBlock().layout()->lineAt(0);
    // Tabs make a character's place on the line differ from its index times a width, so the layout
    // is asked for it. The 100 pixels keep the change clear of the viewport's left edge.
    view.horizontalScrollBar()->setValue(int(line.cursorToX(position)) - 100);
    QTRY_VERIFY_WITH_TIMEOUT(marked(position), 30000);
}

void TestDiffTextEdit::findWrapsAndHighlightsMatches()
{
    QList<DiffLine> rows;
    // Line numbers count from 1: the size is read before the row is appended, so the first row
    // gets 1 on both sides.
    for (const char* text : {"alpha", "beta ALPHA", "gamma", "alphabet"})
        rows.append({DiffLineKind::Equal,
                     {QString::fromLatin1(text), QString::fromLatin1(text)},
                     {int(rows.size()) + 1, int(rows.size()) + 1}});
    DiffTextEdit view;
    view.setLines(rows, Side::Left);

    const QList<TextMatch> matches = RowSearch::plainText(QStringLiteral("alpha")).matchesIn(view.searchRows());
    QCOMPARE(matches.size(), 3); // case-insensitive, not whole words
    view.showMatches(matches);
    const auto highlighted = [&view]() {
        QStringList texts;
        for (const QTextEdit::ExtraSelection& selection : view.extraSelections()) {
            if (selection.format.background() == diffColours().searchMatch)
                texts << selection.cursor.selectedText();
        }
        return texts;
    };
    // The matches are in rows 0, 1 and 3. The highlighted text keeps the row's own letter case,
    // and in "alphabet" just the first five letters are marked.
    QCOMPARE(highlighted(), (QStringList{"alpha", "ALPHA", "alpha"}));
    view.clearMatches();
    QVERIFY(highlighted().isEmpty());

    QStringList forward;
    // Each search goes on from the match the last one selected. The three matches are in blocks 0,
    // 1 and 3, so the fourth call wraps round to block 0.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(view.findNext(QStringLiteral("alpha")));
        forward << QString::number(view.textCursor().blockNumber());
    }
    QCOMPARE(forward.join(QLatin1Char(' ')), QStringLiteral("0 1 3 0"));
    QVERIFY(view.findPrevious(QStringLiteral("alpha")));
    QCOMPARE(view.textCursor().blockNumber(), 3); // wrapped back from the first match to the last
    // Wrapping must end: a text that is nowhere gives false after the whole document was searched,
    // and an empty text is no match.
    QVERIFY(!view.findNext(QStringLiteral("delta")));
    QVERIFY(!view.findNext(QString()));
    QVERIFY(!view.findPrevious(QString()));
}

void TestDiffTextEdit::ctrlWheelZoomsWithinBounds_data()
{
    QTest::addColumn<int>("startSize");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expectedSize");
    QTest::newRow("up") << 10 << 120 << 11;
    QTest::newRow("down") << 10 << -120 << 9;
    // Just a delta above zero enlarges the font, so a wheel event without vertical movement makes
    // it smaller.
    QTest::newRow("zero delta shrinks") << 10 << 0 << 9;
    // Sizes stay between 6 and 48; a turn beyond either end leaves the font as it is.
    QTest::newRow("up at the largest size") << 48 << 120 << 48;
    QTest::newRow("down at the smallest size") << 6 << -120 << 6;
}

void TestDiffTextEdit::ctrlWheelZoomsWithinBounds()
{
    QFETCH(int, startSize);
    QFETCH(int, delta);
    QFETCH(int, expectedSize);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE")), Side::Left);
    showView(view);
    QFont font = view.font();
    font.setPointSize(startSize);
    view.setFont(font);
    // Made after the font was set, so it can record nothing but what the wheel causes.
    SignalLog log(&view);
    const int scrolled = view.verticalScrollBar()->value();

    const QPoint at(50, 50);
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // The event is delivered before this call returns, so its effects can be read without waiting.
    QApplication::sendEvent(view.viewport(), &wheel);
    // The event is taken at the limits too. Otherwise it would be passed on to the parent widget.
    QVERIFY(wheel.isAccepted());
    QCOMPARE(view.font().pointSize(), expectedSize);
    // At a limit the size does not change, so no zoom signal is due.
    QCOMPARE(log.entries,
             expectedSize == startSize ? QStringList() : QStringList{QStringLiteral("zoom %1").arg(expectedSize)});
    QCOMPARE(view.verticalScrollBar()->value(), scrolled);
}

void TestDiffTextEdit::setLineTextReplacesOneRow()
{
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EMA")), Side::Right);
    view.setLineText(1, QStringLiteral("copied\r"));
    QCOMPARE(paneLines(view), QStringList({"same 0", "copied", "added 2"}));
    // A text put in this way counts as copied from the other side, so the modified row becomes an
    // equal one.
    QCOMPARE(view.rows()[1].kind, DiffLineKind::Equal);
    // The row keeps the carriage return that the block leaves out, so the line ending is not lost
    // when the row's text is used.
    QCOMPARE(view.rows()[1].text[Side::Right], QStringLiteral("copied\r"));
    QVERIFY(view.document()->isUndoAvailable());

    // A block that is no row takes the text alone; an index beyond the blocks is ignored.
    DiffTextEdit empty;
    empty.setLines({}, Side::Left);
    empty.setLineText(0, QStringLiteral("only text"));
    empty.setLineText(1, QStringLiteral("ignored"));
    QCOMPARE(paneLines(empty), QStringList{"only text"});
    QVERIFY(empty.rows().isEmpty());
}

void TestDiffTextEdit::setLineTextsReplacesABlockOfRows()
{
    DiffTextEdit view;
    view.setLines(rowsFromKinds(QStringLiteral("EEMARE")), Side::Left);
    view.folding().setShowMode(ShowMode::Differences);
    view.folding().apply();
    // Row 0 stands for the region of rows 0 to 1, rows 2 to 4 are changes, and row 5 is a lone
    // identical row, so it is hidden.
    QCOMPARE(visibilityMask(view), QStringLiteral("101110"));

    // The caller may open an edit block around the call, so that the three replaced rows and
    // anything else done in it become one undo step.
    QTextCursor step(view.document());
    step.beginEditBlock();
    view.setLineTexts(2, {QStringLiteral("two\r"), QString(), QStringLiteral("four")});
    step.endEditBlock();
    QCOMPARE(paneLines(view), QStringList({"same 0", "same 1", "two", "", "four", "same 5"}));
    for (int row = 2; row <= 4; ++row)
        QCOMPARE(view.rows()[row].kind, DiffLineKind::Equal);
    QCOMPARE(view.rows()[2].text[Side::Left], QStringLiteral("two\r"));
    // The rows are one identical run now, shown as such at once.
    QCOMPARE(regionsText(view), QStringLiteral("0-5"));
    // The mode is still Differences, so of the single region one row, the first, stays visible.
    QCOMPARE(visibilityMask(view), QStringLiteral("100000"));
    // One undo brings all three rows back. Row 3 was added on the right, so its left text returns
    // to being empty.
    view.undo();
    QCOMPARE(paneLines(view), QStringList({"same 0", "same 1", "left 2 text", "", "removed 4", "same 5"}));

    // Texts past the last block are left out.
    view.setLineTexts(5, {QStringLiteral("last"), QStringLiteral("beyond")});
    QCOMPARE(view.blockCount(), 6);
    QCOMPARE(paneLines(view).constLast(), QStringLiteral("last"));
}

// The frame of the block the user is at is drawn around its rows, not over them: the text of
// every framed row, the underscores at the foot of the last one included, is painted as before,
// and the frame's lower edge shows below the block.
void TestDiffTextEdit::theBlockFrameLeavesItsRowsReadable()
{
    DiffTextEdit view;
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EEEE"));
    // Both framed rows have underscores, which reach the lowest pixels of a line and would be the
    // first to be covered by a frame drawn over the text.
    for (int row : {1, 2})
        rows[row].text[Side::Left] = rows[row].text[Side::Right] = QStringLiteral("__ snake_case __");
    view.setLines(rows, Side::Left);
    showView(view);
    const QImage plain = view.viewport()->grab().toImage();
    // Nothing else changes between the two images, so any pixel that differs was painted by the
    // frame.
    view.setHighlightRange(1, 2);
    const QImage framed = view.viewport()->grab().toImage();
    RowSpan span = view.firstRowSpan();
    span = view.nextRowSpan(span);
    // The top of row 1 and, after one more step, the bottom of row 2 bound the framed block.
    const int top = span.top;
    span = view.nextRowSpan(span);
    const int bottom = span.bottom();
    // Inside the frame's side edges, two pixels wide at either end.
    const auto changedRows = [&](int from, int to) {
        QList<int> changed;
        for (int y = from; y < to; ++y) {
            for (int x = 3; x < plain.width() - 3; ++x) {
                if (plain.pixel(x, y) != framed.pixel(x, y)) {
                    changed << y;
                    // One differing pixel is enough, so each pixel row is listed at most once and
                    // the list's size counts rows.
                    break;
                }
            }
        }
        return changed;
    };
    // The frame's upper edge may take the first pixels of row 1, so the comparison starts below it
    // and goes down to the foot of row 2.
    QCOMPARE(changedRows(top + kBlockFramePenWidth, bottom), QList<int>());
    // Each pixel row of the lower edge must differ, so the edge lies wholly below the block at its
    // full thickness.
    QCOMPARE(changedRows(bottom, bottom + kBlockFramePenWidth).size(), kBlockFramePenWidth);
}

// Supplies main with the QApplication that widgets need. The generated file is included after it
// because a class with Q_OBJECT defined in a source file has its meta-object code compiled along
// with that file.
QTEST_MAIN(TestDiffTextEdit)
#include "tst_difftextedit.moc"
