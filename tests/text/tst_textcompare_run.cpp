// The text compare tab's compare cycle, driven on small files: what a new tab shows, a full
// compare with its summary, title and signals, the checks on the path fields, cancelling, stale
// results and files changed on disk.

#include "TextCompareProbe.h"

#include "session/TextOptionsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>

namespace {

// A file of `size` bytes that starts with lines of text and is a hole after them: quick to make
// and long to compare, and not taken for binary data, which its start decides.
QString textStartedSparseFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    // An empty path stands for failure here and in the result, so a caller needs just one
    // isEmpty() check.
    const QString path = sparseTestFile(dir, name, size);
    QFile file(path);
    // ReadWrite keeps the bytes and the length the file already has; WriteOnly alone would cut it
    // to nothing and lose the size asked for.
    if (path.isEmpty() || !file.open(QIODevice::ReadWrite))
        return QString();
    const QByteArray line("a line of text\n");
    // The line is 15 bytes, so 65536 / 15 gives 4369 copies, 65535 bytes in all, written over the
    // start of the file. For a `size` of at least that much the length stays the same and the rest
    // remains a hole.
    return file.write(line.repeated(64 * 1024 / line.size())) > 0 ? path : QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, once for each row of the matching
// `_data` slot, with init() and cleanup() around each run. One object serves them all, so files in
// `dir` and stored text defaults outlive the test that made them. A test that needs another
// starting state has to set it up, and one that alters the defaults has to put them back.
class TestTextCompareRun : public QObject
{
    Q_OBJECT

private slots:
    // A new guard for each row starts with an empty title list, so a dialog is charged to the row
    // in which it appeared.
    void init() { unexpected = std::make_unique<UnexpectedDialogs>(); }
    // A failed comparison in cleanup() fails the row that has just run, so a test need not check
    // for stray dialogs itself. The guard must still exist here, which is why init() replaces it
    // and no test resets it.
    void cleanup() { QCOMPARE(unexpected->titles, QStringList()); }
    void newTabIsReadyAndLocked();
    void minorFollowsTheStoredDefaults_data();
    void minorFollowsTheStoredDefaults();
    void comparesTwoFiles_data();
    void comparesTwoFiles();
    void choosersFollowTheFiles_data();
    void choosersFollowTheFiles();
    void formatBarsShowOnlyWhatWasRead();
    void aMissingSideLeavesItsFormatBlank_data();
    void aMissingSideLeavesItsFormatBlank();
    void aFailedCompareLeavesTheFormatBarsAsTheyWere_data();
    void aFailedCompareLeavesTheFormatBarsAsTheyWere();
    void reloadOfAFileThatIsGoneSaysSo_data();
    void reloadOfAFileThatIsGoneSaysSo();
    void firstCompareDecodesEachSide();
    void refusesWhatItCannotCompare_data();
    void refusesWhatItCannotCompare();
    void acceptsAFileAtTheSizeLimit();
    void cancelKeepsThePreviousResult();
    void closingDuringARunLeavesTheWorkerToEnd();
    void swapDuringARunComparesTheSwappedPair();
    void ignoresStaleResults();
    void asksAboutFilesChangedOnDisk_data();
    void asksAboutFilesChangedOnDisk();
    void asksAboutAChangedFileOnlyWhereTheAnswerMatters_data();
    void asksAboutAChangedFileOnlyWhereTheAnswerMatters();

private:
    // Writes into the shared folder and returns the full path. Calling it again with the same name
    // replaces the content, which is how the tests below change a file behind the widget's back
    // after a compare.
    QString file(const char* name, const QByteArray& bytes)
    {
        return writeTestFile(dir, QString::fromLatin1(name), bytes);
    }
    // Lives as long as the test object, so names are shared between tests and rows. Tests that
    // delete their files or put odd things beside them use a folder of their own instead.
    QTemporaryDir dir;
    std::unique_ptr<UnexpectedDialogs> unexpected;
};

void TestTextCompareRun::newTabIsReadyAndLocked()
{
    // No path is set and no compare is started, so everything checked below is the state the
    // constructor leaves.
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QCOMPARE(probe.status(), QStringLiteral("Ready"));
    QVERIFY(probe.showAllButton()->isChecked());
    QVERIFY(probe.pane(Side::Left)->isReadOnly());
    QVERIFY(probe.pane(Side::Right)->isReadOnly());
    for (const Side side : kBothSides) {
        QVERIFY(!probe.saveButton(side)->isEnabled());
        QVERIFY(!probe.copyButton(otherSide(side))->isEnabled());
        // The format bars are blank whatever the stored defaults say: nothing has been read.
        for (QComboBox* combo : {probe.encodingCombo(side), probe.eolCombo(side), probe.typeCombo(side)}) {
            // An index of -1 is Qt's "nothing selected". The text alone would not prove it, since
            // an entry with an empty label would read the same.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->currentText(), QString());
        }
    }
    QVERIFY(probe.findBar()->isHidden());
}

void TestTextCompareRun::minorFollowsTheStoredDefaults_data()
{
    QTest::addColumn<bool>("ignoreWhitespace");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("ignoreLineEndings");
    QTest::addColumn<bool>("ignoreBlankLines");
    // The button is expected to be checked only in the row where all four kinds of difference are
    // ignored; a single kind that counts, as in the other two rows, leaves it unchecked.
    QTest::addColumn<bool>("minorChecked");
    QTest::newRow("all four ignored") << true << true << true << true << true;
    QTest::newRow("blank lines count") << true << true << true << false << false;
    QTest::newRow("case counts") << true << false << true << true << false;
}

void TestTextCompareRun::minorFollowsTheStoredDefaults()
{
    QFETCH(bool, ignoreWhitespace);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, ignoreLineEndings);
    QFETCH(bool, ignoreBlankLines);
    QFETCH(bool, minorChecked);
    // The settings hold each choice in two forms, "important" or "compare" flags and "ignore"
    // flags with the opposite sense, and both are set so that they agree. For "case counts",
    // ignoreCase is false, so importantCharacterCase becomes true. The one whitespace choice
    // drives three important flags: leading, embedded and trailing.
    TextSessionSettings stored;
    stored.importantLeadingWhitespace = !ignoreWhitespace;
    stored.importantEmbeddedWhitespace = !ignoreWhitespace;
    stored.importantTrailingWhitespace = !ignoreWhitespace;
    stored.importantCharacterCase = !ignoreCase;
    stored.compareLineEndings = !ignoreLineEndings;
    stored.ignoreWhitespace = ignoreWhitespace;
    stored.ignoreCase = ignoreCase;
    stored.ignoreLineEndings = ignoreLineEndings;
    stored.ignoreBlankLines = ignoreBlankLines;
    // Has to come before the widget is built, because the button is read straight after
    // construction, with no compare in between.
    saveTextDefaults(stored);

