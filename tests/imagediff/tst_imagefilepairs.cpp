// Pairs of image files made here, each through the whole compare as the status line reports it:
// depth, transparency as stored, frames, orientation and damage, and the pairs that already came
// out right, so that none of them slips.

#include "ControllerRuns.h"
#include "ImageFixtures.h"
#include "TestFiles.h"
#include "imagediff/ImageCompareController.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

namespace {

// Builds image files in memory, writes each pair to a temporary folder, hands it to an
// ImageCompareController and checks the last status text it reports. The helpers paint 64x48
// pictures by formula, so the expected counts can be worked out by hand. Most cases are rows of a
// data slot, read by the slot of the same name, which makes a fresh controller for each row.
// Another slot keeps one controller through tolerance changes and a swap. Both wait for
// isComparing() to turn false before they read the status, since the result arrives through the
// event loop.
constexpr int kWidth = kFixtureWidth;
constexpr int kHeight = kFixtureHeight;

// A picture whose alpha runs from fully transparent to opaque, low values included.
QImage translucent(int redShift = 0)
{
    // The alpha counts through 0 to 255 and starts again every four rows, so the 3072 pixels hold
    // each alpha exactly 12 times. Red reaches 63 * 4 = 252, so a redShift of up to 3 moves every
    // red without wrapping round to 0.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, qRgba((x * 4 + redShift) % 256, y * 5, 200, (x + y * kWidth) % 256));
    }
    return image;
}

// Paints a picture in which no two pixels share a colour in 32-bit formats: red follows x and
// green follows y. It holds no white, because red stops at 252 and green at 235, so a white pixel
// painted over it later is bound to differ. With Format_Grayscale8 the same colours are stored as
// greys.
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
    // RGBA64 together with fromRgba64 keeps the low byte of each channel. The first pixel holds 3,
    // 5 and 7 out of 65535, which all become 0 when rounded to 8 bits. Red reaches only 63003, so
    // a step of 1 does not overflow.
    QImage image(kWidth, kHeight, QImage::Format_RGBA64);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 1000 + 3 + step), quint16(y * 1300 + 5),
                                                         quint16((x + y) * 600 + 7), 65535));
    }
    return image;
}

// A JPEG with an Exif block whose orientation tag says "turn 90 degrees clockwise to show".
QByteArray withOrientation6(const QByteArray& jpeg)
{
    // MM makes the numbers big-endian, and the 8 is the offset of the directory straight after the
    // header. The sizes add up to 8 + 2 + 12 + 4 = 26; the length has to be given because the text
    // holds zero bytes, at the first of which a plain C string would end. A SHORT sits in the
    // first two bytes of its four-byte value field, hence 0, 6, 0, 0.
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08\0\x01"        // header, one entry
                                       "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" // Orientation, SHORT, 1, 6
                                       "\0\0\0\0",                           // no next directory
                                       26);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The length of an APP1 segment counts its own two bytes but not the marker, and is written
    // high byte first. Here the body is 6 + 26 = 32 bytes, so the length is 34, stored as 0x00
    // 0x22.
    QByteArray segment("\xff\xe1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xff);
    // The first two bytes of a JPEG are its start marker, which must stay in front; the new
    // segment goes right behind it, ahead of all the others.
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

} // namespace

