/*
 * Checks the strip of copy arrows beside a diff view: which copy a click asks for, which blocks of
 * changed rows it finds in the visible part, and how it behaves with no view attached. Rows come
 * from letter strings, and one fixture hands the same list to view and strip, so a row index means
 * the same in both. Expected positions are read from the view's own row spans, so the tests hold
 * no pixel heights that would depend on the font.
 */
#include "textview/DiffArrowWidget.h"

#include "textview/DiffViewFixtures.h"
#include "textview/DiffTextEdit.h"

#include <QScrollBar>
#include <QTest>

namespace {

// A view and a strip that follows it, both on screen.
struct StripFixture {
    explicit StripFixture(const QString& kinds)
    {
        rows = rowsFromKinds(kinds);
        view.setLines(rows, Side::Left);
        view.resize(400, 300);
        view.show();
        strip.setEditor(&view);
        strip.setLines(rows);
        // Sized to the viewport, not the whole view, so that a y taken from the view's row spans
        // is the same y in the strip.
        strip.resize(36, view.viewport()->height());
        strip.show();
        QCoreApplication::processEvents();
    }

    // Top and bottom of a row in the view's viewport.
    QPair<int, int> rowSpan(int row) const
    {
        // Only rows laid out in the viewport have a span; a row that is hidden or scrolled out
        // gives -1 for both ends.
        for (const RowSpan& span : view.rowSpans(view.viewport()->height())) {
            if (span.row == row)
                return {span.top, span.bottom()};
        }
        return {-1, -1};
    }

    // Members are destroyed in reverse order, so the strip goes before the view it follows.
    QList<DiffLine> rows;
    DiffTextEdit view;
    DiffArrowWidget strip;
};

// Writes blocks as first-last row pairs, so a block of rows 1 to 2 and one of row 4 alone give
// "1-2,4-4".
QString blocksText(const QList<ArrowBlock>& blocks)
{
    QStringList parts;
    for (const ArrowBlock& block : blocks)
        parts << QStringLiteral("%1-%2").arg(block.firstLine).arg(block.lastLine);
    return parts.join(QLatin1Char(','));
}

} // namespace

class TestDiffArrowWidget : public QObject
{
    Q_OBJECT

private slots:
    void clicksAskForACopy_data();
    void clicksAskForACopy();
    void visibleBlocksFollowTheView_data();
    void visibleBlocksFollowTheView();
    void withoutAViewNothingAnswers();
};

void TestDiffArrowWidget::clicksAskForACopy_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<int>("row");
    // Also picks the pixel within the row: false clicks its first, true its last.
    QTest::addColumn<bool>("lowerHalfOfBlock");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("expected");
    // The click lands on row 2, yet the signal must carry 1, the first row of the block.
    QTest::newRow("added block copies right to left") << "EAAE" << 2 << false << Qt::LeftButton << "rtl 1";
    QTest::newRow("removed block copies left to right") << "ERRE" << 1 << true << Qt::LeftButton << "ltr 1";
    QTest::newRow("modified block, upper half") << "EMMMME" << 2 << false << Qt::LeftButton << "ltr 1";
    QTest::newRow("modified block, lower half") << "EMMMME" << 3 << true << Qt::LeftButton << "rtl 1";
    QTest::newRow("added then removed is no modified block") << "EARE" << 2 << true << Qt::LeftButton << "rtl 1";
    QTest::newRow("a modified row anywhere makes it one") << "ERMAE" << 1 << false << Qt::LeftButton << "ltr 1";
    QTest::newRow("identical row") << "EAAE" << 0 << false << Qt::LeftButton << "";
    QTest::newRow("right button") << "EAAE" << 1 << false << Qt::RightButton << "";
}

void TestDiffArrowWidget::clicksAskForACopy()
{
    QFETCH(QString, kinds);
    QFETCH(int, row);
    QFETCH(bool, lowerHalfOfBlock);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, expected);
    StripFixture fixture(kinds);
    QStringList log;
    connect(&fixture.strip, &DiffArrowWidget::copyLeftToRight, this, [&log](int line) { log << QStringLiteral("ltr %1").arg(line); });
    connect(&fixture.strip, &DiffArrowWidget::copyRightToLeft, this, [&log](int line) { log << QStringLiteral("rtl %1").arg(line); });
    const QPair<int, int> span = fixture.rowSpan(row);
    // The first pixel of the row in the upper half of its block, the last one in the lower half.
    const int y = lowerHalfOfBlock ? span.second - 1 : span.first;
    // Both signals write to one log, so a click that fired twice or in both directions would fail
    // the comparison too.
    QTest::mouseClick(&fixture.strip, button, {}, QPoint(18, y));
    QCOMPARE(log.join(QLatin1Char(',')), expected);
}

void TestDiffArrowWidget::visibleBlocksFollowTheView_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("scrollTo");
    QTest::addColumn<QString>("blocks");
    QTest::newRow("blocks as rows") << "EMMEAER" << int(ShowMode::All) << 0 << "1-2,4-4,6-6";
    // With row 2 hidden, rows 1 and 3 touch on screen but must still be two blocks.
    QTest::newRow("hidden identical rows keep blocks apart") << "EMEMEE" << int(ShowMode::Differences) << 0 << "1-1,3-3";
    QTest::newRow("block above the viewport starts at the first row shown") << kindRuns("200M") << int(ShowMode::All)
                                                                             << 50 << "50-";
}

void TestDiffArrowWidget::visibleBlocksFollowTheView()
{
    QFETCH(QString, kinds);
    QFETCH(int, mode);
    QFETCH(int, scrollTo);
    QFETCH(QString, blocks);
    StripFixture fixture(kinds);
    fixture.view.folding().setShowMode(ShowMode(mode));
    fixture.view.folding().apply();
    fixture.view.verticalScrollBar()->setValue(scrollTo);
    const QList<ArrowBlock> found =
        DiffArrowWidget::computeVisibleBlocks(&fixture.view, fixture.rows, fixture.strip.height());
    // Compared as a prefix because the last visible row of the 200-row case depends on the row
    // height; only its start, 50, is fixed. No expected text is empty, so an empty list stops
    // here, before first() and last() are called on it.
    QVERIFY(blocksText(found).startsWith(blocks));
    QCOMPARE(found.first().top, fixture.rowSpan(found.first().firstLine).first);
    QCOMPARE(found.last().bottom, fixture.rowSpan(found.last().lastLine).second);
}

void TestDiffArrowWidget::withoutAViewNothingAnswers()
{
    DiffArrowWidget strip;
    strip.setLines(rowsFromKinds(QStringLiteral("AAAA")));
    strip.resize(36, 200);
    QCOMPARE(strip.hitTest(QPoint(18, 5)).line, -1);
    QVERIFY(DiffArrowWidget::computeVisibleBlocks(nullptr, rowsFromKinds(QStringLiteral("AAAA")), 200).isEmpty());
    // Grabbing forces a paint, which must also work with rows set but no view to place them.
    const QImage image = strip.grab().toImage();
    QCOMPARE(image.pixelColor(3, 5), QColor(228, 228, 232));
}

QTEST_MAIN(TestDiffArrowWidget)
#include "tst_diffarrowwidget.moc"
