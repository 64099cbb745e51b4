/*
 * Follows the inputs of a three-way merge from bytes to lines and the merged text back to bytes.
 * One group of tests writes files and reads them, checking lines, encoding and line ending or the
 * reason for a refusal; another sets up the inputs in memory and checks which encoding and breaks
 * the result takes and how it is encoded. The last test runs the chain in order: decode the three
 * inputs, derive the format, merge, collect the merged text, encode it. Test files go into one
 * temporary directory that the tests share.
 */
#include "diff/KeptByteCodec.h"
#include "diff/MergeInput.h"
#include "TestFiles.h"

#include <QtTest>

class MergeInputTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other tests and their data functions, several of which use `dir`; if it
    // fails, Qt Test does not run them.
    void initTestCase() { QVERIFY(dir.isValid()); }
    void readsLines_data();
    void readsLines();
    void refusesWhatCannotBeMerged_data();
    void refusesWhatCannotBeMerged();
    void savedFormFollowsTheBranchThatChangedIt_data();
    void savedFormFollowsTheBranchThatChangedIt();
    void encodesInTheSavedForm_data();
    void encodesInTheSavedForm();
    void eachInputIsReadInItsOwnEncodingWhereItSettlesIt_data();
    void eachInputIsReadInItsOwnEncodingWhereItSettlesIt();
    void aCharacterIsSavedInTheFormItsInputWroteIt_data();
    void aCharacterIsSavedInTheFormItsInputWroteIt();

private:
    // Removed with its contents when the test object is destroyed. Rows that write input.txt
    // replace the file of the row before.
    QTemporaryDir dir;
};

void MergeInputTest::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("ending");
    QTest::addColumn<bool>("replaced");

    // LineEnding travels through the tables as int: cast here, and compared or cast back in the
    // test.
    const int none = int(LineEnding::None);
    const int lf = int(LineEnding::Lf);
    const int crlf = int(LineEnding::CrLf);
    const int cr = int(LineEnding::Cr);
    // Only the line feed is taken off a line; the carriage return before it stays as the line's
    // last character. The stray one at the end stays too and does not change the file's line
    // ending from CR LF.
    QTest::newRow("CR LF lines and a stray CR at the end") << QByteArray("a\r\nb\r") << QStringList{"a\r", "b\r"}
                                                           << "UTF-8" << crlf << false;
    // Two breaks give three lines here: the text after the last break counts as a line even when
    // empty, so the final break can be written back later.
    QTest::newRow("a final line feed is an empty last line") << QByteArray("a\nb\n") << QStringList{"a", "b", ""}
                                                             << "UTF-8" << lf << false;
    // With no line feed in the text, the carriage return is the break, and it stays at the end of
    // the line it closes. In the next row a line feed is present, so the carriage return is
    // ordinary text.
    QTest::newRow("lone carriage returns break lines") << QByteArray("a\rb") << QStringList{"a\r", "b"} << "UTF-8"
                                                       << cr << false;
    QTest::newRow("a lone CR inside an LF text stays in its line") << QByteArray("a\rb\nc") << QStringList{"a\rb", "c"}
                                                                 << "UTF-8" << lf << false;
    QTest::newRow("one line without a break") << QByteArray("only") << QStringList{"only"} << "UTF-8" << none
                                              << false;
    // No bytes means no lines at all, unlike a single empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList() << "UTF-8" << none << false;
    // The three bytes of the mark must not show up as a character at the start of the first line.
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n") << QStringList{"é\r", ""} << "UTF-8"
                                       << crlf << false;
    QTest::newRow("GBK detected, not replaced") << QByteArray("\xD6\xD0\xCE\xC4\n") << QStringList{"中文", ""}
                                                << "GB18030" << lf << false;
    // The literal is in two parts because the "a" would otherwise be read as another digit of
    // \xFE. The length is given because the text contains zero bytes, at the first of which it
    // would end.
    QTest::newRow("UTF-16 LE with its mark") << QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10) << QStringList{"a\r", "b"}
                                             << "UTF-16LE" << crlf << false;
    // 0x94 0x39 begins a four-byte GB18030 character that never gets its other half. The byte 0x94
    // is kept as the lone surrogate 0xDC00 + 0x94 = 0xDC94, and 0x39 is read as "9", so nothing
    // counts as replaced.
    QTest::newRow("a character cut off at the end is kept")
        << QByteArray("\xD6\xD0\xCE\xC4\n\x94\x39")
        << QStringList{QStringLiteral("\u4E2D\u6587"), QString(QChar(char16_t(0xDC94))) + "9"} << "GB18030" << lf << false;
    // 0xFF cannot occur in UTF-8, so the text is read as Windows-1252, where it is U+00FF.
    QTest::newRow("Western bytes all decode") << QByteArray("a\n\xFF") << QStringList{"a", "\u00FF"} << "Windows-1252"
                                              << lf << false;
}

