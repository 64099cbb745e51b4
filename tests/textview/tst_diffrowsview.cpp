// The read-only row view: which rows it shows for a scroll position and a show mode, how keys,
// the mouse and the wheel move it, find over every row, copying a selection, and that it paints
// the rows as the panes colour them.

#include "DiffViewFixtures.h"
#include "core/BackgroundRun.h"
#include "core/FileSystemName.h"
#include "ShownView.h"
#include "ThemeContrast.h"
#include "kit/Theme.h"
#include "textview/DiffColours.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"
#include "textview/LineNumberArea.h"
#include "textview/RowMarks.h"
#include "textview/SyntaxHighlighter.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

namespace {

void showView(DiffRowsView& view)
{
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
}

// Where the character at `position` of a row's shown text starts when the whole row is laid out
// on one line in the view's font: what the view must show, whatever part of the row it lays out.
qreal wholeRowX(const DiffRowsView& view, const QString& text, int position)
{
    QTextLayout layout(DiffTextEdit::shownText(text), view.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.cursorToX(position);
}

// The first pixel from the left on the line `y` that has `colour`, give or take a step of each
// channel's rounding; -1: none.
int firstPixelOf(const QImage& image, int y, const QColor& colour)
{
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (qAbs(pixel.red() - colour.red()) <= 1 && qAbs(pixel.green() - colour.green()) <= 1
            && qAbs(pixel.blue() - colour.blue()) <= 1)
            return x;
    }
    return -1;
}

// The point in the middle of a row's text, when the row is on screen.
QPoint pointOfRow(const DiffRowsView& view, int row)
{
    const int h = QFontMetrics(view.font()).height();
    for (int y = h / 2; y < view.viewport()->height(); y += h) {
        if (view.rowAt(QPoint(200, y)) == row)
            return QPoint(200, y);
    }
    return QPoint(-1, -1);
}

// The strongest contrast any pixel of the image's columns [left, right) has with `ground`: that
// of the ink of whatever text is drawn there.
double inkContrast(const QImage& image, int left, int right, int top, int bottom, const QColor& ground)
{
    double strongest = 1;
    for (int y = qMax(0, top); y < qMin(bottom, image.height()); ++y) {
        for (int x = qMax(0, left); x < qMin(right, image.width()); ++x)
            strongest = qMax(strongest, contrastRatio(image.pixelColor(x, y), ground));
    }
    return strongest;
}

// Whether anything but the gutter's ground is painted in the copy-arrow column of the shown row
// at `index` (from the top).
bool arrowPaintedAt(const QImage& image, int index, int rowHeight)
{
    for (int y = index * rowHeight; y < (index + 1) * rowHeight; ++y) {
        for (int x = kCopyArrowColumnStart + 1; x < kCopyArrowColumnEnd; ++x) {
            if (image.pixelColor(x, y) != gutterColour())
                return true;
        }
    }
    return false;
}

// The starts and ends of the view's foldable runs, in order.
QPair<QList<int>, QList<int>> runsOf(const DiffRowsView& view)
{
    QPair<QList<int>, QList<int>> runs;
    for (const FoldRegion& region : view.foldRegions().all()) {
        runs.first << region.startLine;
        runs.second << region.endLine;
    }
    return runs;
}

} // namespace

class TestDiffRowsView : public QObject
{
    Q_OBJECT

private slots:
    void scrollShowsTheRowsOfThatPosition_data();
    void scrollShowsTheRowsOfThatPosition();
    void keysMoveTheCurrentRow_data();
    void keysMoveTheCurrentRow();
    void goToLineBringsAFarRowIntoView();
    void findGoesOverEveryRow_data();
    void findGoesOverEveryRow();
    void copyGivesTheSelectedLinesOfThisSide_data();
    void copyGivesTheSelectedLinesOfThisSide();
    void rowsArePaintedInTheirKindsColours_data();
    void rowsArePaintedInTheirKindsColours();
    void ctrlWheelZooms();
    void patternMatchesAreMarkedInTheirRows_data();
    void patternMatchesAreMarkedInTheirRows();
    void aVeryLongRowIsShownCutWithItsToolTip();
    void aMatchFarRightIsDrawnWhereTheWholeRowPutsIt_data();
    void aMatchFarRightIsDrawnWhereTheWholeRowPutsIt();
    void theChangesOfALongRowAreMarkedOnceWorkedOut();
    void rowsTakeTheirSidesSyntaxColours_data();
    void rowsTakeTheirSidesSyntaxColours();
    void foldMarkersFoldRunsOfIdenticalRows_data();
    void foldMarkersFoldRunsOfIdenticalRows();
    void manyRowsFoldAndScrollOnceReadThrough_data();
    void manyRowsFoldAndScrollOnceReadThrough();
    void theRunsOfReplacedRowsAreDropped_data();
    void theRunsOfReplacedRowsAreDropped();
    void aFoldAskedBeforeTheRunsComeIsTaken_data();
    void aFoldAskedBeforeTheRunsComeIsTaken();
    void numbersAndLabelsReadAsInTheEditablePane_data();
    void numbersAndLabelsReadAsInTheEditablePane();
    void copyArrowsStandAtTheBlocksAndAnswerClicks_data();
    void copyArrowsStandAtTheBlocksAndAnswerClicks();
};

