// While Edit is off a result of any size is shown read-only in the row views, with the panes'
// documents left empty; above the row limit a notice says so and the result stays read-only until
// asked for even while Edit is on. Navigation, the map, find, the show mode and copying reach
// every row; Edit gives the editable panes with every row. The limit is lowered here, so the
// fixtures stay small.

#include "ContextMenus.h"
#include "TextCompareProbe.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffViewFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

// The limit is inclusive: 100 rows still count as small and 101 are too many. Fixtures are sized
// from this value, so it can change without rewriting them.
constexpr int kLimit = 100;

// Rows whose left line starts with `prefix`.
int leftLinesStartingWith(const QList<DiffLine>& rows, const QString& prefix)
{
    // Counts only the left text; for the right side's lines the callers swap the sides first. The
    // cast narrows the iterator difference to the int that QCOMPARE is given elsewhere.
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [&prefix](const DiffLine& row) { return row.text[Side::Left].startsWith(prefix); }));
}

// Both ends of rowsInView() count as visible, and `row` is an index into the result, not a
// position on the screen.
bool inView(const DiffRowsPane* view, int row)
{
    const QPair<int, int> shown = view->rowsInView();
    return shown.first <= row && row <= shown.second;
}

// Lines "line N" with every tenth one changed on the right.
QByteArray numberedLines(int count, bool edited)
{
    QByteArray text;
    // The changed lines are 5, 15, 25 and so on, so 300 lines hold 30 of them. Each line, the last
    // included, ends in a line feed.
    for (int i = 0; i < count; ++i)
        text += (edited && i % 10 == 5 ? QByteArray("changed ") : QByteArray("line ")) + QByteArray::number(i) + '\n';
    return text;
}

} // namespace

// Runs each test on a shown window whose row limit has been lowered. Most tests hand rows straight
// to the widget through the probe; those that need a real compare write files first. The checks
// then compare the read-only views with the editable panes, since a result belongs to just one of
// the two at a time.
class TestTextCompareReadOnly : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        unexpected = std::make_unique<UnexpectedDialogs>();
        widget = std::make_unique<TextCompareWidget>();
        probe = std::make_unique<TextCompareWidgetTest>(*widget);
        // Has to come before a result is delivered, because the limit decides which form that
        // result takes.
        probe->setReadOnlyRowLimit(kLimit);
        widget->resize(1000, 700);
        widget->show();
        // The tests ask which widgets are visible, which rows are in view and who has the focus;
        // none of that is meaningful before the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    }
    void cleanup()
    {
        // The probe works on the widget, so it goes first. The dialog titles are checked last,
        // which also catches a dialog opened while the widget is torn down.
        probe.reset();
        widget.reset();
        QCOMPARE(unexpected->titles, QStringList());
    }
    void resultShowsInTheFormItsSizeCalls_data();
    void resultShowsInTheFormItsSizeCalls();
    void navigationReachesRowsFarFromTheFirstScreen();
    void showModeFiltersTheViews_data();
    void showModeFiltersTheViews();
    void findCoversEveryRow_data();
    void findCoversEveryRow();
    void onlyCopyingIsOfferedUntilEdit();
    void editGivesTheEditablePanesWithEveryRow_data();
    void editGivesTheEditablePanesWithEveryRow();
    void swapAndRecompareKeepTheReadOnlyFormAndTheZoom();
    void aFoldInOneViewFoldsTheOther();
    void goToLineOffersOnlyRowsThereAre_data();
    void goToLineOffersOnlyRowsThereAre();

private:
    std::unique_ptr<UnexpectedDialogs> unexpected;
    std::unique_ptr<TextCompareWidget> widget;
    // Declared after the widget it refers to, so that it is destroyed before it even when
    // cleanup() did not run.
    std::unique_ptr<TextCompareWidgetTest> probe;
};

