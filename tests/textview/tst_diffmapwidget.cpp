/*
 * Checks the narrow map beside a diff view: clicks and drags on it choose a row, and its painting
 * shows the diff blocks, the rows in view and the current row. Most tests build a MapFixture, act
 * on the map or the view, then read the signal, the view's current row or single pixels of a
 * grabbed image. Rows are spread evenly over the map's height, so 100 rows on 200 pixels put row r
 * at y 2r. Across the map, the tests sample the pointer at x 2 to 12, the frame at 16 and 17, the
 * track at 18 and the bars at 30.
 */
#include "textview/DiffMapWidget.h"

#include "textview/DiffViewFixtures.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kMapHeight = 200;

// A view and a map that follows it, both on screen.
struct MapFixture {
    // The map is handed its rows apart from the view it follows, so both must get the same list
    // for a row number to mean the same in each.
    explicit MapFixture(const QString& kinds)
    {
        const QList<DiffLine> rows = rowsFromKinds(kinds);
        view.setLines(rows, Side::Left);
        view.resize(400, 300);
        map.setEditor(&view);
        map.setLines(rows);
        map.resize(44, kMapHeight);
        view.show();
        map.show();
    }
    // grab renders the widget at the time of the call, so a change just made is seen without
    // waiting for a paint event. Image pixels match widget coordinates only at a device pixel
    // ratio of 1.
    QImage image() { return map.grab().toImage(); }

    // Members are destroyed in reverse order, so the map, which was given a pointer to this view,
    // goes first.
    DiffTextEdit view;
    DiffMapWidget map;
};

} // namespace

class TestDiffMapWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each table row, even one that failed and returned early. The
    // property sits on the application, so a dark row would otherwise colour the tests after it.
    void cleanup() { qApp->setProperty("appDarkTheme", false); }
    void clickGoesToTheRowOrItsBlock_data();
    void clickGoesToTheRowOrItsBlock();
    void dragScrubsOnlyWithTheLeftButton();
    void paintsBarsTrackAndPointer_data();
    void paintsBarsTrackAndPointer();
    void framesTheRowsTheViewShows();
    void followsOnlyTheLatestView();
    void followsAReadOnlyRowsView();
};

void TestDiffMapWidget::clickGoesToTheRowOrItsBlock_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("row");
    // 100 rows on 200 pixels: two pixels a row, a diff block on rows 40 to 59.
    QTest::newRow("identical stretch") << 10 << Qt::LeftButton << 5;
    QTest::newRow("top") << 0 << Qt::LeftButton << 0;
    // y 110 is row 55, inside the block, so the click goes to the block's first row, 40.
    QTest::newRow("lower part of a long bar") << 110 << Qt::LeftButton << 40;
    QTest::newRow("first row of the bar") << 80 << Qt::LeftButton << 40;
    QTest::newRow("very bottom") << kMapHeight - 1 << Qt::LeftButton << 99;
    // -1 stands for a click that must emit nothing and leave the view without a current row.
    QTest::newRow("right button") << 10 << Qt::RightButton << -1;
}

void TestDiffMapWidget::clickGoesToTheRowOrItsBlock()
{
    QFETCH(int, y);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, row);
    MapFixture fixture(kindRuns(QStringLiteral("40E 20M 40E")));
    QSignalSpy activated(&fixture.map, &DiffMapWidget::comparisonLineActivated);
    QTest::mouseClick(&fixture.map, button, {}, QPoint(30, y));
    if (row < 0) {
        QCOMPARE(activated.count(), 0);
        QCOMPARE(fixture.view.currentLineIndex(), -1);
        return;
    }
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toInt(), row);
    QCOMPARE(fixture.view.currentLineIndex(), row);
    QCOMPARE(fixture.view.textCursor().blockNumber(), row);
}

void TestDiffMapWidget::dragScrubsOnlyWithTheLeftButton()
{
    MapFixture fixture(kindRuns(QStringLiteral("100E")));
    QSignalSpy activated(&fixture.map, &DiffMapWidget::comparisonLineActivated);
    // QTest::mouseMove takes no held buttons, so the event is built by hand. In a move event the
    // held buttons go into the buttons argument, while the single button stays NoButton.
    const auto move = [&fixture](int y, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(30, y), fixture.map.mapToGlobal(QPointF(30, y)), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&fixture.map, &event);
    };
    move(20, Qt::NoButton);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(fixture.map.cursor().shape(), Qt::PointingHandCursor);
    // No press comes first: a move with the left button held is enough. y 60 gives row 30 and y
    // 150 row 75; with identical rows only, there is no block to jump to.
    move(60, Qt::LeftButton);
    move(150, Qt::LeftButton);
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.at(0).first().toInt(), 30);
    QCOMPARE(activated.at(1).first().toInt(), 75);
}

