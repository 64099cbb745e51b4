/*
 * Sets the path edits and the algorithm box of a checksum widget, runs its slots directly, and
 * checks the label texts, signals and clipboard that result. The helpers in the anonymous
 * namespace supply files with known contents, start a computation or simulate a drop, and read the
 * labels back. Tests with a data function run once per row, and each run builds its own widget and
 * temporary folder, so no digest or path carries over. Results are read as soon as a call returns,
 * without running the event loop, so the widget has to compute synchronously.
 */
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DropLineEdit.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The tool's labels in layout order: the three captions, then the left and right result, the
// verdict and the status.
struct Shown
{
    QString left;
    QString right;
    QString verdict;
    QString status;
};

// Finds the labels by position, because findChildren returns children in the order they were
// added. Adding or moving a label ahead of the status shifts these indexes, and fewer than seven
// labels puts at() out of range.
Shown shown(const ChecksumWidget& widget)
{
    const QList<QLabel*> labels = widget.findChildren<QLabel*>();
    return {labels.at(3)->text(), labels.at(4)->text(), labels.at(5)->text(), labels.at(6)->text()};
}

QString verdictStyle(const ChecksumWidget& widget)
{
    // Index 5 must stay the same label that shown() reads as the verdict.
    return widget.findChildren<QLabel*>().at(5)->styleSheet();
}

// Three files: a and b hold "abc", c holds "abd".
struct Files
{
    // Has to be declared before the paths: members are initialised in declaration order, and each
    // path below is built from this folder. Its destructor removes the files.
    QTemporaryDir dir;
    QString a = writeTestFile(dir, "a.txt", "abc");
    QString b = writeTestFile(dir, "b.txt", "abc");
    QString c = writeTestFile(dir, "c.txt", "abd");
    // Only a name; nothing is written there, so opening it fails.
    QString missing = dir.filePath("missing.txt");

    // Turns the short names used in data rows into paths: "a" becomes a.txt in the folder,
    // "missing" the file that does not exist. An empty name stays empty, so a row can stand for a
    // side without a path.
    QString path(const QString& name) const
    {
        if (name.isEmpty())
            return name;
        return name == "missing" ? missing : dir.filePath(name + ".txt");
    }
};

// Calls the slot directly instead of clicking a button, so the widget need not be shown.
void compute(ChecksumWidget& widget, const QString& left, const QString& right)
{
    widget.leftPathEdit->setText(left);
    widget.rightPathEdit->setText(right);
    widget.onCompute();
}