void TestDiffRowsView::scrollShowsTheRowsOfThatPosition_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("shownRows");

    QTest::newRow("top of all rows") << kindRuns("300E 10M 300E") << int(ShowMode::All) << 0 << 0 << 610;
    QTest::newRow("far down all rows") << kindRuns("300E 10M 300E") << int(ShowMode::All) << 450 << 450 << 610;
    QTest::newRow("differences only") << kindRuns("300E 10M 300E 5A") << int(ShowMode::Differences) << 0 << 300 << 15;
    QTest::newRow("differences, second run") << kindRuns("10E 100R 300E 100A 200E") << int(ShowMode::Differences) << 100
                                             << 410 << 200;
    QTest::newRow("identical only") << kindRuns("10M 300E 10A 300E") << int(ShowMode::Identical) << 300 << 320 << 600;
}

void TestDiffRowsView::scrollShowsTheRowsOfThatPosition()
{
    QFETCH(QString, kinds);
    QFETCH(int, mode);
    QFETCH(int, scroll);
    QFETCH(int, firstRow);
    QFETCH(int, shownRows);

    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(kinds), Side::Left);
    view.showRows(ShowMode(mode));
    QCOMPARE(view.shownRowCount(), shownRows);
    view.verticalScrollBar()->setValue(scroll);
    const QPair<int, int> inView = view.rowsInView();
    QCOMPARE(inView.first, firstRow);
    // As many rows below it as fit, or up to the last one shown.
    const int expectedLast = view.rowOfShown(qMin(view.topShownIndex() + view.rowsPerPage(), shownRows - 1));
    QVERIFY2(inView.second >= view.rowOfShown(qMin(view.topShownIndex() + view.rowsPerPage() - 1, shownRows - 1))
                 && inView.second <= expectedLast,
             qPrintable(QString::number(inView.second)));
    QCOMPARE(view.rowAt(QPoint(10, 1)), firstRow);
    // The last page ends at the last row shown.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCOMPARE(view.rowsInView().second, view.rowOfShown(shownRows - 1));
}

void TestDiffRowsView::keysMoveTheCurrentRow_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("selection");

    const QKeyCombination down(Qt::Key_Down);
    QTest::newRow("down twice") << QList<QKeyCombination>{down, down} << 1 << false;
    QTest::newRow("page down") << QList<QKeyCombination>{down, QKeyCombination(Qt::Key_PageDown)} << -2 << false;
    QTest::newRow("ctrl+end") << QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier, Qt::Key_End)} << 999
                              << false;
    QTest::newRow("ctrl+end, ctrl+home")
        << QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier, Qt::Key_End),
                                  QKeyCombination(Qt::ControlModifier, Qt::Key_Home)}
        << 0 << false;
    QTest::newRow("shift+down selects") << QList<QKeyCombination>{down, QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                                                                  QKeyCombination(Qt::ShiftModifier, Qt::Key_Down)}
                                        << 2 << true;
}

void TestDiffRowsView::keysMoveTheCurrentRow()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, currentRow);
    QFETCH(bool, selection);

    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(kindRuns("500E 10M 490E")), Side::Left);
    view.setFocus();
    for (const QKeyCombination key : keys)
        QTest::keyClick(&view, key.key(), key.keyboardModifiers());
    // -2: a page below the first row.
    const int expected = currentRow == -2 ? view.rowsPerPage() : currentRow;
    QCOMPARE(view.currentLineIndex(), expected);
    const QPair<int, int> inView = view.rowsInView();
    QVERIFY(inView.first <= expected && expected <= inView.second);
    QCOMPARE(view.hasSelection(), selection);
}

void TestDiffRowsView::goToLineBringsAFarRowIntoView()
{
    DiffRowsView left;
    showView(left);
    left.setRows(rowsFromKinds(kindRuns("5000E 3A 5000E")), Side::Left);
    QSignalSpy current(&left, &DiffRowsView::currentLineChanged);
    QSignalSpy activated(&left, &DiffRowsView::lineActivated);
    left.goToLine(5001);
    QCOMPARE(left.currentLineIndex(), 5001);
    QCOMPARE(current.size(), 1);
    QCOMPARE(activated.size(), 1);
    const QPair<int, int> inView = left.rowsInView();
    // In the middle of the viewport.
    QVERIFY(inView.first < 5001 && 5001 < inView.second);
    QVERIFY(qAbs((inView.first + inView.second) / 2 - 5001) <= 1);
    // Under a show mode that hides it, the first row shown after it comes.
    left.showRows(ShowMode::Differences);
    left.goToLine(7000);
    QCOMPARE(left.rowsInView().first, 5000);
}

