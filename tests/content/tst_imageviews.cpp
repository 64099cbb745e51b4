#include "content/ImageLabel.h"
#include "content/PixelGrid.h"
#include "imagediff/ImagePairLoad.h"

#include <QApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

void moveMouse(QWidget* widget, const QPointF& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Whether the widget kept the wheel turn (else it goes on to the parent, a scroll area).
bool turnWheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(10, 10);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}

QImage rendered(PixelGrid& grid, const QSize& size)
{
    grid.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    grid.render(&image);
    return image;
}

// A 20 x 20 image whose pixel (x, y) has red x * 10 and green y * 10.
QImage ramp()
{
    QImage image(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 77));
    }
    return image;
}

const QRgb kOutside = qRgb(230, 233, 239);
const QRgb kBackground = qRgb(40, 90, 140);
const QRgb kPatch = qRgb(250, 200, 0);

QImage patched(const QSize& size, const QRect& patch)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBackground);
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x)
            image.setPixel(x, y, kPatch);
    }
    return image;
}

// An image view at a zoom in a scroll area on screen.
struct ZoomedView
{
    QScrollArea scroll;
    ImageLabel* label = new ImageLabel;

    ZoomedView(const QImage& image, double zoom, const QSize& viewport)
    {
        label->setImage(image);
        label->rescale();
        label->setZoom(zoom);
        scroll.setWidget(label);
        scroll.resize(viewport);
        scroll.show();
    }

    QImage shownAt(const QPoint& offset)
    {
        scroll.horizontalScrollBar()->setValue(offset.x());
        scroll.verticalScrollBar()->setValue(offset.y());
        return scroll.viewport()->grab().toImage();
    }
};

} // namespace

class TestImageViews : public QObject
{
    Q_OBJECT

private slots:
    void setZoomClampsAndIgnoresTinyChanges_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("emitted");

