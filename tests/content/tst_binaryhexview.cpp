/*
 * Checks the hex view in three stages: the cells computed for one row, the scrolling, and the
 * pixels that end up on screen. The cell tests call hexRowCells on two small files without any
 * widget and compare the result as text. The scrolling tests use a real view, whose number of
 * visible rows is asked for at run time, and the painting tests grab the viewport and sample
 * single pixels. A view receives its sources by address through setData, so the tests declare the
 * sources first and they outlive it.
 */
#include "content/engine/BinaryFileSource.h"
#include "content/BinaryHexView.h"
#include "content/HexRowCells.h"
#include "kit/Theme.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace {

// Kept in 64 bits because the tests multiply it by 128, far past what an int holds.
constexpr qint64 GiB = 1024LL * 1024 * 1024;

// The row as text: hex digits with blanks for missing bytes, characters, and an 'x' under each
// byte drawn in the difference colour.
struct RowText
{
    QString hex;
    QString chars;
    QString differs;
};

// Each cell adds three characters to hex and one to each of the other strings, so a row of 16
// cells gives 48, 16 and 16. The blank after the last cell stays, which is why the expected hex
// texts end in one. The digits are read with an explicit length of 2 and need no terminator.
RowText rowText(const HexRowCells& cells)
{
    RowText text;
    for (const HexByteCell& cell : cells.bytes) {
        text.hex += QString::fromLatin1(cell.digits, 2) + QLatin1Char(' ');
        text.chars += QLatin1Char(cell.character);
        text.differs += cell.differs ? QLatin1Char('x') : QLatin1Char('-');
    }
    return text;
}

QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(text);
}

// A view shown on screen over two small files, with nothing set yet.
struct ShownView
{
    // Members are destroyed in reverse order: the view goes first, then the sources it points to,
    // and the folder with the files last.
    QTemporaryDir dir;
    BinaryFileSource own;
    BinaryFileSource other;
    BinaryHexView view;

    // False when the files could not be made or the view not shown.
    bool show(const QByteArray& ownBytes, const QByteArray& otherBytes)
    {
        if (!own.open(writeTestFile(dir, "own.bin", ownBytes))
            || !other.open(writeTestFile(dir, "other.bin", otherBytes)))
            return false;
        view.resize(400, 200);
        view.show();
        // Waits until the window is really on screen. No data is set here, so a caller can grab
        // the empty view before calling setData.
        return QTest::qWaitForWindowExposed(&view);
    }
};

