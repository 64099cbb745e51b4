// What a save of a text compare side leaves on disk, byte for byte: the lines the user did not
// touch exactly as they were read (line breaks, carriage returns inside lines, characters the
// pane shows a stand-in for, the final line break, the encoding), the edits mapped back, and the
// old file whole when the write fails or another program changed it meanwhile.

#include "FullDisk.h"
#include "ReadOnlyTarget.h"
#include "TextCompareProbe.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Builds the UTF-16 BE bytes used as input and as expected result, with the byte order mark in
// front even of empty text. Characters outside the basic plane come out as their two surrogates in
// order, since the loop runs over code units.
QByteArray utf16be(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        // The high byte goes first: U+4E0D gives 4E and then 0D.
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

QByteArray utf8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

// Puts the cursor in row `row` at shown column `column` (-1: the row's end) and types `text`; a
// line feed stands for the Return key.
void typeAt(DiffTextEdit* pane, int row, int column, const QString& text)
{
    // Rows are the blocks of the pane's document, counted from 0.
    QTextCursor cursor(pane->document()->findBlockByNumber(row));
    // Moving right by a count does not stop at the end of a row but runs on into the next one, so
    // a column has to lie within its row. Column -1 spares a table from knowing how long the shown
    // row is.
    if (column < 0)
        cursor.movePosition(QTextCursor::EndOfBlock);
    else
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    // The cursor above is a copy; the pane types at its own cursor, so the copy has to be set
    // before the text is typed.
    pane->setTextCursor(cursor);
    typeInto(pane, text);
}

} // namespace

// Each function ending in _data fills the table for the test of the same name, and Qt Test runs
// init and cleanup around each row of that table. A row builds its own widget, so the temporary
// directory and the dialog watcher are the only state the tests share.
class TestTextCompareSave : public QObject
{
    Q_OBJECT

private slots:
    // A new watcher per row, so titles noted in one row cannot fail the next.
    void init() { unexpected = std::make_unique<UnexpectedDialogs>(); }
    // Checked here and not in the tests, so that a dialog which no test expected fails the row
    // even when its own checks passed. The watcher stays alive until the next init replaces it.
    void cleanup() { QCOMPARE(unexpected->titles, QStringList()); }
    void savesExactlyWhatTheUserLeft_data();
    void savesExactlyWhatTheUserLeft();
    void anEncodingPickStaysWithItsFile_data();
    void anEncodingPickStaysWithItsFile();
    void fullDiskKeepsTheFileAndTheEdits();
    void aReadOnlyFileIsRefusedAndSavedElsewhere();
    void asksBeforeOverwritingAFileChangedOnDisk_data();
    void asksBeforeOverwritingAFileChangedOnDisk();
    void aSaveLeavesTheFocusWithTheText_data();
    void aSaveLeavesTheFocusWithTheText();

private:
    // Writes one input file into the shared directory and returns its path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(dir, name, bytes);
    }
    // One directory for the whole run, removed with the test object. Rows of a table reuse the
    // same file names, so each row writes its files before it compares them.
    QTemporaryDir dir;
    std::unique_ptr<UnexpectedDialogs> unexpected;
};