void TestTextCompareReadOnly::resultShowsInTheFormItsSizeCalls_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("notice");
    QTest::newRow("above the limit") << kLimit + 1 << false << true << true;
    QTest::newRow("far above the limit") << 50 * kLimit << false << true << true;
    // Here the read-only form comes from Edit being off, not from the size, so there is no notice.
    // One row more, and the notice appears.
    QTest::newRow("at the limit") << kLimit << false << true << false;
    QTest::newRow("small") << 3 << false << true << false;
    QTest::newRow("small, editing") << 3 << true << false << false;
    QTest::newRow("at the limit, editing") << kLimit << true << false << false;
    // Edit being on does not lift the limit for a newly delivered result; the user has to ask for
    // the panes once it is there.
    QTest::newRow("above the limit, editing") << kLimit + 1 << true << true << true;
}

void TestTextCompareReadOnly::resultShowsInTheFormItsSizeCalls()
{
    QFETCH(int, rows);
    QFETCH(bool, editing);
    QFETCH(bool, readOnly);
    QFETCH(bool, notice);

    probe->editButton()->setChecked(editing);
    // The two rows taken off the equal run come back as one added and one removed row, so the
    // total is exactly `rows`: for 3 the kinds are "EAR".
    const QList<DiffLine> result = rowsFromKinds(QString(rows - 2, QLatin1Char('E')) + QStringLiteral("AR"));
    probe->deliver(result);
    QVERIFY(probe->waitIdle());
    QCOMPARE(probe->rowsReadOnly(), readOnly);
    QCOMPARE(probe->readOnlyNotice()->isVisible(), notice);
    for (const bool left : {true, false}) {
        DiffTextEdit* pane = probe->pane(left ? Side::Left : Side::Right);
        DiffRowsView* view = probe->rowsView(left ? Side::Left : Side::Right);
        QCOMPARE(pane->isVisible(), !readOnly);
        QCOMPARE(view->isVisible(), readOnly);
        // The form not in use must hold no rows, otherwise a large result would be kept in memory
        // twice.
        QCOMPARE(view->rows().size(), readOnly ? rows : 0);
        QCOMPARE(view->shownSide(), left ? Side::Left : Side::Right);
        // The panes' documents hold no rows of a result shown read-only.
        QCOMPARE(pane->document()->blockCount(), readOnly ? 1 : rows);
        // Asked separately from the block count, because an empty QTextDocument still has one
        // block.
        QCOMPARE(pane->toPlainText().isEmpty(), readOnly);
    }
    // The summary counts every row either way.
    QVERIFY2(probe->status().contains(QStringLiteral("added 1, removed 1")), qPrintable(probe->status()));
}

void TestTextCompareReadOnly::navigationReachesRowsFarFromTheFirstScreen()
{
    // Rows 0-1999 are equal, 2000-2002 modified, 2003-5002 equal, 5003-5004 added and 5005-5104
    // equal. The row numbers below all follow from these runs.
    probe->deliver(rowsFromKinds(kindRuns("2000E 3M 3000E 2A 100E")));
    QVERIFY(probe->rowsReadOnly());
    DiffRowsView* left = probe->rowsView(Side::Left);
    DiffRowsView* right = probe->rowsView(Side::Right);

    // The first step lands on the modified rows, the second on the added ones, which are
    // difference 1 when counted from 0.
    widget->controller().onNextDiff();
    widget->controller().onNextDiff();
    QCOMPARE(probe->currentBlock(), 1);
    for (DiffRowsView* view : {left, right}) {
        QCOMPARE(view->currentLineIndex(), 5003);
        QVERIFY(inView(view, 5003));
        QCOMPARE(view->highlightFirst(), 5003);
        QCOMPARE(view->highlightLast(), 5004);
    }
    // Both views must have the same row on top, not merely both contain the current one, or the
    // sides would no longer line up.
    QCOMPARE(left->topShownIndex(), right->topShownIndex());

    widget->controller().onPrevDiff();
    QVERIFY(inView(left, 2000) && inView(right, 2000));
    QCOMPARE(left->highlightLast(), 2002);

    // The map: a click far down shows that row in both views.
    probe->activateMapRow(4500);
    QVERIFY(inView(left, 4500) && inView(right, 4500));
    QCOMPARE(right->currentLineIndex(), 4500);

    // Scrolling one view scrolls the other.
    left->verticalScrollBar()->setValue(3210);
    QCOMPARE(right->topShownIndex(), 3210);
    // A row clicked in one is current in both.
    const int h = QFontMetrics(right->font()).height();
    // Aims at the middle of the third visible row, two and a half text heights down. With row 3210
    // on top that is row 3212.
    QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, QPoint(100, 2 * h + h / 2));
    QCOMPARE(right->currentLineIndex(), 3212);
    QCOMPARE(left->currentLineIndex(), 3212);
}