    TextCompareWidget widget;
    QCOMPARE(TextCompareWidgetTest(widget).minorButton()->isChecked(), minorChecked);
    // Puts the built-in defaults back for the tests that follow: the CR LF row of
    // comparesTwoFiles(), for one, expects line endings to count.
    saveTextDefaults(TextSessionSettings());
}

void TestTextCompareRun::comparesTwoFiles_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    // When false, no right file is made and the `right` column is not used.
    QTest::addColumn<bool>("rightExists");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("title");

    // "value = 1" against "value = 2" is one modified line and "epsilon" is one added line. The
    // equal "gamma" stands between them, so the 2 changed lines make 2 blocks and not one.
    QTest::newRow("one changed, one removed, one added")
        << QByteArray("alpha\nvalue = 1\ngamma\ndelta\n")
        << QByteArray("alpha\nvalue = 2\ngamma\nepsilon\ndelta\n") << true
        << QStringLiteral("Compare done: 2 changed line(s) in 2 block(s) (added 1, removed 0, modified 1) | "
                          "Left: 4 lines, Right: 5 lines")
        << QStringLiteral("left.txt <-> right.txt");
    // The only row with 0 blocks, so it is also the one that skips the navigator check in the test
    // body.
    QTest::newRow("identical") << QByteArray("same\ntext\n") << QByteArray("same\ntext\n") << true
                               << QStringLiteral("Compare done: 0 changed line(s) in 0 block(s) (added 0, "
                                                 "removed 0, modified 0) | Left: 2 lines, Right: 2 lines")
                               << QStringLiteral("left.txt <-> right.txt");
    // Line endings count by default: lines that differ in their breaks alone are changed.
    QTest::newRow("CR LF against LF") << QByteArray("same\r\ntext\r\n") << QByteArray("same\ntext\n") << true
                                      << QStringLiteral("Compare done: 2 changed line(s) in 1 block(s) (added 0, "
                                                        "removed 0, modified 2) | Left: 2 lines, Right: 2 lines")
                                      << QStringLiteral("left.txt <-> right.txt");
    // Pins the singular "1 line" in the status; the other rows have the plural, which is also used
    // for 0 lines.
    QTest::newRow("one line each")
        << QByteArray("value = 1\n") << QByteArray("value = 2\n") << true
        << QStringLiteral("Compare done: 1 changed line(s) in 1 block(s) (added 0, removed 0, modified 1) | "
                          "Left: 1 line, Right: 1 line")
        << QStringLiteral("left.txt <-> right.txt");
    // A missing side is compared as if it had no lines: the three left lines count as removed, in
    // one block, and the title still names the missing file.
    QTest::newRow("right side missing")
        << QByteArray("one\ntwo\nthree\n") << QByteArray() << false
        << QStringLiteral("Compare done: 3 changed line(s) in 1 block(s) (added 0, removed 3, modified 0) | "
                          "Left: 3 lines, Right: 0 lines")
        << QStringLiteral("left.txt <-> right.txt");
}