// Each row gives the two files, what is done to them and the exact bytes the saved file must hold
// afterwards. Most pairs differ in a single line, which gives the compare a difference and the
// "copy" action a block to take.
void TestTextCompareSave::savesExactlyWhatTheUserLeft_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    // Empty leaves the compare settings as the widget starts with them.
    QTest::addColumn<QString>("options"); // "minor", "replace" or "unimportant"
    // "none"; "type <row> <column> <text>" (column -1: the end); "copy <row>" from the other
    // side; "swap" or "retype" (the other file in the path field), each followed by "!" typed at
    // the end of the first row.
    QTest::addColumn<QString>("action");
    // Picks the pane that is edited as well as the side that is saved. It stays false for "swap"
    // and "retype", where the left side ends up standing for the right file.
    QTest::addColumn<bool>("saveRight");
    QTest::addColumn<QByteArray>("saved");

    // The LF of the middle line stands between two CR LF breaks, so a save that settled on one
    // kind of break for the whole file would change at least one line.
    const QByteArray mixed("a\r\nb\nc\r\n");
    QTest::newRow("mixed endings, no edit") << mixed << QByteArray("a\r\nB\nc\r\n") << QString()
                                            << QStringLiteral("none") << false << mixed;
    QTest::newRow("mixed endings, edit elsewhere")
        << mixed << QByteArray("a\r\nB\nc\r\n") << QString() << QStringLiteral("type 0 -1 !")
        << false << QByteArray("a!\r\nb\nc\r\n");
    QTest::newRow("mixed endings, edit on the line")
        << mixed << QByteArray("a\r\nB\nc\r\n") << QString() << QStringLiteral("type 1 -1 !")
        << false << QByteArray("a\r\nb!\nc\r\n");
    // The typed line feed splits row 1, whose break is LF. The new line therefore ends in LF too,
    // although two of the file's three breaks are CR LF.
    QTest::newRow("mixed endings, a new line takes its neighbour's")
        << mixed << QByteArray("a\r\nB\nc\r\n") << QString() << QStringLiteral("type 1 -1 \nnew")
        << false << QByteArray("a\r\nb\nnew\nc\r\n");
    // Row 1 is the only difference, so taking it over leaves the left file equal to the right one.
    QTest::newRow("mixed endings, block copy")
        << mixed << QByteArray("a\r\nB\nc\r\n") << QString() << QStringLiteral("copy 1") << false
        << QByteArray("a\r\nB\nc\r\n");

    // Here LF ends the lines and the CR is a character inside the second one: the file has three
    // lines, not four.
    const QByteArray loneCr("one\ntw\ro\nthree\n");
    QTest::newRow("lone CR in an LF file, no edit") << loneCr << QByteArray("one\ntwo\nthree\n")
                                                    << QString() << QStringLiteral("none") << false
                                                    << loneCr;
    QTest::newRow("lone CR in an LF file, edit elsewhere")
        << loneCr << QByteArray("one\ntwo\nthree\n") << QString() << QStringLiteral("type 0 -1 !")
        << false << QByteArray("one!\ntw\ro\nthree\n");
    QTest::newRow("lone CR in an LF file, edit on the line")
        << loneCr << QByteArray("one\ntwo\nthree\n") << QString() << QStringLiteral("type 1 -1 !")
        << false << QByteArray("one\ntw\ro!\nthree\n");
    // The split at shown column 2 leaves the CR with the first half. On disk it then stands right
    // before the new LF, and the rest of the line, "o", follows.
    QTest::newRow("lone CR in an LF file, line split after it")
        << loneCr << QByteArray("one\ntwo\nthree\n") << QString() << QStringLiteral("type 1 2 \n")
        << false << QByteArray("one\ntw\r\no\nthree\n");

    // Without a single LF in the file, the same CR that was content in the rows above is the line
    // break, and it has to be written back as such.
    const QByteArray crOnly("a\rb\rc\r");
    QTest::newRow("CR line breaks, no edit") << crOnly << QByteArray("a\rB\rc\r") << QString()
                                             << QStringLiteral("none") << false << crOnly;
    QTest::newRow("CR line breaks, edit elsewhere")
        << crOnly << QByteArray("a\rB\rc\r") << QString() << QStringLiteral("type 0 -1 !") << false
        << QByteArray("a!\rb\rc\r");
    QTest::newRow("CR line breaks, edit on the line")
        << crOnly << QByteArray("a\rB\rc\r") << QString() << QStringLiteral("type 1 -1 !") << false
        << QByteArray("a\rb!\rc\r");
    QTest::newRow("CR line breaks, block copy")
        << crOnly << QByteArray("a\rB\rc\r") << QString() << QStringLiteral("copy 1") << false
        << QByteArray("a\rB\rc\r");

    // U+2029, U+FDD0 and U+FDD1 would start a new block in the pane, which shows a stand-in.
    const QByteArray breakers = utf8(u"p\u2029q\nx\uFDD0y\nz\uFDD1\n");
    // Differs from the left text in the last line only, "zz" against "z" and U+FDD1, so rows 0 and
    // 1 are equal although they hold such characters.
    const QByteArray breakersRight = utf8(u"p\u2029q\nx\uFDD0y\nzz\n");
    QTest::newRow("block-breaking characters, no edit")
        << breakers << breakersRight << QString() << QStringLiteral("none") << false << breakers;
    QTest::newRow("block-breaking characters, edit elsewhere")
        << breakers << breakersRight << QString() << QStringLiteral("type 2 0 !") << false
        << utf8(u"p\u2029q\nx\uFDD0y\n!z\uFDD1\n");
    QTest::newRow("block-breaking characters, edit on the line")
        << breakers << breakersRight << QString() << QStringLiteral("type 0 1 !") << false
        << utf8(u"p!\u2029q\nx\uFDD0y\nz\uFDD1\n");
    QTest::newRow("block-breaking characters, block copy")
        << breakersRight << breakers << QString() << QStringLiteral("copy 2") << false << breakers;

    // The last code units are U+4E0A and U+4E0D, whose low bytes are those of LF and CR.
    const QByteArray utf16(utf16be(QStringLiteral("a\n\u4E0D\u4E0A")));
    // The file's last two bytes are 4E 0A. Looking for a line feed byte by byte would find a final
    // break that the text does not have.
    QTest::newRow("UTF-16 BE without a final break, no edit")
        << utf16 << QByteArray("a\nb\n") << QString() << QStringLiteral("none") << false << utf16;
    QTest::newRow("UTF-16 BE without a final break, edit elsewhere")
        << utf16 << QByteArray("a\nb\n") << QString() << QStringLiteral("type 0 -1 !") << false
        << utf16be(QStringLiteral("a!\n\u4E0D\u4E0A"));
    // Column 1 is between the two characters of the last line, so the "!" must be written as two
    // bytes, 00 21, to keep the code units behind it aligned.
    QTest::newRow("UTF-16 BE without a final break, edit on the line")
        << utf16 << QByteArray("a\nb\n") << QString() << QStringLiteral("type 1 1 !") << false
        << utf16be(QStringLiteral("a\n\u4E0D!\u4E0A"));

    // The first line is "x" and a CR, ended by CR LF. With line endings ignored it counts as equal
    // to the right file's "x", yet the extra CR has to survive the save.
    const QByteArray crCrLf("x\r\r\ny\r\n");
    QTest::newRow("CR CR LF with line endings ignored, edit elsewhere")
        << crCrLf << QByteArray("x\r\ny\r\nz\r\n") << QStringLiteral("minor")
        << QStringLiteral("type 1 -1 !") << false << QByteArray("x\r\r\ny!\r\n");
    // The end of the shown row lies before the extra CR, so the "!" lands between "x" and both
    // carriage returns.
    QTest::newRow("CR CR LF with line endings ignored, edit on the line")
        << crCrLf << QByteArray("x\r\ny\r\nz\r\n") << QStringLiteral("minor")
        << QStringLiteral("type 0 -1 !") << false << QByteArray("x!\r\r\ny\r\n");

    // An empty file has no line break of its own to follow, so the copied lines bring theirs
    // along.
    QTest::newRow("block copy into an empty file, LF")
        << QByteArray() << QByteArray("one\ntwo\n") << QString() << QStringLiteral("copy 0")
        << false << QByteArray("one\ntwo\n");
    // The same for the encoding: characters beyond ASCII copied into a file without any bytes are
    // written in the UTF-8 of the other side.
    QTest::newRow("block copy into an empty file, CR LF, UTF-8")
        << QByteArray() << utf8(u"caf\u00E9\r\n\u65E5\u672C\r\n") << QString()
        << QStringLiteral("copy 0") << false << utf8(u"caf\u00E9\r\n\u65E5\u672C\r\n");
    // The missing break after "two" is copied as well; ending the file with one would add bytes
    // that neither side had.
    QTest::newRow("block copy into an empty file, no final break")
        << QByteArray() << QByteArray("one\r\ntwo") << QString() << QStringLiteral("copy 0")
        << false << QByteArray("one\r\ntwo");

    // Plain ASCII on the left, so the encoding that side starts with cannot hold the text it gets
    // by the swap or the new path. Keeping the old encoding would lose the characters on saving.
    const QByteArray plain("plain\n");
    const QByteArray japanese = utf8(u"caf\u00E9 \u65E5\u672C\n");
    QTest::newRow("swap, UTF-8 after ASCII") << plain << japanese << QString()
                                             << QStringLiteral("swap") << false
                                             << utf8(u"caf\u00E9 \u65E5\u672C!\n");
    // These bytes are not valid UTF-8, since C4 would need a continuation byte after it and E3 is
    // none. The save has to write them back in the encoding they were read in.
    QTest::newRow("swap, GB18030 after ASCII")
        << plain << QByteArray("\xC4\xE3\xBA\xC3\n") << QString() << QStringLiteral("swap") << false
        << QByteArray("\xC4\xE3\xBA\xC3!\n");
    QTest::newRow("another file typed in, UTF-8 after ASCII")
        << plain << japanese << QString() << QStringLiteral("retype") << false
        << utf8(u"caf\u00E9 \u65E5\u672C!\n");

    // 私は髙橋です。 with 髙 where NEC put it (EEE0), not where Windows writes it (FBFC).
    const QByteArray taka = QByteArray::fromHex("8e8482cdeee08bb482c582b781420a");
    // This line opens the left file and is the whole of the right one, so row 0 is equal and the
    // row with the second form stands on the left alone.
    const QByteArray weather = QByteArray::fromHex("8da193fa82cd97c782a293568b4382c582b782cb81420a");
    // Only the 21 of the typed "!" is new in the first line. The second line must keep EE E0;
    // decoding and encoding it again could turn that into FB FC.
    QTest::newRow("Shift-JIS, a second form of a character, edit elsewhere")
        << weather + taka << weather << QString() << QStringLiteral("type 0 -1 !") << false
        << QByteArray::fromHex("8da193fa82cd97c782a293568b4382c582b782cb8142210a") + taka;
    // Here the line itself changes, yet the bytes behind the typed character must stay those that
    // were read.
    QTest::newRow("Shift-JIS, a second form of a character, edit on its line")
        << weather + taka << weather << QString() << QStringLiteral("type 1 0 !") << false
        << weather + "!" + taka;

    // The rule makes "two" count as "2" on the left for the compare. The file must still say "two"
    // after a save.
    QTest::newRow("replacement rule stays out of the file")
        << QByteArray("one two\nthree\n") << QByteArray("one 2\nthree\n") << QStringLiteral("replace")
        << QStringLiteral("type 1 -1 !") << false << QByteArray("one two\nthree!\n");
    // The right file has no line where the left one has its note. The row stands in the compare,
    // but saving the right side must not write a line for it.
    QTest::newRow("unimportant line of the other side stays out of the file")
        << QByteArray("a\n// note\nb\n") << QByteArray("a\nb\n") << QStringLiteral("unimportant")
        << QStringLiteral("type 0 -1 !") << true << QByteArray("a!\nb\n");
}

