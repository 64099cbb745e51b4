/*
 * Checks computeImageDiff against expectations worked out by hand and against a slow second
 * implementation of the same colour rule. Tables of rows feed the tests: some give the colour of
 * each region of the map, others the figures for differing pixels and the changed area, and random
 * pairs go through referenceMap. The remaining tests cover a raised cancel flag, two null images
 * and the reuse of a canvas passed in. Inputs come from small helpers with fixed colours or fixed
 * seeds, so a failure can be repeated.
 */
#include "imagediff/ImageDiffMap.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using Region = QPair<QRect, QRgb>;
using MakeImage = std::function<QImage()>;

QImage filled(int width, int height, const QColor& colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

QRgb grey(int g)
{
    return qRgb(g, g, g);
}

// The rule written out pixel by pixel, to hold the fast map against.
QImage referenceMap(const QImage& left, const QImage& right, int tolerance)
{
    // Converting to ARGB32 gives straight, unpremultiplied colour whatever the input format. A
    // null image stays null with width and height 0, so the canvas below takes the other image's
    // size.
    const QImage a = left.convertToFormat(QImage::Format_ARGB32);
    const QImage b = right.convertToFormat(QImage::Format_ARGB32);
    QImage map(qMax(a.width(), b.width()), qMax(a.height(), b.height()), QImage::Format_ARGB32);
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            // The canvas can be wider or higher than either image, so membership is tested for
            // each image separately; a pixel in neither keeps the black set below.
            const bool inA = a.valid(x, y);
            const bool inB = b.valid(x, y);
            QRgb colour = qRgb(0, 0, 0);
            if (inA && inB) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                // Colour is skipped only when both pixels are fully transparent. With alpha 0
                // against 3 and tolerance 5 the alpha passes, yet the colours are still compared.
                const bool bothTransparent = qAlpha(p) == 0 && qAlpha(q) == 0;
                if (qAbs(qAlpha(p) - qAlpha(q)) > tolerance
                    || (!bothTransparent
                        && (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance
                            || qAbs(qBlue(p) - qBlue(q)) > tolerance)))
                    colour = qRgb(255, 0, 0);
                else
                    colour = grey(qMin(127, (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) / 64));
            } else if (inA) {
                colour = qRgb(255, 80, 80);
            } else if (inB) {
                colour = qRgb(80, 200, 80);
            }
            map.setPixel(x, y, colour);
        }
    }
    return map;
}

// The same seed gives the same picture on each run. The alpha byte is forced to 255, so random
// bits never make a pixel translucent.
QImage noise(int width, int height, QImage::Format format, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image;
}

} // namespace

// Lets QVariant, and so a test table's column, carry the function type. The macro specialises a Qt
// template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeImage)