void TestTextCompareRun::comparesTwoFiles()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(bool, rightExists);
    QFETCH(QString, summary);
    QFETCH(QString, title);
    const QString leftPath = file("left.txt", left);
    QString rightPath = dir.filePath(QStringLiteral("right.txt"));
    // An earlier row leaves its right.txt in the shared folder; without this the "right side
    // missing" row would find it and compare two files.
    QFile::remove(rightPath);
    if (rightExists)
        rightPath = file("right.txt", right);

    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // Both spies are in place before the compare starts, so the counts below cover the whole
    // cycle: one title and one finished signal, no more.
    QSignalSpy titles(&widget, &TextCompareWidget::tabTitleChanged);
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    QVERIFY(probe.compare(leftPath, rightPath));

    QCOMPARE(probe.status(), summary);
    // The navigator counts the blocks the status line names.
    const QString blocks = summary.section(QStringLiteral(" in "), 1).section(QLatin1Char(' '), 0, 0);
    // For "... in 2 block(s) (added 1, ..." the first section() call keeps what follows " in " and
    // the second keeps the text before the first space, which gives "2". With "0" there is no
    // difference to step to, so the check is left out.
    if (blocks != QLatin1String("0")) {
        probe.controller().onNextDiff();
        QCOMPARE(probe.status(), QStringLiteral("Diff 1/%1").arg(blocks));
    }
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), title);
    QCOMPARE(finished.count(), 1);
    // The signal carries the left path and then the right one, and the right one is reported even
    // when that file does not exist.
    QCOMPARE(finished.at(0).at(0).toString(), leftPath);
    QCOMPARE(finished.at(0).at(1).toString(), rightPath);
    QVERIFY(probe.header().startsWith(QStringLiteral("Left: ")));
    // Both panes show one row for each compared row, whatever the files' own line counts. In the
    // first data row the left file has 4 lines and the right one 5, yet the panes must come out
    // equally long to stay aligned.
    QCOMPARE(probe.shownRowCount(Side::Left), int(probe.rows().size()));
    QCOMPARE(probe.shownRowCount(Side::Right), int(probe.rows().size()));
    // No busy cursor may be left on Qt's override stack after a run, or the whole application
    // would keep showing it.
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextCompareRun::choosersFollowTheFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnding");
    // The length is given because the bytes contain zeros, where a plain C string would end: 2
    // bytes of mark and 6 characters of 2 bytes make 14. The literal is split after \xfe because a
    // hex escape takes in every hex digit that follows, and "a" is one.
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xff\xfe"
                                                       "a\0\r\0\n\0b\0\r\0\n\0",
                                                       14)
                                         << QStringLiteral("UTF-16 LE") << QStringLiteral("PC");
    // 0xE9 followed by a line break is not valid UTF-8, so the side has to be shown as the
    // single-byte encoding.
    QTest::newRow("ANSI bytes") << QByteArray("caf\xe9\n") << QStringLiteral("Windows-1252")
                                << QStringLiteral("Unix");
    // The same word as in the row above, but here é is the valid UTF-8 pair C3 A9.
    QTest::newRow("UTF-8, Unix") << QByteArray("caf\xc3\xa9\nx\n") << QStringLiteral("UTF-8")
                                 << QStringLiteral("Unix");
    // Two CR LF breaks and one LF: the box names a single style, PC. The first break and the
    // majority are both CR LF here, so either way of choosing gives this result.
    QTest::newRow("mixed endings")
        << QByteArray("a\r\nb\nc\r\n") << QStringLiteral("ASCII") << QStringLiteral("PC");
    // Each line ends in a lone CR; it has to count as a line break of its own and not as half of a
    // CR LF.
    QTest::newRow("Mac endings") << QByteArray("a\rb\r") << QStringLiteral("ASCII")
                                 << QStringLiteral("Mac");
}

void TestTextCompareRun::choosersFollowTheFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnding);
    const QString left = file("chooser.txt", bytes);
    // Differs from the left file in suffix and, in most rows, in line ending, so a box filled from
    // the wrong side would show.
    const QString right = file("other.py", "x\n");

    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    QCOMPARE(probe.encodingCombo(Side::Left)->currentText(), encoding);
    QCOMPARE(probe.eolCombo(Side::Left)->currentText(), lineEnding);
    QCOMPARE(probe.eolCombo(Side::Right)->currentText(), QStringLiteral("Unix"));
    // The file types follow the suffixes.
    QCOMPARE(probe.typeCombo(Side::Left)->currentData().toString(), QStringLiteral("txt"));
    QCOMPARE(probe.typeCombo(Side::Right)->currentData().toString(), QStringLiteral("py"));
}