// Runs one row of the table: writes the files, compares them, does the action in a pane, waits for
// the new compare and saves. The file is then read back from disk, so the check does not rely on
// what the pane shows.
void TestTextCompareSave::savesExactlyWhatTheUserLeft()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QString, options);
    QFETCH(QString, action);
    QFETCH(bool, saveRight);
    QFETCH(QByteArray, saved);
    const QString leftPath = file(QStringLiteral("save-left.txt"), left);
    const QString rightPath = file(QStringLiteral("save-right.txt"), right);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // These rules belong to the settings and are set before the first compare, which then already
    // works with them.
    if (options == QLatin1String("replace")) {
        probe.settings().replaceFind[Side::Left] = QStringList{QStringLiteral("two")};
        probe.settings().replaceWith[Side::Left] = QStringList{QStringLiteral("2")};
    } else if (options == QLatin1String("unimportant")) {
        probe.settings().unimportantText = QStringList{QStringLiteral("//")};
    }
    QVERIFY(probe.compare(leftPath, rightPath));
    // The minor option is switched through its button once there is a result, which sets off more
    // work to wait for.
    if (options == QLatin1String("minor")) {
        probe.minorButton()->click();
        QVERIFY(probe.waitIdle());
    }
    // The panes take typing only while Edit is on.
    probe.editButton()->setChecked(true);

    const QStringList words = action.split(QLatin1Char(' '));
    DiffTextEdit* pane = probe.pane(saveRight ? Side::Right : Side::Left);
    DiffTextEdit* other = probe.pane(saveRight ? Side::Left : Side::Right);
    if (words[0] == QLatin1String("type")) {
        // The text is cut from the whole action from the fourth field on, so spaces inside it
        // would survive; words[3] would hold just its first word.
        typeAt(pane, words[1].toInt(), words[2].toInt(), action.section(QLatin1Char(' '), 3));
    } else if (words[0] == QLatin1String("copy")) {
        // The arrow belongs to the pane the block is taken from, so the signal comes from the side
        // that is not saved.
        emit other->arrowClicked(words[1].toInt());
    } else if (words[0] == QLatin1String("swap")) {
        // The pane pointers stay valid: the left pane remains the left one and only shows the
        // other file.
        widget.onSwapSides();
        QVERIFY(probe.waitIdle());
        typeAt(pane, 0, -1, QStringLiteral("!"));
    } else if (words[0] == QLatin1String("retype")) {
        // The right file goes into both path fields, so the left side takes a new file while the
        // right one keeps its own.
        QVERIFY(probe.compare(rightPath, rightPath));
        typeAt(pane, 0, -1, QStringLiteral("!"));
    }
    // Typing and copying set off another compare; saving starts from its finished result and not
    // from the middle of it.
    QVERIFY(probe.waitRediff());
    if (saveRight)
        widget.onSave(Side::Right);
    else
        widget.onSave(Side::Left);

    // After a swap or a new path the left side stands for the right file, so that is where a save
    // of the left side has to land.
    const QString target = words[0] == QLatin1String("swap") || words[0] == QLatin1String("retype")
                               || saveRight
                           ? rightPath
                           : leftPath;
    QCOMPARE(readTestFile(target), saved);
    // A successful save also clears the mark for unsaved edits.
    QVERIFY(!(saveRight ? probe.dirty(Side::Right) : probe.dirty(Side::Left)));
}

