/*
 * Works a ChecksumWidget the way a user would and checks the texts, colours and signals that come
 * of it. The tests fill the path boxes through ChecksumProbe, start a run by onCompute, a new
 * algorithm or a drop, wait for the background run to end and read the labels back. Each test
 * builds its own widget, and those that need the three small files make a fresh set in a temporary
 * folder. Later tests cover failures, refused file kinds, cancelling, closing in mid-run, layout,
 * copying and dropping.
 */
#include "ChecksumProbe.h"
#include "TestFiles.h"
#include "kit/DropLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

// What the tool shows: each side as its caption and its digest (or dash, or "error"), the verdict
// and the status.
struct Shown
{
    QString left;
    QString right;
    // Empty while there are not two digests to compare.
    QString verdict;
    QString status;
};

// Copies the label texts, so a value taken before a run can be compared with the widget after it.
Shown shown(const ChecksumWidget& widget)
{
    const ChecksumProbe probe(widget);
    auto side = [&](Side side) { return probe.caption(side)->text() + ' ' + probe.result(side)->text(); };
    return {side(Side::Left), side(Side::Right), probe.matchLabel()->text(), probe.statusLabel()->text()};
}

// The verdict's colour lives in the label's style sheet, so the tests look for the colour code in
// that text.
QString verdictStyle(const ChecksumWidget& widget)
{
    return ChecksumProbe(widget).matchLabel()->styleSheet();
}