// A pair that is offered to the hex compare is not read: the format bars stay blank until a
// pair is, and then show what was read.
void TestTextCompareRun::formatBarsShowOnlyWhatWasRead()
{
    // The length is explicit because of the zero bytes: 6 bytes of data and the 6 letters of
    // "binary" make 12.
    const QString binary = file("data.bin", QByteArray("\x01\x02\0\0\xff\0binary", 12));
    const QString text = file("notes.txt", "one\ntwo\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // The fields are filled and onCompare() is called directly, as this pair is turned away: the
    // status is read as soon as the call returns, with no run to wait for.
    widget.pathEdit(Side::Left)->setText(binary);
    widget.pathEdit(Side::Right)->setText(text);
    widget.onCompare();
    QVERIFY2(probe.status().contains(QStringLiteral("Open in hex compare")), qPrintable(probe.status()));
    for (const Side side : kBothSides) {
        for (QComboBox* combo : {probe.encodingCombo(side), probe.eolCombo(side), probe.typeCombo(side)})
            QCOMPARE(combo->currentText(), QString());
    }
    // The same widget then compares a readable pair, which shows that the earlier refusal does not
    // keep the boxes blank for good.
    QVERIFY(probe.compare(text, text));
    for (const Side side : kBothSides) {
        QCOMPARE(probe.encodingCombo(side)->currentText(), QStringLiteral("ASCII"));
        QCOMPARE(probe.eolCombo(side)->currentText(), QStringLiteral("Unix"));
        QCOMPARE(probe.typeCombo(side)->currentData().toString(), QStringLiteral("txt"));
    }
}

void TestTextCompareRun::aMissingSideLeavesItsFormatBlank_data()
{
    QTest::addColumn<bool>("leftMissing");
    QTest::newRow("right missing") << false;
    QTest::newRow("left missing") << true;
}

// The side that was read shows its format; the missing one shows none, not the other side's
// encoding and line ending nor a type guessed from its name. A later compare that reads it fills
// its boxes.
void TestTextCompareRun::aMissingSideLeavesItsFormatBlank()
{
    QFETCH(bool, leftMissing);
    const QString present = file("present.py", "x = 1\n");
    // Has the same folder and suffix as the file that exists, so a type guessed from the name
    // would be "py" and would show up in the box that must stay blank.
    const QString missing = QFileInfo(present).absolutePath() + QStringLiteral("/missing.py");
    const Side gone = leftMissing ? Side::Left : Side::Right;
    const Side read = otherSide(gone);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // The pair is turned round with the row, so the missing file is on the side called `gone` and
    // each side is tested in both roles.
    QVERIFY(leftMissing ? probe.compare(missing, present) : probe.compare(present, missing));
    QVERIFY2(probe.header().contains(QStringLiteral("Missing")), qPrintable(probe.header()));
    for (QComboBox* combo : {probe.encodingCombo(gone), probe.eolCombo(gone), probe.typeCombo(gone)})
        QCOMPARE(combo->currentText(), QString());
    QCOMPARE(probe.encodingCombo(read)->currentText(), QStringLiteral("ASCII"));
    QCOMPARE(probe.eolCombo(read)->currentText(), QStringLiteral("Unix"));
    QCOMPARE(probe.typeCombo(read)->currentData().toString(), QStringLiteral("py"));

    QVERIFY(probe.compare(present, present));
    for (const Side side : kBothSides) {
        QCOMPARE(probe.encodingCombo(side)->currentText(), QStringLiteral("ASCII"));
        QCOMPARE(probe.typeCombo(side)->currentData().toString(), QStringLiteral("py"));
    }
}

void TestTextCompareRun::aFailedCompareLeavesTheFormatBarsAsTheyWere_data()
{
    // A keyword that the if chain in the test body matches; "binary" has no branch of its own and
    // is handled by the final else.
    QTest::addColumn<QString>("change");
    QTest::newRow("the right file deleted") << QStringLiteral("delete right");
    QTest::newRow("the left file deleted") << QStringLiteral("delete left");
    QTest::newRow("a right path that names no file") << QStringLiteral("mistype right");
    QTest::newRow("neither path names a file") << QStringLiteral("mistype both");
    QTest::newRow("a folder on the right") << QStringLiteral("folder");
    QTest::newRow("a named pipe on the right") << QStringLiteral("pipe");
    QTest::newRow("a file over the size limit on the right") << QStringLiteral("too large");
    QTest::newRow("a binary file on the right") << QStringLiteral("binary");
}

// After a compare has filled the format bars, a compare that fails, or that finds a side gone and
// compares against nothing there (which the user takes for a failed compare), leaves every box as
// it was: nothing was read to show instead.
void TestTextCompareRun::aFailedCompareLeavesTheFormatBarsAsTheyWere()
{
    QFETCH(QString, change);
    // A folder for this row alone: the rows delete files and create a pipe and an oversized file,
    // which must not reach other tests through the shared one.
    QTemporaryDir own;
    const QString left = writeTestFile(own, QStringLiteral("kept.py"), "x = 1\n");
    // Chosen to differ from the left file in type, encoding and line ending alike, so that a box
    // which is cleared, swapped or filled from the other side cannot look unchanged. The 8 bytes
    // are a mark of 2 and three characters of 2.
    const QString right =
        writeTestFile(own, QStringLiteral("kept.txt"), QByteArray("\xff\xfe" "a\0\r\0\n\0", 8));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    // Reads the boxes anew at each call, left side first and then right, each as type, encoding
    // and line ending.
    const auto shown = [&probe] {
        QStringList texts;
        for (const Side side : kBothSides)
            texts << probe.typeCombo(side)->currentText() << probe.encodingCombo(side)->currentText()
                  << probe.eolCombo(side)->currentText();
        return texts;
    };
    const QStringList before = shown();
    // Fixes the starting point in words. Comparing only before and after would also pass if the
    // boxes had been blank all along.
    QCOMPARE(before, (QStringList{"Python script", "ASCII", "Unix", "Everything else", "UTF-16 LE", "PC"}));

    PerSide<QString> paths{left, right};
    if (change == QLatin1String("delete right")) {
        QVERIFY(QFile::remove(right));
    } else if (change == QLatin1String("delete left")) {
        QVERIFY(QFile::remove(left));
    } else if (change == QLatin1String("mistype right")) {
        // Only the right name is wrong, so one side can still be read; with "mistype both" neither
        // can.
        paths[Side::Right] = own.filePath(QStringLiteral("kept.tx"));
    } else if (change == QLatin1String("mistype both")) {
        paths = {own.filePath(QStringLiteral("kept.p")), own.filePath(QStringLiteral("kept.tx"))};
    } else if (change == QLatin1String("folder")) {
        paths[Side::Right] = own.path();
    } else if (change == QLatin1String("pipe")) {
        paths[Side::Right] = own.filePath(QStringLiteral("pipe"));
        // Opening a pipe for reading normally waits until something opens it for writing, and
        // nothing does here. The row therefore also shows that the compare does not get stuck on
        // such a path.
        QCOMPARE(::mkfifo(QFile::encodeName(paths[Side::Right]).constData(), 0600), 0);
    } else if (change == QLatin1String("too large")) {
        // One byte over the limit, as a sparse file, so the size costs next to no disk space or
        // time.
        paths[Side::Right] = sparseTestFile(own, QStringLiteral("large.txt"), kMaxCompareFileBytes + 1);
        QVERIFY(!paths[Side::Right].isEmpty());
    } else {
        paths[Side::Right] = writeTestFile(own, QStringLiteral("data.bin"), QByteArray("\x01\x02\0\0\xff\0bin", 9));
    }
    // The result is ignored on purpose: some rows are refused, while one with a single missing
    // side may complete. What counts is the boxes afterwards.
    probe.compare(paths[Side::Left], paths[Side::Right]);
    QCOMPARE(shown(), before);
}

void TestTextCompareRun::reloadOfAFileThatIsGoneSaysSo_data()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("Reload left") << true;
    QTest::newRow("Reload right") << false;
}