void TestDiffRowsView::findGoesOverEveryRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("count");

    // Rows 0..9999 are "same N"; "same 9999" is far below the first screen.
    QTest::newRow("far row, any case") << QStringLiteral("SAME 9999") << true << QList<int>{9999, 9999} << 1;
    QTest::newRow("forward, round the end") << QStringLiteral("same 999") << true
                                            << QList<int>{999, 9990, 9991, 9992} << 11;
    QTest::newRow("backward, round the start") << QStringLiteral("same 999") << false
                                               << QList<int>{9999, 9998, 9997} << 11;
    QTest::newRow("none") << QStringLiteral("absent") << true << QList<int>{-1} << 0;
}

void TestDiffRowsView::findGoesOverEveryRow()
{
    QFETCH(QString, text);
    QFETCH(bool, forward);
    QFETCH(QList<int>, rows);
    QFETCH(int, count);

    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(QString(10000, QLatin1Char('E'))), Side::Right);
    QCOMPARE(RowSearch::plainText(text).matchesIn(view.searchRows()).size(), count);
    for (const int row : rows) {
        QCOMPARE(forward ? view.findNext(text) : view.findPrevious(text), row >= 0);
        if (row < 0)
            continue;
        QCOMPARE(view.foundMatch().row, row);
        const QPair<int, int> inView = view.rowsInView();
        QVERIFY(inView.first <= row && row <= inView.second);
    }
}

void TestDiffRowsView::copyGivesTheSelectedLinesOfThisSide_data()
{
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("copied");

    // Rows: 0 same, 1 removed, 2 added, 3 same.
    QTest::newRow("left, filler left out") << true << 0 << 3 << QStringLiteral("same 0\nremoved 1\nsame 3");
    QTest::newRow("right, selected upwards") << false << 3 << 1 << QStringLiteral("added 2\nsame 3");
    QTest::newRow("one row") << false << 2 << 2 << QStringLiteral("added 2");
}

void TestDiffRowsView::copyGivesTheSelectedLinesOfThisSide()
{
    QFETCH(bool, leftSide);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, copied);

    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(QStringLiteral("ERAE")), leftSide ? Side::Left : Side::Right);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOfRow(view, from));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOfRow(view, to));
    QCOMPARE(view.selectedRows(), qMakePair(qMin(from, to), qMax(from, to)));
    // A click gives the view the keys, as it does a pane.
    QTRY_VERIFY(view.hasFocus());
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);

    // Select all takes every row of the side.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    view.copy();
    QCOMPARE(QApplication::clipboard()->text(), leftSide ? QStringLiteral("same 0\nremoved 1\nsame 3")
                                                         : QStringLiteral("same 0\nadded 2\nsame 3"));
    // A plain click starts over: one row, no selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOfRow(view, 0));
    QVERIFY(!view.hasSelection());
    QCOMPARE(view.currentLineIndex(), 0);
    // A drag selects the rows it passes over.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, pointOfRow(view, 1));
    const QPoint end = pointOfRow(view, 3);
    QMouseEvent move(QEvent::MouseMove, end, view.viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, end);
    QCOMPARE(view.selectedRows(), qMakePair(1, 3));
}

void TestDiffRowsView::rowsArePaintedInTheirKindsColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestDiffRowsView::rowsArePaintedInTheirKindsColours()
{
    QFETCH(bool, dark);
    qApp->setProperty("appDarkTheme", dark);
    DiffRowsView left;
    DiffRowsView right;
    showView(left);
    showView(right);
    // Rows: 0 removed, 1 added, 2 modified whose text differs in its middle, 3 same.
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("RAME"));
    rows[2].text[Side::Left] = QStringLiteral("abc xxxxxxxx def");
    rows[2].text[Side::Right] = QStringLiteral("abc yyyyyyyy def");
    left.setRows(rows, Side::Left);
    right.setRows(rows, Side::Right);
    left.refreshTheme();
    right.refreshTheme();
    const QImage leftImage = left.viewport()->grab().toImage();
    const QImage rightImage = right.viewport()->grab().toImage();
    const int h = QFontMetrics(left.font()).height();
    // Far right of each row, where no text lies.
    const auto groundOf = [h](const QImage& image, int row) { return image.pixelColor(image.width() - 5, row * h + h / 2); };
    QCOMPARE(groundOf(leftImage, 0), rowColours(DiffLineKind::Removed, Side::Left).background);
    QCOMPARE(groundOf(rightImage, 1), rowColours(DiffLineKind::Added, Side::Right).background);
    QCOMPARE(groundOf(leftImage, 2), rowColours(DiffLineKind::Modified, Side::Left).background);
    QCOMPARE(groundOf(rightImage, 2), rowColours(DiffLineKind::Modified, Side::Right).background);
    // The changed characters carry the mark colour somewhere in their row.
    const QColor mark = rowColours(DiffLineKind::Modified, Side::Left).changed;
    bool marked = false;
    for (int x = 0; x < leftImage.width() && !marked; ++x)
        marked = leftImage.pixelColor(x, 2 * h + 1) == mark;
    if (mark.alpha() == 255)
        QVERIFY(marked);
    qApp->setProperty("appDarkTheme", false);
}

