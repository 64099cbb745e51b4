/*
 * Checks the line-number gutter of DiffTextEdit: how wide it gets, what its two hit tests report
 * for a point, and which signals a mouse press makes the view emit. Rows come from strings of kind
 * letters, and a test names a position by a pixel x and a row number. rowMiddle turns that row
 * into a y from the blocks visible at that moment, so a view needs its lines, its folds and its
 * size before the call. Each test builds its own view, so no state passes from one to the next.
 */
#include "textview/DiffTextEdit.h"

#include "textview/DiffViewFixtures.h"
#include "textview/ShownView.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

// The middle of a row in gutter coordinates, found from the rows shown above it: every shown row
// is one text line high and hidden rows take no space.
int rowMiddle(const DiffTextEdit& view, int row)
{
    const RowSpan first = view.firstRowSpan();
    const int lineHeight = first.height;
    int shownAbove = 0;
    // In EEEEMMEE with rows 1 to 3 folded away, row 5 has only rows 0 and 4 shown above it, so its
    // middle is two and a half line heights below the top.
    for (QTextBlock block = first.block; block.isValid() && block.blockNumber() < row; block = block.next())
        shownAbove += block.isVisible() ? 1 : 0;
    return first.top + shownAbove * lineHeight + lineHeight / 2;
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data fills the table, and the slot
// without that ending runs once for each row of it.
class TestDiffGutter : public QObject
{
    Q_OBJECT

private slots:
    void widthGrowsWithTheDigitsOfTheBlockCount();
    void hitTestsFindMarkersAndArrows_data();
    void hitTestsFindMarkersAndArrows();
    void pressesFoldOrAskForACopy_data();
    void pressesFoldOrAskForACopy();
};

void TestDiffGutter::widthGrowsWithTheDigitsOfTheBlockCount()
{
    DiffTextEdit view;
    showView(view);
    const int advance = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('9'));
    // A failing QCOMPARE returns without a value, which a lambda returning int cannot do. A
    // mismatch gives -1 instead, and the checks below then fail.
    const auto widthFor = [&view](int rows) {
        view.setLines(rowsFromKinds(QString(rows, QLatin1Char('E'))), Side::Left);
        // The gutter and the viewport margin follow the width, not only the computed value.
        const int width = view.lineNumberAreaWidth();
        if (view.lineNumberWidget()->width() != width || view.viewport()->x() != view.contentsRect().left() + width)
            return -1;
        return width;
    };
    const int empty = widthFor(0);
    const int nine = widthFor(9);
    QVERIFY(empty > 0);
    QCOMPARE(nine, empty);
    QCOMPARE(widthFor(10), nine + advance);
    QCOMPARE(widthFor(100), nine + 2 * advance);
    // Going back from 100 rows to 99 must narrow the gutter again.
    QCOMPARE(widthFor(99), nine + advance);
}

void TestDiffGutter::hitTestsFindMarkersAndArrows_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<int>("foldedRegion");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("fold");
    QTest::addColumn<int>("arrow");
    // Rows 0 and 1 are identical, 2 to 6 modified, 7 and 8 identical. A hit is reported as the
    // first row of its region or block, and -1 means no hit.
    const QString kinds = QStringLiteral("EEMMMMMEE");
    QTest::newRow("x 17 is the fold column") << kinds << true << -1 << 17 << 0 << 0 << -1;
    QTest::newRow("marker only on the first row of its region") << kinds << true << -1 << 5 << 1 << -1 << -1;
    QTest::newRow("x 18 is the arrow column") << kinds << true << -1 << 18 << 2 << -1 << 2;
    QTest::newRow("x 43 is the arrow column") << kinds << true << -1 << 43 << 6 << -1 << 2;
    QTest::newRow("x 44 is neither") << kinds << true << -1 << 44 << 2 << -1 << -1;
    QTest::newRow("third row of a five-row block") << kinds << true << -1 << 30 << 4 << -1 << 2;
    QTest::newRow("identical row has no arrow") << kinds << true << -1 << 30 << 7 << -1 << -1;
    QTest::newRow("added rows have no arrow on the left") << "EAAE" << true << -1 << 30 << 2 << -1 << -1;
    QTest::newRow("added rows have an arrow on the right") << "EAAE" << false << -1 << 30 << 2 << -1 << 1;
    QTest::newRow("removed rows have no arrow on the right") << "RRE" << false << -1 << 30 << 0 << -1 << -1;
    // Row 1 has no line on the left, but the removed row 2 in the same block has one, so the block
    // still gets its arrow, reported as row 1.
    QTest::newRow("block with a line further down") << "EARE" << true << -1 << 30 << 1 << -1 << 1;
    QTest::newRow("below a folded region: arrow") << "EEEEMMEE" << true << 0 << 30 << 5 << -1 << 4;
    QTest::newRow("below a folded region: marker") << "EEEEMMEE" << true << 0 << 5 << 6 << 6 << -1;
    QTest::newRow("folded region: its marker") << "EEEEMMEE" << true << 0 << 5 << 0 << 0 << -1;
}

void TestDiffGutter::hitTestsFindMarkersAndArrows()
{
    QFETCH(QString, kinds);
    QFETCH(bool, leftSide);
    QFETCH(int, foldedRegion);
    QFETCH(int, x);
    QFETCH(int, row);
    QFETCH(int, fold);
    QFETCH(int, arrow);
    DiffTextEdit view;
    view.setLines(rowsFromKinds(kinds), leftSide ? Side::Left : Side::Right);
    if (foldedRegion >= 0)
        view.folding().toggle(foldedRegion);
    showView(view);
    const QPoint point(x, rowMiddle(view, row));
    QCOMPARE(view.lineNumberWidget()->foldMarkerHitTest(point), fold);
    QCOMPARE(view.lineNumberWidget()->arrowHitTest(point), arrow);
}

void TestDiffGutter::pressesFoldOrAskForACopy_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("row");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("arrow of a block") << 30 << 5 << Qt::LeftButton << "arrow 3";
    QTest::newRow("fold marker") << 8 << 0 << Qt::LeftButton << "fold 0 on";
    QTest::newRow("right button does nothing") << 30 << 5 << Qt::RightButton << "";
    QTest::newRow("number column does nothing") << 60 << 5 << Qt::LeftButton << "";
}

void TestDiffGutter::pressesFoldOrAskForACopy()
{
    QFETCH(int, x);
    QFETCH(int, row);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, expected);
    DiffTextEdit view;
    // Identical rows 0 to 2 fold at row 0; the modified block covers rows 3 to 7, so a press on
    // row 5 reports 3.
    view.setLines(rowsFromKinds(QStringLiteral("EEEMMMMME")), Side::Left);
    showView(view);
    // Both signals go into one list, so a second or unwanted one changes the joined text; an empty
    // text means that neither came.
    QStringList log;
    connect(&view, &DiffTextEdit::arrowClicked, this, [&log](int line) { log << QStringLiteral("arrow %1").arg(line); });
    connect(&view, &DiffTextEdit::foldToggled, this, [&log](int line, bool folded) {
        log << QStringLiteral("fold %1 %2").arg(line).arg(folded ? "on" : "off");
    });
    QTest::mouseClick(view.lineNumberWidget(), button, {}, QPoint(x, rowMiddle(view, row)));
    QCOMPARE(log.join(QLatin1Char(',')), expected);
}

QTEST_MAIN(TestDiffGutter)
#include "tst_diffgutter.moc"