// Reloading a side whose file was deleted keeps what the tab shows, and says why nothing was read.
void TestTextCompareRun::reloadOfAFileThatIsGoneSaysSo()
{
    QFETCH(bool, left);
    // The test deletes one of its files, so it keeps them out of the shared folder.
    QTemporaryDir own;
    const PerSide<QString> paths{writeTestFile(own, QStringLiteral("one.txt"), "one\n"),
                                 writeTestFile(own, QStringLiteral("two.txt"), "two\n")};
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(paths[Side::Left], paths[Side::Right]));
    const Side gone = left ? Side::Left : Side::Right;
    // Taken before the file is deleted, as the text the pane must still have after the reload. The
    // check on "one" or "two" makes sure it is the real content and not an empty pane that would
    // trivially stay the same.
    const QString shown = probe.shownText(gone);
    QVERIFY(shown.contains(left ? QLatin1String("one") : QLatin1String("two")));
    QVERIFY(QFile::remove(paths[gone]));
    const auto* reload = widget.findChild<QToolButton*>(QStringLiteral("textReloadMenuBtn"));
    QVERIFY(reload && reload->menu());
    // The action is found by its visible text. If the text were changed, nothing would be
    // triggered and the status check below would fail, so the loop needs no check of its own.
    for (QAction* action : reload->menu()->actions()) {
        if (action->text() == (left ? QLatin1String("Reload left") : QLatin1String("Reload right")))
            action->trigger();
    }
    QVERIFY(probe.waitIdle());
    QCOMPARE(probe.status(), QStringLiteral("Nothing to reload: no file at %1").arg(paths[gone]));
    QCOMPARE(probe.shownText(gone), shown);
}

