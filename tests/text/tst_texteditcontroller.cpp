// The single-file editor's controller on its own, without a window: opening (at once, in pieces
// packed into the turns of the event loop, refused, a line too long to edit), a load replaced by
// a newer one, an encoding pick, the questions before a save and the save itself, and the syntax
// choice.

#include "ControllerRuns.h"
#include "TestFiles.h"
#include "diff/TextLines.h"
#include "text/engine/TextEditController.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Bigger than what is shown at once, so that it is read on a worker and comes in pieces.
constexpr qsizetype kBigFileBytes = 5 * 1024 * 1024;

// Lines of code up to at least `size` bytes, with CR LF breaks, each numbered so that pieces put
// together in a wrong order would not match.
QByteArray bigText(qsizetype size, const char* name)
{
    QByteArray text;
    text.reserve(size + 64);
    for (int line = 0; text.size() < size; ++line)
        text += QByteArray(name) + " = " + QByteArray::number(line) + ";\r\n";
    return text;
}

// The pane's text for a file: its lines without their breaks, each followed by a line feed.
QString shownText(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString joinedPieces(const QSignalSpy& pieces, qsizetype from = 0)
{
    QString text;
    for (qsizetype i = from; i < pieces.size(); ++i)
        text += pieces.at(i).at(0).toString();
    return text;
}

// The pane's raw text of lines: blocks split by U+2029, a final empty block for a final break.
QString paneText(const QStringList& lines)
{
    return lines.join(QChar(QChar::ParagraphSeparator)) + QChar(QChar::ParagraphSeparator);
}

} // namespace

class TestTextEditController : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatIsNoReadableFile_data();
    void refusesWhatIsNoReadableFile();
    void showsASmallFileAtOnce();
    void showsABigFileInPieces();
    void piecesArePackedIntoTurns_data();
    void piecesArePackedIntoTurns();
    void newerLoadReplacesOneStillGoing();
    void newerLoadEmptiesAPartlyShownFile();
    void encodingPick_data();
    void encodingPick();
    void asksBeforeASave_data();
    void asksBeforeASave();
    void anEditSavesInTheFilesUnits_data();
    void anEditSavesInTheFilesUnits();
    void saveKeepsBreaksAndCleans();
    void failedSaveKeepsTheEdits();
    void syntaxChoice_data();
    void syntaxChoice();
};

void TestTextEditController::refusesWhatIsNoReadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // %1: the path
    QTest::newRow("missing file") << QStringLiteral("missing")
                                  << QStringLiteral("Cannot open file: %1 (No such file or directory)");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("Not a file but a folder: %1");
    // Opening a pipe for reading would wait for a writer for ever.
    QTest::newRow("named pipe")
        << QStringLiteral("pipe")
        << QStringLiteral("Not a regular file (a device, pipe or socket), so it is not opened: %1");
    // Laid out whole, such a line would hold the window for seconds at every key.
    QTest::newRow("line longer than the editor takes")
        << QStringLiteral("long line")
        << QStringLiteral("Cannot open file: %1 (line 2 has ") + QLocale().toString(kMaxEditableLineChars + 1)
               + QStringLiteral(" characters, more than the ") + QLocale().toString(kMaxEditableLineChars)
               + QStringLiteral(" the editor takes; the text compare shows it read-only)");
}

void TestTextEditController::refusesWhatIsNoReadableFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString shown = writeTestFile(dir, QStringLiteral("shown.txt"), "kept\n");
    const QString path = dir.filePath(QStringLiteral("target"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target")));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("long line"))
        writeTestFile(dir, QStringLiteral("target"), "short\n" + QByteArray(kMaxEditableLineChars + 1, 'a') + "\n");

    TextEditController controller;
    QVERIFY(controller.open(shown));
    QSignalSpy failed(&controller, &TextEditController::openFailed);
    QSignalSpy replaced(&controller, &TextEditController::contentReplaced);
    QVERIFY(!controller.open(path));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), message.arg(path));
    // What was shown stays, with its file.
    QCOMPARE(replaced.size(), 0);
    QCOMPARE(controller.filePath(), shown);
    QCOMPARE(controller.fileBytes(), QByteArray("kept\n"));
}