void TestTextCompareSave::anEncodingPickStaysWithItsFile_data()
{
    QTest::addColumn<bool>("swap");
    QTest::newRow("compared again") << false;
    QTest::newRow("after a swap") << true;
}

// A pick holds for its file in later compares, wherever it stands; the other file is read in the
// encoding detected for it.
void TestTextCompareSave::anEncodingPickStaysWithItsFile()
{
    QFETCH(bool, swap);
    // Both files are valid UTF-8 with characters beyond ASCII, so detection gives UTF-8 for each
    // and a picked ASCII can be told apart from it.
    const QString leftPath = file(QStringLiteral("pick-left.txt"), utf8(u"caf\u00E9\n"));
    const QString rightPath = file(QStringLiteral("pick-right.txt"), utf8(u"\u65E5\u672C\n"));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(leftPath, rightPath));
    QVERIFY(probe.shownText(Side::Left).contains(QString::fromUtf16(u"caf\u00E9")));
    // The two UTF-8 bytes of the accented letter, C3 and A9, then show as two characters. The
    // check follows without a wait, so the pane must have read the file anew by the time the call
    // returns.
    probe.encodingCombo(Side::Left)->setCurrentText(QStringLiteral("ASCII"));
    QVERIFY(probe.shownText(Side::Left).contains(QString::fromUtf16(u"caf\u00C3\u00A9")));

    // Both ways compare again. After the swap the picked file stands on the right, so the checks
    // below change sides with it.
    if (swap)
        widget.onSwapSides();
    else
        widget.onCompare();
    QVERIFY(probe.waitIdle());
    QVERIFY(probe.shownText(swap ? Side::Right : Side::Left).contains(QString::fromUtf16(u"caf\u00C3\u00A9")));
    QVERIFY(probe.shownText(swap ? Side::Left : Side::Right).contains(QString::fromUtf16(u"\u65E5\u672C")));
    QCOMPARE(probe.encodingCombo(swap ? Side::Right : Side::Left)->currentText(), QStringLiteral("ASCII"));
    // The other file's box must not have taken over the pick.
    QCOMPARE(probe.encodingCombo(swap ? Side::Left : Side::Right)->currentText(), QStringLiteral("UTF-8"));
}