// Sends the enter event before the drop, as a real drag does, so the target can accept or refuse
// first. Both events point to the local mime data, which works because sendEvent returns only
// after delivery.
void dropOn(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TestChecksumWidget : public QObject
{
    Q_OBJECT

private slots:
    void digestOfOneFile_data()
    {
        // The index in the algorithm box, so the rows depend on the order of its entries. The
        // expected digests are those of "abc" in upper-case hex.
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("status");

        QTest::newRow("MD5") << 0 << "Left (MD5): 900150983CD24FB0D6963F7D28E17F72" << "Computed MD5";
        QTest::newRow("SHA-1") << 1 << "Left (SHA-1): A9993E364706816ABA3E25717850C26C9CD0D89D" << "Computed SHA-1";
        QTest::newRow("SHA-256") << 2
                                 << "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"
                                 << "Computed SHA-256";
        QTest::newRow("CRC-32") << 3 << "Left (CRC-32): 352441C2" << "Computed CRC-32";
    }

    void digestOfOneFile()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, label);
        QFETCH(QString, status);

        Files files;
        ChecksumWidget widget;
        // SHA-256 is the default, index 2; the noStaleVerdict rows rely on it because they start
        // without choosing an algorithm.
        QCOMPARE(widget.algorithmCombo->currentText(), "SHA-256");
        widget.algorithmCombo->setCurrentIndex(algorithm);
        QSignalSpy titles(&widget, &ChecksumWidget::tabTitleChanged);
        QSignalSpy finished(&widget, &ChecksumWidget::comparisonFinished);
        // The blanks around the path must be trimmed before the file is opened and before the
        // title is made from its name.
        compute(widget, "  " + files.a + " ", "");
        QCOMPARE(shown(widget).left, label);
        QCOMPARE(shown(widget).right, "Right: —");
        QCOMPARE(shown(widget).verdict, "");
        QCOMPARE(shown(widget).status, status);
        QCOMPARE(titles.last().first().toString(), "a.txt");
        // One digest is no comparison, so the signal must not be sent.
        QVERIFY(finished.isEmpty());
    }

    void twoFiles_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("finished");

        QTest::newRow("equal contents match") << "a" << "b" << "Checksums match" << "#0a7a0a" << "a.txt <-> b.txt" << true;
        QTest::newRow("other contents differ") << "a" << "c" << "Checksums differ" << "#c03030" << "a.txt <-> c.txt" << true;
        QTest::newRow("only a right file") << "" << "c" << "" << "" << "c.txt" << false;
    }

    void twoFiles()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, verdict);
        QFETCH(QString, colour);
        QFETCH(QString, title);
        QFETCH(bool, finished);

        Files files;
        ChecksumWidget widget;
        QSignalSpy titles(&widget, &ChecksumWidget::tabTitleChanged);
        QSignalSpy finishedSpy(&widget, &ChecksumWidget::comparisonFinished);
        compute(widget, files.path(left), files.path(right));
        QCOMPARE(shown(widget).verdict, verdict);
        // With an empty colour this holds for whatever style is set, so the row with one file
        // checks only the verdict text.
        QCOMPARE(verdictStyle(widget).contains(colour), true);
        // Setting two paths and computing gives a single title: the edits alone announce nothing.
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().first().toString(), title);
        QCOMPARE(finishedSpy.size(), finished ? 1 : 0);
        if (finished)
            QCOMPARE(finishedSpy.first(), QVariantList({files.path(left), files.path(right)}));
        // The empty left caption has a blank before its colon, unlike "Left: error" and "Right:
        // —", so the expected texts must keep it.
        if (left.isEmpty())
            QCOMPARE(shown(widget).left, "Left : —");
    }

    // A verdict only ever compares the digests of the paths shown, under the algorithm chosen.
    void noStaleVerdict_data()
    {
        // The "then" columns describe a second step taken after a and b have matched; the last
        // four hold the labels expected after it.
        QTest::addColumn<QString>("thenLeft");
        QTest::addColumn<QString>("thenRight");
        QTest::addColumn<int>("thenAlgorithm"); // -1: unchanged
        QTest::addColumn<bool>("recompute");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("status");

        const QString aDigest = "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
        const QString bDigest = "Right (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
        QTest::newRow("a failing left side clears the verdict")
            << "missing" << "b" << -1 << true << "Left: error" << bDigest << "" << "Cannot open: %missing";
        QTest::newRow("a failing right side clears the verdict")
            << "a" << "missing" << -1 << true << aDigest << "Right: error" << "" << "Cannot open: %missing";
        // Nothing is recomputed here: changing the text alone must drop the digest and verdict,
        // while the status of the first computation stays.
        QTest::newRow("an emptied right path drops its digest")
            << "a" << "" << -1 << false << aDigest << "Right: —" << "" << "Computed SHA-256";
        QTest::newRow("an emptied right path stays empty after a new computation")
            << "c" << "" << -1 << true
            << "Left (SHA-256): A52D159F262B2C6DDB724A61840BEFC36EB30C88877A4030B65CBE86298449C9" << "Right: —" << ""
            << "Computed SHA-256";
        QTest::newRow("an emptied left path drops its digest")
            << "" << "b" << -1 << false << "Left : —" << bDigest << "" << "Computed SHA-256";
        // Picking MD5 makes the SHA-256 digest of b obsolete, so it goes although its path stays.
        // The old status shows that no new computation ran.
        QTest::newRow("another algorithm with only a right path clears it and computes nothing")
            << "" << "b" << 0 << false << "Left : —" << "Right: —" << "" << "Computed SHA-256";
        // Here the change of algorithm starts the computation by itself, since recompute is false.
        QTest::newRow("another algorithm with a left path computes both anew")
            << "a" << "c" << 3 << false << "Left (CRC-32): 352441C2" << "Right (CRC-32): AB40D461" << "Checksums differ"
            << "Computed CRC-32";
    }

    void noStaleVerdict()
    {
        QFETCH(QString, thenLeft);
        QFETCH(QString, thenRight);
        QFETCH(int, thenAlgorithm);
        QFETCH(bool, recompute);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, verdict);
        QFETCH(QString, status);

        Files files;
        ChecksumWidget widget;
        compute(widget, files.a, files.b);
        // Without a verdict at this point, an empty one later would prove nothing.
        QCOMPARE(shown(widget).verdict, "Checksums match");

        // Both paths are set before the algorithm, because changing the algorithm may compute at
        // once and must then see the new files. In the emptied rows the other side is given the
        // text it already holds and has to keep its digest.
        widget.leftPathEdit->setText(files.path(thenLeft));
        widget.rightPathEdit->setText(files.path(thenRight));
        if (thenAlgorithm >= 0)
            widget.algorithmCombo->setCurrentIndex(thenAlgorithm);
        if (recompute)
            widget.onCompute();
        QCOMPARE(shown(widget).left, left);
        QCOMPARE(shown(widget).right, right);
        QCOMPARE(shown(widget).verdict, verdict);
        // The temporary path is unknown when the rows are built, so they carry a placeholder that
        // is filled in here.
        QCOMPARE(shown(widget).status, QString(status).replace("%missing", files.missing));
    }

    // A file that opens but fails to read part-way has no digest: the bytes read before the error
    // are not the file, and an unreadable file must never "match" an empty one.
    void aReadErrorIsNoDigest_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::newRow("MD5") << 0;
        QTest::newRow("SHA-1") << 1;
        QTest::newRow("SHA-256") << 2;
        QTest::newRow("CRC-32") << 3;
    }

    void aReadErrorIsNoDigest()
    {
        QFETCH(int, algorithm);
        const QString unreadable = "/proc/self/mem"; // opens, then fails to read at address 0
        QFile probe(unreadable);
        // A file that cannot be opened is a different failure, already covered by the "missing"
        // rows, so the test is skipped where this one does not open.
        if (!probe.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            QSKIP("this system does not let a process open its own memory");
        QTemporaryDir dir;
        // Hashing nothing still gives a valid digest. If the failed read were taken for the end of
        // the file, both sides would have that digest and match.
        const QString empty = writeTestFile(dir, "empty.bin", "");
        ChecksumWidget widget;
        widget.algorithmCombo->setCurrentIndex(algorithm);
        QSignalSpy finished(&widget, &ChecksumWidget::comparisonFinished);

        compute(widget, empty, unreadable);
        QCOMPARE(shown(widget).right, "Right: error");
        QCOMPARE(shown(widget).verdict, "");
        QCOMPARE(shown(widget).status, "Cannot read: " + unreadable);
        QVERIFY(finished.isEmpty());

        // The sides are swapped on the same widget, so the error must move to the left and the
        // earlier one must not linger.
        compute(widget, unreadable, empty);
        QCOMPARE(shown(widget).left, "Left: error");
        QCOMPARE(shown(widget).verdict, "");
        QCOMPARE(shown(widget).status, "Cannot read: " + unreadable);
        QVERIFY(finished.isEmpty());
    }

    void bothPathsEmpty()
    {
        ChecksumWidget widget;
        QSignalSpy titles(&widget, &ChecksumWidget::tabTitleChanged);
        // A path of blanks counts as empty, so there is neither a computation nor a new title.
        compute(widget, " ", "");
        QCOMPARE(shown(widget).status, "Select at least one file");
        QCOMPARE(shown(widget).left, "Left : —");
        QVERIFY(titles.isEmpty());
    }

    void copyTakesOnlyADigest()
    {
        Files files;
        ChecksumWidget widget;
        // A marker text: if it is still there after a copy, the slot left the clipboard alone.
        QGuiApplication::clipboard()->setText("untouched");
        widget.onCopyLeft();
        widget.onCopyRight();
        QCOMPARE(QGuiApplication::clipboard()->text(), "untouched");

        widget.algorithmCombo->setCurrentIndex(3);
        // The left side gets a digest and the right side an error. The right is copied first,
        // while the marker is still in place, and must not put "error" on the clipboard. The left
        // copy then yields the bare digest without its caption.
        compute(widget, files.a, files.missing);
        widget.onCopyRight();
        QCOMPARE(QGuiApplication::clipboard()->text(), "untouched");
        widget.onCopyLeft();
        QCOMPARE(QGuiApplication::clipboard()->text(), "352441C2");
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("dropped"); // names in the fixture folder, or full URLs
        QTest::addColumn<QString>("left");

        QTest::newRow("a file is taken and computed") << QStringList{"a.txt"} << "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
        // "." resolves to the temporary folder itself, which exists but is not a file.
        QTest::newRow("a folder is not taken") << QStringList{"."} << "Left : —";
        QTest::newRow("a remote URL is not taken") << QStringList{"https://example.org/a.txt"} << "Left : —";
        // a.txt would be accepted on its own, yet it must not stand in for the refused folder
        // ahead of it.
        QTest::newRow("only the first item is looked at") << QStringList{".", "a.txt"} << "Left : —";
    }

    void drops()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QString, left);

        Files files;
        ChecksumWidget widget;
        QList<QUrl> urls;
        for (const QString& item : dropped)
            urls << (item.contains("://") ? QUrl(item) : QUrl::fromLocalFile(files.dir.filePath(item)));
        // No compute call follows, so a digest in the label shows that the drop itself started the
        // computation.
        dropOn(widget.leftPathEdit, urls);
        QCOMPARE(shown(widget).left, left);
        // A refused drop must leave the edit empty as well, not just the result.
        QCOMPARE(widget.leftPathEdit->text().isEmpty(), left == "Left : —");
    }
};

// Supplies main() with the QApplication that widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestChecksumWidget)
#include "tst_checksumwidget.moc"