void MergeInputTest::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, codec);
    QFETCH(int, ending);
    QFETCH(bool, replaced);
    const QString path = writeTestFile(dir, QStringLiteral("input.txt"), bytes);
    QVERIFY(!path.isEmpty());
    MergeInputFile file;
    QString error;
    QVERIFY(readMergeFileLines(path, &file, &error));
    QCOMPARE(file.lines, lines);
    QCOMPARE(file.codecName, codec);
    QCOMPARE(int(file.lineEnding), ending);
    QCOMPARE(file.decodeReport.bytesReplaced, replaced);
    // Reads the same file once more as one text: it must equal the lines as shown, joined by line
    // feeds, whatever breaks the file itself uses.
    QString text;
    QVERIFY(readMergeFileText(path, &text, &error));
    QStringList shown;
    for (const QString& line : lines)
        shown << shownLineText(line);
    QCOMPARE(text, shown.join(QLatin1Char('\n')));
}

void MergeInputTest::refusesWhatCannotBeMerged_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error"); // empty: read

    QTest::newRow("missing") << dir.filePath(QStringLiteral("missing.txt")) << "File does not exist";
    // The limit itself is still accepted, and one byte more is refused. Sparse files give the size
    // without writing that much data.
    QTest::newRow("exactly the limit") << sparseTestFile(dir, QStringLiteral("limit.txt"), kMergeFileLimitBytes)
                                       << "";
    QTest::newRow("one byte over the limit")
        << sparseTestFile(dir, QStringLiteral("over.txt"), kMergeFileLimitBytes + 1) << "File too large (>50 MB)";
    QTest::newRow("a folder") << dir.path() << QStringLiteral("Not a file but a folder: %1").arg(dir.path());
    // Reading this device would never reach an end, so it has to be refused by its kind before it
    // is opened.
    QTest::newRow("a device") << "/dev/zero"
                              << "Not a regular file (a device, pipe or socket), so it is not opened: /dev/zero";
}

void MergeInputTest::refusesWhatCannotBeMerged()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    MergeInputFile file;
    QString reason;
    // Success and an empty message go together: a file that is read must leave the reason empty,
    // and a refused one must give the exact text.
    QCOMPARE(readMergeFileLines(path, &file, &reason), error.isEmpty());
    QCOMPARE(reason, error);
}

void MergeInputTest::savedFormFollowsTheBranchThatChangedIt_data()
{
    QTest::addColumn<QStringList>("codecs");  // base, left, right
    QTest::addColumn<QList<int>>("endings"); // base, left, right
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("ending");

    const int none = int(LineEnding::None);
    const int lf = int(LineEnding::Lf);
    const int crlf = int(LineEnding::CrLf);
    const QStringList utf8{"UTF-8", "UTF-8", "UTF-8"};
    QTest::newRow("all alike") << utf8 << QList<int>{lf, lf, lf} << "UTF-8" << lf;
    QTest::newRow("right changed the breaks") << utf8 << QList<int>{lf, lf, crlf} << "UTF-8" << crlf;
    // Base has LF, left CR LF, right CR: where both branches differ from the base and from each
    // other, the left one decides.
    QTest::newRow("both changed the breaks: left wins") << utf8 << QList<int>{lf, crlf, int(LineEnding::Cr)}
                                                        << "UTF-8" << crlf;
    // A file without breaks says nothing about them, so None in a branch is not a change away from
    // the base's CR LF. The next row is the reverse: the base has none, and the right branch
    // supplies LF.
    QTest::newRow("a one-line branch changes no breaks") << utf8 << QList<int>{crlf, none, none} << "UTF-8" << crlf;
    QTest::newRow("only a branch has breaks") << utf8 << QList<int>{none, none, lf} << "UTF-8" << lf;
    QTest::newRow("no breaks anywhere") << utf8 << QList<int>{none, none, none} << "UTF-8" << none;
    // The left branch still has the base's encoding, so the right one made the change and its
    // UTF-8 is taken.
    QTest::newRow("right changed the encoding") << QStringList{"GB18030", "GB18030", "UTF-8"} << QList<int>{lf, lf, lf}
                                                << "UTF-8" << lf;
    QTest::newRow("left changed the encoding") << QStringList{"UTF-8", "UTF-16LE", "UTF-8"} << QList<int>{lf, lf, lf}
                                               << "UTF-16LE" << lf;
}