// The contrast ratio of two colours as the web's accessibility guidelines define it, from 1:1
// (equal) to 21:1 (black on white).
double contrastRatio(const QColor& a, const QColor& b)
{
    // Each channel is turned from its stored value into linear light and then weighted. The
    // weights add up to 1, so white has luminance 1 and black 0.
    auto luminance = [](const QColor& colour) {
        auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value as the numerator makes the order of the colours irrelevant, and the
    // 0.05 keeps the divisor above zero for black: 1.05 / 0.05 gives 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

class TestBinaryHexView : public QObject
{
    Q_OBJECT

private slots:
    void rowCells_data()
    {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QString>("differs");

        // Row 4095 starts at 4095 * 16 = 65520, which is FFF0 in hex. The line feed placed there
        // is not printable and has to appear as a dot.
        QByteArray far(65536, 'A');
        far[65520] = 10;
        QTest::newRow("offset 65520 and a line feed")
            << far << far << 4095LL << true << "0000FFF0:"
            << "0A 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 " << ".AAAAAAAAAAAAAAA" << "----------------";
        // The bytes 20 and 7E are the first and last shown as themselves; their neighbours 1F and
        // 7F, and 80, FF and 00, become dots.
        QTest::newRow("printable range edges")
            << hexBytes("1f207e7f80ff00414243444546474849") << hexBytes("1f207e7f80ff00414243444546474849") << 0LL
            << true << "00000000:" << "1F 20 7E 7F 80 FF 00 41 42 43 44 45 46 47 48 49 " << ". ~....ABCDEFGHI"
            << "----------------";
        // Row 1 of a 19-byte file has 3 bytes. The other 13 cells keep their width as blanks, so
        // the character column stays aligned, and they are not marked as differences.
        QTest::newRow("partial last row")
            << QByteArray("0123456789abcdefXYZ") << QByteArray("0123456789abcdefXYZ") << 1LL << true << "00000010:"
            << "58 59 5A                                        " << "XYZ             " << "----------------";
        // The opposite file has 17 bytes: X at offset 16 has an equal partner, while Y and Z have
        // none and count as differing.
        QTest::newRow("bytes beyond the opposite file differ")
            << QByteArray("0123456789abcdefXYZ") << QByteArray("0123456789abcdefX") << 1LL << true << "00000010:"
            << "58 59 5A                                        " << "XYZ             " << "-xx-------------";
        // The two rows disagree at index 11 (b against X) and index 15 (f against Z), and only
        // those two cells are marked.
        QTest::newRow("changed bytes differ, equal ones do not")
            << QByteArray("0123456789abcdef") << QByteArray("0123456789aXcdeZ") << 0LL << true << "00000000:"
            << "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 " << "0123456789abcdef" << "-----------x---x";
        // Row 1 starts at 16, past the 10 bytes of the own file. Although the other file has bytes
        // there, this side has none to colour, so nothing is marked and even the offset is empty.
        QTest::newRow("a row beyond the own file shows nothing")
            << QByteArray("0123456789") << QByteArray(40, 'x') << 1LL << false << ""
            << "                                                " << "                " << "----------------";
    }

    void rowCells()
    {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, other);
        QFETCH(qint64, row);
        QFETCH(bool, ownRow);
        QFETCH(QString, offset);
        QFETCH(QString, hex);
        QFETCH(QString, chars);
        QFETCH(QString, differs);

        QTemporaryDir dir;
        BinaryFileSource ownSource;
        BinaryFileSource otherSource;
        QVERIFY(ownSource.open(writeTestFile(dir, "own.bin", own)));
        QVERIFY(otherSource.open(writeTestFile(dir, "other.bin", other)));
        const HexRowCells cells = hexRowCells(ownSource, otherSource, row, 8);
        QCOMPARE(cells.ownRow, ownRow);
        QCOMPARE(cells.offset, offset);
        const RowText text = rowText(cells);
        QCOMPARE(text.hex, hex);
        QCOMPARE(text.chars, chars);
        QCOMPARE(text.differs, differs);
    }

    // Eight digits are the minimum, and the width grows only when the last offset needs it: 128
    // GiB - 1 is 1FFFFFFFFF, ten digits. The value -1 is what size - 1 gives for two empty files.
    void offsetDigits_data()
    {
        QTest::addColumn<qint64>("lastOffset");
        QTest::addColumn<int>("digits");
        QTest::newRow("empty pair") << -1LL << 8;
        QTest::newRow("last byte below 4 GiB") << 0xFFFFFFFFLL << 8;
        QTest::newRow("first offset past 4 GiB") << 0x100000000LL << 9;
        QTest::newRow("128 GiB") << 128 * GiB - 1 << 10;
    }

    void offsetDigits()
    {
        QFETCH(qint64, lastOffset);
        QFETCH(int, digits);
        QCOMPARE(hexOffsetDigits(lastOffset), digits);
    }

    // The number of visible rows depends on the font and is unknown while the table is built, so
    // negative values stand for a rule: -1 as noted below, and -2 for the row minus half the
    // visible rows.
    void scrollToRowCentresWithinBounds_data()
    {
        QTest::addColumn<qint64>("row");
        QTest::addColumn<qint64>("expectedTop"); // -1: the last page
        QTest::newRow("near the start stays at the top") << 3LL << 0LL;
        QTest::newRow("in the middle is centred") << 500LL << -2LL;
        QTest::newRow("near the end stops at the last page") << 998LL << -1LL;
    }

    void scrollToRowCentresWithinBounds()
    {
        QFETCH(qint64, row);
        QFETCH(qint64, expectedTop);
        QTemporaryDir dir;
        BinaryFileSource source;
        QVERIFY(source.open(writeTestFile(dir, "a.bin", QByteArray(16000, 'a'))));
        BinaryHexView view;
        view.resize(600, 300);
        view.show();
        // The 16000 bytes make 1000 rows. The same source serves as both sides with an empty list
        // of differences, since only the scrolling matters here.
        view.setData(&source, &source, 1000, {});
        const qint64 visible = view.visibleRows();
        // Resolves the two markers into real rows. The last page starts at 1000 - visible, so that
        // row 999 is at the bottom without empty space under it.
        if (expectedTop == -1)
            expectedTop = 1000 - visible;
        else if (expectedTop == -2)
            expectedTop = row - visible / 2;
        view.scrollToRow(row);
        QCOMPARE(view.currentRow(), row);
        QCOMPARE(view.topRow(), expectedTop);
        // The range is half open: the row at topRow() + visible is the first one not fully shown.
        QVERIFY(view.topRow() <= row && row < view.topRow() + visible);
    }

    // More rows than a scroll bar can count: the bar is scaled, and still every row, the last
    // one included, can be brought on screen and stepped to one at a time.
    void everyRowOfAHugeFileIsReachable()
    {
        QTemporaryDir dir;
        const qint64 size = 128 * GiB;
        const QString path = sparseTestFile(dir, "huge.bin", size);
        if (path.isEmpty())
            QSKIP("this file system cannot hold a sparse file of 128 GiB");
        BinaryFileSource source;
        QVERIFY(source.open(path));
        // 128 GiB / 16 is 2^33 rows, about four times INT_MAX. The next check makes sure the test
        // really needs a scaled bar.
        const qint64 rowCount = size / 16;
        QVERIFY(rowCount > INT_MAX);

        BinaryHexView view;
        view.resize(700, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setData(&source, &source, rowCount, {rowCount - 1});
        QScrollBar* bar = view.verticalScrollBar();
        // The highest allowed top row, at which the last page is filled. The expectations below
        // build on it, so the view must keep its size from here on.
        const qint64 lastTop = rowCount - view.visibleRows();

        view.scrollToRow(rowCount - 1);
        QCOMPARE(view.topRow(), lastTop);
        QCOMPARE(bar->value(), bar->maximum());
        view.grab(); // paints the last rows, read at offsets near 128 GiB

        // One step of the bar stands for several rows, so the exact top row cannot be worked out
        // from the bar's value. A key press must still move by a single row, which shows that the
        // view keeps the position itself.
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.topRow(), lastTop - 1);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.topRow(), lastTop - 2);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.topRow(), lastTop - 1);
        QTest::keyClick(&view, Qt::Key_PageUp);
        QCOMPARE(view.topRow(), lastTop - 1 - view.visibleRows());

        // An angle of 120 is one notch of a usual mouse wheel, and a positive value scrolls up, so
        // the top row drops by the number of lines set for the application.
        QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const qint64 beforeWheel = view.topRow();
        QApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.topRow(), beforeWheel - QApplication::wheelScrollLines());

        bar->setValue(bar->maximum() / 2);
        // With 2^33 rows on a bar of at most 2^31 - 1 steps, one step covers at least about 4
        // rows, so the middle can only be hit to within that.
        QVERIFY(qAbs(view.topRow() - lastTop / 2) <= 4);
        bar->setValue(0);
        QCOMPARE(view.topRow(), 0);
        bar->setValue(bar->maximum());
        // Rounding is tolerated in the middle but not at the ends: the bar's maximum must give
        // exactly the last page.
        QCOMPARE(view.topRow(), lastTop);
    }

    // Offsets, bytes and differences read on the view's background in both themes (4.5:1 or
    // better); the light theme keeps its grey and red. The marker is painted in the very colour
    // the view gives for differences.
    void themeColoursAreReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void themeColoursAreReadable()
    {
        QFETCH(bool, dark);
        applyTheme(qApp, dark);
        // The theme belongs to the whole application. The guard puts the light one back even when
        // a failed check returns early; otherwise paintsMarkersAndCurrentRow, which expects the
        // light red, would run in the dark theme.
        const auto backToLight = qScopeGuard([] { applyTheme(qApp, false); });
        ShownView shown;
        QVERIFY(shown.show(QByteArray(32, 'a'), QByteArray(32, 'b')));
        BinaryHexView& view = shown.view;
        // Both rows differ in every byte and are listed as differing, so row 0 has a marker to
        // sample.
        view.setData(&shown.own, &shown.other, 2, {0, 1});

        const QColor background = view.backgroundColour();
        QCOMPARE(background, dark ? QColor(35, 35, 35) : qApp->palette().color(QPalette::Base));
        const QList<std::pair<const char*, QColor>> texts = {{"offset", BinaryHexView::offsetColour()},
                                                             {"difference", BinaryHexView::differenceColour()},
                                                             {"byte", view.byteColour()}};
        for (const auto& [name, colour] : texts) {
            const double ratio = contrastRatio(colour, background);
            // The message names the colour and its ratio, since the loop checks three colours with
            // the same line.
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 at %2:1").arg(QLatin1String(name)).arg(ratio)));
        }
        if (!dark) {
            QCOMPARE(BinaryHexView::offsetColour(), QColor(110, 110, 110));
            QCOMPARE(BinaryHexView::differenceColour(), QColor(224, 0, 0));
        }
        const QImage image = view.viewport()->grab().toImage();
        // Has to equal the row height the view paints with; otherwise the samples are taken in the
        // wrong row.
        const int rowHeight = QFontMetrics(view.font()).height() + 2;
        // Samples the marker strip at the left edge, halfway down row 0. The pixel near the right
        // edge must be plain background, as the marker does not run across the row.
        QCOMPARE(QColor(image.pixel(1, rowHeight / 2)), BinaryHexView::differenceColour());
        QCOMPARE(QColor(image.pixel(image.width() - 2, rowHeight / 2)), background);
    }

    void paintsMarkersAndCurrentRow()
    {
        ShownView shown;
        // The own file ends in row 1 and the other one fills four rows, so the view has to paint
        // rows for which its own side has no bytes.
        QVERIFY(shown.show(QByteArray(20, 'a'), QByteArray(64, 'a')));
        BinaryHexView& view = shown.view;

        const QImage blank = view.viewport()->grab().toImage();
        const QRgb background = blank.pixel(1, 1);
        // Before setData is called the view must be one plain colour. Every seventh pixel in both
        // directions is enough to notice any text or band.
        for (int y = 0; y < blank.height(); y += 7)
            for (int x = 0; x < blank.width(); x += 7)
                QCOMPARE(blank.pixel(x, y), background);

        // Rows 1 and 3 differ (row 3 lies past the end of the own file); row 2 is current.
        view.setData(&shown.own, &shown.other, 4, {1, 3});
        // Makes row 2 the current one. The samples below assume that row 0 is still at the top,
        // which holds because four rows fit into the window.
        view.scrollToRow(2);
        const QImage image = view.viewport()->grab().toImage();
        const int rowHeight = QFontMetrics(view.font()).height() + 2;
        auto at = [&](int row) { return QColor(image.pixel(1, row * rowHeight + rowHeight / 2)); };
        QCOMPARE(at(1), QColor(224, 0, 0));
        QCOMPARE(at(3), QColor(224, 0, 0));
        // Row 0 is not in the list given to setData and must show no marker.
        QVERIFY(at(0) != QColor(224, 0, 0));
        QVERIFY(at(2) != at(0)); // the translucent band
        const QColor bandFarRight(image.pixel(image.width() - 2, 2 * rowHeight + rowHeight / 2));
        // Equal colours at both edges show that the band spans the full width and that row 2 has
        // no marker. Row 2 has bytes only in the other file, yet it is not in the list, so markers
        // follow the list and not the bytes.
        QCOMPARE(bandFarRight, at(2));
    }
};

// Widgets need a full QApplication, so this test runs with the GUI variant of the main function.
QTEST_MAIN(TestBinaryHexView)
#include "tst_binaryhexview.moc"
