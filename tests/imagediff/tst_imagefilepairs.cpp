// Pairs of image files made here, each through the whole compare as the status line reports it:
// depth, transparency as stored, frames, orientation and damage, and the pairs that already came
// out right, so that none of them slips.

#include "ControllerRuns.h"
#include "TestFiles.h"
#include "imagediff/ImageCompareController.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.write(image);
    return bytes;
}

// A picture whose alpha runs from fully transparent to opaque, low values included.
QImage translucent(int redShift = 0)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, qRgba((x * 4 + redShift) % 256, y * 5, 200, (x + y * kWidth) % 256));
    }
    return image;
}

QImage opaque(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(kWidth, kHeight, format);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixelColor(x, y, QColor(x * 4, y * 5, (x + y) % 256));
    }
    return image;
}

// 16 bits a channel with values an 8-bit image cannot hold, `step` added to every red.
QImage deep(int step = 0)
{
    QImage image(kWidth, kHeight, QImage::Format_RGBA64);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 1000 + 3 + step), quint16(y * 1300 + 5),
                                                         quint16((x + y) * 600 + 7), 65535));
    }
    return image;
}

} // namespace

class TestImageFilePairs : public QObject
{
    Q_OBJECT

private slots:
    // Counts without group separators, whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void countsWhatTheFilesHold_data()
    {
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("tolerance");
        // What the status line starts with (the counts), and what else it must say.
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("note");

        const QString all = QStringLiteral("3072 of 3072 pixels differ");
        const QString none = QStringLiteral("0 of 3072 pixels differ");
        const QString deepNote = QStringLiteral("compared at 16 bits a channel");

        // Full depth.
        QTest::newRow("16-bit off by one step")
            << "deep.png" << encoded(deep(), "PNG") << "deep1.png" << encoded(deep(1), "PNG") << 0 << all << deepNote;
        QTest::newRow("16-bit off by one step, tolerance 1")
            << "deep.png" << encoded(deep(), "PNG") << "deep1.png" << encoded(deep(1), "PNG") << 1 << none
            << deepNote;
        QTest::newRow("16-bit against its 8-bit rounding")
            << "deep.png" << encoded(deep(), "PNG") << "rounded.png"
            << encoded(deep().convertToFormat(QImage::Format_RGB32), "PNG") << 0 << all << deepNote;
        QTest::newRow("16-bit TIFF against 16-bit PNG")
            << "deep.tiff" << encoded(deep(), "TIFF") << "deep.png" << encoded(deep(), "PNG") << 0 << none
            << deepNote;

        // Transparency as stored: a TIFF's alpha, unassociated (as Qt writes plain ARGB) or
        // associated (premultiplied), against a PNG of the same pixels, and colours one step apart
        // in red wherever the alpha is not 0 (all but the 12 fully transparent pixels).
        const QString underAlpha = QStringLiteral("3060 of 3072 pixels differ");
        const QImage premultiplied = translucent().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("semi-transparent TIFF against PNG")
            << "a.tiff" << encoded(translucent(), "TIFF") << "a.png" << encoded(translucent(), "PNG") << 0 << none
            << QString();
        QTest::newRow("premultiplied TIFF against PNG")
            << "a.tiff" << encoded(premultiplied, "TIFF") << "a.png" << encoded(translucent(), "PNG") << 0 << none
            << QString();
        QTest::newRow("TIFFs apart under low alpha")
            << "a.tiff" << encoded(translucent(), "TIFF") << "b.tiff" << encoded(translucent(1), "TIFF") << 0
            << underAlpha << QString();
        QTest::newRow("TIFF and PNG apart under low alpha")
            << "a.tiff" << encoded(translucent(), "TIFF") << "b.png" << encoded(translucent(1), "PNG") << 0
            << underAlpha << QString();
        QImage clear(kWidth, kHeight, QImage::Format_ARGB32);
        clear.fill(qRgba(10, 20, 30, 0));
        QImage clearElsewise = clear;
        clearElsewise.fill(qRgba(200, 0, 90, 0));
        QTest::newRow("fully transparent in other colours")
            << "a.png" << encoded(clear, "PNG") << "b.png" << encoded(clearElsewise, "PNG") << 0 << none << QString();
        QImage alphaStep = translucent();
        for (int x = 0; x < 50; ++x) {
            for (int y = 0; y < 2; ++y)
                alphaStep.setPixel(x, y, alphaStep.pixel(x, y) ^ 0x01000000u);
        }
        QTest::newRow("alpha one step apart") << "a.png" << encoded(translucent(), "PNG") << "b.png"
                                              << encoded(alphaStep, "PNG") << 0
                                              << QStringLiteral("100 of 3072 pixels differ") << QString();

        // Held: pairs that were right and stay so.
        QTest::newRow("identical PNG") << "a.png" << encoded(translucent(), "PNG") << "b.png"
                                       << encoded(translucent(), "PNG") << 0 << none << QString();
        QTest::newRow("8-bit against 16-bit holding the same values")
            << "a.png" << encoded(opaque(), "PNG") << "b.png"
            << encoded(opaque().convertToFormat(QImage::Format_RGBX64), "PNG") << 0 << none << deepNote;
        const QImage palette = opaque().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QTest::newRow("palette against truecolour")
            << "a.png" << encoded(palette, "PNG") << "b.png"
            << encoded(palette.convertToFormat(QImage::Format_RGB32), "PNG") << 0 << none << QString();
        QTest::newRow("grey against RGB")
            << "a.png" << encoded(opaque(QImage::Format_Grayscale8), "PNG") << "b.png"
            << encoded(opaque(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32), "PNG") << 0 << none
            << QString();
        QTest::newRow("RGB against opaque RGBA")
            << "a.png" << encoded(opaque(), "PNG") << "b.png"
            << encoded(opaque().convertToFormat(QImage::Format_ARGB32), "PNG") << 0 << none << QString();
        QTest::newRow("BMP against PNG") << "a.bmp" << encoded(opaque(), "BMP") << "b.png"
                                         << encoded(opaque(), "PNG") << 0 << none << QString();
        QTest::newRow("lossless WebP with alpha against PNG")
            << "a.webp" << encoded(translucent(), "WEBP") << "b.png" << encoded(translucent(), "PNG") << 0 << none
            << QString();
        QTest::newRow("8-bit TIFF with alpha against itself")
            << "a.tiff" << encoded(translucent(), "TIFF") << "b.tiff" << encoded(translucent(), "TIFF") << 0
            << none << QString();
        QTest::newRow("one pixel wider") << "a.png" << encoded(opaque(), "PNG") << "b.png"
                                         << encoded(opaque().copy(0, 0, kWidth + 1, kHeight), "PNG") << 0
                                         << QStringLiteral("Different sizes: 64x48 vs 65x48; 48 of 3120 pixels differ")
                                         << QString();
    }

    void countsWhatTheFilesHold()
    {
        QFETCH(QString, leftName);
        QFETCH(QByteArray, left);
        QFETCH(QString, rightName);
        QFETCH(QByteArray, right);
        QFETCH(int, tolerance);
        QFETCH(QString, counts);
        QFETCH(QString, note);

        QVERIFY(!left.isEmpty() && !right.isEmpty());
        QTemporaryDir pairDir;
        const QString leftPath = writeTestFile(pairDir, QStringLiteral("left-") + leftName, left);
        const QString rightPath = writeTestFile(pairDir, QStringLiteral("right-") + rightName, right);
        ImageCompareController controller;
        QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
        controller.setTolerance(tolerance);
        controller.run({{leftPath, rightPath}});
        QVERIFY(QTest::qWaitFor([&] { return !controller.isComparing(); }, 30000));
        const QString status = lastStatus(statuses);
        QVERIFY2(status.startsWith(counts), qPrintable(status));
        QVERIFY2(status.contains(note), qPrintable(status));
    }
};

QTEST_MAIN(TestImageFilePairs)
#include "tst_imagefilepairs.moc"
