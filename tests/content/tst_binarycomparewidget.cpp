/*
 * Drives the hex compare widget through its path fields, buttons, keys and drops, then checks what
 * a user would notice: the status text, button captions, wait cursor and rows shown in the two
 * views. A typical test makes temporary files, lets compareAndWait fill both fields and start the
 * run, and reads the outcome once isComparing() is false. Outcomes come back through the event
 * loop, so code that handles no events still sees the run as going. onCompare() has two meanings:
 * it starts a run when idle and cancels the one in progress, so the order of calls decides what a
 * test exercises.
 */
#include "BinaryCompareProbe.h"
#include "BinaryFixtures.h"
#include "content/BinaryHexView.h"
#include "kit/ToolBarButtons.h"

#include <QApplication>
#include <QEventLoop>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

namespace {

// Tests that fetch a column named status hide this function with their local variable and have to
// call it as ::status.
QString status(const BinaryCompareWidget& widget)
{
    return BinaryCompareProbe(widget).status();
}

// Matches the caption exactly as it is now, so a lookup also checks state: during a run the start
// button reads "Cancel", and a search for "Binary compare" gives null.
QToolButton* button(const BinaryCompareWidget& widget, const QString& text)
{
    for (QToolButton* b : widget.findChildren<QToolButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Two sparse files of zeros, large enough that a compare of them runs long enough to be watched.
struct BigPair
{
    // Declared before the paths because members are initialised in this order and both
    // initialisers use the directory. It removes its files when destroyed, so the pair is made
    // before the widget that reads them and outlives it.
    QTemporaryDir dir;
    QString left;
    QString right;

    explicit BigPair(qint64 size)
        : left(sparseTestFile(dir, "big-left.bin", size)), right(sparseTestFile(dir, "big-right.bin", size))
    {
    }
    // An empty path means that the file could not be made; the tests then skip rather than fail.
    bool made() const { return !left.isEmpty() && !right.isEmpty(); }
};

// Call it on an idle widget, since onCompare() during a run would cancel that run. True means that
// nothing is running any more, which also holds for a refused start, a failure or a cancel;
// callers check the status for the outcome. False means that the run was still going after 10
// seconds.
bool compareAndWait(BinaryCompareWidget& widget, const QString& left, const QString& right)
{
    BinaryCompareProbe(widget).pathEdit(Side::Left)->setText(left);
    BinaryCompareProbe(widget).pathEdit(Side::Right)->setText(right);
    widget.onCompare();
    return QTest::qWaitFor([&] { return !widget.isComparing(); }, 10000);
}

} // namespace

// The tests share no members: each builds its own widget and files, so one can be run alone or
// moved without affecting the others.
class TestBinaryCompareWidget : public QObject
{
    Q_OBJECT

private slots:
    // File names are relative to a directory that exists only once the test runs, so expected
    // texts carry %dir, which the test replaces with the real path.
    void refusedOrFailedStarts_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("status");

        QTest::newRow("no right path") << "a.bin" << "" << "Select two files to compare";
        QTest::newRow("no left path") << "" << "a.bin" << "Select two files to compare";
        QTest::newRow("one byte over the limit")
            << "over.bin" << "a.bin" << "File too large (limit 128 GB). Use folder compare or checksum first";
        // The limit itself is allowed. The missing right file makes the run fail at once, so the
        // row shows that the size check was passed without reading 128 GiB.
        QTest::newRow("exactly the limit passes the check")
            << "limit.bin" << "missing.bin" << "Cannot open right file: %dir/missing.bin (No such file or directory)";
        QTest::newRow("missing left file") << "missing.bin" << "a.bin"
                                           << "Cannot open left file: %dir/missing.bin (No such file or directory)";
        // Refused before anything is opened: /dev/zero would compare as an empty file, and the open
        // of a pipe without a writer would block the run for good.
        const QString special = "Not a regular file (a device, pipe or socket), so it is not opened: ";
        QTest::newRow("an endless device") << "a.bin" << "/dev/zero" << special + "/dev/zero";
        QTest::newRow("a named pipe") << "fifo" << "a.bin" << special + "%dir/fifo";
        QTest::newRow("a folder") << "a.bin" << "." << "Not a file but a folder: %dir/.";
    }

    void refusedOrFailedStarts()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, status);