void TestTextEditController::showsASmallFileAtOnce()
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("notes.txt"), "one\r\ntwo\r\n");
    TextEditController controller;
    QSignalSpy pieces(&controller, &TextEditController::pieceReady);
    QSignalSpy filled(&controller, &TextEditController::contentFilled);
    QSignalSpy titles(&controller, &TextEditController::titleChanged);
    QVERIFY(controller.open(path));
    // Everything is there when open() returns.
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces.at(0).at(0).toString(), QStringLiteral("one\ntwo\n"));
    QCOMPARE(filled.size(), 1);
    QVERIFY(!controller.isLoading());
    QCOMPARE(controller.filePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(controller.encodingId(), QStringLiteral("ASCII"));
    QCOMPARE(controller.fileLines().endings, QList<LineEnding>({LineEnding::CrLf, LineEnding::CrLf}));
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("notes.txt"));
    QCOMPARE(controller.statusText(2), QStringLiteral("Ready  ·  2 lines"));

    controller.noteEdited();
    QVERIFY(controller.isModified());
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("notes.txt*"));
    QCOMPARE(controller.statusText(2), QStringLiteral("Modified  ·  2 lines"));
}

void TestTextEditController::showsABigFileInPieces()
{
    QTemporaryDir dir;
    const QByteArray bytes = bigText(kBigFileBytes, "value");
    const QString path = writeTestFile(dir, QStringLiteral("big.cpp"), bytes);
    TextEditController controller;
    QSignalSpy pieces(&controller, &TextEditController::pieceReady);
    QSignalSpy filled(&controller, &TextEditController::contentFilled);
    QSignalSpy progress(&controller, &TextEditController::loadProgress);
    QSignalSpy locks(&controller, &TextEditController::paneLocked);
    QVERIFY(controller.open(path));
    QVERIFY(controller.isLoading());
    QCOMPARE(pieces.size(), 0);
    QCOMPARE(progress.at(0).at(0).toString(), QStringLiteral("Loading big.cpp..."));
    QCOMPARE(locks.at(0).at(0).toBool(), true);
    // What the pane reports while it is filled is no edit: the pane reports it as each piece
    // goes in, so that is when it is told here (waiting for a piece could let the whole fill end).
    bool modifiedWhileFilled = false;
    connect(&controller, &TextEditController::pieceReady, this, [&controller, &modifiedWhileFilled] {
        controller.noteEdited();
        modifiedWhileFilled = modifiedWhileFilled || controller.isModified();
    });

    QTRY_COMPARE_WITH_TIMEOUT(filled.size(), 1, 30000);
    QVERIFY(!modifiedWhileFilled);
    QVERIFY(pieces.size() > 1);
    // Each piece ends after a line feed, so that no line is coloured twice.
    for (const QList<QVariant>& piece : pieces)
        QVERIFY(piece.at(0).toString().endsWith(QLatin1Char('\n')));
    QCOMPARE(joinedPieces(pieces), shownText(bytes));
    QVERIFY(progress.constLast().at(0).toString().startsWith(QStringLiteral("Loading big.cpp... ")));
    QCOMPARE(locks.constLast().at(0).toBool(), false);
    QVERIFY(!controller.isLoading());
    QVERIFY(!controller.isModified());
    QCOMPARE(controller.fileBytes(), bytes);
}

void TestTextEditController::piecesArePackedIntoTurns_data()
{
    QTest::addColumn<bool>("redecode");
    QTest::newRow("an open") << false;
    QTest::newRow("a new decoding") << true;
}

