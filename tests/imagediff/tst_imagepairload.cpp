/*
 * Checks what loadImagePair, compareImageFiles and unassociatedAlphaMarks make of sound, damaged
 * and odd files on disk. The helpers encode a formula picture through Qt or assemble PNG bytes by
 * hand, and the tests write these into one shared temporary folder and load them from there. Two
 * of the tests check the loader's manners instead: how it answers a cancel flag and reports
 * progress, and whether it puts Qt's process-wide allocation limit back.
 */
#include "core/ByteFields.h"
#include "core/RunProgress.h"
#include "imagediff/ImageFileCompare.h"
#include "imagediff/ImagePairLoad.h"
#include "imagediff/TiffStoredAlpha.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>

#include <sys/stat.h>

namespace {

// QBuffer writes straight into the array. If Qt has no writer for the format, the array stays
// empty, and a row that expects the file to load then fails.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Every pixel has alpha 200, so formats with an alpha channel get a half-transparent picture;
// formats without one drop it.
QImage sample(QImage::Format format)
{
    QImage image(64, 48, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 4, y * 5, (x + y) % 256, 200));
    }
    return image;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The seed is fixed, so the noise is the same in every run and a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The CRC-32 that PNG uses, worked bit by bit from the lowest: start with all ones, end with the
// complement. The subtraction turns the low bit into a mask, all ones for 1 and zero for 0, so the
// polynomial is applied only when a 1 is shifted out. The four bytes IEND give 0xae426082.
quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // Without the cast a byte of 0x80 or more could be sign-extended and would flip the upper
        // 24 bits as well.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    // The CRC covers the type and the data, while the length counts the data alone. An empty chunk
    // is therefore 12 bytes long with a length of 0.
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(pngCrc(body), crc.data());
    return chunk + body + crc;
}

// A well-formed PNG header that declares width x height in 8-bit RGBA, with one empty row of data.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // The zeros already fit the last three bytes: standard compression, standard filtering and no
    // interlacing. Only the size, depth and colour type have to be filled in.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray())
         + pngChunk("IEND", QByteArray());
}

} // namespace

class TestImagePairLoad : public QObject
{
    Q_OBJECT

private slots:
    // When initTestCase fails, QtTest skips the tests, so none of them runs without a folder to
    // write to.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void loadsOrRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");