        QTest::newRow("above the range") << 1.0 << 20.0 << 10.0 << true;
        QTest::newRow("below the range") << 1.0 << 0.001 << 0.01 << true;
        QTest::newRow("within 1e-6 of the maximum") << 10.0 << 10.0000001 << 10.0 << false;
        QTest::newRow("clamped to the current maximum") << 10.0 << 50.0 << 10.0 << false;
        QTest::newRow("just over 1e-6") << 2.0 << 2.000002 << 2.000002 << true;
        QTest::newRow("inside the range") << 1.0 << 2.5 << 2.5 << true;
    }

    void setZoomClampsAndIgnoresTinyChanges()
    {
        QFETCH(double, start);
        QFETCH(double, factor);
        QFETCH(double, zoom);
        QFETCH(bool, emitted);

        ImageLabel label;
        label.setImage(QImage(100, 50, QImage::Format_RGB32));
        label.setZoom(start);
        QSignalSpy changed(&label, &ImageLabel::zoomChanged);
        label.setZoom(factor);
        QCOMPARE(label.zoom(), zoom);
        QCOMPARE(changed.count(), emitted ? 1 : 0);
        if (emitted)
            QCOMPARE(changed.first().first().toDouble(), zoom);
        // The label takes the zoomed size, never below its minimum.
        QCOMPARE(label.size(), QSize(qMax(120, int(100 * zoom)), qMax(80, int(50 * zoom))));
    }

    void smallImageSitsCentred()
    {
        ImageLabel label;
        label.setImage(QImage(1, 1, QImage::Format_RGB32));
        label.setZoom(0.1);
        QCOMPARE(label.size(), QSize(120, 80));
        QCOMPARE(label.shownRect(), QRect(59, 39, 1, 1));
        label.setImage(QImage());
        label.rescale();
        QCOMPARE(label.size(), QSize(120, 80));
        QVERIFY(label.shownRect().isNull());
    }

    void reportsTheHoveredPixel_data()
    {
        QTest::addColumn<QPointF>("mouse");
        QTest::addColumn<QPoint>("pixel");

        QTest::newRow("fractions truncate") << QPointF(7.9, 2.5) << QPoint(2, 0);
        QTest::newRow("last pixel") << QPointF(299.9, 299.9) << QPoint(99, 99);
        QTest::newRow("just past the image") << QPointF(300, 10) << QPoint(-1, -1);
    }

    void reportsTheHoveredPixel()
    {
        QFETCH(QPointF, mouse);
        QFETCH(QPoint, pixel);

        ImageLabel label;
        label.setImage(QImage(100, 100, QImage::Format_RGB32));
        label.setZoom(3);
        label.resize(320, 320); // a larger label keeps the image centred, 10 pixels in
        QSignalSpy hovered(&label, &ImageLabel::hoveredImagePixel);
        moveMouse(&label, mouse + QPointF(10, 10));
        QCOMPARE(hovered.count(), 1);
        QCOMPARE(QPoint(hovered.first().at(0).toInt(), hovered.first().at(1).toInt()), pixel);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(hovered.last(), (QList<QVariant>{-1, -1}));
    }

    void nothingIsReportedWithoutAnImage()
    {
        ImageLabel label;
        QSignalSpy hovered(&label, &ImageLabel::hoveredImagePixel);
        moveMouse(&label, QPointF(5, 5));
        QCOMPARE(hovered.count(), 0);
    }

    void controlWheelZooms_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("zoom");

        QTest::newRow("up zooms in") << 120 << int(Qt::ControlModifier) << 2.2;
        QTest::newRow("down zooms out") << -120 << int(Qt::ControlModifier) << 1.8;
        QTest::newRow("a sideways turn zooms out") << 0 << int(Qt::ControlModifier) << 1.8;
        QTest::newRow("without Control it scrolls") << 120 << int(Qt::NoModifier) << 2.0;
    }

    void controlWheelZooms()
    {
        QFETCH(int, delta);
        QFETCH(int, modifiers);
        QFETCH(double, zoom);

        ImageLabel label;
        label.setZoom(2.0);
        const bool kept = turnWheel(&label, delta, Qt::KeyboardModifiers(modifiers));
        QVERIFY(qAbs(label.zoom() - zoom) < 1e-9);
        QCOMPARE(kept, modifiers == int(Qt::ControlModifier));
    }

    // Painted from the image at paint time: the view shows the right pixels far into a zoomed
    // picture without a pixmap of the whole zoomed size.
    void paintsTheVisiblePartOfAZoomedImage()
    {
        ZoomedView view(patched(QSize(400, 300), QRect(300, 200, 10, 10)), 10, QSize(300, 200));
        const QImage shown = view.shownAt(QPoint(3000, 2000));
        QCOMPARE(shown.pixel(50, 50), kPatch);
        QCOMPARE(shown.pixel(150, 150), kBackground);
        // Zoomed out below a half, the view reduces the image first; a uniform part stays so.
        view.label->setZoom(0.2);
        const QImage small = view.shownAt(QPoint());
        const QPoint inside = view.label->shownRect().topLeft() + QPoint(5, 5);
        QCOMPARE(small.pixel(view.label->mapTo(view.scroll.viewport(), inside)), kBackground);
    }

    // In an overview of a large map, a changed pixel stays red and its area is outlined, at least
    // 14 pixels wide, so that it can be found at any zoom.
    void aSmallChangeStaysFindableZoomedOut_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("whole map reduced by 16") << 0.1;
        QTest::newRow("part painted reduced by 2") << 0.4;
    }

    void aSmallChangeStaysFindableZoomedOut()
    {
        QFETCH(double, zoom);
        QImage map(2000, 2000, QImage::Format_ARGB32);
        map.fill(qRgb(50, 50, 50));
        map.setPixel(1500, 400, qRgb(255, 0, 0));
        ZoomedView view(map, 1, QSize(260, 260));
        view.label->setKeptColour(qRgb(255, 0, 0));
        view.label->setMarkedArea(QRect(1500, 400, 1, 1));
        view.label->setZoom(zoom);
        const QPoint change = view.label->shownRect().topLeft() + QPoint(int(1500 * zoom), int(400 * zoom));
        const QImage shown = view.shownAt(change - QPoint(100, 100));
        const QPoint at = view.label->mapTo(view.scroll.viewport(), change);
        // Smoothing spreads the one red pixel of the reduced map over two on screen; red still leads.
        QVERIFY2(qRed(shown.pixel(at)) > qGreen(shown.pixel(at)) + 60, qPrintable(QString::number(shown.pixel(at), 16)));
        // The outline's top edge, about 8 pixels above the change.
        const auto outlinedAbove = [](const QImage& image, const QPoint& from) {
            for (int dy = 5; dy <= 11; ++dy) {
                if (image.pixel(from - QPoint(0, dy)) == qRgb(255, 212, 0))
                    return true;
            }
            return false;
        };
        QVERIFY(outlinedAbove(shown, at));
        // At full size no outline is drawn.
        view.label->setZoom(1);
        const QImage full = view.shownAt(QPoint(1400, 300));
        const QPoint pixel = view.label->mapTo(view.scroll.viewport(), QPoint(1500, 400));
        QCOMPARE(full.pixel(pixel), qRgb(255, 0, 0));
        QVERIFY(!outlinedAbove(full, pixel));
    }

    // A picture past the in-place bound is reduced on a thread: the first paint shows nothing of
    // it and does not wait; the reduced copy is painted when it arrives.
    void largePicturesAreReducedOnAThread()
    {
        const int side = 2100; // past 4 Mi pixels
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 200));
        ZoomedView view(image, 0.2, QSize(300, 300));
        QSignalSpy ready(view.label, &ImageLabel::reductionReady);
        const QPoint inside = view.label->mapTo(view.scroll.viewport(), view.label->shownRect().center());
        const QImage first = view.shownAt(QPoint());
        QVERIFY(view.label->isReducing() || ready.count() > 0);
        if (ready.count() == 0)
            QVERIFY(first.pixel(inside) != qRgb(0, 0, 200));
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(view.shownAt(QPoint()).pixel(inside), qRgb(0, 0, 200));
    }

    // A view that lets go of its picture (a map being redone) keeps painting what it showed, from
    // the reduced copy or the pixels on screen, without holding the picture; zooming keeps the
    // layout meanwhile, and the next image ends it.
    void aReleasedPictureStaysOnScreen_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("offset");

        QTest::newRow("overview reduced as a whole") << 0.2 << QPoint();
        QTest::newRow("overview reduced as painted") << 0.4 << QPoint(30, 20);
        QTest::newRow("full size, scrolled to the patch") << 1.0 << QPoint(200, 120);
        QTest::newRow("zoomed in on the patch's corner") << 4.0 << QPoint(1100, 700);
    }

    void aReleasedPictureStaysOnScreen()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, offset);

        QImage picture = patched(QSize(600, 400), QRect(290, 190, 40, 30));
        ZoomedView view(picture, zoom, QSize(300, 200));
        const QImage before = view.shownAt(offset);
        const auto showsPatch = [](const QImage& shown) {
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (shown.pixel(x, y) == kPatch)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(showsPatch(before));
        view.label->releaseImageKeepingView();
        QVERIFY(view.label->image().isNull());
        QVERIFY(picture.isDetached());
        QCOMPARE(view.shownAt(offset), before);

        view.label->setZoom(zoom * 2);
        QCOMPARE(view.label->size(), QSize(int(600 * zoom * 2), int(400 * zoom * 2)));
        view.label->setImage(QImage());
        view.label->rescale();
        QVERIFY(view.label->shownRect().isNull());
    }

    // Scrolling paints a view in strips, each reduced on its own at some zooms: they must meet
    // without a seam, as if the view were painted whole.
    void aViewPaintedInPiecesMatchesOnePaintedWhole_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("part painted reduced by 2") << 0.4;
        QTest::newRow("near a quarter, the remainders at the edges") << 0.27;
        QTest::newRow("whole picture reduced by 4") << 0.2;
        QTest::newRow("full size") << 1.0;
    }

    void aViewPaintedInPiecesMatchesOnePaintedWhole()
    {
        QFETCH(double, zoom);
        // Odd sides leave a remainder in the last block; the squares give edges to misplace.
        QImage picture(1001, 801, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / 1000, y * 255 / 800, (x / 10 + y / 10) % 2 * 200));
        }
        ImageLabel label;
        label.setImage(picture);
        label.rescale();
        label.setZoom(zoom);
        const auto painted = [&label](const QSize& piece) {
            QImage image(label.size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            for (int y = 0; y < label.height(); y += piece.height()) {
                for (int x = 0; x < label.width(); x += piece.width())
                    label.render(&image, QPoint(x, y), QRegion(QRect(QPoint(x, y), piece)));
            }
            return image;
        };
        const QImage whole = painted(label.size());
        const QImage pieces = painted(QSize(53, 37));
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = pieces.pixel(x, y);
                if (qAbs(qRed(a) - qRed(b)) > 1 || qAbs(qGreen(a) - qGreen(b)) > 1 || qAbs(qBlue(a) - qBlue(b)) > 1)
                    QFAIL(qPrintable(QStringLiteral("at %1, %2: #%3 in pieces, #%4 whole")
                                         .arg(x)
                                         .arg(y)
                                         .arg(b, 8, 16, QChar('0'))
                                         .arg(a, 8, 16, QChar('0'))));
            }
        }
    }

    // Qt's reader stops at 128 MiB by default; this one is 256 MiB.
    void a8000x8000ImageLoadsAndPaintsAtZoom10()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.png");
        {
            QImageWriter writer(path);
            writer.setCompression(1);
            QVERIFY(writer.write(patched(QSize(8000, 8000), QRect(6000, 7000, 10, 10))));
        }
        ZoomedView view(loadImagePair(path, QString()).first, 10, QSize(400, 300));
        QCOMPARE(view.label->image().size(), QSize(8000, 8000));
        QCOMPARE(view.label->size(), QSize(80000, 80000));
        const QImage shown = view.shownAt(QPoint(60000, 70000));
        QCOMPARE(shown.pixel(50, 50), kPatch);
        QCOMPARE(shown.pixel(200, 200), kBackground);
    }

    void magnifierCellSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<PixelGrid::CellMode>("mode");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("lines");

        // Area 128 x 108: 108 / 15 = 7.
        QTest::newRow("140 square, fit") << QSize(140, 140) << PixelGrid::CellMode::Fit << 7 << false;
        // Area 288 x 268: 17.
        QTest::newRow("300 square, fit") << QSize(300, 300) << PixelGrid::CellMode::Fit << 17 << true;
        // Area 388 x 128: the smaller side decides, 8.
        QTest::newRow("wide, fit") << QSize(400, 160) << PixelGrid::CellMode::Fit << 8 << true;
        QTest::newRow("140 square, 16-pixel cells") << QSize(140, 140) << PixelGrid::CellMode::Fixed << 16 << true;
    }

    void magnifierCellSizes()
    {
        QFETCH(QSize, size);
        QFETCH(PixelGrid::CellMode, mode);
        QFETCH(int, cell);
        QFETCH(bool, lines);

        const QImage image = ramp();
        PixelGrid grid(QStringLiteral("L"), nullptr);
        grid.setImage(&image);
        grid.setHoveredPixel(10, 12);
        grid.setCellMode(mode);
        const QImage painted = rendered(grid, size);
        QCOMPARE(grid.cellSize(), cell);

        const int side = 15 * cell;
        const QPoint origin(6 + (size.width() - 12 - side) / 2, 26 + (size.height() - 32 - side) / 2);
        // Cell (i, j) shows pixel (10 - 7 + i, 12 - 7 + j); cell (5, 5) shows (8, 10).
        const QPoint inCell = origin + QPoint(5 * cell + cell / 2, 5 * cell + cell / 2);
        QVERIFY(QRect(QPoint(), size).contains(inCell));
        QCOMPARE(painted.pixel(inCell), qRgb(80, 100, 77));
        // A grid line runs along the first pixel column of cell 5.
        const QPoint onLine = origin + QPoint(5 * cell, 5 * cell + cell / 2);
        QCOMPARE(painted.pixel(onLine) != qRgb(80, 100, 77), lines);
    }

    void magnifierPaintsOutsideCellsAndMarker()
    {
        const QImage image = ramp();
        PixelGrid grid(QStringLiteral("R"), nullptr);
        grid.setImage(&image);
        grid.setHoveredPixel(0, 0);
        const QImage painted = rendered(grid, QSize(140, 140));
        const int cell = 7;
        const QPoint origin(6 + (128 - 105) / 2, 26 + (108 - 105) / 2);
        auto cellCentre = [&](int i, int j) { return origin + QPoint(i * cell + 3, j * cell + 3); };
        // The seven columns and rows before the pixel lie outside the image.
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(painted.pixel(cellCentre(k, 10)), kOutside);
            QCOMPARE(painted.pixel(cellCentre(10, k)), kOutside);
        }
        QCOMPARE(painted.pixel(cellCentre(8, 9)), qRgb(10, 20, 77));
        // The centre cell's marker: blue on the cell's edge.
        QCOMPARE(painted.pixel(origin + QPoint(7 * cell, 7 * cell + 3)), qRgb(30, 70, 220));
        // The frame around the grid.
        QCOMPARE(painted.pixel(origin + QPoint(3, 0)), qRgb(170, 178, 190));
    }

    void magnifierWithoutPixelShowsItsFrame()
    {
        const QImage image = ramp();
        PixelGrid grid(QStringLiteral("L"), nullptr);
        grid.setImage(&image);
        const QImage idle = rendered(grid, QSize(150, 150));
        QCOMPARE(idle.pixel(0, 75), qRgb(200, 206, 216));
        QCOMPARE(idle.pixel(149, 75), qRgb(200, 206, 216));
        QCOMPARE(idle.pixel(75, 75), qRgb(250, 251, 253));
        grid.setHoveredPixel(3, -1);
        QVERIFY(rendered(grid, QSize(150, 150)) == idle); // one coordinate set is still no pixel
    }
};

QTEST_MAIN(TestImageViews)
#include "tst_imageviews.moc"