// A big file goes into the pane in as many pieces a turn of the event loop as fit in the turn,
// and the loop turns between them: a timer due at every turn fires while the file comes in. The
// pane's work on a piece is stood in for by a millisecond of work, so that the fill spans turns.
void TestTextEditController::piecesArePackedIntoTurns()
{
    QFETCH(bool, redecode);
    QTemporaryDir dir;
    const QByteArray bytes = bigText(kBigFileBytes, "value");
    const QString path = writeTestFile(dir, QStringLiteral("big.txt"), bytes);
    TextEditController controller;
    QSignalSpy filled(&controller, &TextEditController::contentFilled);
    if (redecode) {
        QVERIFY(controller.open(path));
        QTRY_COMPARE_WITH_TIMEOUT(filled.size(), 1, 30000);
    }
    int turns = 0;
    QTimer everyTurn;
    everyTurn.setInterval(0);
    connect(&everyTurn, &QTimer::timeout, this, [&turns] { ++turns; });
    everyTurn.start();
    QList<int> turnOfPiece;
    QString shown;
    connect(&controller, &TextEditController::pieceReady, this, [&](const QString& piece) {
        turnOfPiece << turns;
        shown += piece;
        QElapsedTimer work;
        work.start();
        while (work.nsecsElapsed() < 1000000) { }
    });

    if (redecode)
        controller.chooseEncoding(QStringLiteral("Windows-1252"));
    else
        QVERIFY(controller.open(path));
    QTRY_COMPARE_WITH_TIMEOUT(filled.size(), redecode ? 2 : 1, 60000);
    QVERIFY(turnOfPiece.constLast() > turnOfPiece.constFirst());
    QVERIFY(std::adjacent_find(turnOfPiece.cbegin(), turnOfPiece.cend()) != turnOfPiece.cend());
    QCOMPARE(shown, shownText(bytes));
    QVERIFY(!controller.isLoading());
    QVERIFY(!controller.isModified());
}

// A file asked for while another is still being read: only the newest ever reaches the pane.
void TestTextEditController::newerLoadReplacesOneStillGoing()
{
    QTemporaryDir dir;
    const QString first = writeTestFile(dir, QStringLiteral("first.txt"), bigText(kBigFileBytes, "first"));
    const QString small = writeTestFile(dir, QStringLiteral("small.txt"), "small\n");
    const QByteArray lastBytes = bigText(kBigFileBytes, "last");
    const QString last = writeTestFile(dir, QStringLiteral("last.txt"), lastBytes);
    TextEditController controller;
    QSignalSpy replaced(&controller, &TextEditController::contentReplaced);
    QSignalSpy pieces(&controller, &TextEditController::pieceReady);
    QSignalSpy filled(&controller, &TextEditController::contentFilled);
    QVERIFY(controller.open(first));
    QVERIFY(controller.open(small));
    QCOMPARE(controller.filePath(), small);
    QCOMPARE(joinedPieces(pieces), QStringLiteral("small\n"));
    QVERIFY(controller.open(last));
    QTRY_COMPARE_WITH_TIMEOUT(filled.size(), 2, 30000);
    QVERIFY(waitForEveryRunToEnd());
    QCOMPARE(replaced.size(), 2);
    QCOMPARE(controller.filePath(), last);
    QCOMPARE(joinedPieces(pieces, 1), shownText(lastBytes));
}

// A partly shown file must never stay as if it were the whole file: a new file empties the pane
// first.
void TestTextEditController::newerLoadEmptiesAPartlyShownFile()
{
    QTemporaryDir dir;
    const QString big = writeTestFile(dir, QStringLiteral("big.txt"), bigText(kBigFileBytes, "big"));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString small = writeTestFile(dir, QStringLiteral("small.txt"), "small\n");
    TextEditController controller;
    QSignalSpy pieces(&controller, &TextEditController::pieceReady);
    QSignalSpy cleared(&controller, &TextEditController::contentCleared);
    QVERIFY(controller.open(big));
    // Back here between two pieces, as a user's click would be.
    QVERIFY(pieces.wait(30000));
    QVERIFY(controller.isFilling());
    // A refused file changes nothing, not even a load under way.
    QVERIFY(!controller.open(missing));
    QCOMPARE(cleared.size(), 0);
    QVERIFY(controller.isFilling());

    pieces.clear();
    QVERIFY(controller.open(small));
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!controller.isLoading());
    QVERIFY(waitForEveryRunToEnd());
    QCOMPARE(joinedPieces(pieces), QStringLiteral("small\n"));
    QCOMPARE(controller.filePath(), small);
}

void TestTextEditController::encodingPick_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("an unedited file is decoded again") << false;
    QTest::newRow("an edited text is kept, the pick decides the save") << true;
}