QPushButton* pushButton(const ChecksumWidget& widget, const QString& text)
{
    // The text must be equal in full, so a mnemonic such as "&Cancel" would not be found by
    // "Cancel". Null means there is no such button, which callers have to check before use.
    for (QPushButton* button : widget.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The digests are computed in the background; this waits for the computation to end.
bool computed(const ChecksumWidget& widget)
{
    // True at once when nothing is running, false when a run is still going after 20 seconds. The
    // wait turns the event loop, which the widget needs to receive the outcome.
    return QTest::qWaitFor([&] { return !widget.isComputing(); }, 20000);
}

// Three files: a and b hold "abc", c holds "abd".
struct Files
{
    // Has to stay the first member: the paths below are initialised from it in the order of
    // declaration, and the folder must exist by then.
    QTemporaryDir dir;
    QString a = writeTestFile(dir, "a.txt", "abc");
    QString b = writeTestFile(dir, "b.txt", "abc");
    QString c = writeTestFile(dir, "c.txt", "abd");
    // A path only; nothing is written there.
    QString missing = dir.filePath("missing.txt");

    // Turns a name from a data row into a path: "a" becomes a.txt in the folder, while an empty
    // name stays empty, so that it still means "no file on this side".
    QString path(const QString& name) const
    {
        if (name.isEmpty())
            return name;
        return name == "missing" ? missing : dir.filePath(name + ".txt");
    }
};

// Sets both boxes before the start, so the run sees the new pair and not one new path beside an
// old one. The QVERIFY leaves only this helper when it fails: the test is marked as failed, but
// its next lines still run.
void compute(ChecksumWidget& widget, const QString& left, const QString& right)
{
    ChecksumProbe(widget).pathEdit(Side::Left)->setText(left);
    ChecksumProbe(widget).pathEdit(Side::Right)->setText(right);
    widget.onCompute();
    QVERIFY(computed(widget));
}

void dropOn(QWidget* target, const QList<QUrl>& urls)
{
    // Both events point to this object, so it has to outlive them; sendEvent returns only after
    // the event has been handled, which makes the stack good enough.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A real drag enters before it drops, so the target gets both in that order. They are sent
    // straight to it, so the drop arrives even if the enter was not accepted.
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
        // The index in the algorithm box: 0 is MD5, 1 SHA-1, 2 SHA-256 and 3 CRC-32. Other data
        // tables here use the same numbers.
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
        // A new widget starts with SHA-256. The other tests that choose no algorithm depend on
        // this, since they expect SHA-256 digests.
        QCOMPARE(ChecksumProbe(widget).algorithmCombo()->currentText(), "SHA-256");
        ChecksumProbe(widget).algorithmCombo()->setCurrentIndex(algorithm);
        QSignalSpy titles(&widget, &ChecksumWidget::tabTitleChanged);
        QSignalSpy finished(&widget, &ChecksumWidget::comparisonFinished);
        // The blanks around the path have to be trimmed: with them the file would not be found,
        // and no digest would be shown.
        compute(widget, "  " + files.a + " ", "");
        QCOMPARE(shown(widget).left, label);
        QCOMPARE(shown(widget).right, "Right: —");
        QCOMPARE(shown(widget).verdict, "");
        QCOMPARE(shown(widget).status, status);
        QCOMPARE(titles.last().first().toString(), "a.txt");
        // A single digest is no comparison, so only the title signal may come.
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
        // The names go through Files::path, so the row with an empty left leaves that box empty
        // and the title comes from the right file alone.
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
        QCOMPARE(verdictStyle(widget).contains(colour), true);
        // The title is sent once for the run; filling the two boxes must not send one of its own.
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().first().toString(), title);
        QCOMPARE(finishedSpy.size(), finished ? 1 : 0);
        if (finished)
            QCOMPARE(finishedSpy.first(), QVariantList({files.path(left), files.path(right)}));
        if (left.isEmpty())
            QCOMPARE(shown(widget).left, "Left: —");
    }

    // A verdict only ever compares the digests of the paths shown, under the algorithm chosen.
    void noStaleVerdict_data()
    {
        // The "then" columns are applied after a first run on a and b has ended in a match; the
        // later columns tell what must be on show after that.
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
        // The left fails first and ends the run before the right is read. The right box is
        // unchanged, so the digest of b from the first run stays, but the verdict has to go.
        // "%missing" stands for a path that is known only once the test has made its folder.
        QTest::newRow("a failing left side clears the verdict")
            << "missing" << "b" << -1 << true << "Left: error" << bDigest << ""
            << "Cannot open left file: %missing (No such file or directory)";
        QTest::newRow("a failing right side clears the verdict")
            << "a" << "missing" << -1 << true << aDigest << "Right: error" << ""
            << "Cannot open right file: %missing (No such file or directory)";
        // No new run here: emptying the box is enough to drop the digest and the verdict, while
        // the status keeps the text of the first run.
        QTest::newRow("an emptied right path drops its digest")
            << "a" << "" << -1 << false << aDigest << "Right: —" << "" << "Computed SHA-256";
        // The left digest is now that of c, so this row also shows that the new run took place and
        // did not leave the old digest standing.
        QTest::newRow("an emptied right path stays empty after a new computation")
            << "c" << "" << -1 << true
            << "Left (SHA-256): A52D159F262B2C6DDB724A61840BEFC36EB30C88877A4030B65CBE86298449C9" << "Right: —" << ""
            << "Computed SHA-256";
        QTest::newRow("an emptied left path drops its digest")
            << "" << "b" << -1 << false << "Left: —" << bDigest << "" << "Computed SHA-256";
        // The digest of b was SHA-256 and the box now says MD5, so it may not stay. Without a left
        // path the new choice starts no run, hence the dashes and the old status.
        QTest::newRow("another algorithm with only a right path clears it and computes nothing")
            << "" << "b" << 0 << false << "Left: —" << "Right: —" << "" << "Computed SHA-256";
        // The recompute column is false: choosing the algorithm must itself start the run. The
        // result shows CRC-32 on both sides, so no SHA-256 digest is left to be compared with it.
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
        // Makes sure there is a verdict to become stale before anything is changed.
        QCOMPARE(shown(widget).verdict, "Checksums match");

        // Where the row names the file already in the box, the text does not change, so the digest
        // beside it is still the right one.
        ChecksumProbe(widget).pathEdit(Side::Left)->setText(files.path(thenLeft));
        ChecksumProbe(widget).pathEdit(Side::Right)->setText(files.path(thenRight));
        // Chosen after the paths are set, because this may start a run at once, and that run has
        // to see the new pair.
        if (thenAlgorithm >= 0)
            ChecksumProbe(widget).algorithmCombo()->setCurrentIndex(thenAlgorithm);
        if (recompute)
            widget.onCompute();
        // Needed even when recompute is false, for the run that a new algorithm may have started.
        QVERIFY(computed(widget));
        QCOMPARE(shown(widget).left, left);
        QCOMPARE(shown(widget).right, right);
        QCOMPARE(shown(widget).verdict, verdict);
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
        // Tried here first, since a system that refuses the open would give "Cannot open" and
        // never reach the read error this test is about.
        QFile probe(unreadable);
        if (!probe.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            QSKIP("this system does not let a process open its own memory");
        QTemporaryDir dir;
        // The read fails at the first byte, so a digest of the bytes read so far would be that of
        // an empty file. Beside a really empty file such a mistake would show as "Checksums
        // match".
        const QString empty = writeTestFile(dir, "empty.bin", "");
        ChecksumWidget widget;
        ChecksumProbe(widget).algorithmCombo()->setCurrentIndex(algorithm);
        QSignalSpy finished(&widget, &ChecksumWidget::comparisonFinished);

        compute(widget, empty, unreadable);
        QCOMPARE(shown(widget).right, "Right: error");
        QCOMPARE(shown(widget).verdict, "");
        // The text says "read" and not "open", so the file got past both the check for regular
        // files and the open.
        QCOMPARE(shown(widget).status, "Cannot read right file: " + unreadable + " (Input/output error)");
        QVERIFY(finished.isEmpty());

        // The sides swapped, on the same widget: the left held a good digest from the run before,
        // and the error has to replace it.
        compute(widget, unreadable, empty);
        QCOMPARE(shown(widget).left, "Left: error");
        QCOMPARE(shown(widget).verdict, "");
        QCOMPARE(shown(widget).status, "Cannot read left file: " + unreadable + " (Input/output error)");
        QVERIFY(finished.isEmpty());
    }

    // A device never ends and the open of a pipe without a writer blocks for good: both are
    // refused by name before anything opens them, and so is a folder. The left side is tried first.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("shownLeft");
        QTest::addColumn<QString>("shownRight");
        QTest::addColumn<QString>("status");

        // The %fifo and %folder marks below are replaced in the test, where the temporary folder
        // exists and its path is known.
        const QString special = "Not a regular file (a device, pipe or socket), so it is not opened: ";
        QTest::newRow("an endless device")
            << "/dev/zero" << "" << "Left: error" << "Right: —" << special + "/dev/zero";
        QTest::newRow("a named pipe on the right")
            << "a" << "fifo" << "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"
            << "Right: error" << special + "%fifo";
        // Both sides would be refused, but the run ends at the left one: the status names the
        // pipe, and the device on the right keeps its dash.
        QTest::newRow("a named pipe before a device") << "fifo" << "/dev/zero" << "Left: error" << "Right: —"
                                                       << special + "%fifo";
        QTest::newRow("a folder") << "" << "folder" << "Left: —" << "Right: error"
                                  << "Not a file but a folder: %folder";
    }

    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, shownLeft);
        QFETCH(QString, shownRight);
        QFETCH(QString, status);

        Files files;
        const QString fifo = files.dir.filePath("fifo");
        // mkfifo takes the name as bytes, so encodeName turns it into the form Qt itself uses for
        // file names.
        if (mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            QSKIP("this file system cannot hold named pipes");
        if (!QFile::exists("/dev/zero"))
            QSKIP("this system has no /dev/zero");
        // "fifo" and "folder" are made up for this test, a name with a leading slash is taken as
        // it is, and the rest go to Files::path, which keeps an empty name empty.
        auto path = [&](const QString& name) {
            if (name == "fifo")
                return fifo;
            if (name == "folder")
                return files.dir.path();
            return name.startsWith('/') ? name : files.path(name);
        };
        ChecksumWidget widget;
        QSignalSpy finished(&widget, &ChecksumWidget::comparisonFinished);
        // Were the pipe or the device opened and read, the run would not end, and the time limit
        // inside compute would fail the test.
        compute(widget, path(left), path(right));
        QCOMPARE(shown(widget).left, shownLeft);
        QCOMPARE(shown(widget).right, shownRight);
        QCOMPARE(shown(widget).verdict, "");
        QCOMPARE(shown(widget).status, QString(status).replace("%fifo", fifo).replace("%folder", files.dir.path()));
        QVERIFY(finished.isEmpty());
    }

    // A large file is digested in the background: the status tells how far it has come, Cancel
    // stops it, and the digests shown before stay as they were.
    void cancelKeepsTheEarlierDigests()
    {
        Files files;
        const QString big = sparseTestFile(files.dir, "big.bin", 64LL * 1024 * 1024 * 1024);
        if (big.isEmpty())
            QSKIP("this file system cannot hold sparse files");
        ChecksumWidget widget;
        compute(widget, files.a, files.c);
        // Taken before the left path is changed, so the checks at the end cover both steps:
        // neither the new path nor the cancelled run may drop the digests on show.
        const Shown before = shown(widget);
        QCOMPARE(before.verdict, "Checksums differ");
        QPushButton* cancel = pushButton(widget, "Cancel");
        QVERIFY(cancel);
        // Cancel can be clicked only while a run is going; this is checked before, during and
        // after it.
        QVERIFY(!cancel->isEnabled());

        QSignalSpy finished(&widget, &ChecksumWidget::comparisonFinished);
        ChecksumProbe(widget).pathEdit(Side::Left)->setText(big);
        widget.onCompute();
        QVERIFY(widget.isComputing());
        QVERIFY(cancel->isEnabled());
        // Waits for a percentage, so that the click comes while the big file is being read.
        QTRY_VERIFY(shown(widget).status.startsWith("Computing SHA-256... ") && shown(widget).status.endsWith("%"));
        cancel->click();
        // Read right after the click, with no event loop in between: the text has to change at
        // once and not when the run has ended.
        QCOMPARE(shown(widget).status, "Cancelling...");
        QVERIFY(computed(widget));
        QCOMPARE(shown(widget).status, "Checksum cancelled");
        QCOMPARE(shown(widget).left, before.left);
        QCOMPARE(shown(widget).right, before.right);
        QCOMPARE(shown(widget).verdict, before.verdict);
        QVERIFY(!cancel->isEnabled());
        QVERIFY(finished.isEmpty());
    }

    // Closing the tab mid-run stops the digest at its next block and waits for it; what the run
    // would still deliver reaches nobody.
    void closingDuringARunStopsIt()
    {
        Files files;
        const QString big = sparseTestFile(files.dir, "big.bin", 64LL * 1024 * 1024 * 1024);
        if (big.isEmpty())
            QSKIP("this file system cannot hold sparse files");
        // On the heap, so that the test itself picks the moment of destruction, in the middle of
        // the run.
        auto* widget = new ChecksumWidget;
        ChecksumProbe(*widget).pathEdit(Side::Left)->setText(big);
        widget->onCompute();
        // If the run had ended by now, the delete below would prove nothing.
        QVERIFY(widget->isComputing());
        delete widget; // waits for the run's thread
        // The thread has ended, so an outcome it posted is queued: delivered now, it finds nobody.
        QCoreApplication::sendPostedEvents();
    }

    // The two digests are read digit by digit against each other: one fixed-width font, one
    // column, behind captions of one width; and no button's text touches its frame.
    void digestsLineUp()
    {
        Files files;
        ChecksumWidget widget;
        widget.resize(900, 300);
        // Positions and widths are settled by the layout once the window is shown, so they are
        // measured only after it has been exposed.
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Two different digests of equal length, 64 hex digits each, so their widths can be
        // compared further down.
        compute(widget, files.a, files.c);
        const ChecksumProbe probe(widget);
        QLabel* left = probe.result(Side::Left);
        QLabel* right = probe.result(Side::Right);
        // Every character a digest may hold takes the same width. Asked of the glyphs, not of the
        // font's own flag: some monospace fonts (Noto Sans Mono) do not set it.
        for (QLabel* digest : {left, right}) {
            const QFontMetrics glyphs(digest->font());
            for (const QChar c : QStringLiteral("0123456789abcdefABCDEF: "))
                QCOMPARE(glyphs.horizontalAdvance(c), glyphs.horizontalAdvance(QLatin1Char('0')));
        }
        // Mapped to the widget, because x() alone is relative to each label's own parent.
        QCOMPARE(left->mapTo(&widget, QPoint(0, 0)).x(), right->mapTo(&widget, QPoint(0, 0)).x());
        // "Right" is a longer word than "Left", so equal widths do not come from the texts
        // themselves.
        QCOMPARE(probe.caption(Side::Left)->width(), probe.caption(Side::Right)->width());
        const QFontMetrics metrics(left->font());
        QCOMPARE(metrics.horizontalAdvance(left->text()), metrics.horizontalAdvance(right->text()));

        for (QPushButton* button : widget.findChildren<QPushButton*>()) {
            // What is left of the button's width beside its text. At least 24 pixels are asked
            // for, 12 on each side: a text 60 pixels wide needs a button of 84 or more.
            const int room = button->width() - button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(room >= 2 * 12, qPrintable(button->text()));
        }
    }

    void bothPathsEmpty()
    {
        ChecksumWidget widget;
        QSignalSpy titles(&widget, &ChecksumWidget::tabTitleChanged);
        // A box that holds nothing but a blank counts as empty, so no run starts and no title is
        // sent.
        compute(widget, " ", "");
        QCOMPARE(shown(widget).status, "Select at least one file");
        QCOMPARE(shown(widget).left, "Left: —");
        QVERIFY(titles.isEmpty());
    }

    void copyTakesOnlyADigest()
    {
        Files files;
        ChecksumWidget widget;
        // A known text to begin with, since the clipboard is shared with other tests and perhaps
        // the desktop. It shows whether a copy took place.
        QGuiApplication::clipboard()->setText("untouched");
        // Both sides show a dash here, and a dash is not a digest to copy.
        widget.onCopyLeft();
        widget.onCopyRight();
        QCOMPARE(QGuiApplication::clipboard()->text(), "untouched");

        ChecksumProbe(widget).algorithmCombo()->setCurrentIndex(3);
        // Gives one side of each kind in a single run: a digest on the left and "error" on the
        // right, whose text must not be copied either.
        compute(widget, files.a, files.missing);
        widget.onCopyRight();
        QCOMPARE(QGuiApplication::clipboard()->text(), "untouched");
        widget.onCopyLeft();
        // The digits alone, without the caption that stands before them in the tool.
        QCOMPARE(QGuiApplication::clipboard()->text(), "352441C2");
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("dropped"); // names in the fixture folder, or full URLs
        QTest::addColumn<QString>("left");

        QTest::newRow("a file is taken and computed") << QStringList{"a.txt"} << "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
        // "." joined to the fixture folder's path is the folder itself.
        QTest::newRow("a folder is not taken") << QStringList{"."} << "Left: —";
        QTest::newRow("a remote URL is not taken") << QStringList{"https://example.org/a.txt"} << "Left: —";
        // The second item is a good file, yet nothing is taken, because the folder in front of it
        // decides.
        QTest::newRow("only the first item is looked at") << QStringList{".", "a.txt"} << "Left: —";
    }

    void drops()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QString, left);

        Files files;
        ChecksumWidget widget;
        QList<QUrl> urls;
        // An item with "://" is used as a full URL; the rest become local file URLs inside the
        // fixture folder.
        for (const QString& item : dropped)
            urls << (item.contains("://") ? QUrl(item) : QUrl::fromLocalFile(files.dir.filePath(item)));
        dropOn(ChecksumProbe(widget).pathEdit(Side::Left), urls);
        // onCompute is not called in this test: the drop itself has to start the run.
        QVERIFY(computed(widget));
        QCOMPARE(shown(widget).left, left);
        // The box has to be empty exactly when no digest is shown, so a refused drop leaves no
        // path behind.
        QCOMPARE(ChecksumProbe(widget).pathEdit(Side::Left)->text().isEmpty(), left == "Left: —");
    }
};

// Unlike the guiless main, this one makes a full application object, which widgets, fonts and the
// clipboard need.
QTEST_MAIN(TestChecksumWidget)
#include "tst_checksumwidget.moc"