class TestImageDiffMap : public QObject
{
    Q_OBJECT

private slots:
    // Rows hold functions instead of images; the pictures are made when followsTheRule calls them.
    void followsTheRule_data()
    {
        QTest::addColumn<MakeImage>("left");
        QTest::addColumn<MakeImage>("right");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<Region>>("regions"); // together they cover the canvas

        const QColor mid(100, 100, 100);
        // (11 + 16 + 5) x 100 / 64
        const QRgb midGrey = grey(50);
        // Red is 5 higher and green 5 lower, so the limit is tried in both directions: only a
        // difference above the tolerance counts.
        QTest::newRow("a difference equal to the tolerance is not marked")
            << MakeImage([=] { return filled(4, 3, mid); })
            << MakeImage([] { return filled(4, 3, QColor(105, 95, 100)); }) << 5 << QSize(4, 3)
            << QList<Region>{{QRect(0, 0, 4, 3), midGrey}};
        // Blue alone is off, by 6 against a tolerance of 5; one channel is enough to mark the
        // pixel.
        QTest::newRow("one above the tolerance is marked")
            << MakeImage([=] { return filled(4, 3, mid); })
            << MakeImage([] { return filled(4, 3, QColor(100, 100, 106)); }) << 5 << QSize(4, 3)
            << QList<Region>{{QRect(0, 0, 4, 3), qRgb(255, 0, 0)}};
        QTest::newRow("tolerance 0 marks a difference of one")
            << MakeImage([=] { return filled(2, 2, mid); })
            << MakeImage([] { return filled(2, 2, QColor(100, 101, 100)); }) << 0 << QSize(2, 2)
            << QList<Region>{{QRect(0, 0, 2, 2), qRgb(255, 0, 0)}};
        QTest::newRow("a difference in alpha only is marked")
            << MakeImage([] { return filled(3, 3, QColor(10, 20, 30, 255)); })
            << MakeImage([] { return filled(3, 3, QColor(10, 20, 30, 0)); }) << 0 << QSize(3, 3)
            << QList<Region>{{QRect(0, 0, 3, 3), qRgb(255, 0, 0)}};
        QTest::newRow("an alpha difference within the tolerance is not")
            << MakeImage([] { return filled(3, 3, QColor(10, 20, 30, 255)); })
            << MakeImage([] { return filled(3, 3, QColor(10, 20, 30, 250)); }) << 5 << QSize(3, 3)
            << QList<Region>{{QRect(0, 0, 3, 3), grey((110 + 320 + 150) / 64)}};
        // Red differs by 190, but both alphas are 0. The grey still comes from the colour stored
        // in the left image: 580 / 64 = 9.
        QTest::newRow("colour under full transparency is not compared")
            << MakeImage([] { return filled(2, 2, QColor(10, 20, 30, 0)); })
            << MakeImage([] { return filled(2, 2, QColor(200, 0, 90, 0)); }) << 0 << QSize(2, 2)
            << QList<Region>{{QRect(0, 0, 2, 2), grey((110 + 320 + 150) / 64)}};
        QTest::newRow("white against white is grey 127, not white")
            << MakeImage([] { return filled(5, 2, Qt::white, QImage::Format_RGB32); })
            << MakeImage([] { return filled(5, 2, Qt::white); }) << 0 << QSize(5, 2)
            << QList<Region>{{QRect(0, 0, 5, 2), grey(127)}};
        // The canvas takes the larger width and the larger height, 20 x 10. The four regions of 50
        // pixels each are shared, left only, right only and in neither image.
        QTest::newRow("10 x 10 against 20 x 5")
            << MakeImage([=] { return filled(10, 10, mid); }) << MakeImage([=] { return filled(20, 5, mid); }) << 0
            << QSize(20, 10)
            << QList<Region>{{QRect(0, 0, 10, 5), midGrey},
                             {QRect(0, 5, 10, 5), qRgb(255, 80, 80)},
                             {QRect(10, 0, 10, 5), qRgb(80, 200, 80)},
                             {QRect(10, 5, 10, 5), qRgb(0, 0, 0)}};
        QTest::newRow("only the left image")
            << MakeImage([=] { return filled(7, 3, mid); }) << MakeImage([] { return QImage(); }) << 0
            << QSize(7, 3) << QList<Region>{{QRect(0, 0, 7, 3), qRgb(255, 80, 80)}};
        QTest::newRow("only the right image")
            << MakeImage([] { return QImage(); }) << MakeImage([=] { return filled(4, 6, mid); }) << 0
            << QSize(4, 6) << QList<Region>{{QRect(0, 0, 4, 6), qRgb(80, 200, 80)}};
        // Red 200 at alpha 128 is stored premultiplied as 100 and comes back as 199. Tolerance 2
        // absorbs that rounding, while comparing the stored values directly would be off by about
        // 100.
        QTest::newRow("a premultiplied image is compared by its straight colour")
            << MakeImage([] { return filled(2, 2, QColor(200, 100, 50, 128), QImage::Format_ARGB32_Premultiplied); })
            << MakeImage([] { return filled(2, 2, QColor(200, 100, 50, 128)); }) << 2 << QSize(2, 2)
            << QList<Region>{{QRect(0, 0, 2, 2), grey((11 * 199 + 16 * 100 + 5 * 50) / 64)}};
    }