void TestTextEditController::encodingPick()
{
    QFETCH(bool, edited);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("word.txt"), "h\xC3\xA9llo\n");
    TextEditController controller;
    QVERIFY(controller.open(path));
    QCOMPARE(controller.encodingId(), QStringLiteral("UTF-8"));
    if (edited)
        controller.noteEdited();
    QSignalSpy pieces(&controller, &TextEditController::pieceReady);
    controller.chooseEncoding(QStringLiteral("Windows-1252"));
    QCOMPARE(controller.encodingId(), QStringLiteral("Windows-1252"));
    QCOMPARE(controller.isModified(), edited);
    if (edited) {
        QCOMPARE(pieces.size(), 0);
        const TextEditSave save = controller.prepareSave(path, paneText({QStringLiteral("h\u00E9llo")}));
        QCOMPARE(save.bytes, QByteArray("h\xE9llo\n"));
    } else {
        QCOMPARE(joinedPieces(pieces), QStringLiteral("h\u00C3\u00A9llo\n"));
        QCOMPARE(controller.fileBytes(), QByteArray("h\xC3\xA9llo\n"));
    }
}

void TestTextEditController::asksBeforeASave_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("writtenMeanwhile");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<bool>("asksLoss");
    QTest::addColumn<bool>("asksChanged");
    QTest::newRow("nothing to ask") << QByteArray("plain\n") << QString() << QStringLiteral("plain")
                                    << false << false << false << false;
    QTest::newRow("a character the encoding cannot hold")
        << QByteArray("plain\n") << QStringLiteral("ASCII") << QStringLiteral("\u4E2D") << false << false
        << true << false;
    QTest::newRow("written by another program") << QByteArray("plain\n") << QString() << QStringLiteral("plain")
                                                << true << false << false << true;
    QTest::newRow("another program, saved elsewhere") << QByteArray("plain\n") << QString()
                                                      << QStringLiteral("plain") << true << true << false
                                                      << false;
}

void TestTextEditController::asksBeforeASave()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, encoding);
    QFETCH(QString, typed);
    QFETCH(bool, writtenMeanwhile);
    QFETCH(bool, elsewhere);
    QFETCH(bool, asksLoss);
    QFETCH(bool, asksChanged);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("file.txt"), content);
    TextEditController controller;
    QVERIFY(controller.open(path));
    if (!encoding.isEmpty())
        controller.chooseEncoding(encoding);
    controller.noteEdited();
    if (writtenMeanwhile)
        QVERIFY(writeFileContent(path, "written by another program\n"));
    const QString target = elsewhere ? dir.filePath(QStringLiteral("other.txt")) : path;
    const TextEditSave save = controller.prepareSave(target, paneText({typed}));
    QCOMPARE(!save.lossQuestion.isEmpty(), asksLoss);
    if (asksLoss) {
        QVERIFY(save.lossQuestion.contains(QStringLiteral("file.txt")));
        QVERIFY(save.lossQuestion.endsWith(QStringLiteral("Save anyway?")));
    }
    QCOMPARE(save.changedOnDisk, asksChanged);
    if (asksChanged)
        QVERIFY(controller.changedOnDiskQuestion().startsWith(path + QStringLiteral(" has been changed")));
}

void TestTextEditController::saveKeepsBreaksAndCleans()
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("crlf.txt"), "a\r\nb\r\n");
    TextEditController controller;
    QVERIFY(controller.open(path));
    controller.noteEdited();
    QSignalSpy saved(&controller, &TextEditController::fileSaved);
    QSignalSpy titles(&controller, &TextEditController::titleChanged);
    const TextEditSave save =
        controller.prepareSave(path, paneText({QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("b")}));
    QVERIFY(save.lossQuestion.isEmpty());
    QVERIFY(!save.changedOnDisk);
    QString reason;
    QVERIFY(controller.writeSave(save, &reason));
    // The new line takes the break of its neighbours.
    QCOMPARE(readTestFile(path), QByteArray("a\r\nx\r\nb\r\n"));
    QVERIFY(!controller.isModified());
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), path);
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("crlf.txt"));
    // What is on disk now is what the editor wrote: a second save asks nothing.
    QVERIFY(!controller.prepareSave(path, paneText({QStringLiteral("a")})).changedOnDisk);

    const QString renamed = dir.filePath(QStringLiteral("renamed.py"));
    QVERIFY(controller.writeSave(controller.prepareSave(renamed, paneText({QStringLiteral("a")})), &reason));
    QCOMPARE(controller.filePath(), renamed);
    QCOMPARE(readTestFile(renamed), QByteArray("a\r\n"));
}