void TestDiffMapWidget::paintsBarsTrackAndPointer_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<int>("current");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    // At two pixels a row the added bar covers y 80 to 99, the removed one 120 to 139 and the
    // modified one 160 to 179. The bar samples at y 90, 130 and 170 are their middles.
    const QString blocks = kindRuns(QStringLiteral("40E 10A 10E 10R 10E 10M 10E"));
    QTest::newRow("no rows: no track") << QString() << false << -1 << -1 << QPoint(18, 100) << QColor(232, 232, 232);
    QTest::newRow("pointer column") << blocks << false << -1 << -1 << QPoint(5, 100) << QColor(232, 232, 232);
    QTest::newRow("track") << blocks << false << -1 << -1 << QPoint(18, 10) << QColor(210, 210, 210);
    QTest::newRow("no bar beside identical rows") << blocks << false << -1 << -1 << QPoint(30, 10)
                                                  << QColor(232, 232, 232);
    QTest::newRow("added bar") << blocks << false << -1 << -1 << QPoint(30, 90) << QColor(220, 60, 60);
    QTest::newRow("removed bar") << blocks << false << -1 << -1 << QPoint(30, 130) << QColor(220, 60, 60);
    QTest::newRow("modified bar") << blocks << false << -1 << -1 << QPoint(30, 170) << QColor(220, 60, 60);
    QTest::newRow("highlighted bar") << blocks << false << 60 << -1 << QPoint(30, 130) << QColor(0, 112, 192);
    QTest::newRow("other bars keep their colour") << blocks << false << 60 << -1 << QPoint(30, 90)
                                                  << QColor(220, 60, 60);
    QTest::newRow("dark background") << blocks << true << -1 << -1 << QPoint(5, 100) << QColor(32, 32, 32);
    QTest::newRow("dark track") << blocks << true << -1 << -1 << QPoint(18, 10) << QColor(55, 55, 55);
    QTest::newRow("dark bar") << blocks << true << -1 << -1 << QPoint(30, 90) << QColor(210, 70, 70);
    const QString lone = kindRuns(QStringLiteral("5000E 1M 4999E"));
    // Row 5000 of 10000 starts at y 100 and is only a fiftieth of a pixel high. Both y 100 and 101
    // must be coloured, so a bar is drawn at least two pixels high.
    QTest::newRow("one row of ten thousand: first pixel") << lone << false << -1 << -1 << QPoint(30, 100)
                                                          << QColor(220, 60, 60);
    QTest::newRow("one row of ten thousand: second pixel") << lone << false << -1 << -1 << QPoint(30, 101)
                                                           << QColor(220, 60, 60);
    // Rows 0 and 99 lie at the very ends of the map. The pointer is moved inwards there so that it
    // keeps its whole shape, which puts its colour at y 9 and y 191.
    QTest::newRow("pointer keeps off the top edge") << blocks << false << -1 << 0 << QPoint(12, 9)
                                                    << QColor(0, 112, 192);
    QTest::newRow("pointer tip at the left edge") << blocks << false << -1 << 50 << QPoint(2, 101)
                                                  << QColor(0, 112, 192);
    QTest::newRow("pointer keeps off the bottom edge") << blocks << false << -1 << 99 << QPoint(12, kMapHeight - 9)
                                                       << QColor(0, 112, 192);
}

void TestDiffMapWidget::paintsBarsTrackAndPointer()
{
    QFETCH(QString, kinds);
    QFETCH(bool, dark);
    QFETCH(int, highlight);
    QFETCH(int, current);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    qApp->setProperty("appDarkTheme", dark);
    MapFixture fixture(kinds);
    // Without a highlight the range is -1 to 8, which meets no bar in this table: the first block
    // starts at row 40.
    fixture.map.setHighlightRange(highlight, highlight + 9);
    fixture.view.setCurrentLine(current);
    QCOMPARE(fixture.image().pixelColor(pixel), colour);
}