void TestDiffRowsView::ctrlWheelZooms()
{
    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(QString(200, QLatin1Char('E'))), Side::Left);
    const int before = view.font().pointSize();
    const int pageBefore = view.rowsPerPage();
    QSignalSpy zoomed(&view, &DiffRowsView::fontZoomChanged);
    QWheelEvent wheel(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    QCOMPARE(view.font().pointSize(), before + 1);
    QCOMPARE(zoomed.size(), 1);
    QCOMPARE(zoomed.first().first().toInt(), before + 1);
    QVERIFY(view.rowsPerPage() <= pageBefore);
    // New rows keep the size.
    view.setRows(rowsFromKinds(QString(20, QLatin1Char('E'))), Side::Left);
    QCOMPARE(view.font().pointSize(), before + 1);
}

// A row's marks stay in the row, even where its text lays out taller than the view's font: a
// text layout rounds its line's height up, and a fallback font for Chinese is taller still.
void TestDiffRowsView::patternMatchesAreMarkedInTheirRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << QStringLiteral("same 1");
    QTest::newRow("chinese in a latin font") << QStringLiteral("相同的行 1");
}

void TestDiffRowsView::patternMatchesAreMarkedInTheirRows()
{
    QFETCH(QString, text);
    DiffRowsView view;
    showView(view);
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EEE"));
    rows[1].text[Side::Left] = rows[1].text[Side::Right] = text;
    view.setRows(rows, Side::Left);
    const QImage before = view.viewport()->grab().toImage();
    view.showMatches({TextMatch{1, 0, 4}});
    const QImage marked = view.viewport()->grab().toImage();
    const int h = QFontMetrics(view.font()).height();
    const auto rowDiffers = [&](int row) {
        for (int y = row * h; y < (row + 1) * h; ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != marked.pixel(x, y))
                    return true;
        return false;
    };
    QVERIFY(!rowDiffers(0));
    QVERIFY(rowDiffers(1));
    QVERIFY(!rowDiffers(2));
    view.clearMatches();
    QCOMPARE(view.viewport()->grab().toImage(), before);
}

void TestDiffRowsView::aVeryLongRowIsShownCutWithItsToolTip()
{
    DiffRowsView view;
    showView(view);
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EM"));
    rows[1].text[Side::Left] = QString(3 * kMaxEditableLineChars, QLatin1Char('x'));
    view.setRows(rows, Side::Left);
    view.viewport()->repaint();
    // The range reaches the cut and its mark, not the whole row.
    const int charWidth = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('0'));
    QVERIFY(view.horizontalScrollBar()->maximum() > (kMaxEditableLineChars - 100) * charWidth);
    QVERIFY(view.horizontalScrollBar()->maximum() < (kMaxEditableLineChars + 100) * charWidth);
    const QPoint point = pointOfRow(view, 1);
    QHelpEvent help(QEvent::ToolTip, point, view.viewport()->mapToGlobal(point));
    QApplication::sendEvent(view.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(QString::number(kMaxEditableLineChars)), qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().contains(QLatin1Char('\n'))); // cut, and too long for a character diff
}

QTEST_MAIN(TestDiffRowsView)
#include "tst_diffrowsview.moc"

void TestDiffRowsView::aMatchFarRightIsDrawnWhereTheWholeRowPutsIt_data()
{
    QTest::addColumn<QString>("piece");

    QTest::newRow("plain letters") << QStringLiteral("plain words ");
    QTest::newRow("tabs between words") << QStringLiteral("a\tbb\tccc ");
    QTest::newRow("chinese in a latin font") << QString::fromUtf8("ab 中文字 ");
    QTest::newRow("kept bytes") << (QStringLiteral("caf") + fileSystemString("\xE9") + QStringLiteral("\t"));
    QTest::newRow("combining marks") << QString::fromUtf8("re\u0301sume\u0301 ");
    QTest::newRow("right-to-left words") << QString::fromUtf8("abc שלום ");
}