// The order matters: the file is written and compared while there is room, the disk is filled
// right before the save, and it is released before the results are read.
void TestTextCompareSave::fullDiskKeepsTheFileAndTheEdits()
{
    FullDisk disk;
    // A machine that cannot provide such a disk skips the test instead of failing it.
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    // A hundred lines, 790 bytes: ten lines of 7 bytes and ninety of 8. A file cut short or
    // emptied by the failed write would show in the comparison.
    QByteArray original;
    for (int i = 0; i < 100; ++i)
        original += "line " + QByteArray::number(i) + "\n";
    const QString leftPath = disk.filePath(QStringLiteral("small.txt"));
    QVERIFY(writeFileContent(leftPath, original));
    const QString rightPath = file(QStringLiteral("full-right.txt"), "line 0\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    typeAt(probe.pane(Side::Left), 0, -1, QStringLiteral(" edited"));
    QVERIFY(probe.waitRediff());

    QVERIFY(disk.fill());
    // Set up before the save, because the message box is modal and onSave does not return until it
    // is answered.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    widget.onSave(Side::Left);
    disk.release();
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Save failed")});
    // Only the start is fixed; the reason after it comes from the system and differs between
    // platforms.
    QVERIFY2(answers.texts.at(0).startsWith(QStringLiteral("Cannot write file: %1\n").arg(leftPath)),
             qPrintable(answers.texts.at(0)));
    QCOMPARE(readTestFile(leftPath), original);
    // A failed save must leave the edits marked as unsaved and the button usable, so the user can
    // try again.
    QVERIFY(probe.dirty(Side::Left));
    QVERIFY(probe.saveButton(Side::Left)->isEnabled());
    QVERIFY(!probe.status().startsWith(QStringLiteral("Left file saved")));
}

void TestTextCompareSave::aSaveLeavesTheFocusWithTheText_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("the save button clicked") << false;
    QTest::newRow("the save button pressed from the keyboard") << true;
}