void TestDiffMapWidget::framesTheRowsTheViewShows()
{
    MapFixture fixture(kindRuns(QStringLiteral("100E")));
    const int shown = fixture.view.rowSpans(fixture.view.viewport()->height()).size();
    // These bounds keep the samples below meaningful. Under 90 rows the frame ends above y 180,
    // clear of the sample at y 190; with at least 5 rows the last page includes row 95, which lies
    // at y 190.
    QVERIFY(shown > 4 && shown < 90);
    const QImage image = fixture.image();
    const QColor frame(60, 60, 60);
    // The frame's side may fall on either of two neighbouring columns, so a match in one is
    // enough.
    const auto frameAt = [&image, &frame](int y) {
        return image.pixelColor(16, y) == frame || image.pixelColor(17, y) == frame;
    };
    QVERIFY(frameAt(kMapHeight * shown / 200)); // halfway down the rows on screen
    QVERIFY(!frameAt(kMapHeight - 10));         // far below them

    // Scrolled to the end, the frame moves down with the view.
    fixture.view.verticalScrollBar()->setValue(fixture.view.verticalScrollBar()->maximum());
    const QImage scrolled = fixture.image();
    QVERIFY(scrolled.pixelColor(16, kMapHeight - 10) == frame || scrolled.pixelColor(17, kMapHeight - 10) == frame);
}

void TestDiffMapWidget::followsOnlyTheLatestView()
{
    MapFixture fixture(kindRuns(QStringLiteral("100E")));
    DiffTextEdit other;
    other.setLines(rowsFromKinds(kindRuns(QStringLiteral("100E"))), Side::Left);
    // The new view has as many rows as the old one, so the map's own rows still fit and need no
    // second setLines.
    fixture.map.setEditor(&other);
    fixture.view.setCurrentLine(50); // the view followed before: the pointer must not move
    const QImage image = fixture.image();
    QCOMPARE(image.pixelColor(5, 101), QColor(232, 232, 232));
    other.setCurrentLine(50);
    QCOMPARE(fixture.image().pixelColor(5, 101), QColor(0, 112, 192));
}

// The map serves the read-only view of a large result as it serves a pane: it frames the rows in
// view, points at the current row and moves the view where it is clicked.
void TestDiffMapWidget::followsAReadOnlyRowsView()
{
    MapFixture fixture(kindRuns(QStringLiteral("100E")));
    const QList<DiffLine> rows = rowsFromKinds(kindRuns(QStringLiteral("5000E 100M 4900E")));
    DiffRowsView view;
    view.resize(400, 300);
    view.show();
    view.setRows(rows, Side::Left);
    fixture.map.setEditor(&view);
    fixture.map.setLines(rows);

    // A click at the middle of the strip: the modified block at row 5000 comes into view.
    QSignalSpy activated(&fixture.map, &DiffMapWidget::comparisonLineActivated);
    // With 10000 rows a pixel stands for 50, so y 101 is row 5050, and the click goes to the start
    // of its block, row 5000.
    QTest::mouseClick(&fixture.map, Qt::LeftButton, {}, QPoint(30, kMapHeight / 2 + 1));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toInt(), 5000);
    QCOMPARE(view.currentLineIndex(), 5000);
    QVERIFY(view.rowsInView().first <= 5000 && 5000 <= view.rowsInView().second);
    const QImage image = fixture.image();
    QCOMPARE(image.pixelColor(5, kMapHeight / 2), QColor(0, 112, 192));
    const QColor frame(60, 60, 60);
    const auto frameAt = [&frame](const QImage& shot, int y) {
        return shot.pixelColor(16, y) == frame || shot.pixelColor(17, y) == frame;
    };
    QVERIFY(!frameAt(image, 10));
    // Scrolled to the top, the frame follows.
    view.verticalScrollBar()->setValue(0);
    // A screenful is a small part of 10000 rows, so the frame is very thin and its side is looked
    // for on the top two pixels.
    QVERIFY(frameAt(fixture.image(), 0) || frameAt(fixture.image(), 1));
    // The pane followed before moves the pointer no more.
    fixture.view.setCurrentLine(10);
    // Scrolling left the current row at 5000, so the pointer is still at y 100. Row 10 of the
    // earlier pane's 100 rows would have put it near y 20.
    QCOMPARE(fixture.image().pixelColor(5, kMapHeight / 2), QColor(0, 112, 192));
}

QTEST_MAIN(TestDiffMapWidget)
#include "tst_diffmapwidget.moc"
