/*
 * Tests the smaller pieces around the folder compare tab: finding a folder in dropped data, size
 * texts, the compare contents dialog and the legend. A temporary folder, filled once before the
 * tests, supplies the dropped paths and the left side of the dialog, so the expected summary
 * depends on what initTestCase puts there.
 */
#include "foldercompare/CompareContentsDialog.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderDropData.h"
#include "foldercompare/LegendDialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <array>

// The controls of the compare contents dialog.
class CompareContentsDialogTest
{
public:
    // Holds a reference only, so the dialog must outlive this object.
    explicit CompareContentsDialogTest(CompareContentsDialog& dialog) : d(dialog) { }

    QString summary(Side side) const { return d.summaryLabels[side]->text(); }
    // CRC, binary, rules, in the order they are shown.
    std::array<QRadioButton*, 3> radios() const { return {d.crcRadio, d.binaryRadio, d.rulesRadio}; }

private:
    CompareContentsDialog& d;
};

class FolderCompanionsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // When this function fails, Qt Test runs none of the test functions, so they can rely on the
    // folder and the file.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("sub folder"));
        QFile file(dir.filePath("file.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five bytes, which the dialog's summary shows as "5 B". The file is flushed and closed
        // when it goes out of scope.
        file.write("12345");
    }

    void dropData_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("isFileDrag");
        QTest::addColumn<QString>("folder");
        const QString sub = dir.filePath("sub folder");
        // The space in the folder's name is encoded as %20, so the expected plain path is reached
        // only by decoding the URL.
        const QByteArray subUrl = QUrl::fromLocalFile(sub).toEncoded();
        // The payload has a comment line, CRLF line ends and a slash after the folder; the
        // expected path has none of these.
        QTest::newRow("uri list with a trailing slash")
            << "text/uri-list" << QByteArray("# comment\r\n" + subUrl + "/\r\n") << true << sub;
        // A file still counts as a file drag, but it yields no folder, not even the one it lies
        // in.
        QTest::newRow("uri list naming a file") << "text/uri-list"
                                                << QUrl::fromLocalFile(dir.filePath("file.txt")).toEncoded() << true
                                                << QString();
        // The payload is a dummy byte: the name of the format alone makes this a file drag, and no
        // path comes out of it.
        QTest::newRow("shell file group descriptor") << "application/x-qt-windows-mime;value=\"FileGroupDescriptorW\""
                                                     << QByteArray("x") << true << QString();
        // Text that spells the path of an existing folder is still not a file drop.
        QTest::newRow("plain text") << "text/plain" << sub.toUtf8() << false << QString();
    }

    void dropData()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, payload);
        QFETCH(bool, isFileDrag);
        QFETCH(QString, folder);
        QMimeData mime;
        mime.setData(format, payload);
        QCOMPARE(mimeHasFileDrop(&mime), isFileDrag);
        QCOMPARE(folderPathFromMime(&mime), folder);
        QVERIFY(!mimeHasFileDrop(nullptr));
        QCOMPARE(describeMime(nullptr), QStringLiteral("(null mime)"));
        QVERIFY(describeMime(&mime).startsWith(QStringLiteral("hasUrls=")));
    }

    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("kbText");
        QTest::newRow("zero") << qint64(0) << "0 B" << "0 KB";
        QTest::newRow("one byte") << qint64(1) << "1 B" << "1 KB";
        QTest::newRow("just below a KB") << qint64(1023) << "1023 B" << "1 KB";
        QTest::newRow("one KB") << qint64(1024) << "1.00 KB" << "1 KB";
        // 1025 / 1024 is about 1.001: the short text rounds it to 1.00, while the KB text rounds
        // up to 2. Rounding up is also why a single byte shows as 1 KB and only zero as 0 KB.
        QTest::newRow("one byte more") << qint64(1025) << "1.00 KB" << "2 KB";
        QTest::newRow("a KB and a half") << qint64(1536) << "1.50 KB" << "2 KB";
        QTest::newRow("one MB") << qint64(1048576) << "1.00 MB" << "1,024 KB";
        QTest::newRow("one GB") << qint64(1073741824) << "1.00 GB" << "1,048,576 KB";
    }

    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, shortText);
        QFETCH(QString, kbText);
        // The KB text groups its digits as in "1,024 KB", so the machine's own locale could change
        // the result. The default stays set for the tests that run after this one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(CompareContentsDialog::formatSizeShort(bytes), shortText);
        QCOMPARE(FolderCompareWidget::formatSizeKB(bytes), kbText);
    }

    void contentsDialog_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<QString>("checked");
        QTest::newRow("rules") << int(CompareMethod::Rules) << "Rules-based compare (U)";
        QTest::newRow("crc") << int(CompareMethod::Crc) << "CRC compare";
        QTest::newRow("binary") << int(CompareMethod::Binary) << "Binary compare (N)";
    }

    void contentsDialog()
    {
        QFETCH(int, initial);
        QFETCH(QString, checked);
        // The right path does not exist; the dialog must open all the same and count zeros.
        CompareContentsDialog dialog(dir.path(), dir.filePath("missing"), CompareMethod(initial), nullptr);
        const CompareContentsDialogTest probe(dialog);
        QCOMPARE(probe.summary(Side::Left), QStringLiteral("1 file, 1 folder, 5 B"));
        QCOMPARE(probe.summary(Side::Right), QStringLiteral("0 files, 0 folders, 0 B"));
        // The texts in the table must match the labels exactly: the button with that text has to
        // be on and the other two off.
        for (QRadioButton* radio : probe.radios())
            QCOMPARE(radio->isChecked(), radio->text() == checked);
        QCOMPARE(int(dialog.selectedMethod()), initial);
        // Changing the choice after construction shows that selectedMethod() follows the buttons
        // and not the constructor's argument.
        probe.radios().front()->setChecked(true); // CRC
        QCOMPARE(dialog.selectedMethod(), CompareMethod::Crc);
    }

    void legendHasEveryRow()
    {
        LegendDialog dialog(nullptr);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        int texts = 0;
        // Labels without a text, such as those that show only a picture, are left out of the
        // count.
        for (const QLabel* label : labels)
            texts += label->text().isEmpty() ? 0 : 1;
        // Counts every label with a text in the dialog, so a row or caption added to the legend
        // changes this number.
        QCOMPARE(texts, 28);
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel* label) {
            return label->text() == QStringLiteral("File that cannot be read");
        }));
        QCOMPARE(legendStatusKey(QColor(0, 160, 0)), QStringLiteral("rightonly"));
        QCOMPARE(legendStatusKey(QColor(180, 180, 180)), QStringLiteral("equal"));
        // An unknown key must still give a pixmap of the usual size; a null pixmap would report 0
        // by 0.
        QCOMPARE(legendStatusPixmap(true, "no-such-key").size(), QSize(24, 24));
        QCOMPARE(paintThreeColourFolderIcon().size(), QSize(24, 24));
    }
};

// Dialogs and pixmaps need a full QApplication, so the guiless main would not do here.
QTEST_MAIN(FolderCompanionsTest)
#include "tst_foldercompanions.moc"