// The save button, disabled by the save, passes the focus to no path field: the edited text keeps
// it, or takes it from the button, and the right path is not selected for typing over.
void TestTextCompareSave::aSaveLeavesTheFocusWithTheText()
{
    QFETCH(bool, byKeyboard);
    const QString leftPath = file(QStringLiteral("focus-left.txt"), "one\ntwo\n");
    const QString rightPath = file(QStringLiteral("focus-right.txt"), "one\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.show();
    // Keyboard focus can only be asked for in an active window, so the test waits for that before
    // it goes on.
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    typeAt(probe.pane(Side::Left), 0, -1, QStringLiteral(" edited"));
    QVERIFY(probe.waitRediff());
    QPushButton* save = probe.saveButton(Side::Left);
    QVERIFY(save->isEnabled());
    // From the keyboard the button itself holds the focus when the save disables it, so the focus
    // must move somewhere. With the mouse the text holds it beforehand and has to keep it.
    if (byKeyboard) {
        save->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Space);
    } else {
        probe.pane(Side::Left)->setFocus();
        QTRY_VERIFY(probe.pane(Side::Left)->hasFocus());
        QTest::mouseClick(save, Qt::LeftButton);
    }
    QTRY_COMPARE(readTestFile(leftPath), QByteArray("one edited\ntwo\n"));
    QVERIFY(!save->isEnabled());
    // Waits, because the focus may settle only after more events have been handled.
    QTRY_VERIFY(probe.pane(Side::Left)->hasFocus());
    QVERIFY(!widget.pathEdit(Side::Right)->hasSelectedText());
}