// The first compare of a new tab reads each side in the encoding found for it, not as UTF-8.
void TestTextCompareRun::firstCompareDecodesEachSide()
{
    const QString text = QStringLiteral("中文 ok\nsecond é\n");
    // QString holds UTF-16 units of 2 bytes, so size() * 2 is the byte count. The units are taken
    // in the machine's own byte order, which matches the FF FE mark on a little-endian machine.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString left = file("utf16.txt", QByteArray("\xff\xfe", 2) + utf16);
    // 中文 ok / second é in GB18030.
    const QString right = file("gb.txt", QByteArray("\xd6\xd0\xce\xc4 ok\nsecond \xa8\xa6\n"));

    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    // Both files hold the same two lines in different encodings, so two Equal rows are possible
    // only if each side was decoded in its own.
    QCOMPARE(probe.rows().size(), 2);
    for (const DiffLine& row : probe.rows())
        QCOMPARE(row.kind, DiffLineKind::Equal);
    // Equal rows could still be equally garbled, so the decoded text is compared as well, one line
    // from each side.
    QCOMPARE(probe.rows().at(0).text[Side::Left], QStringLiteral("中文 ok"));
    QCOMPARE(probe.rows().at(1).text[Side::Right], QStringLiteral("second é"));
    QCOMPARE(probe.encodingCombo(Side::Left)->currentText(), QStringLiteral("UTF-16 LE"));
}

void TestTextCompareRun::refusesWhatItCannotCompare_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    // -1 means that no file is made; from 0 up, a sparse file of that size is put at the left
    // path.
    QTest::addColumn<qint64>("leftSize");
    QTest::addColumn<QString>("message");
    const QString tooLarge =
        QStringLiteral("File too large (limit 50 MB). Use folder compare or split the file first.");
    QTest::newRow("both fields empty") << QStringLiteral("  ") << QString() << qint64(-1)
                                       << QStringLiteral("Select at least one file to compare");
    QTest::newRow("neither file exists")
        << QStringLiteral("missing-a.txt") << QStringLiteral("missing-b.txt") << qint64(-1)
        << QStringLiteral("Neither file exists");
    QTest::newRow("a folder is no file") << QStringLiteral("folder") << QString() << qint64(-1)
                                         << QStringLiteral("Not a file but a folder: %dir/folder");
    // 52428801 is 50 * 1024 * 1024 + 1, the smallest size that must be refused;
    // acceptsAFileAtTheSizeLimit() covers the size one byte below.
    QTest::newRow("one byte over the limit")
        << QStringLiteral("big.txt") << QStringLiteral("small.txt") << qint64(52428801) << tooLarge;
}

void TestTextCompareRun::refusesWhatItCannotCompare()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(qint64, leftSize);
    QFETCH(QString, message);
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    // Blank names go into the field as they are. Joined to the folder they would name the folder
    // itself, and the "both fields empty" row would test something else.
    const auto place = [this](const QString& name) {
        return name.trimmed().isEmpty() ? name : dir.filePath(name);
    };
    if (leftSize >= 0) {
        QVERIFY(!sparseTestFile(dir, left, leftSize).isEmpty());
        // The right file is small and exists, so the size of the left one is the only reason left
        // for a refusal.
        file("small.txt", "x\n");
    }

    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    widget.pathEdit(Side::Left)->setText(place(left));
    widget.pathEdit(Side::Right)->setText(place(right));
    widget.onCompare();
    // %dir stands for the temporary folder, whose path differs from run to run.
    QCOMPARE(probe.status(), QString(message).replace(QLatin1String("%dir"), dir.path()));
    QVERIFY(!probe.busy());
    // Refused before any run began, so no result can follow: nothing waiting is delivered.
    QCOMPARE(probe.generation(), quint64(0));
    // Runs whatever is queued right now, so a result wrongly posted by a refused compare would
    // reach the spy before it is counted.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.count(), 0);
}

void TestTextCompareRun::acceptsAFileAtTheSizeLimit()
{
    // 52428800 is 50 * 1024 * 1024, the largest size accepted. The text at the start keeps the
    // file from being turned away as binary, and its length keeps the run going long enough to be
    // cancelled.
    const QString path = textStartedSparseFile(dir, QStringLiteral("limit.txt"), 52428800);
    QVERIFY(!path.isEmpty());
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.pathEdit(Side::Left)->setText(path);
    // The right field stays empty: one file is enough to start a run.
    widget.onCompare();
    QCOMPARE(probe.status(), QStringLiteral("Comparing..."));
    QVERIFY(probe.busy());
    // While a run is going, the same call cancels it instead of starting another. The test does
    // not return to the event loop between the two calls, so the second one still finds the first
    // run in progress.
    widget.onCompare();
    QCOMPARE(probe.status(), QStringLiteral("Cancelling..."));
    QVERIFY(probe.waitIdle());
    QCOMPARE(probe.status(), QStringLiteral("Compare cancelled"));
}