void MergeInputTest::savedFormFollowsTheBranchThatChangedIt()
{
    QFETCH(QStringList, codecs);
    QFETCH(QList<int>, endings);
    QFETCH(QString, codec);
    QFETCH(int, ending);
    MergeInputFile inputs[3];
    for (int i = 0; i < 3; ++i) {
        // The same line in all three inputs, so the result can depend only on the encodings and
        // endings set below.
        inputs[i].lines = QStringList{QStringLiteral("text")};
        inputs[i].codecName = codecs.at(i);
        inputs[i].lineEnding = LineEnding(endings.at(i));
    }
    // Base first, then left, then right; exchanging the arguments would exchange the branch that
    // is compared with the one compared against.
    const MergedFileFormat format = mergedFileFormat(inputs[0], inputs[1], inputs[2]);
    QCOMPARE(format.codecName, codec);
    QCOMPARE(int(format.lineEnding), ending);
}

void MergeInputTest::encodesInTheSavedForm_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("endings"); // each line's own; None for a typed line
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QByteArray>("bytes");

    const int none = int(LineEnding::None);
    const int lf = int(LineEnding::Lf);
    const int crlf = int(LineEnding::CrLf);
    // A break is written after each line but the last. The empty third line therefore adds no
    // bytes of its own, but it is why "y" ends with a break.
    QTest::newRow("typed lines take the usual break, the last none") << QStringList{"x", "y", ""}
                                                                     << QList<int>{none, none, none} << "UTF-8"
                                                                     << false << lf << QByteArray("x\ny\n");
    // A line's own ending goes before the format's: "x" and "y" keep CR LF and LF although the
    // format says CR LF, and "z" is last and gets none.
    QTest::newRow("each line keeps its own break") << QStringList{"x", "y", "z"} << QList<int>{crlf, lf, none}
                                                   << "UTF-8" << false << crlf << QByteArray("x\r\ny\nz");
    QTest::newRow("a lone CR inside a line stays") << QStringList{"10%\r20%", ""} << QList<int>{lf, none} << "UTF-8"
                                                   << false << lf << QByteArray("10%\r20%\n");
    // Neither the line nor the format knows a break, yet the two lines must stay apart, so CR LF
    // is written.
    QTest::newRow("no breaks known: CR LF") << QStringList{"x", "y"} << QList<int>{none, none} << "UTF-8" << false
                                            << none << QByteArray("x\r\ny");
    QTest::newRow("CR") << QStringList{"x", "y"} << QList<int>{none, none} << "UTF-8" << false
                        << int(LineEnding::Cr) << QByteArray("x\ry");
    QTest::newRow("UTF-8 mark kept") << QStringList{"é"} << QList<int>{none} << "UTF-8" << true << lf
                                     << QByteArray("\xEF\xBB\xBF\xC3\xA9");
    QTest::newRow("GBK") << QStringList{"中", ""} << QList<int>{none, none} << "GB18030" << false << crlf
                         << QByteArray("\xD6\xD0\r\n");
}

void MergeInputTest::encodesInTheSavedForm()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, endings);
    QFETCH(QString, codec);
    QFETCH(bool, mark);
    QFETCH(int, ending);
    QFETCH(QByteArray, bytes);
    MergedFileFormat format;
    format.codecName = codec;
    format.byteOrderMark = mark;
    format.lineEnding = LineEnding(ending);
    TextLines text;
    // The endings run parallel to the lines, one for each, so both lists of a row must have the
    // same length.
    text.lines = LineList(lines);
    for (const int own : endings)
        text.endings.append(LineEnding(own));
    QCOMPARE(encodeMergedText(text, format), bytes);
}