    void followsTheRule()
    {
        QFETCH(MakeImage, left);
        QFETCH(MakeImage, right);
        QFETCH(int, tolerance);
        QFETCH(QSize, size);
        QFETCH(QList<Region>, regions);

        const QImage map = computeImageDiff(left(), right(), tolerance).map;
        QCOMPARE(map.size(), size);
        QCOMPARE(map.format(), QImage::Format_ARGB32);
        // Adds up the area of the regions, so a row that leaves part of the canvas undescribed
        // fails at the end. The sum proves full cover only as long as a row's regions do not
        // overlap.
        int covered = 0;
        for (const Region& region : regions) {
            covered += region.first.width() * region.first.height();
            // QRect's bottom and right are the last row and column inside it, hence the <=:
            // QRect(10, 0, 10, 5) ends at column 19.
            for (int y = region.first.top(); y <= region.first.bottom(); ++y) {
                for (int x = region.first.left(); x <= region.first.right(); ++x) {
                    if (map.pixel(x, y) != region.second)
                        QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(map.pixel(x, y), 8, 16, QChar('0'))
                                             .arg(region.second, 8, 16, QChar('0'))));
                }
            }
        }
        QCOMPARE(covered, size.width() * size.height());
    }

    // How many pixels differ, of how many, and where: the figures the status line shows.
    void countsAndArea_data()
    {
        QTest::addColumn<QImage>("left");
        QTest::addColumn<QImage>("right");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<qint64>("differing");
        QTest::addColumn<qint64>("inImages");
        QTest::addColumn<QRect>("area");

        const QImage base = filled(300, 700, QColor(90, 90, 90));
        QImage onePixel = base.copy();
        onePixel.setPixel(123, 456, qRgb(91, 90, 90));
        QTest::newRow("one pixel") << base << onePixel << 0 << qint64(1) << qint64(300 * 700)
                                   << QRect(123, 456, 1, 1);
        // With nothing above the tolerance the area is a null rectangle, not an empty one at some
        // position.
        QTest::newRow("one pixel within the tolerance") << base << onePixel << 1 << qint64(0) << qint64(300 * 700)
                                                        << QRect();
        // The marks lie in the first and the last row, so the area spans the whole image although
        // just two pixels differ.
        QImage corners = base.copy();
        corners.setPixel(0, 0, qRgb(0, 0, 0));
        corners.setPixel(299, 699, qRgb(0, 0, 0));
        QTest::newRow("two corners, split across threads") << base << corners << 0 << qint64(2)
                                                           << qint64(300 * 700) << QRect(0, 0, 300, 700);
        QImage translucent = base.copy();
        for (int y = 10; y < 20; ++y) {
            for (int x = 30; x < 35; ++x)
                translucent.setPixelColor(x, y, QColor(90, 90, 90, 128));
        }
        QTest::newRow("alpha only") << base << translucent << 0 << qint64(50) << qint64(300 * 700)
                                    << QRect(30, 10, 5, 10);
        // The shared 10 x 5 is equal, and each image has 50 pixels alone: 100 differ of 150. The
        // 50 canvas pixels in neither image are not counted, yet the area, being a bounding box,
        // takes them in.
        QTest::newRow("sizes: what one image has alone differs")
            << filled(10, 10, Qt::red) << filled(20, 5, Qt::red) << 0 << qint64(50 + 50) << qint64(150)
            << QRect(0, 0, 20, 10);
    }

    void countsAndArea()
    {
        QFETCH(QImage, left);
        QFETCH(QImage, right);
        QFETCH(int, tolerance);
        QFETCH(qint64, differing);
        QFETCH(qint64, inImages);
        QFETCH(QRect, area);
        const ImageDiff diff = computeImageDiff(left, right, tolerance);
        QCOMPARE(diff.differingPixels, differing);
        QCOMPARE(diff.imagePixels, inImages);
        QCOMPARE(diff.changedArea, area);
    }

    void aRaisedFlagEndsTheMap()
    {
        // The flag is raised before the call, so the outcome does not depend on timing. The null
        // image passed ahead of it stands for having no canvas to reuse.
        const CancelFlag cancel(true);
        QVERIFY(computeImageDiff(filled(50, 600, Qt::red), filled(50, 600, Qt::blue), 0, QImage(), &cancel)
                    .map.isNull());
    }

    void bothNullGiveNothing()
    {
        QVERIFY(computeImageDiff(QImage(), QImage(), 0).map.isNull());
    }

    // Random pairs large enough to be split across threads, in the formats a decoder hands out.
    void matchesThePixelRuleOnRandomPairs_data()
    {
        QTest::addColumn<QImage>("left");
        QTest::addColumn<QImage>("right");
        QTest::addColumn<int>("tolerance");

        QImage base = noise(301, 700, QImage::Format_RGB32, 1);
        // Cut from the top left corner, so the larger image has 21 columns and 50 rows to itself
        // and the map gets a one-sided border as well as a shared part.
        QImage near = base.copy(0, 0, 280, 650);
        QRandomGenerator random(2);
        for (int y = 0; y < near.height(); ++y) {
            // Reading the row as QRgb relies on the 32-bit format that the copy takes over from
            // base.
            auto* row = reinterpret_cast<QRgb*>(near.scanLine(y));
            for (int x = 0; x < near.width(); ++x) {
                // bounded(9) yields 0 to 8, so the shift runs from -4 to 4. Red and blue move in
                // opposite directions and are held within 0 to 255; at tolerance 3 only shifts of
                // 4 either way can mark a pixel.
                const int shift = int(random.bounded(9)) - 4;
                const QRgb p = row[x];
                row[x] = qRgb(qBound(0, qRed(p) + shift, 255), qGreen(p), qBound(0, qBlue(p) - shift, 255));
            }
        }
        QTest::newRow("noisy copy, smaller, tolerance 3") << base << near << 3;
        QTest::newRow("noisy copy as left, tolerance 0") << near << base << 0;
        QTest::newRow("indexed against its 32-bit copy")
            << base.convertToFormat(QImage::Format_Indexed8) << near << 4;
        // A 24-bit row of 301 pixels takes 903 bytes and is padded to 904, so rows must be reached
        // by their scan line and not by width alone.
        QTest::newRow("24-bit and greyscale") << base.convertToFormat(QImage::Format_RGB888)
                                              << near.convertToFormat(QImage::Format_Grayscale8) << 50;
    }

    void matchesThePixelRuleOnRandomPairs()
    {
        QFETCH(QImage, left);
        QFETCH(QImage, right);
        QFETCH(int, tolerance);
        QCOMPARE(computeImageDiff(left, right, tolerance).map, referenceMap(left, right, tolerance));
    }

    void writesOverACanvasNobodyElseHolds()
    {
        const QImage left = filled(30, 20, Qt::white);
        const QImage right = filled(30, 20, Qt::black);
        QImage first = computeImageDiff(left, right, 0).map;
        const uchar* memory = first.constBits();
        // Moving leaves the call as the only holder of the pixels; a second holder would make
        // QImage copy them on writing, and the address would change. At tolerance 255 nothing can
        // be marked, so the red of the first map must give way to grey.
        const QImage second = computeImageDiff(left, right, 255, std::move(first)).map;
        QCOMPARE(second.constBits(), memory);
        QCOMPARE(second.pixel(29, 19), grey(127));

        // A canvas still held elsewhere is left as it is.
        const QImage held = computeImageDiff(left, right, 0).map;
        // Here held keeps sharing the pixels during the call, so the new map has to go elsewhere
        // and the old red must survive.
        const QImage third = computeImageDiff(left, right, 255, held).map;
        QCOMPARE(held.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(third.pixel(0, 0), grey(127));
    }
};

QTEST_MAIN(TestImageDiffMap)
#include "tst_imagediffmap.moc"