void TestTextCompareRun::cancelKeepsThePreviousResult()
{
    const QString left = file("keep-left.txt", "one\ntwo\n");
    const QString right = file("keep-right.txt", "one\n2\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    // The pane's text after a completed compare; the cancelled run must leave exactly this behind.
    const QString shown = TextCompareWidgetTest::paneText(probe.pane(Side::Right));
    // Makes the file on disk differ from what was read, which brings up the question answered
    // below and gives the cancelled run new text that would be noticed if it were shown.
    file("keep-right.txt", "entirely\nnew\ntext\n");

    // Created after the first compare, so its finished signal is not counted and 0 is the right
    // number at the end.
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)}); // reload: a run starts
    widget.onCompare();
    QCOMPARE(answers.titles, QStringList{QStringLiteral("External file changed")});
    QTest::keyClick(widget.pathEdit(Side::Right), Qt::Key_Return); // Enter during a run cancels it
    QCOMPARE(probe.status(), QStringLiteral("Cancelling..."));
    QVERIFY(probe.waitIdle());
    // The run's one outcome has arrived (the run is over), and it said cancelled.
    QTRY_COMPARE(probe.status(), QStringLiteral("Compare cancelled"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(TextCompareWidgetTest::paneText(probe.pane(Side::Right)), shown);
    QVERIFY(!QApplication::overrideCursor());
}

// Closing a tab whose compare is running leaves the worker to end on its own: it sees its flag
// at its next step, its thread goes by itself and nothing of it reaches anyone. (That closing
// never waits for a run, even one that ignores its flag, tst_backgroundrun shows with a run
// held at a gate; how soon closing returns, bench_textcompare_window --close.)
void TestTextCompareRun::closingDuringARunLeavesTheWorkerToEnd()
{
    // Long enough that the worker is far from done when the tab closes.
    QByteArray leftText;
    QByteArray rightText;
    // Every seventh line differs, starting with k = 3, 10 and 17, so the 400000 lines hold tens of
    // thousands of separate differences for the worker to go through.
    for (int k = 0; k < 400000; ++k) {
        const QByteArray line = "    value_" + QByteArray::number(k % 5000) + " = compute(" + QByteArray::number(k) + ");\n";
        leftText += line;
        rightText += k % 7 == 3 ? "    changed(" + QByteArray::number(k) + ");\n" : line;
    }
    const QString left = file("closing-left.txt", leftText);
    const QString right = file("closing-right.txt", rightText);

    // On the heap because the test itself destroys it in the middle of the run.
    auto* widget = new TextCompareWidget;
    widget->pathEdit(Side::Left)->setText(left);
    widget->pathEdit(Side::Right)->setText(right);
    widget->onCompare();
    // Refers to the widget, so it must not be used after the delete below; what is needed later is
    // taken out of it first.
    const TextCompareWidgetTest probe(*widget);
    QVERIFY(probe.busy());
    // A QPointer turns null when the thread object is destroyed, so it can still be tested after
    // the widget has gone, where a plain pointer would dangle.
    const QPointer<QThread> worker = probe.compareThread();
    QVERIFY(worker);
    delete widget;
    // The wait processes events, which the thread object may need in order to be deleted, and
    // gives the worker up to 10 seconds to notice that it is no longer wanted.
    QTRY_VERIFY_WITH_TIMEOUT(!worker, 10000);
    // The widget is gone, so nothing could take a busy cursor away later; closing has to have done
    // it.
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextCompareRun::swapDuringARunComparesTheSwappedPair()
{
    const QString left = file("a.txt", "a\n");
    const QString right = file("b.txt", "b\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QSignalSpy titles(&widget, &TextCompareWidget::tabTitleChanged);
    widget.pathEdit(Side::Left)->setText(left);
    widget.pathEdit(Side::Right)->setText(right);
    widget.onCompare();
    // Called while the first run is going: that run is cancelled, and the swapped pair is compared
    // without another call from the test.
    widget.onSwapSides();
    QCOMPARE(probe.status(), QStringLiteral("Cancelling..."));
    QVERIFY(titles.wait(5000));
    // A single title shows that the cancelled run announced nothing; the one that arrived belongs
    // to the swapped pair.
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("b.txt <-> a.txt"));
    QCOMPARE(probe.shownRowText(Side::Left, 0), QStringLiteral("b"));
}

void TestTextCompareRun::ignoresStaleResults()
{
    const QString left = file("stale-left.txt", "x\ny\n");
    const QString right = file("stale-right.txt", "x\nz\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    const QString status = probe.status();
    const QList<DiffLine> rows = probe.rows().toList();
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);

    // One below the generation of the compare just completed, so it names a run that is no longer
    // the current one.
    const quint64 stale = probe.generation() - 1;
    TextCompareOutcome outcome;
    // One added row, where the tab shows two, with its own header and paths that fit the tab.
    // Taking it over by mistake would change the row count and the status and send the finished
    // signal.
    outcome.rows = QList<DiffLine>{DiffLine{DiffLineKind::Added, {QString(), QStringLiteral("new")}, {-1, 1}}};
    outcome.paths = {{left, right}};
    outcome.header = QStringLiteral("stale header");
    outcome.bytes[Side::Right] = SourceBytesFacts{4, {}, {}, false, {}, {}};
    // The slot is called directly with the old number, so the test needs no thread and no lucky
    // timing to produce a late result.
    widget.onTextCompareFinished(stale, std::move(outcome));
    // Messages come in separately from results and must be dropped by the same number; this one
    // would otherwise replace the status.
    probe.deliverMessage(stale, QStringLiteral("Cannot open left file: stale"));
    QCOMPARE(probe.status(), status);
    QCOMPARE(probe.rows().size(), rows.size());
    QCOMPARE(finished.count(), 0);
    QVERIFY(!probe.busy());
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextCompareRun::asksAboutFilesChangedOnDisk_data()
{
    QTest::addColumn<int>("answer");
    // Whether the answer leads to a new compare; only Yes does.
    QTest::addColumn<bool>("compared");
    QTest::newRow("cancel keeps everything") << int(QMessageBox::Cancel) << false;
    QTest::newRow("reload compares the new text") << int(QMessageBox::Yes) << true;
    QTest::newRow("no keeps the text shown") << int(QMessageBox::No) << false;
}

void TestTextCompareRun::asksAboutFilesChangedOnDisk()
{
    QFETCH(int, answer);
    QFETCH(bool, compared);
    const QString left = file("disk-left.txt", "first\n");
    const QString right = file("disk-right.txt", "first\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    const QString status = probe.status();
    // The new text has 29 bytes against 6, so the file differs in length too and the change does
    // not rest on its time stamp alone.
    file("disk-left.txt", "rewritten by another program\n");

    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    // The answer is set up before the key press, because a modal dialog holds up the code that
    // opened it until it is answered.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::StandardButton(answer))});
    QTest::keyClick(widget.pathEdit(Side::Left), Qt::Key_Return);
    QVERIFY(probe.waitIdle());
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(answers.titles, QStringList{QStringLiteral("External file changed")});
    // The question names the side that changed and leaves out the one that did not.
    QVERIFY(answers.texts.at(0).contains(QStringLiteral("Left: disk-left.txt")));
    QVERIFY(!answers.texts.at(0).contains(QStringLiteral("Right:")));
    // Cancel and No both end without a finished signal, so the pane keeps "first" and the status
    // stays as it was.
    QCOMPARE(finished.count(), compared ? 1 : 0);
    if (compared)
        QCOMPARE(probe.shownRowText(Side::Left, 0),
                 QStringLiteral("rewritten by another program"));
    else
        QCOMPARE(probe.shownRowText(Side::Left, 0), QStringLiteral("first"));
    if (!compared)
        QCOMPARE(probe.status(), status);
    // The rest applies to No alone, the answer that keeps text known to be out of date.
    if (answer != QMessageBox::No)
        return;
    // The file is still not what the tab shows: the next compare asks again.
    ModalAnswers again({ModalAnswers::click(QMessageBox::Cancel)});
    widget.onCompare();
    QTRY_VERIFY(again.allAnswered());
    QCOMPARE(again.titles, QStringList{QStringLiteral("External file changed")});
}

// Where the compare reads the files whatever the answer (another file named on one side, edits
// just given up), the question is not asked and the new text is shown.
void TestTextCompareRun::asksAboutAChangedFileOnlyWhereTheAnswerMatters_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another right file") << QStringLiteral("path");
    QTest::newRow("edits given up") << QStringLiteral("edits");
}

void TestTextCompareRun::asksAboutAChangedFileOnlyWhereTheAnswerMatters()
{
    QFETCH(QString, change);
    const QString left = file("only-left.txt", "first\n");
    const QString right = file("only-right.txt", "first\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(left, right));
    // The left file changes in both rows, so the question would be due if the answer made a
    // difference.
    file("only-left.txt", "rewritten by another program\n");
    // Stays empty in the "path" row, where no dialog at all is expected.
    QList<ModalAnswers::Answer> expected;
    if (change == QLatin1String("path")) {
        widget.pathEdit(Side::Right)->setText(file("only-other.txt", "other\n"));
    } else {
        // The panes are read-only until editing is switched on, so without this the key below
        // would change nothing.
        probe.editButton()->setChecked(true);
        QTextCursor cursor(probe.pane(Side::Right)->document()->firstBlock());
        probe.pane(Side::Right)->setTextCursor(cursor);
        QTest::keyClicks(probe.pane(Side::Right), QStringLiteral("x"));
        // The edit may be noticed only after events have run, so the test waits for it; a compare
        // started earlier could miss the question about unsaved changes.
        QTRY_VERIFY(probe.dirty(Side::Right));
        // Discard gives the edit up, after which the files are read again anyway; a second
        // question about the changed file would be pointless.
        expected << ModalAnswers::click(QMessageBox::Discard);
    }
    ModalAnswers answers(expected);
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    widget.onCompare();
    QVERIFY(finished.wait(5000));
    // Compares the whole list of titles, so an "External file changed" question would fail either
    // row even if it came after the expected dialog.
    QCOMPARE(answers.titles, change == QLatin1String("path") ? QStringList() : QStringList{QStringLiteral("Unsaved changes")});
    QCOMPARE(probe.shownRowText(Side::Left, 0), QStringLiteral("rewritten by another program"));
}

// Provides main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTextCompareRun)
#include "tst_textcompare_run.moc"