// A long row is laid out only where it is seen: what lies far right is still drawn at the place
// the whole row's layout gives it, and find scrolls there.
void TestDiffRowsView::aMatchFarRightIsDrawnWhereTheWholeRowPutsIt()
{
    QFETCH(QString, piece);
    DiffRowsView view;
    showView(view);
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EE"));
    rows[0].text[Side::Left] = rows[0].text[Side::Right] = QStringLiteral("needle first");
    QString text;
    while (text.size() < 6000)
        text += piece;
    const int position = int(text.size());
    text += QStringLiteral("needle") + text;
    rows[1].text[Side::Left] = rows[1].text[Side::Right] = text;
    view.setRows(rows, Side::Left);
    const int h = QFontMetrics(view.font()).height();
    const QColor found = view.palette().highlight().color();

    // The first match, at the row's start, tells where a row's text starts in the viewport.
    QVERIFY(view.findNext(QStringLiteral("needle")));
    QCOMPARE(view.horizontalScrollBar()->value(), 0);
    const int textLeft = firstPixelOf(view.viewport()->grab().toImage(), h / 2, found);
    QVERIFY(textLeft > 0);

    QVERIFY(view.findNext(QStringLiteral("needle")));
    QCOMPARE(view.foundMatch().row, 1);
    QCOMPARE(view.foundMatch().start, position);
    const int scroll = view.horizontalScrollBar()->value();
    QVERIFY(scroll > 0);
    const qreal expected = textLeft + wholeRowX(view, text, position) - scroll;
    const int left = firstPixelOf(view.viewport()->grab().toImage(), h + h / 2, found);
    QVERIFY2(qAbs(left - expected) <= 2, qPrintable(QStringLiteral("drawn at %1, expected %2").arg(left).arg(expected)));

    // Only what is seen of the row is laid out; a copy still gives all of it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOfRow(view, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOfRow(view, 1));
    QApplication::clipboard()->clear();
    view.copy();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

// A long row's character diff is worked out away from painting; its marks come to the row,
// where the whole row's layout puts the changed characters.
void TestDiffRowsView::theChangesOfALongRowAreMarkedOnceWorkedOut()
{
    DiffRowsView view;
    showView(view);
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EM"));
    QString left;
    while (left.size() < 8000)
        left += QStringLiteral("a\tbb ccc ");
    QString right = left;
    const int position = 7000;
    right.replace(position, 4, QStringLiteral("WXYZ"));
    rows[1].text[Side::Left] = left;
    rows[1].text[Side::Right] = right;
    view.setRows(rows, Side::Right);
    const int h = QFontMetrics(view.font()).height();
    // The current match at the start of the first row tells where a row's text starts.
    QVERIFY(view.findNext(QStringLiteral("same")));
    const QImage start = view.viewport()->grab().toImage();
    const int textLeft = firstPixelOf(start, h / 2, view.palette().highlight().color());
    QVERIFY(textLeft > 0);
    // The changed characters' mark over the row's own ground, which shows left of its text.
    const QColor ground = start.pixelColor(textLeft - 2, h + 1);
    const QColor changed = rowColours(DiffLineKind::Modified, Side::Right).changed;
    const qreal alpha = changed.alphaF();
    const QColor mark = QColor::fromRgbF(float(alpha * changed.redF() + (1 - alpha) * ground.redF()),
                                         float(alpha * changed.greenF() + (1 - alpha) * ground.greenF()),
                                         float(alpha * changed.blueF() + (1 - alpha) * ground.blueF()));

    const qreal x = wholeRowX(view, right, position);
    view.horizontalScrollBar()->setValue(int(x) - 100);
    const int scroll = view.horizontalScrollBar()->value();
    QCOMPARE(scroll, int(x) - 100);
    // Above the glyphs, where nothing but the marks colours the row.
    // As the screen shows it: the view paints the marks when they come, unasked.
    const auto onScreen = [&view] {
        const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
        return view.screen()->grabWindow(view.winId()).toImage().copy(QRect(origin, view.viewport()->size()));
    };
    QTRY_VERIFY_WITH_TIMEOUT(firstPixelOf(onScreen(), h + 1, mark) >= 0, 30000);
    // Only the changed characters carry it: it starts where they start.
    const int markLeft = firstPixelOf(onScreen(), h + 1, mark);
    const qreal expected = textLeft + x - scroll;
    QVERIFY2(qAbs(markLeft - expected) <= 2,
             qPrintable(QStringLiteral("marked from %1, expected %2").arg(markLeft).arg(expected)));
}

void TestDiffRowsView::rowsTakeTheirSidesSyntaxColours_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");

    const QColor keyword(0, 0, 200);
    const QColor comment(0, 128, 0);
    const QStringList cpp{QStringLiteral("int a;"), QStringLiteral("/* opened"), QStringLiteral("int inside;"),
                          QStringLiteral("closed */ int b;")};
    QTest::newRow("a keyword") << "cpp" << cpp << 0 << 0 << keyword;
    QTest::newRow("a comment's first row") << "cpp" << cpp << 1 << 0 << comment;
    QTest::newRow("a row inside a comment opened above") << "cpp" << cpp << 2 << 0 << comment;
    QTest::newRow("a keyword after the comment closed") << "cpp" << cpp << 3 << 10 << keyword;
    QTest::newRow("another language's rules") << "py" << QStringList{QStringLiteral("def f():")} << 0 << 0
                                              << keyword;
    QTest::newRow("no colour outside the rules") << "py" << QStringList{QStringLiteral("int a;")} << 0 << 0
                                                 << QColor();
}