// A file the user may not write is not replaced through a new file and a rename: the save says
// why, and the edits go to the file the user picks instead, which the side then stands for.
void TestTextCompareSave::aReadOnlyFileIsRefusedAndSavedElsewhere()
{
    // Provides a file that cannot be written, or a reason why this machine cannot have one.
    ReadOnlyTarget locked(QStringLiteral("locked.txt"), "one\ntwo\n");
    if (!locked.reason().isEmpty())
        QSKIP(qPrintable(locked.reason()));
    const QString rightPath = file(QStringLiteral("locked-right.txt"), "one\n");
    const QString elsewhere = locked.elsewhere(QStringLiteral("saved.txt"));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(locked.path(), rightPath));
    probe.editButton()->setChecked(true);
    typeAt(probe.pane(Side::Left), 0, -1, QStringLiteral("!"));
    QVERIFY(probe.waitRediff());

    QStringList asked;
    // Stands in for the file dialog: it notes the title and the proposed path and answers with the
    // other file. It captures by reference, so the local variables have to outlive the save.
    probe.setSaveFileChooser([&](const QString& title, const QString& proposed, const QString&) {
        asked << title << proposed;
        return elsewhere;
    });
    // Save in the failure message is the answer that leads on to choosing another file.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Save)});
    widget.onSave(Side::Left);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Save failed")});
    // value(0) gives an empty string if no dialog came up, so the comparison fails instead of
    // reading past the list's end.
    QCOMPARE(answers.texts.value(0),
             QStringLiteral("Cannot write file: %1\n%2").arg(locked.path(), locked.writeFailure()));
    QCOMPARE(asked, (QStringList{QStringLiteral("Save left file as"), locked.path()}));
    QCOMPARE(readTestFile(locked.path()), QByteArray("one\ntwo\n"));
    QCOMPARE(readTestFile(elsewhere), QByteArray("one!\ntwo\n"));
    QVERIFY(!probe.dirty(Side::Left));
    QCOMPARE(probe.status(), QStringLiteral("Left file saved: %1").arg(elsewhere));
    // The side now stands for the new file: its path is in the field, so another save would go
    // there and not to the locked file.
    QCOMPARE(widget.pathEdit(Side::Left)->text(), elsewhere);
}