        const QByteArray png = encoded(sample(QImage::Format_ARGB32), "PNG");
        const QByteArray jpeg = encoded(sample(QImage::Format_RGB32), "JPEG");
        QTest::newRow("a PNG") << "a.png" << png << true;
        QTest::newRow("a JPEG") << "a.jpg" << jpeg << true;
        // PNG bytes under a .jpg name must load: the content decides, not the extension.
        QTest::newRow("a PNG under another name") << "a.jpg" << png << true;
        QTest::newRow("TIFF") << "a.tiff" << encoded(sample(QImage::Format_RGB32), "TIFF") << true;
        QTest::newRow("WebP") << "a.webp" << encoded(sample(QImage::Format_RGB32), "WEBP") << true;
        QTest::newRow("a truncated PNG") << "cut.png" << png.left(png.size() / 2) << false;
        QTest::newRow("a JPEG cut in its header") << "cut.jpg" << jpeg.left(40) << false;
        QTest::newRow("a JPEG cut in half") << "half.jpg" << jpeg.left(jpeg.size() / 2) << false;
        QTest::newRow("random bytes named .png") << "noise.png" << randomBytes(5000) << false;
        QTest::newRow("random bytes named .jpg") << "noise.jpg" << randomBytes(5000) << false;
        QTest::newRow("an empty file") << "empty.png" << QByteArray() << false;
        // At 4 bytes a pixel this header asks for 40,000,000,000 bytes, and the row below for
        // exactly 1024 MiB, both from files of less than a hundred bytes.
        QTest::newRow("absurd dimensions") << "huge.png" << pngDeclaring(100000, 100000) << false;
        QTest::newRow("just over the bound") << "over.png" << pngDeclaring(16384, 16384) << false;
    }

    void loadsOrRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);

        const QString path = writeTestFile(dir, name, bytes);
        QVERIFY(!path.isEmpty());
        // The same file goes in on both sides, so both results must be there or both be null.
        const auto [left, right] = loadImagePair(path, path);
        QCOMPARE(!left.isNull(), loads);
        QCOMPARE(!right.isNull(), loads);
        if (loads) {
            QCOMPARE(left.size(), QSize(64, 48));
            QVERIFY(left.format() == QImage::Format_ARGB32 || left.format() == QImage::Format_RGB32);
        }
    }

    void refusesWhatIsNotARegularFile()
    {
        // Opening a pipe to read normally waits until someone writes to it, and nobody does here.
        // The loader has to turn it down by its file type, whatever its name says, or the test
        // would hang.
        const QString pipe = dir.filePath("pipe.png");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString good = writeTestFile(dir, "good.png", encoded(sample(QImage::Format_RGB32), "PNG"));
        // A refused side must not cost the other its picture.
        const auto [fromPipe, fromFile] = loadImagePair(pipe, good);
        QVERIFY(fromPipe.isNull());
        QCOMPARE(fromFile.size(), QSize(64, 48));
        const auto [folder, missing] = loadImagePair(dir.path(), dir.filePath("missing.png"));
        QVERIFY(folder.isNull());
        QVERIFY(missing.isNull());
    }

    // Formats with other layouts come back as 32-bit pixels, or 64-bit ones when they hold more
    // than 8 bits a channel, with the same colours.
    void convertsOtherLayouts_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("format");

        QTest::newRow("16-bit RGBA keeps its depth") << sample(QImage::Format_RGBA64) << int(QImage::Format_RGBA64);
        // Sixteen-bit grey has no alpha, so it comes back in the 64-bit format without one.
        QTest::newRow("16-bit grey keeps its depth")
            << sample(QImage::Format_Grayscale16) << int(QImage::Format_RGBX64);
        QTest::newRow("greyscale") << sample(QImage::Format_Grayscale8) << int(QImage::Format_RGB32);
        QTest::newRow("indexed") << sample(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)
                                 << int(QImage::Format_RGB32);
    }

    void convertsOtherLayouts()
    {
        QFETCH(QImage, image);
        QFETCH(int, format);
        const QString path = writeTestFile(dir, "layout.png", encoded(image, "PNG"));
        const QImage loaded = loadImagePair(path, QString()).first;
        QCOMPARE(int(loaded.format()), format);
        // The reference is Qt's own reading of the same file and not the picture that was encoded,
        // so only the loader's conversion is tested.
        QCOMPARE(loaded, QImage(path).convertToFormat(QImage::Format(format)));
    }

    // A raised flag fails the decoders' reads: nothing comes back, and a whole compare says it was
    // cancelled. Without it, the compare reports rising percents up to the end.
    void cancelAndProgress()
    {
        // Scaled up to 900x700, or 630,000 pixels, to give the progress something to count.
        const QString path = writeTestFile(dir, "noise.png", encoded(sample(QImage::Format_RGB32).scaled(900, 700), "PNG"));
        const CancelFlag raised(true);
        const auto [left, right] = loadImagePair(path, path, &raised);
        QVERIFY(left.isNull() && right.isNull());
        QVERIFY(compareImageFiles(path, path, 0, &raised).cancelled);

        QList<int> percents;
        RunProgress progress([&percents](int percent) { percents << percent; });
        const ImageFileComparison comparison = compareImageFiles(path, path, 0, nullptr, &progress);
        QVERIFY(!comparison.cancelled);
        QCOMPARE(comparison.diff.differingPixels, qint64(0));
        // The pixels are counted once for the pair, not once for each file.
        QCOMPARE(comparison.diff.imagePixels, qint64(900 * 700));
        QVERIFY(!percents.isEmpty());
        // Sorted allows the same percent twice, and the last one need not be 100, only not more.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QVERIFY(percents.last() <= 100);
    }

    // Only an RGB TIFF's mark of unassociated alpha is found, and a directory chain that loops or
    // breaks off finds none rather than never ending.
    void findsUnassociatedAlphaMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("marks");

        const QByteArray plain = encoded(sample(QImage::Format_ARGB32), "TIFF");
        QByteArray looping = plain;
        // Qt writes the directory after the pixels: its offset is in the header, its link to the
        // next one after its entries.
        const ByteFields fields(plain);
        const quint32 directory = fields.le32(4);
        // A TIFF directory is a two-byte count, then 12 bytes for each entry, then the link. With
        // 10 entries the link lies 2 + 120 = 122 bytes after the directory's start.
        const qsizetype link = qsizetype(directory) + 2 + qsizetype(fields.le16(directory)) * 12;
        QVERIFY(fields.holds(link, 4));
        // Writes the directory's own offset into its link, low byte first, so 0x1234 becomes 34 12
        // 00 00. The next directory is then the same one again, and a reader that only follows
        // links would never stop.
        for (int i = 0; i < 4; ++i)
            looping[link + i] = char(directory >> (8 * i));
        QTest::newRow("plain ARGB") << plain << 1;
        QTest::newRow("premultiplied ARGB") << encoded(sample(QImage::Format_ARGB32_Premultiplied), "TIFF") << 0;
        QTest::newRow("opaque") << encoded(sample(QImage::Format_RGB32), "TIFF") << 0;
        QTest::newRow("a PNG") << encoded(sample(QImage::Format_ARGB32), "PNG") << 0;
        // This file still holds the mark that the plain one is found by, yet 0 is expected: a
        // chain that does not end properly gives up what was found on the way.
        QTest::newRow("a looping directory chain") << looping << 0;
        // Twenty bytes hold the count, the first entry and 6 bytes of the second, so the cut falls
        // in the middle of an entry.
        QTest::newRow("cut in its directory") << plain.left(int(directory) + 20) << 0;
    }

    void findsUnassociatedAlphaMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, marks);
        QCOMPARE(unassociatedAlphaMarks(writeTestFile(dir, "marks.tiff", bytes)).size(), marks);
    }

    // The bound is raised for the compare's reads only.
    void leavesTheReadersBoundAsItWas()
    {
        // The limit is static in QImageReader and applies to the whole process, so a change left
        // behind would reach readers that have nothing to do with the compare.
        const int before = QImageReader::allocationLimit();
        loadImagePair(QString(), QString());
        QCOMPARE(QImageReader::allocationLimit(), before);
        // Makes sure the compare's limit really is higher than the one in force; otherwise an
        // unchanged value would show nothing.
        QVERIFY(before < kImageAllocationLimitMiB);
    }

private:
    // Shared by all the tests and removed with the object. Names such as a.jpg and noise.png come
    // up more than once, so each test writes its file just before loading it.
    QTemporaryDir dir;
};

QTEST_MAIN(TestImagePairLoad)
#include "tst_imagepairload.moc"