void TestTextCompareReadOnly::showModeFiltersTheViews_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("firstRow");
    // The differences are 3 + 2 = 5 rows starting at 2000, and the identical ones 2000 + 3000 +
    // 100 = 5100. firstRow is an index into the whole result, which filtering does not renumber.
    QTest::newRow("differences") << 1 << 5 << 2000;
    QTest::newRow("identical") << 2 << 5100 << 0;
    QTest::newRow("all") << 0 << 5105 << 0;
}

void TestTextCompareReadOnly::showModeFiltersTheViews()
{
    QFETCH(int, mode);
    QFETCH(int, shown);
    QFETCH(int, firstRow);

    probe->deliver(rowsFromKinds(kindRuns("2000E 3M 3000E 2A 100E")));
    // The same number picks the button here and is compared with the view's mode below, so the
    // buttons have to stay in the order of the enum's values.
    probe->showButton(mode)->click();
    for (DiffRowsView* view : {probe->rowsView(Side::Left), probe->rowsView(Side::Right)}) {
        QCOMPARE(view->shownRowCount(), shown);
        QCOMPARE(int(view->currentShowMode()), mode);
        QCOMPARE(view->rowsInView().first, firstRow);
    }
    // Stepping to a difference lands on it in the mode in force.
    widget->controller().onNextDiff();
    widget->controller().onNextDiff();
    // Mode 2 shows only identical rows, so row 5003 has no place in the view there; the steps are
    // still taken, to show that they do no harm.
    if (mode != 2)
        QVERIFY(inView(probe->rowsView(Side::Left), 5003));
}

void TestTextCompareReadOnly::findCoversEveryRow_data()
{
    QTest::addColumn<bool>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("row");

    // The rows read "same N", so the capitals also show that a plain search disregards case. An
    // equal row has its text on both sides, hence one match each.
    QTest::newRow("plain text far down") << false << QStringLiteral("SAME 4999") << QStringLiteral("L: 1  R: 1") << 4999;
    QTest::newRow("only one side") << false << QStringLiteral("added 5004") << QStringLiteral("L: 0  R: 1") << 5004;
    // "49+9" needs a 4 followed by at least two nines, so among 5105 rows it fits 499 and 4999
    // only. With two matches there is no single row to expect, hence -1.
    QTest::newRow("pattern") << true << QStringLiteral("^same 49+9$") << QStringLiteral("L: 2  R: 2") << -1;
}

void TestTextCompareReadOnly::findCoversEveryRow()
{
    QFETCH(bool, pattern);
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(int, row);

    probe->deliver(rowsFromKinds(kindRuns("2000E 3M 3000E 2A 100E")));
    widget->onFind();
    probe->regexCheck()->setChecked(pattern);
    probe->findEdit()->setText(text);
    // The count is polled because it need not be there as soon as the text has been set.
    QTRY_COMPARE(probe->findCount(), count);
    if (row < 0)
        return;
    DiffRowsView* right = probe->rowsView(Side::Right);
    QCOMPARE(right->foundMatch().row, row);
    QVERIFY(inView(right, row));
    // Next goes round to the same match, the only one.
    widget->onFindNext();
    QCOMPARE(right->foundMatch().row, row);
}