// The rules are the pane's highlighter's, applied to the rows' texts: the view keeps no document.
void TestDiffRowsView::rowsTakeTheirSidesSyntaxColours()
{
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);

    QTextDocument document;
    SyntaxHighlighter rules(&document);
    rules.setLanguage(language);
    DiffRowsView view;
    view.setSyntax(&rules);
    QList<DiffLine> rows;
    for (int i = 0; i < lines.size(); ++i)
        rows.append(DiffLine{DiffLineKind::Equal, {lines[i], lines[i]}, {i + 1, i + 1}});
    view.setRows(rows, Side::Right);
    showView(view);

    QColor found;
    for (const QTextLayout::FormatRange& range : view.rowFormats(row)) {
        if (column >= range.start && column < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
            found = range.format.foreground().color();
    }
    QCOMPARE(found, colour);
}

void TestDiffRowsView::foldMarkersFoldRunsOfIdenticalRows_data()
{
    QTest::addColumn<QList<int>>("clicked");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("folded");
    QTest::addColumn<int>("toggles");

    // Rows EEE A EE M EE: runs of identical rows start at 0, 4 and 7.
    const int all = int(ShowMode::All);
    QTest::newRow("a run folds to its first row") << QList<int>{0} << all << QList<int>{0, 3, 4, 5, 6, 7, 8}
                                                 << QList<int>{0} << 1;
    QTest::newRow("a second click unfolds it") << QList<int>{0, 0} << all << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                               << QList<int>{} << 2;
    QTest::newRow("two runs folded") << QList<int>{4, 7} << all << QList<int>{0, 1, 2, 3, 4, 6, 7} << QList<int>{4, 7}
                                     << 2;
    QTest::newRow("a row inside a run has no marker") << QList<int>{1} << all
                                                      << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{}
                                                      << 0;
    QTest::newRow("folds hold in the identical rows") << QList<int>{0} << int(ShowMode::Identical)
                                                      << QList<int>{0, 4, 5, 7, 8} << QList<int>{0} << 1;
}

// A click on the marker in the gutter folds a run of identical rows down to its first row, as the
// editable panes do.
void TestDiffRowsView::foldMarkersFoldRunsOfIdenticalRows()
{
    QFETCH(QList<int>, clicked);
    QFETCH(int, mode);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, folded);
    QFETCH(int, toggles);

    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(QStringLiteral("EEEAEEMEE")), Side::Left);
    QSignalSpy toggled(&view, &DiffRowsView::foldToggled);
    for (const int row : clicked) {
        const QPoint point = pointOfRow(view, row);
        QVERIFY(point.y() >= 0);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(4, point.y()));
    }
    view.showRows(ShowMode(mode));

    QList<int> rows;
    for (int index = 0; index < view.shownRowCount(); ++index)
        rows << view.rowOfShown(index);
    QCOMPARE(rows, shown);
    QList<int> foldedNow;
    for (const FoldRegion& region : view.foldRegions().all()) {
        if (region.folded)
            foldedNow << region.startLine;
    }
    QCOMPARE(foldedNow, folded);
    QCOMPARE(toggled.size(), toggles);
}

void TestDiffRowsView::manyRowsFoldAndScrollOnceReadThrough_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<QList<int>>("ends");

    // More rows than the view reads through at once.
    QTest::newRow("runs around a change") << kindRuns("70000E 1M 70000E") << QList<int>{0, 70001}
                                          << QList<int>{69999, 140000};
    QTest::newRow("one run of every row") << kindRuns("140001E") << QList<int>{0} << QList<int>{140000};
    QTest::newRow("changes between single rows") << QStringLiteral("EA").repeated(70001) << QList<int>{}
                                                 << QList<int>{};
}