        QTemporaryDir dir;
        writeTestFile(dir, "a.bin", "abc");
        if (sparseTestFile(dir, "limit.bin", 128 * GiB).isEmpty() || sparseTestFile(dir, "over.bin", 128 * GiB + 1).isEmpty())
            QSKIP("this file system cannot hold sparse files of 128 GiB");
        if (mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) != 0)
            QSKIP("this file system cannot hold named pipes");
        // An empty name stays empty, so the rows without a path leave that field blank instead of
        // naming the directory. Absolute names such as /dev/zero are kept as they are.
        auto path = [&](const QString& name) {
            return name.isEmpty() || name.startsWith('/') ? name : dir.filePath(name);
        };

        BinaryCompareWidget widget;
        QSignalSpy finished(&widget, &BinaryCompareWidget::comparisonFinished);
        QVERIFY(compareAndWait(widget, path(left), path(right)));
        QCOMPARE(::status(widget), QString(status).replace("%dir", dir.path()));
        // A start that is refused or fails must leave the tool as it was when idle: no finished
        // signal, the start caption back and no wait cursor left over.
        QVERIFY(finished.isEmpty());
        QVERIFY(button(widget, "Binary compare"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void finishedCompareTitlesAndReports()
    {
        ThreeDiffs files;
        BinaryCompareWidget widget;
        QSignalSpy titles(&widget, &BinaryCompareWidget::tabTitleChanged);
        QSignalSpy finished(&widget, &BinaryCompareWidget::comparisonFinished);
        QVERIFY(compareAndWait(widget, files.left, files.right));
        // Diffs are counted in rows of 16 bytes: 16000 bytes make 1000 rows, and three differing
        // ones are too few to lift the whole-number rate above 0%.
        QCOMPARE(status(widget), "Compare done: left 16000 bytes, right 16000 bytes, 3 diffs | diff rate: 0%");
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().first().toString(), "x.bin <-> y.bin");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first(), QVariantList({files.left, files.right}));
        QVERIFY(!QApplication::overrideCursor());

        // The views scroll together, whichever one is moved.
        BinaryHexView* left = const_cast<BinaryHexView*>(widget.hexView(Side::Left));
        BinaryHexView* right = const_cast<BinaryHexView*>(widget.hexView(Side::Right));
        // Each view is moved once, to a different row, so a link that works in one direction only
        // fails one of the two checks.
        left->setTopRow(300);
        QCOMPARE(right->topRow(), 300);
        right->setTopRow(120);
        QCOMPARE(left->topRow(), 120);
    }

    // Each letter is one click, n for next and p for previous. Before the first step no diff is
    // current, so either button goes to the first one. After that the ends hold: "nnpp" goes
    // through diffs 1, 2, 1 and stays on 1.
    void navigation_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("row");

        QTest::newRow("next goes to the first") << "n" << "Diff 1/3" << 10LL;
        QTest::newRow("previous also goes to the first") << "p" << "Diff 1/3" << 10LL;
        QTest::newRow("next twice") << "nn" << "Diff 2/3" << 500LL;
        QTest::newRow("next stays on the last") << "nnnn" << "Diff 3/3" << 990LL;
        QTest::newRow("previous stays on the first") << "nnpp" << "Diff 1/3" << 10LL;
    }

    void navigation()
    {
        QFETCH(QString, presses);
        QFETCH(QString, status);
        QFETCH(qint64, row);

        ThreeDiffs files;
        BinaryCompareWidget widget;
        // The views need a real size, because the last check depends on how many rows they can
        // show.
        widget.resize(900, 500);
        widget.show();
        QVERIFY(compareAndWait(widget, files.left, files.right));
        // Clicking the buttons covers their connections as well, which calling onNextDiff()
        // directly would not.
        for (QChar press : presses)
            button(widget, press == 'n' ? "Next" : "Previous")->click();
        QCOMPARE(::status(widget), status);
        for (const BinaryHexView* view : {widget.hexView(Side::Left), widget.hexView(Side::Right)}) {
            QCOMPARE(view->currentRow(), row);
            // The visible rows run from topRow() up to, but not including, topRow() +
            // visibleRows(); the visited row has to be inside that range in both views.
            QVERIFY(view->topRow() <= row && row < view->topRow() + view->visibleRows());
        }
    }

    void identicalFilesHaveNothingToVisit()
    {
        QTemporaryDir dir;
        const QString a = writeTestFile(dir, "a.bin", QByteArray(100, 'q'));
        const QString b = writeTestFile(dir, "b.bin", QByteArray(100, 'q'));
        BinaryCompareWidget widget;
        QVERIFY(compareAndWait(widget, a, b));
        // With an empty diff list a step must change nothing: the status keeps the result text and
        // the current index stays -1.
        widget.onNextDiff();
        widget.onPrevDiff();
        QCOMPARE(status(widget), "Compare done: files are identical");
        QCOMPARE(widget.currentDiff(), -1);
    }

    // A cancel shows "Cancelling..." until the run's own outcome ends it as cancelled; the
    // earlier result stays and can still be walked, and the next run's result arrives as usual.
    void cancelKeepsTheEarlierResult()
    {
        ThreeDiffs files;
        const BigPair big(4 * GiB);
        if (!big.made())
            QSKIP("this file system cannot hold sparse files");

        BinaryCompareWidget widget;
        QSignalSpy finished(&widget, &BinaryCompareWidget::comparisonFinished);
        QVERIFY(compareAndWait(widget, files.left, files.right));
        // Visits the first diff before the cancelled run, so that "Diff 2/3" afterwards proves
        // that the position survived along with the result.
        widget.onNextDiff();

        BinaryCompareProbe(widget).pathEdit(Side::Left)->setText(big.left);
        BinaryCompareProbe(widget).pathEdit(Side::Right)->setText(big.right);
        widget.onCompare();
        // No events have been handled since the start, so the run's outcome cannot have arrived
        // yet, however fast the disk is.
        QVERIFY(widget.isComparing());
        QVERIFY(button(widget, "Cancel"));
        QVERIFY(QApplication::overrideCursor());
        widget.onCompare(); // raises the flag; the run ends through its own outcome
        QCOMPARE(status(widget), "Cancelling...");
        QVERIFY(widget.isComparing());
        QVERIFY(button(widget, "Cancel"));
        QVERIFY(QTest::qWaitFor([&] { return !widget.isComparing(); }, 10000));
        QCOMPARE(status(widget), "Compare cancelled");
        QVERIFY(button(widget, "Binary compare"));
        QVERIFY(!QApplication::overrideCursor());
        // Still the one signal from the first compare: a cancelled run does not report itself as
        // finished.
        QCOMPARE(finished.size(), 1);
        widget.onNextDiff();
        QCOMPARE(status(widget), "Diff 2/3");

        // The sides are swapped so that this run's signal can be told from the first one's by its
        // arguments.
        QVERIFY(compareAndWait(widget, files.right, files.left));
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.last(), QVariantList({files.right, files.left}));
    }

    // A long compare tells the percent of bytes scanned, until a cancel takes the status over;
    // the start button keeps one width through both of its texts, so Previous and Next stay put.
    void progressAndAStillButton()
    {
        const BigPair big(64 * GiB);
        if (!big.made())
            QSKIP("this file system cannot hold sparse files");
        BinaryCompareWidget widget;
        widget.resize(900, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QToolButton* start = button(widget, "Binary compare");
        QToolButton* previous = button(widget, "Previous");
        // Measured while the button is idle, as the reference for the running and the cancelled
        // state.
        const int width = start->width();
        const int previousX = previous->x();
        // The later checks ask only that the width stays the same, which a button too narrow for
        // its caption would also pass.
        QVERIFY(width >= underIconButtonWidth(start));

        BinaryCompareProbe(widget).pathEdit(Side::Left)->setText(big.left);
        BinaryCompareProbe(widget).pathEdit(Side::Right)->setText(big.right);
        widget.onCompare();
        QCOMPARE(start->text(), "Cancel");
        // The pattern demands digits and a percent sign, so the bare "Comparing..." shown at the
        // start does not satisfy it.
        QTRY_VERIFY(QRegularExpression("^Comparing\\.\\.\\. \\d{1,3}%$").match(status(widget)).hasMatch());
        QCOMPARE(start->width(), width);
        QCOMPARE(previous->x(), previousX);

        widget.onCompare();
        QCOMPARE(status(widget), "Cancelling...");
        QVERIFY(QTest::qWaitFor([&] { return !widget.isComparing(); }, 10000));
        QCOMPARE(status(widget), "Compare cancelled");
        QCOMPARE(start->text(), "Binary compare");
        QCOMPARE(start->width(), width);
        QCOMPARE(previous->x(), previousX);
    }

    // The outcome and the progress reach the tool by themselves: the test only runs the event
    // loop as the program does, blocked until something wakes it, with no input event at all.
    void resultArrivesWithoutInput_data()
    {
        QTest::addColumn<qint64>("leftSize");
        QTest::addColumn<qint64>("rightSize");
        QTest::addColumn<QString>("status");
        // 209715200 bytes against none make 209715200 / 16 = 13107200 differing rows. The count
        // and the rate cover them all, although the list used for stepping stops at 2000000.
        QTest::newRow("empty against 200 MB") << 0LL << 200LL * 1024 * 1024
            << "Compare done: left 0 bytes, right 209715200 bytes, 13107200 diffs | diff rate: 100% | diff "
               "list capped at 2000000 for navigation";
        QTest::newRow("two equal files of 256 MiB") << GiB / 4 << GiB / 4 << "Compare done: files are identical";
    }

    void resultArrivesWithoutInput()
    {
        QFETCH(qint64, leftSize);
        QFETCH(qint64, rightSize);
        QFETCH(QString, status);
        QTemporaryDir dir;
        const QString left = sparseTestFile(dir, "left.bin", leftSize);
        const QString right = sparseTestFile(dir, "right.bin", rightSize);
        if (left.isEmpty() || right.isEmpty())
            QSKIP("this file system cannot hold sparse files");
        BinaryCompareWidget widget;
        widget.resize(900, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QSignalSpy finished(&widget, &BinaryCompareWidget::comparisonFinished);
        // A plain loop sleeps until an event wakes it. QTest's waiting helpers keep polling and
        // handling events themselves, which could hide an outcome that fails to wake the program.
        QEventLoop loop;
        // Connected before the start, and the outcome has to arrive inside exec(): a quit() sent
        // to a loop that is not yet running has no effect.
        connect(&widget, &BinaryCompareWidget::comparisonFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a failure ends the test, not the suite
        BinaryCompareProbe(widget).pathEdit(Side::Left)->setText(left);
        BinaryCompareProbe(widget).pathEdit(Side::Right)->setText(right);
        widget.onCompare();
        loop.exec();
        // Tells a real finish from the 30 second timeout, which also ends the loop but leaves this
        // count at 0.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(::status(widget), status);
        QVERIFY(!widget.isComparing());
    }

    // A cancel ends a long run soon, and its outcome too arrives with nobody touching anything.
    void cancelEndsTheRunWithoutInput()
    {
        const BigPair big(64 * GiB);
        if (!big.made())
            QSKIP("this file system cannot hold sparse files");
        BinaryCompareWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        BinaryCompareProbe(widget).pathEdit(Side::Left)->setText(big.left);
        BinaryCompareProbe(widget).pathEdit(Side::Right)->setText(big.right);
        widget.onCompare();
        QEventLoop loop;
        // A cancelled run emits no comparisonFinished, so this timer looks at the widget every 5
        // ms and ends the loop when the awaited state is reached.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, &loop, [&] {
            // The second condition ends the wait if the run stops before showing a percent; the
            // status check after the loop then fails at once instead of after the timeout.
            if (::status(widget).endsWith('%') || !widget.isComparing())
                loop.quit();
        });
        watch.start();
        // Started once for both waits, so the 30 seconds cover the first progress and the cancel
        // together.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec(); // until the first progress shows
        QVERIFY(::status(widget).startsWith("Comparing... "));
        widget.onCompare();
        QCOMPARE(::status(widget), "Cancelling...");
        // The earlier handler stays connected, but "Cancelling..." does not end in a percent sign,
        // so from here on both handlers wait for the run to end.
        connect(&watch, &QTimer::timeout, &loop, [&] {
            if (!widget.isComparing())
                loop.quit();
        });
        loop.exec();
        QCOMPARE(::status(widget), "Compare cancelled");
    }

    // A click gives a hex view the keyboard, and its keys move both views by exact rows.
    void keysScrollBothViews_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("expected"); // "page" rows per page, "last" the last top row
        QTest::newRow("down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << "2";
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << "page";
        // Page down and page up cancel out, so the one key down leaves row 1 on top whatever the
        // page size is.
        QTest::newRow("page down and up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down} << "1";
        QTest::newRow("end") << QList<int>{Qt::Key_End} << "last";
        QTest::newRow("end and up") << QList<int>{Qt::Key_End, Qt::Key_Up} << "last-1";
        QTest::newRow("end and home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "0";
    }

    void keysScrollBothViews()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        ThreeDiffs files;
        BinaryCompareWidget widget;
        widget.resize(900, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QVERIFY(compareAndWait(widget, files.left, files.right));
        BinaryHexView* left = const_cast<BinaryHexView*>(widget.hexView(Side::Left));
        const BinaryHexView* right = widget.hexView(Side::Right);
        // The viewport is the part of a scroll area that receives mouse events, while the keyboard
        // focus goes to the view itself.
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(QApplication::focusWidget(), left);
        // Keys go to whichever widget has the focus rather than to the left view by name, so
        // losing the focus midway would show up.
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // The last top row is the one that still fills the view: with 20 visible rows it would be
        // 1000 - 20 = 980. The page size varies with the font and window, hence the symbolic
        // expectations.
        const qint64 last = 1000 - left->visibleRows();
        const qint64 row = expected == "page" ? left->visibleRows()
                           : expected == "last" ? last
                           : expected == "last-1" ? last - 1
                                                  : expected.toLongLong();
        QCOMPARE(left->topRow(), row);
        QCOMPARE(right->topRow(), row);
    }

    // A run started while another is going: what the older one ends with never shows.
    void staleOutcomesAreDropped_data()
    {
        QTest::addColumn<QString>("olderLeft");
        // The older run compares y.bin with itself and would report identical files, so its
        // outcome cannot be mistaken for the newer run's three diffs.
        QTest::newRow("an older result") << "y.bin";
        QTest::newRow("an older failure") << "missing.bin";
    }

    void staleOutcomesAreDropped()
    {
        QFETCH(QString, olderLeft);
        ThreeDiffs files;
        BinaryCompareWidget widget;
        QSignalSpy finished(&widget, &BinaryCompareWidget::comparisonFinished);
        // The runs are started on the controller because a second onCompare() on the widget would
        // cancel the first run instead of replacing it.
        BinaryCompareController& controller = BinaryCompareProbe(widget).controller();
        controller.run({{files.dir.filePath(olderLeft), files.right}});
        controller.run({{files.left, files.right}});
        QVERIFY(QTest::qWaitFor([&] { return !widget.isComparing(); }, 10000));
        QCOMPARE(status(widget), "Compare done: left 16000 bytes, right 16000 bytes, 3 diffs | diff rate: 0%");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0), QVariantList({files.left, files.right}));
        // The newer result arrives with no diff visited yet, so no row is marked as current.
        QCOMPARE(widget.hexView(Side::Left)->currentRow(), -1);
    }

    void destroyingDuringARunWaitsAndRestoresTheCursor()
    {
        QTemporaryDir dir;
        const QString big = sparseTestFile(dir, "big.bin", 4 * GiB);
        if (big.isEmpty())
            QSKIP("this file system cannot hold sparse files");
        // Made on the heap so that the test can destroy it in the middle of the run.
        auto* widget = new BinaryCompareWidget;
        BinaryCompareProbe(*widget).pathEdit(Side::Left)->setText(big);
        BinaryCompareProbe(*widget).pathEdit(Side::Right)->setText(big);
        widget->onCompare();
        QVERIFY(widget->isComparing());
        delete widget; // waits for the run's thread
        // The override cursor belongs to the whole application, so one left behind would outlast
        // the widget.
        QVERIFY(!QApplication::overrideCursor());
        // The thread has ended, so an outcome it posted is queued: delivered now, it finds nobody.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!QApplication::overrideCursor());
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<bool>("onLeftHalf");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");

        QTest::newRow("one file on the left half") << QStringList{"file:///d/a.bin"} << true << true << "/d/a.bin" << "";
        QTest::newRow("one file on the right half") << QStringList{"file:///d/a.bin"} << false << true << "" << "/d/a.bin";
        // With two or more local files the drop position no longer matters: the first goes left,
        // the second right, and the third is ignored even though the drop is on the right half.
        QTest::newRow("three files fill both sides")
            << QStringList{"file:///d/a.bin", "file:///d/b.bin", "file:///d/c.bin"} << false << true << "/d/a.bin"
            << "/d/b.bin";
        // The remote URL does not count, which leaves one local file, so the half under the
        // pointer decides again.
        QTest::newRow("remote URLs are skipped")
            << QStringList{"https://example.org/x", "file:///d/b.bin"} << true << true << "/d/b.bin" << "";
        QTest::newRow("nothing local is refused") << QStringList{"https://example.org/x"} << true << false << "" << "";
    }

    void drops()
    {
        QFETCH(QStringList, urls);
        QFETCH(bool, onLeftHalf);
        QFETCH(bool, accepted);
        QFETCH(QString, left);
        QFETCH(QString, right);

        BinaryCompareWidget widget;
        widget.resize(800, 400);
        QMimeData data;
        QList<QUrl> list;
        for (const QString& url : urls)
            list << QUrl(url);
        data.setUrls(list);
        // The widget is 800 wide, so these are the two neighbouring points at the border: x = 400
        // still belongs to the left half and 401 to the right.
        const QPoint at(onLeftHalf ? 400 : 401, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &enter);
        // The drag is accepted on entry in every row, even with only remote URLs; whether it is of
        // use is decided at the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so that an accepted state found after delivery can only have been set by
        // handling the drop.
        drop.setAccepted(false);
        QApplication::sendEvent(&widget, &drop);
        QCOMPARE(BinaryCompareProbe(widget).pathEdit(Side::Left)->text(), left);
        QCOMPARE(BinaryCompareProbe(widget).pathEdit(Side::Right)->text(), right);
        // A refused drop leaves the initial status alone, and an accepted one fills the fields but
        // leaves starting the compare to the user.
        QCOMPARE(status(widget), accepted ? "Paths loaded — click Binary compare to start" : "Ready");
        QCOMPARE(drop.isAccepted(), accepted);
        QVERIFY(!widget.isComparing());
    }
};

// The widget tests need a full QApplication for windows, focus and the override cursor, so the
// GUI-less main would not do here.
QTEST_MAIN(TestBinaryCompareWidget)
#include "tst_binarycomparewidget.moc"