// QtTest runs each private slot as a test, except initTestCase, which runs once before them, and
// the slot ending in _data, which fills the table for the slot it is named after.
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
        // An empty note is a check of its own: the status must then say nothing of frames, turning
        // or damage. An empty counts, by contrast, leaves the figures unchecked.
        QTest::addColumn<QString>("note");

        const QString all = QStringLiteral("3072 of 3072 pixels differ");
        const QString none = QStringLiteral("0 of 3072 pixels differ");
        const QString deepNote = QStringLiteral("compared at 16 bits a channel");

        // Full depth.
        QTest::newRow("16-bit off by one step")
            << "deep.png" << encoded(deep(), "PNG") << "deep1.png" << encoded(deep(1), "PNG") << 0 << all << deepNote;
        // The same files as in the row before, now with the one-step difference allowed. The depth
        // note is still expected, as it depends on the files and not on the result.
        QTest::newRow("16-bit off by one step, tolerance 1")
            << "deep.png" << encoded(deep(), "PNG") << "deep1.png" << encoded(deep(1), "PNG") << 1 << none
            << deepNote;
        // The 8-bit copy has lost the low part of each channel, so a compare that first brought
        // both sides down to 8 bits would find them equal. All 3072 pixels must differ instead.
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
        // Premultiplying loses colour where the alpha is low: a blue of 200 at alpha 1 is stored
        // as 1, and the 200 cannot be won back from the file. The row that uses this picture still
        // expects no difference from the PNG at tolerance 0.
        const QImage premultiplied = translucent().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("semi-transparent TIFF against PNG")
            << "a.tiff" << encoded(translucent(), "TIFF") << "a.png" << encoded(translucent(), "PNG") << 0 << none
            << QString();
        QTest::newRow("premultiplied TIFF against PNG")
            << "a.tiff" << encoded(premultiplied, "TIFF") << "a.png" << encoded(translucent(), "PNG") << 0 << none
            << QString();
        // The low alphas are the hard part here. Premultiplied to 8 bits, reds one step apart
        // would mostly fall on the same value, and far fewer than 3060 pixels would be counted.
        QTest::newRow("TIFFs apart under low alpha")
            << "a.tiff" << encoded(translucent(), "TIFF") << "b.tiff" << encoded(translucent(1), "TIFF") << 0
            << underAlpha << QString();
        QTest::newRow("TIFF and PNG apart under low alpha")
            << "a.tiff" << encoded(translucent(), "TIFF") << "b.png" << encoded(translucent(1), "PNG") << 0
            << underAlpha << QString();
        // Both pictures have alpha 0 throughout and differ only in the colour beneath it. Such
        // colour is never seen, so the row expects it to count for nothing.
        QImage clear(kWidth, kHeight, QImage::Format_ARGB32);
        clear.fill(qRgba(10, 20, 30, 0));
        QImage clearElsewise = clear;
        clearElsewise.fill(qRgba(200, 0, 90, 0));
        QTest::newRow("fully transparent in other colours")
            << "a.png" << encoded(clear, "PNG") << "b.png" << encoded(clearElsewise, "PNG") << 0 << none << QString();
        // Flipping the lowest alpha bit moves the alpha by exactly 1, up or down, and leaves the
        // colour alone: 0 becomes 1 and 65 becomes 64. It is done to 50 columns of 2 rows, which
        // gives the 100 pixels expected.
        QImage alphaStep = translucent();
        for (int x = 0; x < 50; ++x) {
            for (int y = 0; y < 2; ++y)
                alphaStep.setPixel(x, y, alphaStep.pixel(x, y) ^ 0x01000000u);
        }
        QTest::newRow("alpha one step apart") << "a.png" << encoded(translucent(), "PNG") << "b.png"
                                              << encoded(alphaStep, "PNG") << 0
                                              << QStringLiteral("100 of 3072 pixels differ") << QString();

        // Every frame: compared one by one where both files hold as many, else the first only,
        // and said.
        QTest::newRow("GIF with a second frame differing")
            << "a.gif" << gif({1, 1}) << "b.gif" << gif({1, 2}) << 0 << QStringLiteral("3072 of 6144 pixels differ")
            << QStringLiteral("compared frame by frame: 1 of 2 frames differ, frame 2 shown");
        // The second frame of the left file has no partner, so the total stays at one frame's 3072
        // pixels. Only the side with more than one frame is named in the note.
        QTest::newRow("GIF of two frames against one of one")
            << "a.gif" << gif({1, 2}) << "b.gif" << gif({1}) << 0 << none
            << QStringLiteral("only the first frames compared (left: first of 2 frames)");
        // The totals show that entries of different sizes are added up: 256 pixels in the first
        // and 2304 in the second make 2560. Only the second entry changes colour, so all of its
        // 2304 pixels differ.
        QTest::newRow("icons differing in their larger entry")
            << "a.ico" << icon({0xffff0000, 0xff00ff00}) << "b.ico" << icon({0xffff0000, 0xff0000ff}) << 0
            << QStringLiteral("2304 of 2560 pixels differ")
            << QStringLiteral("compared frame by frame: 1 of 2 frames differ, frame 2 shown");

        // Pages of a TIFF and frames of an animated PNG, which Qt's readers do not all give: counted
        // from the files, compared page by page where they can be, else said to be left out.
        QImage spotted = opaque();
        // Twelve white pixels in one row. The number is small and unlike any page size, so a count
        // of 12 can only come from this page.
        for (int x = 0; x < 12; ++x)
            spotted.setPixel(x, 7, qRgb(255, 255, 255));
        const QByteArray twoPages = tiffPages({opaque(), opaque()});
        QTest::newRow("two-page TIFFs differing on the second page")
            << "a.tif" << twoPages << "b.tif" << tiffPages({opaque(), spotted}) << 0
            << QStringLiteral("12 of 6144 pixels differ")
            << QStringLiteral("compared page by page: 1 of 2 pages differ, page 2 shown");
        // The second pages differ by 12 pixels, yet 0 is expected: once the page counts are
        // unequal, nothing after the first page is compared.
        QTest::newRow("a TIFF of two pages against one of three")
            << "a.tif" << twoPages << "b.tif" << tiffPages({opaque(), spotted, spotted}) << 0 << none
            << QStringLiteral("only the first images compared (left: first of 2 pages, right: first of 3 pages)");
        // The second frames differ by 12 pixels, which the compare does not see. The note must
        // therefore say on both sides that a frame was left out, or the 0 would read as two equal
        // files.
        QTest::newRow("animated PNGs differing in their second frame")
            << "a.png" << animatedPng({opaque(), opaque()}) << "b.png" << animatedPng({opaque(), spotted}) << 0
            << none
            << QStringLiteral("only the first images compared (left: animated PNG, only the first of 2 frames, "
                              "right: animated PNG, only the first of 2 frames)");
        // A page that cannot be read is left out and the compare goes on to the pages after it;
        // the status says how many were compared and which could not be read.
        QImage twentyApart = opaque();
        // Twenty pixels rather than the twelve of the other picture, so the count tells which page
        // it came from.
        for (int x = 0; x < 20; ++x)
            twentyApart.setPixel(x, 9, qRgb(255, 255, 255));
        const QByteArray threePages = tiffPages({opaque(), opaque(), opaque()});
        const QByteArray lastApart = tiffPages({opaque(), opaque(), twentyApart});
        // The helper counts pages from 0 and the status from 1, so index 1 is reported as page 2.
        // The unreadable page leaves the total as well: two pages of 3072 make 6144. The expected
        // text stops at the bracket, since what follows is the reason given for the failure.
        QTest::newRow("a TIFF's unreadable second page, its third differing")
            << "a.tif" << threePages << "b.tif" << withTiffPageUnreadable(lastApart, 1)
            << 0 << QStringLiteral("20 of 6144 pixels differ")
            << QStringLiteral("; compared page by page: 2 of 3 pages compared, 1 of them differ, page 3 shown; pages "
                              "that cannot be read: 2; the right file may be damaged: page 2 cannot be read (");
        QTest::newRow("a TIFF's unreadable first page")
            << "a.tif" << threePages << "b.tif" << withTiffPageUnreadable(lastApart, 0)
            << 0 << QStringLiteral("20 of 6144 pixels differ")
            << QStringLiteral("; compared page by page: 2 of 3 pages compared, 1 of them differ, page 3 shown; pages "
                              "that cannot be read: 1; the right file may be damaged: page 1 cannot be read (");
        // Each file lacks a different page: the left its third, the right its second. Only page 1
        // can be read on both sides, so the total falls to 3072, and the 20 pixels on the third
        // page go uncounted although the right file still holds them.
        QTest::newRow("TIFFs each with a page that cannot be read")
            << "a.tif" << withTiffPageUnreadable(threePages, 2) << "b.tif"
            << withTiffPageUnreadable(lastApart, 1) << 0
            << QStringLiteral("0 of 3072 pixels differ")
            << QStringLiteral("; compared page by page: 1 of 3 pages compared, 0 of them differ, page 1 shown; pages "
                              "that cannot be read: 2, 3; the left file may be damaged: page 3 cannot be read (");
        QByteArray spoiltEntry = icon({0xffff0000, 0xff00ff00, 0xffff0000});
        // Spoils the second picture only. An icon directory of three entries takes 6 + 3 * 16 = 54
        // bytes, so a search from 60 passes over a signature at 54 and finds the next one. From
        // there, 8 bytes of signature, 4 of length and 4 of chunk type lead to the width and
        // height, and those 8 bytes are overwritten without changing the size of the file.
        spoiltEntry.replace(spoiltEntry.indexOf("\x89PNG", 60) + 16, 8, QByteArray(8, '\xff'));
        // The second entry's 2304 pixels drop out of the total, which leaves 256 + 6400 = 6656. Of
        // these the third entry's 6400 differ, red against blue.
        QTest::newRow("an icon whose second entry cannot be read, its third differing")
            << "a.ico" << icon({0xffff0000, 0xff00ff00, 0xff0000ff}) << "b.ico" << spoiltEntry << 0
            << QStringLiteral("6400 of 6656 pixels differ")
            << QStringLiteral("; compared frame by frame: 2 of 3 frames compared, 1 of them differ, frame 3 shown; "
                              "frames that cannot be read: 2; the right file may be damaged: frame 2 cannot be read (");
        // Losing the last 100 bytes harms only the third page. The two pages before it are still
        // compared, 6144 pixels in all, and page 1 is shown because no page differs.
        QTest::newRow("a three-page TIFF cut in its last page")
            << "a.tif" << threePages << "cut.tif" << threePages.left(threePages.size() - 100) << 0
            << QStringLiteral("0 of 6144 pixels differ")
            << QStringLiteral("; compared page by page: 2 of 3 pages compared, 0 of them differ, page 1 shown; pages "
                              "that cannot be read: 3; the right file may be damaged: page 3 cannot be read (");
        // Only the warning and its side are checked here; the figures are left open.
        QTest::newRow("a two-page TIFF cut in its second page")
            << "a.tif" << twoPages << "cut.tif" << twoPages.left(twoPages.size() - 100) << 0 << QString()
            << QStringLiteral("; the right file may be damaged: ");
        const QByteArray wholeGif = gif({1, 2});
        // The damaged file is on the left this time, so the warning has to follow the side and not
        // simply name the right.
        QTest::newRow("a GIF cut short")
            << "cut.gif" << wholeGif.left(wholeGif.size() - 30) << "a.gif" << wholeGif << 0 << QString()
            << QStringLiteral("; the left file may be damaged: the file ends before the data it declares");
        const QByteArray wholeBmp = encoded(opaque(), "BMP");
        QTest::newRow("a BMP cut short")
            << "a.bmp" << wholeBmp << "cut.bmp" << wholeBmp.left(wholeBmp.size() - 500) << 0 << QString()
            << QStringLiteral("; the right file may be damaged: the file ends before the data it declares");

        // Orientation: a photo tagged to be turned against the same photo stored upright.
        const QByteArray stored = encoded(opaque(), "JPEG");
        // JPEG loses detail, so the upright picture is made from the decoded file and not from
        // opaque(), which would differ at tolerance 0. Turned by 90 degrees it is 48x64, still
        // 3072 pixels, and PNG stores it without further loss.
        const QImage upright = QImage::fromData(stored).transformed(QTransform().rotate(90));
        QTest::newRow("orientation-tagged JPEG against upright")
            << "tagged.jpg" << withOrientation6(stored) << "upright.png" << encoded(upright, "PNG") << 0 << none
            << QStringLiteral("the left picture is turned as its orientation tag says");

        // Damage said: a JPEG cut short or with bytes spoilt in the middle is compared with a
        // warning naming its side.
        QImage noisy(kWidth * 4, kHeight * 4, QImage::Format_RGB32);
        // The picture is 256x192 and full of fine detail, which JPEG compresses poorly. That makes
        // a long file, in which the halfway point and the three-quarter point fall within the
        // picture data and not in the header.
        for (int y = 0; y < noisy.height(); ++y) {
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
        }
        const QByteArray whole = encoded(noisy, "JPEG");
        QByteArray spoilt = whole;
        // Forty bytes replace forty, so the file keeps its length and only its content is damaged.
        // In JPEG data 0xff introduces a marker, so the run breaks the coded stream.
        spoilt.replace(whole.size() / 2, 40, QByteArray(40, '\xff'));
        QTest::newRow("truncated JPEG")
            << "whole.jpg" << whole << "cut.jpg" << whole.left(whole.size() * 3 / 4) << 0 << QString()
            << QStringLiteral("; the right file may be damaged: ");
        // The first 300 bytes end before any picture data begins, so there is nothing to compare.
        // The status then starts with the refusal and its side in place of the counts.
        QTest::newRow("JPEG cut in its header is refused with the reason")
            << "whole.jpg" << whole << "cut.jpg" << whole.left(300) << 0
            << QStringLiteral("Cannot load image: right: Invalid JPEG file structure: missing SOS marker")
            << QString();
        QTest::newRow("JPEG spoilt in the middle")
            << "spoilt.jpg" << spoilt << "whole.jpg" << whole << 0 << QString()
            << QStringLiteral("; the left file may be damaged: ");

        // Held: pairs that were right and stay so.
        QTest::newRow("identical PNG") << "a.png" << encoded(translucent(), "PNG") << "b.png"
                                       << encoded(translucent(), "PNG") << 0 << none << QString();
        // An 8-bit value widens to 16 bits by repeating its byte, so 0x80 becomes 0x8080. Both
        // files then hold the same values, and the depth note appears although only one of them is
        // deep.
        QTest::newRow("8-bit against 16-bit holding the same values")
            << "a.png" << encoded(opaque(), "PNG") << "b.png"
            << encoded(opaque().convertToFormat(QImage::Format_RGBX64), "PNG") << 0 << none << deepNote;
        // Reducing to a palette changes colours, so the other side is made from the reduced
        // picture and not from opaque(). Any difference would then come from reading the palette.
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
        // The 0 at tolerance 0 holds only as long as encoded() writes WebP without loss.
        QTest::newRow("lossless WebP with alpha against PNG")
            << "a.webp" << encoded(translucent(), "WEBP") << "b.png" << encoded(translucent(), "PNG") << 0 << none
            << QString();
        QTest::newRow("8-bit TIFF with alpha against itself")
            << "a.tiff" << encoded(translucent(), "TIFF") << "b.tiff" << encoded(translucent(), "TIFF") << 0
            << none << QString();
        // copy() reaches one column past the right edge and fills it with black. The area covered
        // is 65 * 48 = 3120 pixels, and the 48 of the extra column count as differing because the
        // left picture has none there.
        QTest::newRow("one pixel wider") << "a.png" << encoded(opaque(), "PNG") << "b.png"
                                         << encoded(opaque().copy(0, 0, kWidth + 1, kHeight), "PNG") << 0
                                         << QStringLiteral("Different sizes: 64x48 vs 65x48; 48 of 3120 pixels differ")
                                         << QString();
    }

    // Frame by frame, another tolerance or a swap reads the frames again: the figures stay those
    // of every frame, and the pair is neither fitted again nor recorded again.
    void framesFollowTheToleranceAndTheSwap()
    {
        QTemporaryDir pairDir;
        const QString leftPath = writeTestFile(pairDir, QStringLiteral("a.gif"), gif({1, 1, 1}));
        const QString rightPath = writeTestFile(pairDir, QStringLiteral("b.gif"), gif({1, 3, 1}));
        ImageCompareController controller;
        // The spies are set up before run(), so that they hear every signal from the first load
        // on.
        QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
        QSignalSpy loads(&controller, &ImageCompareController::pairLoaded);
        QSignalSpy finished(&controller, &ImageCompareController::comparisonFinished);
        // qWaitFor keeps the event loop turning, which the compare needs to deliver its result,
        // and returns false after 30 seconds. If no compare is under way it returns at once, so
        // this relies on isComparing() being true by the time run() or setTolerance() returns.
        auto settle = [&] { return QTest::qWaitFor([&] { return !controller.isComparing(); }, 30000); };
        controller.run({{leftPath, rightPath}});
        QVERIFY(settle());
        QCOMPARE(lastStatus(statuses), QStringLiteral("3072 of 9216 pixels differ (33.33%), tolerance 0; changes "
                                                      "within 64x48 at 0,0; compared frame by frame: 1 of 3 "
                                                      "frames differ, frame 2 shown"));
        // The differing frames are 5 steps apart at most, so tolerance 5 hides them and tolerance
        // 4 below brings them back. With nothing differing, the status names no changed area and
        // the frame shown goes back to the first.
        controller.setTolerance(5);
        QVERIFY(settle());
        QCOMPARE(lastStatus(statuses), QStringLiteral("0 of 9216 pixels differ (0.00%), tolerance 5; compared frame "
                                                      "by frame: 0 of 3 frames differ, frame 1 shown"));
        controller.setTolerance(4);
        QVERIFY(settle());
        // The paths are given in their new order, right file first.
        controller.swapSides({{rightPath, leftPath}});
        QVERIFY(settle());
        QCOMPARE(lastStatus(statuses), QStringLiteral("3072 of 9216 pixels differ (33.33%), tolerance 4; changes "
                                                      "within 64x48 at 0,0; compared frame by frame: 1 of 3 "
                                                      "frames differ, frame 2 shown"));
        // The counts are the same either way round, so they cannot prove the swap. The picture
        // can: the left side must now show the second frame of b.gif, whose red is 250.
        QCOMPARE(qRed(controller.image(Side::Left).pixel(0, 0)), 250);
        // One load and one finished signal for a run, two tolerance changes and a swap.
        QCOMPARE(loads.size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    // Takes one row of the table through a whole compare: writes both files, runs the controller,
    // waits, then checks the start of the status, the note, and the absence of remarks nobody
    // asked for.
    void countsWhatTheFilesHold()
    {
        QFETCH(QString, leftName);
        QFETCH(QByteArray, left);
        QFETCH(QString, rightName);
        QFETCH(QByteArray, right);
        QFETCH(int, tolerance);
        QFETCH(QString, counts);
        QFETCH(QString, note);

        // A format that could not be written gives no bytes. Stopping here shows that the fixture
        // failed, and not the compare.
        QVERIFY(!left.isEmpty() && !right.isEmpty());
        QTemporaryDir pairDir;
        // Both files go into one folder, so the prefixes keep them apart even if a row uses one
        // name twice, while the extension stays as the row gives it.
        const QString leftPath = writeTestFile(pairDir, QStringLiteral("left-") + leftName, left);
        const QString rightPath = writeTestFile(pairDir, QStringLiteral("right-") + rightName, right);
        ImageCompareController controller;
        QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
        // Set before run(), so that the first compare already uses the row's tolerance.
        controller.setTolerance(tolerance);
        controller.run({{leftPath, rightPath}});
        QVERIFY(QTest::qWaitFor([&] { return !controller.isComparing(); }, 30000));
        const QString status = lastStatus(statuses);
        // The start is compared, not just any part of the text: "3060 of 3072 pixels differ"
        // contains "0 of 3072 pixels differ", so a search would let a wrong count pass.
        QVERIFY2(status.startsWith(counts), qPrintable(status));
        QVERIFY2(status.contains(note), qPrintable(status));
        // Every status contains an empty note, so the check above proves nothing for these rows.
        // Here the words of the three kinds of remark must be missing.
        if (note.isEmpty()) {
            for (const char* unasked : {"frame", "turned", "damaged"})
                QVERIFY2(!status.contains(QLatin1String(unasked)), qPrintable(status));
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below.
QTEST_MAIN(TestImageFilePairs)
#include "tst_imagefilepairs.moc"