void TestTextCompareReadOnly::onlyCopyingIsOfferedUntilEdit()
{
    // Rows 0-99 are equal, 100 is added, 101 removed and 102 modified: three rows over the limit.
    probe->deliver(rowsFromKinds(QString(kLimit, QLatin1Char('E')) + QStringLiteral("ARM")));
    widget->switchEditing(false);
    using Command = ToolTab::EditCommand;
    // Copy is in this list because nothing is selected yet; it becomes available after Select All
    // further down.
    for (const Command command : {Command::Undo, Command::Redo, Command::Cut, Command::Paste, Command::UndoLeft,
                                  Command::RedoRight, Command::Copy})
        QVERIFY(!widget->canRunEditCommand(command));
    QVERIFY(widget->canRunEditCommand(Command::SelectAll));
    QVERIFY(!probe->copyButton(Side::Right)->isEnabled());
    QVERIFY(!probe->copyButton(Side::Left)->isEnabled());
    QVERIFY(!probe->saveButton(Side::Left)->isEnabled());

    // The edit commands act on the side that has the focus, so this decides that the right side's
    // lines are copied.
    probe->rowsView(Side::Right)->setFocus();
    QTRY_VERIFY(probe->rowsView(Side::Right)->hasFocus());
    widget->runEditCommand(Command::SelectAll);
    QVERIFY(widget->canRunEditCommand(Command::Copy));
    // Emptied first, so that text left by something else cannot pass for the copied lines.
    QApplication::clipboard()->clear();
    widget->runEditCommand(Command::Copy);
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // The right side's lines: the added one, the modified one, no filler for the removed row.
    QCOMPARE(copied.size(), kLimit + 2);
    // The 100 equal lines take indices 0-99, so the added line is at 100. The modified line comes
    // next although its row is 102, because the removed row contributes nothing on this side.
    QCOMPARE(copied.at(kLimit), QStringLiteral("added %1").arg(kLimit));
    QCOMPARE(copied.last(), QStringLiteral("right %1 text").arg(kLimit + 2));

    // Nothing was edited, and the report is made from every row.
    QVERIFY(!widget->hasUnsavedChanges());
    const QString report = widget->controller().htmlReport();
    QVERIFY(report.contains(QStringLiteral("same 0")));
    QVERIFY(report.contains(QStringLiteral("added %1").arg(kLimit)));
}

void TestTextCompareReadOnly::editGivesTheEditablePanesWithEveryRow_data()
{
    QTest::addColumn<bool>("throughToolBar");
    QTest::newRow("the notice's Edit") << false;
    QTest::newRow("the tool bar's Edit") << true;
}

void TestTextCompareReadOnly::editGivesTheEditablePanesWithEveryRow()
{
    QFETCH(bool, throughToolBar);

    // The modified rows are 3000-3002, the next equal run ends at 7002, and the second difference
    // starts at 7003 with its added rows. That is 7110 rows in all.
    const QList<DiffLine> rows = rowsFromKinds(kindRuns("3000E 3M 4000E 2A 5R 100E"));
    probe->deliver(rows);
    // Two steps put the views at row 7003 before Edit is pressed, so the position carried over to
    // the panes can be checked afterwards.
    widget->controller().onNextDiff();
    widget->controller().onNextDiff();
    if (throughToolBar)
        probe->editButton()->click();
    else
        probe->readOnlyEditButton()->click();

    // The switch itself is immediate, so it is checked without waiting. Filling the panes goes on
    // afterwards, which is why the document checks come only after waitIdle().
    QVERIFY(!probe->rowsReadOnly());
    QVERIFY(!probe->readOnlyNotice()->isVisible());
    QVERIFY(probe->pane(Side::Left)->isVisible() && !probe->rowsView(Side::Left)->isVisible());
    QVERIFY(probe->rowsView(Side::Left)->rows().isEmpty() && probe->rowsView(Side::Right)->rows().isEmpty());
    QVERIFY(probe->editButton()->isChecked());
    QVERIFY(probe->waitIdle());
    QCOMPARE(probe->pane(Side::Left)->document()->blockCount(), int(rows.size()));
    QCOMPARE(probe->pane(Side::Right)->document()->blockCount(), int(rows.size()));
    // A block number in the pane equals the row index in the result, so this last equal row before
    // the difference shows that no row was lost or shifted.
    QCOMPARE(probe->pane(Side::Left)->document()->findBlockByNumber(7002).text(), QStringLiteral("same 7002"));
    // Editable once every row is in, at the difference the views were at.
    QTRY_VERIFY(!probe->pane(Side::Left)->isReadOnly() && !probe->pane(Side::Right)->isReadOnly());
    QCOMPARE(probe->pane(Side::Left)->highlightFirst(), 7003);
    QCOMPARE(probe->pane(Side::Left)->currentLineIndex(), 7003);
    QVERIFY(probe->copyButton(Side::Right)->isEnabled());

    // A new result of that size is read-only again.
    probe->deliver(rows);
    // Asking for the panes counts only for the result it was asked on. Without that, the next
    // large result would fill the documents unasked.
    QVERIFY(probe->rowsReadOnly());
    QVERIFY(probe->pane(Side::Left)->toPlainText().isEmpty());
    QVERIFY(probe->pane(Side::Left)->isReadOnly());
}

