/*
 * Compares reducedByPowerOfTwo with a slow reference written out here. Images from noise go both
 * through the function and, block by block, through blockMean, and the two results have to agree
 * on all four channels. Two further tests cover the optional arguments: a colour that has to
 * survive the averaging, and a cancel flag that turns the result into a null image.
 */
#include "imagediff/ImageReduce.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A random image whose pixel colours and alphas vary, in the given format.
QImage noise(int width, int height, QImage::Format format)
{
    // The fixed seed yields the same pixels on each run, so a failing block can be reproduced.
    QRandomGenerator random(5);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate());
    }
    return image.convertToFormat(format);
}

// The mean of the block, premultiplied, written out pixel by pixel.
QRgb blockMean(const QImage& image, const QRect& block)
{
    // Colours are weighted by alpha, so a transparent pixel adds none. One opaque red and one
    // fully transparent pixel sum to r = 1 and a = 1 over n = 2, which gives 128 for both red and
    // alpha.
    double r = 0, g = 0, b = 0, a = 0;
    // QRect's bottom() and right() are the last row and column inside the block, hence <=.
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.redF() * c.alphaF();
            g += c.greenF() * c.alphaF();
            b += c.blueF() * c.alphaF();
            a += c.alphaF();
        }
    }
    const double n = block.width() * block.height();
    return qRgba(qRound(r / n * 255), qRound(g / n * 255), qRound(b / n * 255), qRound(a / n * 255));
}

} // namespace

class TestImageReduce : public QObject
{
    Q_OBJECT

private slots:
    void averagesBlocks_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("level");

        QTest::newRow("opaque, sides a multiple of 4") << noise(64, 40, QImage::Format_RGB32) << 2;
        // 67 >> 3 is 8 and 45 >> 3 is 5, so the last column of blocks is 8 + 3 = 11 pixels wide
        // and the last row 8 + 5 = 13 high.
        QTest::newRow("straight alpha, remainders of 3 and 5") << noise(67, 45, QImage::Format_ARGB32) << 3;
        QTest::newRow("premultiplied, level 1") << noise(33, 70, QImage::Format_ARGB32_Premultiplied) << 1;
        // Both sides shift down to 0 and are raised to 1, so the whole 5 by 3 image is one block.
        QTest::newRow("smaller than one block") << noise(5, 3, QImage::Format_ARGB32) << 4;
    }

    void averagesBlocks()
    {
        QFETCH(QImage, image);
        QFETCH(int, level);

        const QImage reduced = reducedByPowerOfTwo(image, level);
        const QSize size(qMax(1, image.width() >> level), qMax(1, image.height() >> level));
        QCOMPARE(reduced.size(), size);
        const int block = 1 << level;
        for (int oy = 0; oy < size.height(); ++oy) {
            for (int ox = 0; ox < size.width(); ++ox) {
                // The last column and row of blocks also take the remainder.
                const int x1 = ox == size.width() - 1 ? image.width() : (ox + 1) * block;
                const int y1 = oy == size.height() - 1 ? image.height() : (oy + 1) * block;
                const QRgb expected = blockMean(image, QRect(QPoint(ox * block, oy * block), QPoint(x1 - 1, y1 - 1)));
                // blockMean returns premultiplied values, so the result is brought to that form
                // whatever format it came in.
                const QRgb actual = reduced.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(ox, oy);
                // Within one step of rounding on every channel.
                for (int shift : {0, 8, 16, 24}) {
                    // The casts to int matter: subtracting the unsigned channels would wrap round
                    // when actual is the smaller.
                    if (qAbs(int((actual >> shift) & 0xff) - int((expected >> shift) & 0xff)) > 1)
                        QFAIL(qPrintable(QStringLiteral("block (%1, %2): #%3, expected #%4")
                                             .arg(ox)
                                             .arg(oy)
                                             .arg(actual, 8, 16, QChar('0'))
                                             .arg(expected, 8, 16, QChar('0'))));
                }
            }
        }
    }

    // A difference map reduced for an overview keeps a lone changed pixel in its colour.
    void keepsAMarkedPixel_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("by 8") << 3;
        QTest::newRow("by 64, the whole image in one block") << 6;
    }

    void keepsAMarkedPixel()
    {
        QFETCH(int, level);
        QImage map(64, 64, QImage::Format_ARGB32);
        map.fill(qRgb(40, 40, 40));
        const QRgb red = qRgb(255, 0, 0);
        map.setPixel(37, 21, red);
        const QImage kept = reducedByPowerOfTwo(map, level, red);
        QCOMPARE(kept.pixel(37 >> level, 21 >> level), red);
        // By 8 the mark lands in pixel (4, 2) and the corner block stays grey. By 64 both shifts
        // give 0, so the corner is the marked pixel.
        QCOMPARE(kept.pixel(0, 0) == red, level == 6);
        // Without the colour argument the mark is averaged away: by 8 its red becomes (255 + 63 *
        // 40) / 64, about 43.
        const QImage averaged = reducedByPowerOfTwo(map, level);
        QVERIFY(averaged.pixel(37 >> level, 21 >> level) != red);
    }

    // A view that lets go of its picture cancels the reduction of it, which then ends with nothing.
    void aCancelledReductionGivesNothing()
    {
        const CancelFlag raised(true);
        QVERIFY(reducedByPowerOfTwo(noise(300, 200, QImage::Format_ARGB32), 2, qRgb(255, 0, 0), &raised).isNull());
        // A flag that is passed but not raised must leave the result as it is: 300 >> 2 is 75 and
        // 200 >> 2 is 50.
        const CancelFlag lowered(false);
        QCOMPARE(reducedByPowerOfTwo(noise(300, 200, QImage::Format_ARGB32), 2, qRgb(255, 0, 0), &lowered).size(),
                 QSize(75, 50));
    }
};

QTEST_MAIN(TestImageReduce)
#include "tst_imagereduce.moc"