void TestTextCompareSave::asksBeforeOverwritingAFileChangedOnDisk_data()
{
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<bool>("beforeCompare"); // saved at the "Unsaved changes" question
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("overwritten");   // else the file keeps what the change left
    QTest::addColumn<bool>("stillEdited");
    // The buttons are kept as int to fit the "answer" column. Save stands for overwriting the
    // other program's version and Discard for reading it in.
    const int overwrite = QMessageBox::Save;
    const int reload = QMessageBox::Discard;
    const int cancel = QMessageBox::Cancel;
    const DiskChange rewrite = DiskChange::Rewrite;
    // Overwriting leaves the user's text on disk and nothing unsaved, reloading drops the edits,
    // and cancelling keeps both the other version on disk and the edits in the pane.
    QTest::newRow("save, overwrite") << rewrite << false << overwrite << true << false;
    QTest::newRow("save, reload") << rewrite << false << reload << false << false;
    QTest::newRow("save, cancel") << rewrite << false << cancel << false << true;
    QTest::newRow("saved before a compare, overwrite") << rewrite << true << overwrite << true << false;
    QTest::newRow("saved before a compare, reload") << rewrite << true << reload << false << false;
    QTest::newRow("saved before a compare, cancel") << rewrite << true << cancel << false << true;
    // Changes that keep the file's size and times, as cp -p, rsync -t and tar make them.
    QTest::newRow("appended, cancel") << DiskChange::Append << false << cancel << false << true;
    QTest::newRow("same size, old times put back, cancel")
        << DiskChange::SameSizeOldTimes << false << cancel << false << true;
    QTest::newRow("replaced by another file, cancel") << DiskChange::Replaced << false << cancel << false << true;
    QTest::newRow("replaced by another file, overwrite") << DiskChange::Replaced << false << overwrite << true << false;
}

void TestTextCompareSave::asksBeforeOverwritingAFileChangedOnDisk()
{
    QFETCH(DiskChange, change);
    QFETCH(bool, beforeCompare);
    QFETCH(int, answer);
    QFETCH(bool, overwritten);
    QFETCH(bool, stillEdited);
    const QString leftPath = file(QStringLiteral("changed-left.txt"), "first\nsecond\n");
    const QString rightPath = file(QStringLiteral("changed-right.txt"), "first\nother\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    typeAt(probe.pane(Side::Left), 0, -1, QStringLiteral(" edited"));
    QVERIFY(probe.waitRediff());
    // The file changes after it was read and edited but before it is saved. The returned bytes are
    // what the change left on disk; an empty result means there is nothing to test against.
    const QByteArray theirs = changeBehind(leftPath, change);
    QVERIFY(!theirs.isEmpty());

    QList<ModalAnswers::Answer> replies;
    QStringList titles;
    // Starting a compare with unsaved edits asks about those first; choosing to save there leads
    // to the second question about the changed file. The replies are listed in that order.
    if (beforeCompare) {
        replies << ModalAnswers::click(QMessageBox::Save);
        titles << QStringLiteral("Unsaved changes");
    }
    replies << ModalAnswers::click(QMessageBox::StandardButton(answer));
    titles << QStringLiteral("File changed on disk");
    ModalAnswers answers(replies);
    // Return in the path field starts a compare as the user would, while the other way saves
    // directly.
    if (beforeCompare)
        QTest::keyClick(widget.pathEdit(Side::Left), Qt::Key_Return);
    else
        widget.onSave(Side::Left);
    QVERIFY(probe.waitIdle());
    QCOMPARE(answers.titles, titles);
    // The last text belongs to the question about the changed file in both ways, and it has to
    // name the file.
    QVERIFY(answers.texts.constLast().contains(leftPath));
    QCOMPARE(readTestFile(leftPath), overwritten ? QByteArray("first edited\nsecond\n") : theirs);
    // Only a cancelled save leaves the side marked as edited.
    QCOMPARE(probe.dirty(Side::Left), stillEdited);
    // Reloaded or compared again, the pane shows the file; cancelled, the edits stay.
    QCOMPARE(probe.pane(Side::Left)->toPlainText().startsWith(QStringLiteral("first edited")), stillEdited
                 || (answer == QMessageBox::Save));
}

QTEST_MAIN(TestTextCompareSave)
#include "tst_textcompare_save.moc"