void TestTextEditController::failedSaveKeepsTheEdits()
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("kept.txt"), "a\n");
    TextEditController controller;
    QVERIFY(controller.open(path));
    controller.noteEdited();
    QSignalSpy saved(&controller, &TextEditController::fileSaved);
    const QString nowhere = dir.filePath(QStringLiteral("no folder/kept.txt"));
    QString reason;
    QVERIFY(!controller.writeSave(controller.prepareSave(nowhere, paneText({QStringLiteral("b")})), &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(saved.size(), 0);
    QVERIFY(controller.isModified());
    QCOMPARE(controller.filePath(), path);
    QCOMPARE(controller.fileBytes(), QByteArray("a\n"));
}

// A file read in UTF-32 is written back in units of four bytes, with its mark where it had one:
// the character typed takes one unit and every other character stays where it was.
void TestTextEditController::anEditSavesInTheFilesUnits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("saved");
    const auto utf32 = [](const char16_t* text, bool littleEndian, bool mark) {
        QByteArray bytes;
        const QString units = (mark ? QStringLiteral("\uFEFF") : QString()) + QString::fromUtf16(text);
        for (const QChar c : units) {
            const char low[] = {char(c.unicode() & 0xFF), char(c.unicode() >> 8), 0, 0};
            const char high[] = {0, 0, char(c.unicode() >> 8), char(c.unicode() & 0xFF)};
            bytes += QByteArray(littleEndian ? low : high, 4);
        }
        return bytes;
    };
    for (const bool littleEndian : {true, false}) {
        for (const bool mark : {true, false}) {
            QTest::addRow("UTF-32 %s %s", littleEndian ? "LE" : "BE", mark ? "with a mark" : "without one")
                << utf32(u"a\u00E9\nline \u4E2D\nz\n", littleEndian, mark)
                << utf32(u"a\u00E9\nlinZe \u4E2D\nz\n", littleEndian, mark);
        }
    }
}

void TestTextEditController::anEditSavesInTheFilesUnits()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("file.txt"), content);
    TextEditController controller;
    QVERIFY(controller.open(path));
    QVERIFY(QTest::qWaitFor([&] { return !controller.isLoading(); }, 30000));
    controller.noteEdited();
    const TextEditSave save =
        controller.prepareSave(path, paneText({QStringLiteral("a\u00E9"), QStringLiteral("linZe \u4E2D"), QStringLiteral("z")}));
    QCOMPARE(save.bytes.toHex(), saved.toHex());
}

void TestTextEditController::syntaxChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kept");
    QTest::newRow("an id as the menu gives it") << QStringLiteral("cpp") << QStringLiteral("cpp");
    QTest::newRow("spaces and capitals") << QStringLiteral(" PY ") << QStringLiteral("py");
    QTest::newRow("nothing at all is plain text") << QStringLiteral("  ") << QStringLiteral("txt");
}

void TestTextEditController::syntaxChoice()
{
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("a.txt"), "a\n");
    TextEditController controller;
    QVERIFY(controller.syntaxAuto());
    QSignalSpy changed(&controller, &TextEditController::syntaxChanged);
    controller.chooseSyntax(chosen);
    QVERIFY(!controller.syntaxAuto());
    QCOMPARE(controller.chosenSyntax(), kept);
    QCOMPARE(changed.size(), 1);
    // A file opened afterwards is coloured by its own suffix again.
    QVERIFY(controller.open(path));
    QVERIFY(controller.syntaxAuto());
    controller.chooseSyntax(chosen);
    controller.useDetectedSyntax();
    QVERIFY(controller.syntaxAuto());
}

QTEST_GUILESS_MAIN(TestTextEditController)
#include "tst_texteditcontroller.moc"