// A result of many rows is read through on a thread of its own; then its runs fold, and its longest
// row, far below the screen, sets the horizontal range, as a small result's do at once.
void TestDiffRowsView::manyRowsFoldAndScrollOnceReadThrough()
{
    QFETCH(QString, kinds);
    QFETCH(QList<int>, starts);
    QFETCH(QList<int>, ends);

    QList<DiffLine> rows = rowsFromKinds(kinds);
    const int longChars = 3000;
    rows[rows.size() - 2].text[Side::Left] = QString(longChars, QLatin1Char('x'));
    DiffRowsView view;
    showView(view);
    view.setRows(rows, Side::Left);
    const int charWidth = QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('0'));
    QTRY_VERIFY_WITH_TIMEOUT(view.horizontalScrollBar()->maximum() > (longChars - 200) * charWidth, 30000);
    QCOMPARE(runsOf(view), qMakePair(starts, ends));
    if (starts.isEmpty())
        return;
    QSignalSpy toggled(&view, &DiffRowsView::foldToggled);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(4, pointOfRow(view, starts.first()).y()));
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(view.shownRowCount(), int(rows.size()) - (ends.first() - starts.first()));
}

void TestDiffRowsView::theRunsOfReplacedRowsAreDropped_data()
{
    QTest::addColumn<QString>("newKinds");
    QTest::addColumn<QList<int>>("starts");

    QTest::newRow("by a few rows") << QStringLiteral("EEAEE") << QList<int>{0, 3};
    QTest::newRow("by many rows") << kindRuns("3A 140000E") << QList<int>{3};
}

// Rows set while the runs of many earlier ones are still worked out keep their own runs: the
// earlier ones, coming later, are dropped.
void TestDiffRowsView::theRunsOfReplacedRowsAreDropped()
{
    QFETCH(QString, newKinds);
    QFETCH(QList<int>, starts);

    DiffRowsView view;
    showView(view);
    view.setRows(rowsFromKinds(kindRuns("140001E")), Side::Left);
    view.setRows(rowsFromKinds(newKinds), Side::Left);
    // Every run's result is posted, then handed over.
    QTRY_COMPARE_WITH_TIMEOUT(BackgroundRun::threadsGoing(), 0, 30000);
    QCoreApplication::processEvents();
    QCOMPARE(runsOf(view).first, starts);
}

void TestDiffRowsView::aFoldAskedBeforeTheRunsComeIsTaken_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("folded");

    QTest::newRow("asked once") << 1 << true;
    QTest::newRow("asked twice") << 2 << false;
}

// The other view of a pair can fold a run before this one has worked its runs out: the fold is
// taken when they come, so that the two show the same rows, and is not said again (the other view
// would take it as a new fold).
void TestDiffRowsView::aFoldAskedBeforeTheRunsComeIsTaken()
{
    QFETCH(int, asked);
    QFETCH(bool, folded);

    const QList<DiffLine> rows = rowsFromKinds(kindRuns("70000E 1M 70000E"));
    DiffRowsView view;
    showView(view);
    view.setRows(rows, Side::Left);
    QSignalSpy toggled(&view, &DiffRowsView::foldToggled);
    for (int i = 0; i < asked; ++i)
        view.toggleFold(70001);
    QTRY_COMPARE_WITH_TIMEOUT(view.foldRegions().all().size(), qsizetype(2), 30000);
    QCOMPARE(view.foldRegions().startingAt(70001)->folded, folded);
    QCOMPARE(view.shownRowCount(), folded ? int(rows.size()) - (140000 - 70001) : int(rows.size()));
    QCOMPARE(toggled.size(), 0);
}

void TestDiffRowsView::numbersAndLabelsReadAsInTheEditablePane_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The line numbers are drawn in the theme's colour for them, beside fold markers too, as the
// editable pane draws its own, and a folded run's label likewise: each reads at 4.5:1 or more
// on what it stands on.
void TestDiffRowsView::numbersAndLabelsReadAsInTheEditablePane()
{
    QFETCH(bool, dark);
    // The theme as the window applies it: its palette and its colours for the views.
    applyTheme(qApp, dark);
    const auto lightAgain = qScopeGuard([] { applyTheme(qApp, false); });
    // Runs of identical rows start at 0, 4 and 7; the run at 4, folded, has no text of its own
    // beside its label.
    QList<DiffLine> rows = rowsFromKinds(QStringLiteral("EEEAEEMEE"));
    rows[4].text = {{QString(), QString()}};
    rows[5].text = {{QString(), QString()}};
    const int digitsWidth = lineNumberDigitsWidth(diffViewFont(), int(rows.size()));

    DiffRowsView view;
    showView(view);
    view.setRows(rows, Side::Left);
    view.toggleFold(4);
    view.refreshTheme();
    const QImage image = view.viewport()->grab().toImage();
    // The gutter ends at its line, which runs the viewport's whole height.
    int gutterEnd = -1;
    for (int x = 0; x < image.width() && gutterEnd < 0; ++x) {
        bool line = true;
        for (int y = 0; y < image.height() && line; ++y)
            line = image.pixelColor(x, y) == gutterLineColour();
        if (line)
            gutterEnd = x;
    }
    QVERIFY(gutterEnd > digitsWidth);
    const int h = QFontMetrics(view.font()).height();
    const int shown = view.shownRowCount();
    const double numbers = inkContrast(image, gutterEnd - digitsWidth - 10, gutterEnd, 0, shown * h, gutterColour());
    QVERIFY2(numbers >= 4.5, qPrintable(QString::number(numbers)));

    DiffTextEdit pane;
    pane.setLines(rows, Side::Left);
    showView(pane);
    pane.refreshTheme();
    QWidget* gutter = pane.lineNumberWidget();
    const QImage paneImage = gutter->grab().toImage();
    const double paneNumbers =
        inkContrast(paneImage, paneImage.width() - digitsWidth - 10, paneImage.width(), 0, paneImage.height(), gutterColour());
    QVERIFY2(paneNumbers >= 4.5, qPrintable(QString::number(paneNumbers)));
    QVERIFY2(qAbs(numbers - paneNumbers) < 0.5, qPrintable(QStringLiteral("%1 against %2").arg(numbers).arg(paneNumbers)));

    // The folded run's label, on its row's own ground (far right, where nothing is drawn).
    const int labelRow = 4;
    QCOMPARE(view.rowOfShown(labelRow), 4);
    const QColor ground = image.pixelColor(image.width() - 2, labelRow * h + h / 2);
    const double label = inkContrast(image, gutterEnd + 1, image.width(), labelRow * h, labelRow * h + h, ground);
    QVERIFY2(label >= 4.5, qPrintable(QString::number(label)));
}