void TestTextCompareReadOnly::swapAndRecompareKeepTheReadOnlyFormAndTheZoom()
{
    QTemporaryDir dir;
    const QString left = writeTestFile(dir, QStringLiteral("a.txt"), numberedLines(3 * kLimit, false));
    const QString right = writeTestFile(dir, QStringLiteral("b.txt"), numberedLines(3 * kLimit, true));
    QVERIFY(probe->compare(left, right));
    QVERIFY(probe->rowsReadOnly());
    // A lower bound and not an exact count: a changed line could be shown as one modified row or
    // as a removed and an added one.
    QVERIFY(probe->rowsView(Side::Left)->rows().size() >= 3 * kLimit);
    QCOMPARE(leftLinesStartingWith(probe->rowsView(Side::Left)->rows().toList(), QStringLiteral("changed")), 0);

    // Ctrl+wheel on one view zooms both, and the panes with them.
    const int before = probe->rowsView(Side::Left)->font().pointSize();
    // An angle delta of 120 is one notch of an ordinary wheel, and with Ctrl it makes the font one
    // point larger.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(probe->rowsView(Side::Left)->viewport(), &wheel);
    // The type is spelled out because the views and the panes are different classes, and a bare
    // list of both would not deduce a common pointer type.
    for (QWidget* view : std::initializer_list<QWidget*>{probe->rowsView(Side::Left), probe->rowsView(Side::Right),
                                                         probe->pane(Side::Left), probe->pane(Side::Right)})
        QCOMPARE(view->font().pointSize(), before + 1);

    widget->onSwapSides();
    QVERIFY(probe->waitIdle());
    QVERIFY(probe->rowsReadOnly());
    // The edited file is now on the left, so its 300 / 10 = 30 changed lines are found where there
    // were none before.
    QCOMPARE(leftLinesStartingWith(probe->rowsView(Side::Left)->rows().toList(), QStringLiteral("changed")), 3 * kLimit / 10);
    QCOMPARE(probe->rowsView(Side::Right)->font().pointSize(), before + 1);
    QSignalSpy zoomed(probe->rowsView(Side::Right), &DiffRowsView::fontZoomChanged);
    // sendEvent() does not take ownership, so the same event can be sent again. One signal shows
    // that passing the zoom to the other view does not echo back.
    QApplication::sendEvent(probe->rowsView(Side::Right)->viewport(), &wheel);
    QCOMPARE(zoomed.size(), 1);
    QCOMPARE(probe->rowsView(Side::Left)->font().pointSize(), before + 2);

    // The Minor toggle re-compares: still too large for the panes.
    probe->minorButton()->click();
    QVERIFY(probe->waitIdle());
    QVERIFY(probe->rowsReadOnly());
    QVERIFY(probe->pane(Side::Left)->toPlainText().isEmpty());
}