// The versions of a file read in the encoding their own bytes settle, or else the base's where
// the base settles its own and they read whole in it; only what neither settles is read in the
// encoding the versions read in together.
void MergeInputTest::eachInputIsReadInItsOwnEncodingWhereItSettlesIt_data()
{
    QTest::addColumn<QStringList>("texts");   // base, left, right
    QTest::addColumn<QStringList>("written"); // the encoding each is written in
    QTest::addColumn<QStringList>("read");    // the converter each is read with

    const QString base = QStringLiteral(
        "Źródło ciepła w naszym domu jest stare.\nZażółć gęślą jaźń, powiedział.\n"
        "Pójdźże, kiń tę chmurność w głąb flaszy!\nWoda jest gorącym źródłem siły.\n"
        "Często śpiewał o świętym źródle i ściętym drzewie.\n");
    // Adds a line full of letters whose codes differ between the two encodings, so that the left
    // input can settle its own.
    const QString left = base + QStringLiteral("Śnieg, ślady, ściana, świeca, śliwka, ślimak, środa.\n");
    // The two encodings put some Polish letters at different codes: "ą" is 0xB1 in ISO-8859-2,
    // while in Windows-1250 that byte is the plus-minus sign. Reading a branch in the other's
    // encoding would thus change its text without any error.
    const QStringList written{"ISO-8859-2", "Windows-1250", "ISO-8859-2"};
    // Alone, these read as no encoding for sure (a Central European page, or the local Chinese one).
    QTest::newRow("a short right branch of Polish letters")
        << QStringList{base, left, QStringLiteral("Zażółć gęślą jaźń\n")} << written << written;
    // Three bytes in all, B1 B1 0A, which say next to nothing about their encoding, so the answer
    // has to come from the base.
    QTest::newRow("a right branch of two letters") << QStringList{base, left, QStringLiteral("ąą\n")} << written
                                                   << written;
    QTest::newRow("the right branch equal to the base") << QStringList{base, left, base} << written << written;
}

void MergeInputTest::eachInputIsReadInItsOwnEncodingWhereItSettlesIt()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    QList<QByteArray> inputs;
    // Each text is written with its own converter, and only the bytes are handed on;
    // mergeCodecsOf() has to find the encodings again from those.
    for (int i = 0; i < 3; ++i)
        inputs << KeptByteCodec(written.at(i)).encode(texts.at(i));
    QCOMPARE(mergeCodecsOf(inputs), read);
}

// Windows' Shift-JIS has some characters twice (髙 at EEE0, where NEC put it, and at FBFC, which
// Windows writes): the inputs read them as the characters, and the merged text is written in the
// form of the branch whose encoding it takes.
void MergeInputTest::aCharacterIsSavedInTheFormItsInputWroteIt_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    // The two byte strings differ in their third pair alone, eee0 against fbfc.
    const QByteArray taka = QByteArray::fromHex("8e8482cdeee08bb40a"); // 私は髙橋 with NEC's 髙
    const QByteArray windows = QByteArray::fromHex("8e8482cdfbfc8bb40a"); // ... with Windows' own
    // Only the left input has "two" in its first line, so the merge takes that line from the left,
    // and the second line is the same in all three.
    QTest::newRow("NEC's form in every input") << "one\n" + taka << "two\n" + taka << "one\n" + taka;
    QTest::newRow("Windows' form in every input") << "one\n" + windows << "two\n" + windows << "one\n" + windows;
}

void MergeInputTest::aCharacterIsSavedInTheFormItsInputWroteIt()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    // The encoding is given rather than detected, so the test does not depend on what so short a
    // text would be taken for.
    const QString codec = QStringLiteral("Shift-JIS");
    MergeInputFile inputs[3];
    decodeMergeInput(base, codec, &inputs[0]);
    decodeMergeInput(left, codec, &inputs[1]);
    decodeMergeInput(right, codec, &inputs[2]);
    // Both byte forms decode to the same U+9AD9, so the decoded line no longer tells which one was
    // read: the form has to reach the encoder by another way.
    QCOMPARE(inputs[1].lines.value(1), QStringLiteral("\u79C1\u306F\u9AD9\u6A4B"));
    const MergedFileFormat format = mergedFileFormat(inputs[0], inputs[1], inputs[2]);
    // Left's lines are what a merge of these inputs gives: only left changed a line.
    const ThreeWayMergeResult merge = mergeThreeWayWithRows(inputs[0].lines, inputs[1].lines, inputs[2].lines);
    // The inputs are listed left, base, right here, unlike the base, left, right order of the two
    // calls above.
    const TextLines merged = mergedTextOf(merge.mergedLines, merge.sources, {&inputs[1], &inputs[0], &inputs[2]});
    // Compared as hex, because the two forms differ only in their bytes and a failure should show
    // them.
    QCOMPARE(encodeMergedText(merged, format).toHex(), left.toHex());
}

QTEST_GUILESS_MAIN(MergeInputTest)
#include "tst_mergeinput.moc"