void TestDiffRowsView::copyArrowsStandAtTheBlocksAndAnswerClicks_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("arrows"); // the view is asked to show them
    // For each row, the block whose arrow answers a click on it; -1 for none.
    QTest::addColumn<QList<int>>("arrowBlocks");

    QTest::newRow("changed block on the left") << "EMMME" << true << true << QList<int>{-1, 1, 1, 1, -1};
    QTest::newRow("changed block on the right") << "EMMME" << false << true << QList<int>{-1, 1, 1, 1, -1};
    QTest::newRow("added rows: none on the left") << "EAAERE" << true << true << QList<int>{-1, -1, -1, -1, 4, -1};
    QTest::newRow("added rows: one on the right") << "EAAERE" << false << true << QList<int>{-1, 1, 1, -1, -1, -1};
    QTest::newRow("a line of this side further down") << "AREE" << true << true << QList<int>{0, 0, -1, -1};
    QTest::newRow("blocks at both ends") << "MEER" << true << true << QList<int>{0, -1, -1, 3};
    QTest::newRow("a view not asked for them") << "EMMME" << true << false << QList<int>{-1, -1, -1, -1, -1};
}

// The read-only view has the editable gutter's copy arrows where its owner asks for them: painted
// on the first row of each block that holds a line of its side, in the same column, answering a
// left click on any row of the block with the block's first row; a right click or a click beside
// the column asks nothing.
void TestDiffRowsView::copyArrowsStandAtTheBlocksAndAnswerClicks()
{
    QFETCH(QString, kinds);
    QFETCH(bool, left);
    QFETCH(bool, arrows);
    QFETCH(QList<int>, arrowBlocks);

    DiffRowsView view;
    view.showCopyArrows(arrows);
    showView(view);
    view.setRows(rowsFromKinds(kinds), left ? Side::Left : Side::Right);
    QSignalSpy clicked(&view, &DiffRowsView::arrowClicked);
    const QImage image = view.viewport()->grab().toImage();
    const int h = QFontMetrics(view.font()).height();
    for (int row = 0; row < arrowBlocks.size(); ++row) {
        const QByteArray where = QByteArray("row ") + QByteArray::number(row);
        // Without them the numbers stand where the arrows would.
        if (arrows)
            QVERIFY2(arrowPaintedAt(image, row, h) == (arrowBlocks[row] == row), where.constData());
        const int y = row * h + h / 2;
        for (const int x : {kCopyArrowColumnStart, kCopyArrowCentre, kCopyArrowColumnEnd})
            QVERIFY2(view.arrowHitTest(QPoint(x, y)) == arrowBlocks[row], where.constData());
        QCOMPARE(view.arrowHitTest(QPoint(kCopyArrowColumnStart - 1, y)), -1);
        QCOMPARE(view.arrowHitTest(QPoint(kCopyArrowColumnEnd + 1, y)), -1);

        clicked.clear();
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(kCopyArrowCentre, y));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(kCopyArrowColumnEnd + 1, y));
        QCOMPARE(clicked.size(), 0);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(kCopyArrowCentre, y));
        if (arrowBlocks[row] < 0) {
            QCOMPARE(clicked.size(), 0);
        } else {
            QCOMPARE(clicked.size(), 1);
            QCOMPARE(clicked.first().first().toInt(), arrowBlocks[row]);
        }
    }
}