// Both views keep showing the same rows: a run folded in one is folded in the other.
void TestTextCompareReadOnly::aFoldInOneViewFoldsTheOther()
{
    // Rows 0-2 are modified, 3-502 equal, 503-504 added and 505-804 equal, so the first run that
    // can be folded starts at row 3.
    probe->deliver(rowsFromKinds(kindRuns("3M 500E 2A 300E")));
    QVERIFY(probe->rowsReadOnly());
    DiffRowsView* left = probe->rowsView(Side::Left);
    DiffRowsView* right = probe->rowsView(Side::Right);
    left->toggleFold(3);
    for (DiffRowsView* view : {left, right}) {
        QVERIFY(view->foldRegions().startingAt(3)->folded);
        // The folded run of 500 rows keeps one row on screen, which leaves 306 of the 805.
        QCOMPARE(view->shownRowCount(), 3 + 1 + 2 + 300);
    }
    widget->controller().onNextDiff();
    widget->controller().onNextDiff();
    // The index still counts the folded rows: the second difference is row 503 even though it is
    // now only the fifth row shown.
    QCOMPARE(left->currentLineIndex(), 503);
    QCOMPARE(left->topShownIndex(), right->topShownIndex());
    // Unfolded from the other view this time, so the link between the two is tested in both
    // directions.
    right->toggleFold(3);
    QVERIFY(!left->foldRegions().startingAt(3)->folded);
    QCOMPARE(left->shownRowCount(), 805);
}

void TestTextCompareReadOnly::goToLineOffersOnlyRowsThereAre_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("blankLinesIgnored");
    QTest::addColumn<int>("rows");

    const QByteArray letters(3 * 1024 * 1024, 'a');
    // What `printf '%3000000s'` writes: a blank line, which the compare leaves out while blank
    // lines are ignored.
    const QByteArray spaces(3 * 1024 * 1024, ' ');
    QTest::newRow("a single 3 MB line") << letters << false << 1;
    // The letters are the counterpart to the spaces: the option drops blank lines only, so this
    // row must stay whatever its length.
    QTest::newRow("a single 3 MB line, blank lines ignored") << letters << true << 1;
    QTest::newRow("a 3 MB line of spaces") << spaces << false << 1;
    QTest::newRow("a 3 MB line of spaces, blank lines ignored") << spaces << true << 0;
    QTest::newRow("two empty files") << QByteArray() << false << 0;
}

// Go to line asks for a row only where there is one: a result without rows says so instead of
// offering the range "1 - 0", from the key and from the view's context menu alike.
void TestTextCompareReadOnly::goToLineOffersOnlyRowsThereAre()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, blankLinesIgnored);
    QFETCH(int, rows);
    QTemporaryDir dir;
    // Only the left file ends in a line feed, and the expected single row shows that this adds no
    // row. An empty line stays empty, since a lone line feed would already make a line.
    const QString left = writeTestFile(dir, QStringLiteral("left.txt"), line.isEmpty() ? line : line + '\n');
    const QString right = writeTestFile(dir, QStringLiteral("right.txt"), line);
    // Set before the compare, because the rows left out are decided while comparing.
    probe->settings().ignoreBlankLines = blankLinesIgnored;
    QVERIFY(probe->compare(left, right));
    QVERIFY(probe->rowsReadOnly());
    QCOMPARE(probe->rows().size(), rows);

    QStringList labels;
    // The dialog is modal, so onGotoLine() would not return until something closes it. The answer
    // notes the label with the offered range and then rejects the dialog.
    ModalAnswers answers({[&labels](QDialog* dialog) {
        if (auto* input = qobject_cast<QInputDialog*>(dialog))
            labels << input->labelText();
        dialog->reject();
    }});
    widget->onGotoLine();
    if (rows > 0) {
        // Comparing the whole list also shows that the question was put exactly once.
        QCOMPARE(labels, QStringList{QStringLiteral("Line number (1 - %1):").arg(rows)});
    } else {
        QCOMPARE(answers.titles, QStringList());
        QCOMPARE(probe->status(), QStringLiteral("Nothing to go to: the compare shows no rows"));
    }
    // The context menu is checked on both sides, since each view has one of its own; the entry
    // must be missing where the key would only report that there are no rows.
    for (const Side side : kBothSides) {
        QWidget* viewport = probe->rowsView(side)->viewport();
        QCOMPARE(contextMenuOffers(viewport, QPoint(20, 5), QStringLiteral("Go to line...")), rows > 0);
    }
}

QTEST_MAIN(TestTextCompareReadOnly)
#include "tst_textcompare_readonly.moc"
