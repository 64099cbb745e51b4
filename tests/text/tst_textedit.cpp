/*
 * Drives a real TextEditWidget through its own controls and checks pane, status line, tab title,
 * dialogs and the bytes on disk. A typical test writes a file, loads it into a new widget, acts
 * through the TextEditWidgetTest probe and compares the file afterwards. Several tests come as
 * pairs in which a _data slot supplies rows and the slot of the same name runs once per row.
 * Dialogs are modal, so their answers are set up before the call that opens them. Large files
 * enter the pane over several event loop turns, so tests wait until loading ends before judging
 * the result.
 */
#include "FullDisk.h"
#include "ModalAnswers.h"
#include "ReadOnlyTarget.h"
#include "TestFiles.h"
#include "kit/ToolTab.h"
#include "text/TextEditWidget.h"
#include "text/TextLineNumberEdit.h"
#include "diff/TextFormatChoices.h"
#include "text/engine/TextEditController.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// The status line of an unedited file of `lines` lines: "1 line", else "N lines".
QString readyStatus(int lines)
{
    // Zero takes the plural branch, so an empty file reads "0 lines".
    return lines == 1 ? QStringLiteral("Ready  ·  1 line") : QStringLiteral("Ready  ·  %1 lines").arg(lines);
}

// The editor's inner controls and state, for the checks.
class TextEditWidgetTest
{
public:
    // Keeps only a reference, so the widget has to outlive the probe; the tests declare the editor
    // first and the probe after it.
    explicit TextEditWidgetTest(TextEditWidget& widget) : w(widget) { }

    QString status() const { return w.statusLabel->text(); }
    // Reads the id stored with the entry rather than its visible text, so the checks do not depend
    // on the wording.
    QString encodingId() const { return w.encodingCombo->currentData().toString(); }
    void chooseEncoding(const QString& id)
    {
        // An id that is not in the list gives -1, which clears the selection instead of failing
        // here; a later check of encodingId() would reveal it. Choosing the entry that is already
        // current changes nothing.
        w.encodingCombo->setCurrentIndex(w.encodingCombo->findData(id));
    }
    QString syntaxLabel() const { return w.syntaxLabel->text(); }
    QString syntaxToolTip() const { return w.syntaxButton->toolTip(); }
    QString detectedEntry() const { return w.detectedSyntaxAction->text(); }
    bool detectedChecked() const { return w.detectedSyntaxAction->isChecked(); }
    // Gives the id of the ticked syntax entry. An empty result means that no entry is ticked or
    // that the ticked one carries no id, which is how the detected entry shows up here;
    // detectedChecked() tells the two apart.
    QString checkedEntry() const
    {
        const QAction* checked = w.syntaxGroup->checkedAction();
        return checked ? checked->data().toString() : QString();
    }
    // Triggers the entry as a click in the menu would, so the editor's own handler runs; merely
    // ticking the action would not emit triggered. An unknown id passes silently.
    void chooseSyntaxEntry(const QString& id)
    {
        for (QAction* action : w.syntaxGroup->actions()) {
            if (action->data().toString() == id)
                action->trigger();
        }
    }
    QString path() const { return w.pathEdit->text(); }
    QLineEdit* pathEdit() const { return w.pathEdit; }
    TextLineNumberEdit* pane() const { return w.editor; }
    bool undoEnabled() const { return w.undoButton->isEnabled(); }
    // Every button without a text shows an icon, and the first and the syntax button have one.
    bool buttonsShowIcons() const
    {
        // findChildren searches the whole tree below the widget, so buttons inside nested widgets
        // are checked too.
        for (const QToolButton* button : w.findChildren<QToolButton*>()) {
            const bool wantsIcon =
                button->text().isEmpty() || button == w.undoButton || button == w.syntaxButton;
            if (wantsIcon && button->icon().isNull())
                return false;
        }
        return true;
    }
    bool redoEnabled() const { return w.redoButton->isEnabled(); }
    bool loading() const { return w.controller->isLoading(); }
    const TextEditController* controller() const { return w.controller; }
    // Returns the result of the editor's own save, which covers the dialogs on the way. True
    // therefore means that the text was saved, not that it went to this path: after a refusal the
    // user may have picked another file.
    bool saveTo(const QString& path) { return w.saveToFile(path); }
    void save() { w.onSave(); }
    // Setting the text from code does not count as pressing Return, so the slot is called directly
    // afterwards.
    void returnInPathBar(const QString& text)
    {
        w.pathEdit->setText(text);
        w.onPathEditReturn();
    }
    // The pane's blocks as the user sees them.
    QStringList blocks() const
    {
        // A text that ends in a line break has one more, empty block: "one\ntwo\n" gives "one",
        // "two" and "".
        QStringList texts;
        for (QTextBlock block = w.editor->document()->firstBlock(); block.isValid(); block = block.next())
            texts << block.text();
        return texts;
    }
    // Types at the start of the block, as the user would.
    void typeAt(int block, const QString& text)
    {
        // A cursor made from a block stands at its start. The block number counts from zero and
        // has to exist in the document.
        QTextCursor cursor(w.editor->document()->findBlockByNumber(block));
        w.editor->setTextCursor(cursor);
        // Line feeds are sent as the Return key, so the pane handles them as real input. "new\n"
        // splits into "new" and "", which types the word, presses Return and then types nothing;
        // "\n" alone is a single Return.
        const QStringList pieces = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                QTest::keyClick(w.editor, Qt::Key_Return);
            QTest::keyClicks(w.editor, pieces[i]);
        }
    }

private:
    TextEditWidget& w;
};

namespace {

// Encodes text as UTF-16 with a byte order mark, one code unit at a time, so a character outside
// the basic plane goes out as its two surrogates. U+4E2D becomes 2D 4E in little endian and 4E 2D
// in big endian.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        // The length is given because one of the two bytes is often zero, as in 61 00 for "a", and
        // a zero would end a C string.
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                              : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

// "中文" and "编辑" in GB18030, which is not valid UTF-8.
const QByteArray kGb18030Line = QByteArray("\xD6\xD0\xCE\xC4 \xB1\xE0\xBC\xAD", 9);

// Lines of ordinary code up to at least `size` bytes, with CR LF breaks.
QByteArray bigText(qsizetype size)
{
    // Pure ASCII with one kind of break, so a test can work out the expected pane text from the
    // bytes by a plain replacement.
    const QByteArray line = "    int value = compute(alpha, beta, \"gamma\"); // code\r\n";
    QByteArray bytes;
    // The loop stops at the first whole line that reaches the size, so the result overshoots by
    // less than one line. With lines of 56 bytes, 5 MiB (5242880) becomes 93623 lines or 5242888
    // bytes.
    bytes.reserve(size + line.size());
    while (bytes.size() < size)
        bytes += line;
    return bytes;
}

} // namespace

// Holds the test slots, which Qt Test finds by their place under private slots. Tests share
// nothing but the folder: each slot builds its own editor, so no edit or undo history carries over
// from one row to the next.
class TextEditTest : public QObject
{
    Q_OBJECT

private slots:
    void lineCounts_data();
    void lineCounts();
    void freshEditor();
    void roundTripsUneditedFiles_data();
    void roundTripsUneditedFiles();
    void shortFilesRoundTripInEveryEncoding_data();
    void shortFilesRoundTripInEveryEncoding();
    void editsKeepTheFilesForm_data();
    void editsKeepTheFilesForm();
    void modifiedMarkerFollowsEditsAndSaves();
    void aReadOnlyFileIsRefusedAndSavedElsewhere();
    void failedSaveKeepsFileAndEdits_data();
    void failedSaveKeepsFileAndEdits();
    void lossySaveAsksFirst_data();
    void lossySaveAsksFirst();
    void questionBeforeAnotherFile_data();
    void questionBeforeAnotherFile();
    void closeQuestionSavesThroughTheTool_data();
    void closeQuestionSavesThroughTheTool();
    void encodingChoiceRedecodesOnlyCleanText_data();
    void encodingChoiceRedecodesOnlyCleanText();
    void syntaxFollowsSuffixUntilChosen();
    void dropsOpenTheFirstRegularFile_data();
    void dropsOpenTheFirstRegularFile();
    void gutterWidensWithTheDigits_data();
    void gutterWidensWithTheDigits();
    void unreadableFileIsRefused_data();
    void unreadableFileIsRefused();
    void fileOpenedWhileAnotherComesInReplacesIt();
    void bigFileComesInBetweenTurns_data();
    void bigFileComesInBetweenTurns();
    void changeOnDiskIsAskedAboutBeforeSaving_data();
    void changeOnDiskIsAskedAboutBeforeSaving();

private:
    // One folder serves all rows and goes away with the test object. Files of earlier rows are
    // still in it, so each test writes its own starting content, and names such as "missing.txt",
    // "gone.txt" and "nothing-here.txt" must never be created here, as tests count on their
    // absence.
    QTemporaryDir dir;
};

// A break ends a line and does not begin another one. So 606 lines count the same with and without
// the last break, a lone "\n" is one line, and only a file without bytes has none.
void TextEditTest::lineCounts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lines");
    QByteArray lines606;
    for (int i = 1; i <= 606; ++i)
        lines606 += "line " + QByteArray::number(i) + '\n';
    QTest::newRow("606 lines with a final line break") << lines606 << 606;
    QTest::newRow("606 lines without one") << lines606.chopped(1) << 606;
    QTest::newRow("one empty line") << QByteArray("\n") << 1;
    QTest::newRow("one line without a break") << QByteArray("only") << 1;
    QTest::newRow("Windows line breaks") << QByteArray("a\r\nb\r\n") << 2;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TextEditTest::lineCounts()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lines);
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(writeTestFile(dir, QStringLiteral("count.txt"), content)));
    // A true result from loadFile does not mean that the whole text is in the pane. The macro
    // keeps the event loop running, which a file that arrives in pieces needs to make progress.
    QTRY_VERIFY_WITH_TIMEOUT(!probe.loading(), 60000);
    QCOMPARE(probe.status(), readyStatus(lines));
}

// Pins the state of an editor that has no file yet: no path, automatic syntax, nothing to undo and
// nothing to save.
void TextEditTest::freshEditor()
{
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    // The pane of an empty document still has one block, yet the status counts no line, as for an
    // empty file.
    QCOMPARE(probe.status(), QStringLiteral("Ready  ·  0 lines"));
    QCOMPARE(probe.encodingId(), QStringLiteral("UTF-8"));
    QCOMPARE(probe.path(), QString());
    QCOMPARE(probe.pathEdit()->placeholderText(), QStringLiteral("Enter filename here"));
    QCOMPARE(probe.syntaxLabel(), QStringLiteral("Everything else"));
    QCOMPARE(probe.syntaxToolTip(), QStringLiteral("Syntax: Everything else"));
    QCOMPARE(probe.detectedEntry(), QStringLiteral("Detected (Everything else)"));
    QVERIFY(probe.detectedChecked());
    // The detected entry carries no id, so an empty string is right here although an entry is
    // ticked.
    QCOMPARE(probe.checkedEntry(), QString());
    QVERIFY(!probe.undoEnabled());
    QVERIFY(!probe.redoEnabled());
    QVERIFY(probe.buttonsShowIcons());
    QVERIFY(!editor.hasUnsavedChanges());

    // The first edit announces the new document's title with the marker.
    QSignalSpy titles(&editor, &TextEditWidget::tabTitleChanged);
    probe.typeAt(0, QStringLiteral("a"));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("Text edit*"));
    QVERIFY(probe.undoEnabled());
}

// Each row gives the bytes of a file, the id the encoding chooser should show after detection, and
// the blocks the pane should hold.
void TextEditTest::roundTripsUneditedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // An empty list switches off the block and line count checks, for the big file. The empty file
    // lists one empty string instead, so it is still checked.
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("LF") << QByteArray("one\ntwo\n") << "ASCII" << QStringList{"one", "two", ""};
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << "ASCII" << QStringList{"one", "two", ""};
    // Without a line feed in the file, each CR ends a line. In the later row whose breaks are line
    // feeds, a CR stays inside its line.
    QTest::newRow("lone CR: one line per CR")
        << QByteArray("one\rtwo\r") << "ASCII" << QStringList{"one", "two", ""};
    QTest::newRow("mixed breaks, no final break")
        << QByteArray("one\r\ntwo\nthree\r\nfour") << "ASCII" << QStringList{"one", "two", "three", "four"};
    QTest::newRow("empty file") << QByteArray() << "ASCII" << QStringList{""};
    QTest::newRow("UTF-8 without BOM")
        << QByteArray("caf\xC3\xA9\r\n") << "UTF-8" << QStringList{"caf\u00E9", ""};
    // The literal is split after the mark because c, a and f are hex digits and would otherwise be
    // read as part of the \xBF escape.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\n") << "UTF-8"
                                    << QStringList{"caf\u00E9", ""};
    QTest::newRow("UTF-16 LE") << utf16(QStringLiteral("caf\u00E9\r\n\u4E2D\r\n"), true) << "UTF-16LE"
                               << QStringList{"caf\u00E9", "\u4E2D", ""};
    QTest::newRow("UTF-16 BE") << utf16(QStringLiteral("a\nb"), false) << "UTF-16BE" << QStringList{"a", "b"};
    // The chooser is expected to stay on its "auto" entry here, while the pane already shows the
    // decoded characters.
    QTest::newRow("GB18030 (not UTF-8)") << kGb18030Line + "\r\n" << "auto"
                                         << QStringList{"\u4E2D\u6587 \u7F16\u8F91", ""};
    // Characters at which the pane would start a block of its own stay what they were.
    QTest::newRow("paragraph separator and a CR inside a line")
        << QByteArray("a\xE2\x80\xA9" "b\nc\rd\n") << "UTF-8" << QStringList{"a\uFFFDb", "cd", ""};
    // Large enough to arrive in several pieces, which bigFileComesInBetweenTurns checks for the
    // same size.
    QTest::newRow("big file, shown piece by piece") << bigText(5 * 1024 * 1024) << "ASCII" << QStringList();
}

// Whatever the form of a file, saving it unedited gives back the same bytes, under its own name
// and under another.
void TextEditTest::roundTripsUneditedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QStringList, shown);
    const QString path = writeTestFile(dir, QStringLiteral("round.txt"), bytes);
    QVERIFY(!path.isEmpty());

    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    // The spies exist before the load, so the title announced by the load itself is recorded.
    QSignalSpy titles(&editor, &TextEditWidget::tabTitleChanged);
    QSignalSpy saved(&editor, &TextEditWidget::fileSaved);
    QVERIFY(editor.loadFile(path));
    QTRY_VERIFY_WITH_TIMEOUT(!probe.loading(), 60000);
    // Looks at the last signal only, so the load may announce its title more than once.
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("round.txt"));
    QCOMPARE(probe.encodingId(), encoding);
    QCOMPARE(probe.path(), QFileInfo(path).absoluteFilePath());
    // The line count below follows from the blocks: "one", "two" and "" are three blocks less the
    // empty last one, so 2 lines; the empty file has one empty block, so 0; "a" and "b" without a
    // final break stay 2.
    if (!shown.isEmpty())
        QCOMPARE(probe.blocks(), shown);
    // The empty block after a final line break is no line of the file.
    if (!shown.isEmpty())
        QCOMPARE(probe.status(), readyStatus(int(shown.size()) - (shown.constLast().isEmpty() ? 1 : 0)));
    // Filling the pane must not be an undo step, or the first undo would take the file's text
    // away.
    QVERIFY(!probe.undoEnabled());

    // The pane's text alone could not give these bytes back: "c\rd" shows as "cd" and the
    // paragraph separator as U+FFFD. The save has to draw on what was read. It also has to run and
    // report the file although nothing was edited.
    probe.save();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), QFileInfo(path).absoluteFilePath());
    QVERIFY(readTestFile(path) == bytes);
    const QString other = dir.filePath(QStringLiteral("round-copy.txt"));
    // The second save starts from the state the first one left, so it also shows that saving does
    // not lose the file's form.
    QVERIFY(probe.saveTo(other));
    QVERIFY(readTestFile(other) == bytes);
    QVERIFY(!editor.hasUnsavedChanges());
}

// Crosses each offered encoding with each input, so an encoding added to the choices is covered
// without a change here.
void TextEditTest::shortFilesRoundTripInEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // These inputs are the awkward ones: a single byte is half a UTF-16 unit, and E9 or 80 alone
    // is not valid UTF-8. The zero byte is built by count because a "\0" literal would make an
    // empty array.
    const QList<QPair<const char*, QByteArray>> inputs{
        {"empty", QByteArray()},          {"a letter", QByteArray("a")},
        {"a line feed", QByteArray("\n")}, {"a zero byte", QByteArray(1, '\0')},
        {"a Latin-1 letter", QByteArray("\xE9")}, {"a stray continuation byte", QByteArray("\x80")},
    };
    for (const EncodingChoice& choice : encodingChoices()) {
        for (const auto& [name, bytes] : inputs)
            QTest::addRow("%s, %s", qPrintable(choice.id), name) << bytes << choice.id;
    }
}

// An empty or one-byte file opens in every encoding the chooser offers and, unedited, is saved
// back as the same bytes.
void TextEditTest::shortFilesRoundTripInEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    const QString path = writeTestFile(dir, QStringLiteral("short.txt"), bytes);
    QVERIFY(!path.isEmpty());
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    QTRY_VERIFY_WITH_TIMEOUT(!probe.loading(), 60000);
    probe.chooseEncoding(encoding);
    // Choosing another encoding for unedited text reads it again, so the end of loading is awaited
    // a second time before the save.
    QTRY_VERIFY_WITH_TIMEOUT(!probe.loading(), 60000);
    QCOMPARE(probe.encodingId(), encoding);
    const QString other = dir.filePath(QStringLiteral("short-copy.txt"));
    QVERIFY(probe.saveTo(other));
    // Compared as hex so that a failure shows zero and other unprintable bytes legibly.
    QCOMPARE(readTestFile(other).toHex(), bytes.toHex());
}

// The block is the zero-based number of the line at whose start the text is typed; expected is the
// whole file after the save.
void TextEditTest::editsKeepTheFilesForm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("expected");

    // Typing before "two" and pressing Return splits that block in two. The new line has no break
    // of its own in the file and must get CR LF, not the bare line feed of the pane.
    QTest::newRow("a new line in a CR LF file gets CR LF")
        << QByteArray("one\r\ntwo\r\n") << 1 << QStringLiteral("new\n")
        << QByteArray("one\r\nnew\r\ntwo\r\n");
    // The old last line had no break and still has none, so the file does not gain a final one.
    QTest::newRow("a line added after the last one takes its neighbour's break")
        << QByteArray("one\r\ntwo") << 1 << QStringLiteral("new\n") << QByteArray("one\r\nnew\r\ntwo");
    // Editing a line keeps its CR LF, and the line feeds around it are not brought into line with
    // it.
    QTest::newRow("the other lines of a mixed file keep their own breaks")
        << QByteArray("one\ntwo\r\nthree\n") << 1 << QStringLiteral("x")
        << QByteArray("one\nxtwo\r\nthree\n");
    QTest::newRow("a byte order mark stays")
        << QByteArray("\xEF\xBB\xBF" "one\n") << 0 << QStringLiteral("x")
        << QByteArray("\xEF\xBB\xBF" "xone\n");
    QTest::newRow("GB18030 stays GB18030 after an edit")
        << kGb18030Line + "\n" << 0 << QStringLiteral("x") << "x" + kGb18030Line + "\n";
    // The pane shows this line without the CR, so the save has to put it back between "b" and "c"
    // although the typed letter moved both by one place.
    QTest::newRow("a CR inside a line stays where it was")
        << QByteArray("ab\rcd\n") << 0 << QStringLiteral("x") << QByteArray("xab\rcd\n");
}

void TextEditTest::editsKeepTheFilesForm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, block);
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);
    const QString path = writeTestFile(dir, QStringLiteral("edited.txt"), bytes);
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    // Types without waiting for the load: a file this small is already whole in the pane when
    // loadFile returns, as fileOpenedWhileAnotherComesInReplacesIt checks.
    probe.typeAt(block, typed);
    QVERIFY(editor.hasUnsavedChanges());
    probe.save();
    QCOMPARE(readTestFile(path), expected);
    QVERIFY(!editor.hasUnsavedChanges());
}

// Follows the unsaved state through edits, undo, redo and save. The title is announced when that
// state flips, not at each keystroke, while the status line also follows the number of lines.
void TextEditTest::modifiedMarkerFollowsEditsAndSaves()
{
    const QString path = writeTestFile(dir, QStringLiteral("marker.txt"), "one\ntwo");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    // Created after the load, so the counts below include only signals caused by the edits.
    QSignalSpy titles(&editor, &TextEditWidget::tabTitleChanged);

    probe.typeAt(1, QStringLiteral("ab"));
    // Two letters were typed but only the first one changed the state, hence one signal.
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("marker.txt*"));
    QCOMPARE(probe.status(), QStringLiteral("Modified  ·  2 lines"));
    probe.typeAt(1, QStringLiteral("\n"));
    QCOMPARE(probe.status(), QStringLiteral("Modified  ·  3 lines"));
    // The line break changed the line count in the status but not the marker, so no further title
    // is due.
    QCOMPARE(titles.count(), 1);

    // Undoing back to the loaded text leaves nothing to save; redo brings the edits back.
    while (probe.pane()->document()->isUndoAvailable())
        probe.pane()->undo();
    QCOMPARE(probe.blocks(), (QStringList{"one", "two"}));
    QVERIFY(!editor.hasUnsavedChanges());
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("marker.txt"));
    QCOMPARE(probe.status(), QStringLiteral("Ready  ·  2 lines"));
    // One redo is enough to leave the loaded text. It brings back the letters but not the line
    // break, which was a step of its own, so the count after the save is 2 lines.
    probe.pane()->redo();
    QVERIFY(editor.hasUnsavedChanges());
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("marker.txt*"));

    probe.save();
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("marker.txt"));
    QCOMPARE(probe.status(), QStringLiteral("Ready  ·  2 lines"));
    QVERIFY(!editor.hasUnsavedChanges());

    // Back to the saved text, not to the loaded one.
    probe.typeAt(0, QStringLiteral("z"));
    QVERIFY(editor.hasUnsavedChanges());
    // The save moved the point that counts as unmodified, so undoing the one new letter is enough
    // to be clean again.
    probe.pane()->undo();
    QVERIFY(!editor.hasUnsavedChanges());
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("marker.txt"));
}

// A file the user may not write is refused with the reason; Save as puts the text elsewhere and
// the tab goes on with that file.
void TextEditTest::aReadOnlyFileIsRefusedAndSavedElsewhere()
{
    ReadOnlyTarget locked(QStringLiteral("locked.txt"), "old\n");
    // Where the machine cannot provide a file that refuses writing, the test is skipped with the
    // reason instead of failing.
    if (!locked.reason().isEmpty())
        QSKIP(qPrintable(locked.reason()));
    const QString elsewhere = locked.elsewhere(QStringLiteral("saved.txt"));
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(locked.path()));
    probe.typeAt(0, QStringLiteral("new "));
    // The answers are used in order: Save in the failure message, then the name in the file dialog
    // that follows it.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Save), ModalAnswers::chooseFile(elsewhere)});
    // True although the requested file was refused, because the text did reach the other one.
    QVERIFY(probe.saveTo(locked.path()));
    // value(0) gives an empty string when no dialog appeared, so a missing dialog fails the
    // comparison instead of indexing past the end.
    QCOMPARE(answers.titles.value(0), QStringLiteral("Save failed"));
    QCOMPARE(answers.texts.value(0),
             QStringLiteral("Cannot write file: %1\n%2").arg(locked.path(), locked.writeFailure()));
    QCOMPARE(readTestFile(locked.path()), QByteArray("old\n"));
    QCOMPARE(readTestFile(elsewhere), QByteArray("new old\n"));
    QVERIFY(!editor.hasUnsavedChanges());
    QCOMPARE(probe.path(), QFileInfo(elsewhere).absoluteFilePath());
}

void TextEditTest::failedSaveKeepsFileAndEdits_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("the disk is full") << true;
    QTest::newRow("the folder is a file") << false;
}

// A save that cannot complete says so, leaves the file as it was and keeps the edits unsaved.
void TextEditTest::failedSaveKeepsFileAndEdits()
{
    QFETCH(bool, fullDisk);
    const QByteArray old = "old text\n";
    // Created for both rows but used only by the full disk one.
    FullDisk disk;
    QString path;
    QString target;
    if (fullDisk) {
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        // The file is written and loaded while there is still room; the disk is filled only just
        // before the save.
        path = disk.filePath(QStringLiteral("full.txt"));
        QVERIFY(writeFileContent(path, old));
        target = path;
    } else {
        path = writeTestFile(dir, QStringLiteral("kept.txt"), old);
        QVERIFY(writeFileContent(dir.filePath(QStringLiteral("plain-file")), "x"));
        // A path that leads through a regular file cannot be created, whatever rights the user
        // has, so this row needs no special setup.
        target = dir.filePath(QStringLiteral("plain-file/kept.txt"));
    }
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    // Makes the text longer than the old content, so the save needs more room than the file took
    // before.
    probe.typeAt(0, QStringLiteral("a much longer line that does not fit "));
    QSignalSpy saved(&editor, &TextEditWidget::fileSaved);
    // Both spies start after the edit. The marker's own title signal is thus not counted, and any
    // signal seen later would come from the failed save.
    QSignalSpy titles(&editor, &TextEditWidget::tabTitleChanged);
    if (fullDisk)
        QVERIFY(disk.fill());
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    const bool written = probe.saveTo(target);
    // The space is given back before the checks, because a failing check returns from the test at
    // once.
    disk.release();

    QVERIFY(!written);
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Save failed")});
    // Only the beginning is fixed for both rows, as the reason that follows the path differs; the
    // full disk row compares the whole message below.
    QVERIFY2(answers.texts.value(0).startsWith(QStringLiteral("Cannot write file: %1").arg(target)),
             qPrintable(answers.texts.value(0)));
    if (fullDisk)
        QCOMPARE(answers.texts.value(0), QStringLiteral("Cannot write file: %1\n%2").arg(target, disk.writeFailure()));
    QCOMPARE(readTestFile(path), old);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(titles.count(), 0);
    QVERIFY(editor.hasUnsavedChanges());
    QCOMPARE(probe.status(), QStringLiteral("Modified  ·  1 line"));
    // In the folder row the target was another path than the loaded one; a failed save must not
    // move the tab to it.
    QCOMPARE(probe.path(), QFileInfo(path).absoluteFilePath());
}

void TextEditTest::lossySaveAsksFirst_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding"); // chosen after an edit; empty: the detected one
    QTest::addColumn<bool>("asks");
    // Also states the outcome: the text counts as saved exactly when this is true. The row that
    // asks nothing sets it as well, although no button is pressed there.
    QTest::addColumn<bool>("saveAnyway");
    QTest::addColumn<QByteArray>("expected"); // the file afterwards

    // Chinese in the local code page (GB18030) whose last character the end of the file cut off:
    // the cut byte is kept as it was read, so the save writes it back and has nothing to ask.
    const QByteArray broken("x\xD6\xD0\xD6", 4);
    QTest::newRow("bytes that did not decode are written back")
        << broken << QString() << false << true << QByteArray("yx\xD6\xD0\xD6", 5);
    // Refusing leaves the file with its three UTF-8 bytes and without the typed letter; the edit
    // remains in the pane as unsaved.
    QTest::newRow("characters the encoding cannot hold: keep the file")
        << QByteArray("\xE4\xB8\xAD\n") << "ASCII" << true << false << QByteArray("\xE4\xB8\xAD\n");
    // The character becomes a question mark, so the three bytes shrink to one: "y?\n".
    QTest::newRow("characters the encoding cannot hold: save anyway")
        << QByteArray("\xE4\xB8\xAD\n") << "ASCII" << true << true << QByteArray("y?\n");
}

void TextEditTest::lossySaveAsksFirst()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(bool, asks);
    QFETCH(bool, saveAnyway);
    QFETCH(QByteArray, expected);
    const QString path = writeTestFile(dir, QStringLiteral("lossy.txt"), bytes);
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    probe.typeAt(0, QStringLiteral("y"));
    // Chosen after the edit on purpose: edited text is not read again, so the character stays in
    // the pane and meets the new encoding only at the save.
    if (!encoding.isEmpty())
        probe.chooseEncoding(encoding);
    ModalAnswers answers({ModalAnswers::click(saveAnyway ? QMessageBox::Yes : QMessageBox::No)});
    probe.save();
    // An empty list of titles proves that the save went through without a question.
    QCOMPARE(answers.titles, asks ? QStringList{QStringLiteral("Save file")} : QStringList());
    if (asks)
        QVERIFY(answers.texts.value(0).contains(QStringLiteral("lossy.txt")));
    QCOMPARE(readTestFile(path), expected);
    QCOMPARE(editor.hasUnsavedChanges(), !saveAnyway);
}

// Only Save writes the edit to the first file. Cancel is the only answer that also keeps the
// second file from opening.
void TextEditTest::questionBeforeAnotherFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("firstFile");

    QTest::newRow("save, then open") << int(QMessageBox::Save) << true << QByteArray("xfirst\n");
    QTest::newRow("discard, then open") << int(QMessageBox::Discard) << true << QByteArray("first\n");
    QTest::newRow("cancel keeps the edits") << int(QMessageBox::Cancel) << false << QByteArray("first\n");
}

void TextEditTest::questionBeforeAnotherFile()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(QByteArray, firstFile);
    const QString first = writeTestFile(dir, QStringLiteral("first.txt"), "first\n");
    const QString second = writeTestFile(dir, QStringLiteral("second.txt"), "second\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(first));
    probe.typeAt(0, QStringLiteral("x"));

    ModalAnswers answers({ModalAnswers::click(QMessageBox::StandardButton(answer))});
    // The blanks around the path have to be dropped, as they easily come along when a path is
    // pasted.
    probe.returnInPathBar(QStringLiteral("  %1  ").arg(second));
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Save changes?")});
    QCOMPARE(answers.texts,
             QStringList{QStringLiteral("Save changes before closing or opening another file?")});
    QCOMPARE(readTestFile(first), firstFile);
    QCOMPARE(probe.blocks().constFirst(), opened ? QStringLiteral("second") : QStringLiteral("xfirst"));
    QCOMPARE(editor.hasUnsavedChanges(), !opened);

    // Paths that name no regular file are passed over without a word.
    UnexpectedDialogs unexpected;
    // In the cancel row the edits are still unsaved, so a question here would show up in the list.
    // The path therefore has to be judged before anything is asked. Calling loadFile with such a
    // path does report it, as unreadableFileIsRefused checks.
    probe.returnInPathBar(dir.path());
    probe.returnInPathBar(dir.filePath(QStringLiteral("missing.txt")));
    QCOMPARE(probe.blocks().constFirst(), opened ? QStringLiteral("second") : QStringLiteral("xfirst"));
    QCOMPARE(unexpected.titles, QStringList());
}

void TextEditTest::closeQuestionSavesThroughTheTool_data()
{
    QTest::addColumn<bool>("newDocument");
    QTest::addColumn<QString>("chosenName"); // in the save dialog; empty: cancelled
    QTest::addColumn<bool>("saved");

    QTest::newRow("a file's edits are saved to it") << false << QString() << true;
    QTest::newRow("a new document asks for a name") << true << QStringLiteral("named.txt") << true;
    QTest::newRow("a cancelled name keeps the tab") << true << QString() << false;
}

// What the main window asks of a tool before it closes its tab.
void TextEditTest::closeQuestionSavesThroughTheTool()
{
    QFETCH(bool, newDocument);
    QFETCH(QString, chosenName);
    QFETCH(bool, saved);
    const QString path = writeTestFile(dir, QStringLiteral("closing.txt"), "text\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    // Calls go through the base class from here on, the view that the main window has of a tool.
    ToolTab& edits = editor;
    QVERIFY(!edits.hasUnsavedChanges());
    // With nothing to save the answer is true and no dialog opens, so an untouched tab can close.
    QVERIFY(edits.saveUnsavedChanges());
    if (!newDocument)
        QVERIFY(editor.loadFile(path));
    probe.typeAt(0, QStringLiteral("new "));
    QVERIFY(edits.hasUnsavedChanges());

    // An empty path stands for a cancelled dialog, as QFileDialog itself reports it.
    const QString chosen = chosenName.isEmpty() ? QString() : dir.filePath(chosenName);
    // The row with a file already has a name to save to, so its answer stays unused.
    ModalAnswers answers({ModalAnswers::chooseFile(chosen)});
    // The result tells the caller whether the tab may close: false after a cancelled name, with
    // the edits still unsaved.
    QCOMPARE(edits.saveUnsavedChanges(), saved);
    QCOMPARE(edits.hasUnsavedChanges(), !saved);
    if (newDocument)
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Save file as")});
    // The new document was typed without a break, and the save does not add one.
    if (saved)
        QCOMPARE(readTestFile(newDocument ? chosen : path),
                 newDocument ? QByteArray("new ") : QByteArray("new text\n"));
}

void TextEditTest::encodingChoiceRedecodesOnlyCleanText_data()
{
    QTest::addColumn<bool>("editFirst");
    QTest::newRow("clean text is read again") << false;
    QTest::newRow("edited text stays; the choice waits for the save") << true;
}

// Changing the encoding means two things: for clean text how to read the file, for edited text
// only how to write it. The two rows follow the same choice through both.
void TextEditTest::encodingChoiceRedecodesOnlyCleanText()
{
    QFETCH(bool, editFirst);
    const QString path = writeTestFile(dir, QStringLiteral("latin.txt"), "caf\xC3\xA9\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    if (editFirst)
        probe.typeAt(0, QStringLiteral("x"));
    QSignalSpy titles(&editor, &TextEditWidget::tabTitleChanged);
    probe.chooseEncoding(QStringLiteral("ASCII"));
    QCOMPARE(probe.blocks().constFirst(),
             editFirst ? QStringLiteral("xcaf\u00E9") : QStringLiteral("caf\u00C3\u00A9"));
    QCOMPARE(editor.hasUnsavedChanges(), editFirst);
    // Reading again leaves no undo step, so undo cannot bring back text decoded in the former
    // encoding.
    QCOMPARE(probe.undoEnabled(), editFirst);
    if (!editFirst)
        QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("latin.txt"));
    probe.save();
    // The edited text goes out in the chosen encoding, where U+00E9 is the one byte E9 instead of
    // C3 A9. The clean text gets its original bytes back, however it was shown.
    QCOMPARE(readTestFile(path), editFirst ? QByteArray("xcaf\xE9\n") : QByteArray("caf\xC3\xA9\n"));
}

// The syntax has two states: automatic, which follows the suffix at load and at save, and chosen,
// which stays. The label shows the syntax in use, and the detected entry names what the suffix
// suggests in either state.
void TextEditTest::syntaxFollowsSuffixUntilChosen()
{
    const QString path = writeTestFile(dir, QStringLiteral("script.py"), "print(1)\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(path));
    QCOMPARE(probe.syntaxLabel(), QStringLiteral("Python script"));
    QCOMPARE(probe.detectedEntry(), QStringLiteral("Detected (Python script)"));
    QCOMPARE(probe.checkedEntry(), QString());

    // Automatic: a save under another suffix follows it.
    QVERIFY(probe.saveTo(dir.filePath(QStringLiteral("script.sql"))));
    QCOMPARE(probe.syntaxLabel(), QStringLiteral("SQL"));

    // Chosen: it stays across saves, and the detected entry comes back to automatic.
    probe.chooseSyntaxEntry(QStringLiteral("cpp"));
    QCOMPARE(probe.syntaxLabel(), QStringLiteral("C/C++ source"));
    QCOMPARE(probe.checkedEntry(), QStringLiteral("cpp"));
    QVERIFY(!probe.detectedChecked());
    // Colouring anew is no edit.
    QVERIFY(!editor.hasUnsavedChanges());
    QVERIFY(probe.saveTo(dir.filePath(QStringLiteral("script.sh"))));
    QCOMPARE(probe.syntaxLabel(), QStringLiteral("C/C++ source"));
    // Detection goes on behind the choice, so this entry already names what a return to automatic
    // would give.
    QCOMPARE(probe.detectedEntry(), QStringLiteral("Detected (Shell script)"));
}

void TextEditTest::dropsOpenTheFirstRegularFile_data()
{
    QTest::addColumn<QStringList>("dropped"); // names in the fixture folder; "" is the folder itself
    QTest::addColumn<QString>("opened");      // empty: nothing

    // The folder is passed over, and the order of the drop decides rather than the alphabet:
    // drop-b.txt comes before drop-a.txt in the list.
    QTest::newRow("the first regular file of several")
        << QStringList{"", "drop-b.txt", "drop-a.txt"} << "drop-b.txt";
    QTest::newRow("a folder is not opened") << QStringList{""} << QString();
    QTest::newRow("a missing file is not opened") << QStringList{"gone.txt"} << QString();
}

void TextEditTest::dropsOpenTheFirstRegularFile()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, opened);
    QVERIFY(!writeTestFile(dir, QStringLiteral("drop-a.txt"), "a\n").isEmpty());
    QVERIFY(!writeTestFile(dir, QStringLiteral("drop-b.txt"), "b\n").isEmpty());
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QList<QUrl> urls;
    for (const QString& name : dropped)
        urls << QUrl::fromLocalFile(name.isEmpty() ? dir.path() : dir.filePath(name));
    QMimeData data;
    data.setUrls(urls);
    // A drag cannot be performed by hand in a test, so its events are built and sent straight to
    // the widget. The events only point to the data, which has to live until both are handled.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &enter);
    // The enter event is accepted only if there is something to open, so the cursor already tells
    // the user whether a drop will work.
    QCOMPARE(enter.isAccepted(), !opened.isEmpty());
    // Sent even after a refused enter, which a real drag would not do, so the drop handler has to
    // check the paths itself.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &drop);
    QCOMPARE(probe.path(), opened.isEmpty() ? QString() : dir.filePath(opened));
}

void TextEditTest::gutterWidensWithTheDigits_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("digits");
    QTest::newRow("1 line") << 1 << 1;
    QTest::newRow("9 lines") << 9 << 1;
    QTest::newRow("10 lines") << 10 << 2;
    QTest::newRow("100 lines") << 100 << 3;
}

void TextEditTest::gutterWidensWithTheDigits()
{
    QFETCH(int, lines);
    QFETCH(int, digits);
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    editor.resize(600, 400);
    editor.show();
    // N blocks need N - 1 breaks: for 10 lines nine line feeds are set, for 1 line an empty text.
    probe.pane()->setPlainText(QString(lines - 1, QLatin1Char('\n')));
    QCOMPARE(probe.pane()->blockCount(), lines);
    // One digit width for each digit of the line count, plus a fixed 6 pixels. From 9 to 10 lines
    // the gutter thus grows by the width of one "9".
    const int expected = digits * QFontMetrics(probe.pane()->font()).horizontalAdvance(QLatin1Char('9')) + 6;
    QCOMPARE(probe.pane()->gutterWidth(), expected);
    // The reserved width must also have moved the text area, or the numbers would be painted over
    // the text. Measuring from the contents rectangle leaves the pane's frame out.
    QCOMPARE(probe.pane()->viewport()->x() - probe.pane()->contentsRect().left(), expected);
}

void TextEditTest::unreadableFileIsRefused_data()
{
    QTest::addColumn<QString>("name"); // in the fixture folder; "" is the folder itself
    QTest::addColumn<QString>("message"); // %1: the path
    QTest::newRow("missing file") << QStringLiteral("nothing-here.txt")
                                  << QStringLiteral("Cannot open file: %1 (No such file or directory)");
    QTest::newRow("a folder") << QString() << QStringLiteral("Not a file but a folder: %1");
}

void TextEditTest::unreadableFileIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString loaded = writeTestFile(dir, QStringLiteral("loaded.txt"), "kept\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(loaded));
    const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    // The refusal has to come before the old text is dropped, since the pane and the path are
    // expected to stay as they were.
    QVERIFY(!editor.loadFile(path));
    QCOMPARE(answers.titles, QStringList{QStringLiteral("Open failed")});
    QCOMPARE(answers.texts, QStringList{message.arg(path)});
    QCOMPARE(probe.blocks().constFirst(), QStringLiteral("kept"));
    QCOMPARE(probe.path(), QFileInfo(loaded).absoluteFilePath());
}

// A big file reaches the pane in pieces; another file opened meanwhile takes its place, and no
// piece of the first one turns up later or gets saved with the second.
void TextEditTest::fileOpenedWhileAnotherComesInReplacesIt()
{
    const QByteArray bigBytes = bigText(5 * 1024 * 1024);
    const QString big = writeTestFile(dir, QStringLiteral("coming.txt"), bigBytes);
    const QString small = writeTestFile(dir, QStringLiteral("small.txt"), "small\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    QVERIFY(editor.loadFile(big));
    // An empty pane has one block, so more than one means that a piece of the big file has
    // arrived.
    QTRY_VERIFY_WITH_TIMEOUT(probe.pane()->blockCount() > 1, 60000);
    QVERIFY(editor.loadFile(small));
    QVERIFY(!probe.loading());
    // Gives a piece that was still queued for the first file the chance to turn up before the pane
    // is checked.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(probe.blocks(), (QStringList{"small", ""}));
    QCOMPARE(probe.status(), readyStatus(1));
    probe.typeAt(0, QStringLiteral("x"));
    // Saves after an edit, so leftovers of the first file in the editor's state would show in the
    // written bytes even if the pane looked right.
    probe.save();
    QCOMPARE(readTestFile(small), QByteArray("xsmall\n"));
    QVERIFY(readTestFile(big) == bigBytes);
}

// What the timer in bigFileComesInBetweenTurns does once, while the file is still coming in.
enum class WhileComingIn { Nothing, Save, OpenAnother };
// Allows the enumeration to be a column type of the test data. The macro has to stand outside the
// class, before the first use as a column.
Q_DECLARE_METATYPE(WhileComingIn)

void TextEditTest::bigFileComesInBetweenTurns_data()
{
    QTest::addColumn<WhileComingIn>("action");
    QTest::newRow("the pane ends holding the whole file") << WhileComingIn::Nothing;
    QTest::newRow("a save between two pieces writes nothing") << WhileComingIn::Save;
    QTest::newRow("another file opened between two pieces replaces it") << WhileComingIn::OpenAnother;
}

// A big file goes into the real pane in as many pieces a turn of the event loop as fit in the
// turn, the loop turning between them; what the user does at such a turn acts on the editor as
// it stands then.
void TextEditTest::bigFileComesInBetweenTurns()
{
    QFETCH(WhileComingIn, action);
    const QByteArray bigBytes = bigText(5 * 1024 * 1024);
    const QString big = writeTestFile(dir, QStringLiteral("coming.txt"), bigBytes);
    const QString small = writeTestFile(dir, QStringLiteral("other.txt"), "other\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    int turns = 0;
    // One entry per piece, holding the number of the turn in which it came. The entries never
    // decrease, which the two checks at the end rely on.
    QList<int> turnOfPiece;
    connect(probe.controller(), &TextEditController::pieceReady, this, [&] { turnOfPiece << turns; });
    bool acted = false;
    QTimer everyTurn;
    // An interval of zero lets the timer fire each time the event loop comes round, so its count
    // serves as the number of turns.
    everyTurn.setInterval(0);
    connect(&everyTurn, &QTimer::timeout, this, [&] {
        ++turns;
        // Waits for the first piece and stops once loading is over, so the action falls between
        // two pieces and happens only once.
        if (acted || turnOfPiece.isEmpty() || !probe.loading())
            return;
        // Set before the action, so that a timeout arriving while the action itself runs the event
        // loop cannot start it again.
        acted = true;
        if (action == WhileComingIn::Save)
            probe.save();
        else if (action == WhileComingIn::OpenAnother)
            QVERIFY(editor.loadFile(small));
    });
    everyTurn.start();

    QVERIFY(editor.loadFile(big));
    QTRY_VERIFY_WITH_TIMEOUT(!probe.loading(), 60000);
    // Without this check the save and open rows would also pass if loading had ended before the
    // timer could act, having tested nothing.
    QVERIFY(acted || action == WhileComingIn::Nothing);
    QVERIFY(!editor.hasUnsavedChanges());
    if (action == WhileComingIn::OpenAnother) {
        QCOMPARE(probe.blocks(), (QStringList{"other", ""}));
        QCOMPARE(probe.controller()->filePath(), small);
        QVERIFY(readTestFile(big) == bigBytes);
        // The checks below expect the whole big file in the pane, which this row has replaced.
        return;
    }
    // In the save row this shows that the half-loaded text did not overwrite the file.
    QVERIFY(readTestFile(big) == bigBytes);
    QVERIFY(probe.pane()->document()->toPlainText()
            == QString::fromLatin1(bigBytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The last piece came in a later turn than the first, so the loop did turn in between and the
    // window could react.
    QVERIFY(turnOfPiece.constLast() > turnOfPiece.constFirst());
    // Two equal neighbours mean two pieces in one turn: 3, 3, 4 passes and 3, 4, 5 does not.
    // Together with the line above this rules out both one piece per turn and everything in a
    // single turn.
    QVERIFY(std::adjacent_find(turnOfPiece.cbegin(), turnOfPiece.cend()) != turnOfPiece.cend());
}

// Each row pairs a change made by another program with the user's answer, then gives the file, the
// unsaved state and the pane as they should be afterwards.
void TextEditTest::changeOnDiskIsAskedAboutBeforeSaving_data()
{
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<bool>("stillModified");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("unchanged file is saved without a question")
        << 0 << DiskChange::None << QByteArray("edit one\ntwo\n") << false << QStringList{"edit one", "two", ""};
    // The appended line is lost here, as the user agreed to by choosing to overwrite.
    QTest::newRow("overwrite writes the edits")
        << int(QMessageBox::Save) << DiskChange::Append << QByteArray("edit one\ntwo\n") << false
        << QStringList{"edit one", "two", ""};
    QTest::newRow("reload gives the edits up for the file on disk")
        << int(QMessageBox::Discard) << DiskChange::Append << QByteArray("one\ntwo\nappended\n") << false
        << QStringList{"one", "two", "appended", ""};
    // The file keeps the appended line and the pane keeps the edit, so the question can come again
    // at the next save.
    QTest::newRow("cancel keeps both") << int(QMessageBox::Cancel) << DiskChange::Append
                                       << QByteArray("one\ntwo\nappended\n") << true
                                       << QStringList{"edit one", "two", ""};
    // Changes that keep the file's size and times, as cp -p, rsync -t and tar make them.
    QTest::newRow("same size, old times put back, cancel")
        << int(QMessageBox::Cancel) << DiskChange::SameSizeOldTimes << QByteArray("xxx\nxxx\n") << true
        << QStringList{"edit one", "two", ""};
    QTest::newRow("replaced by another file, cancel")
        << int(QMessageBox::Cancel) << DiskChange::Replaced << QByteArray("xxx\nxxx\n") << true
        << QStringList{"edit one", "two", ""};
    QTest::newRow("replaced by another file, reload")
        << int(QMessageBox::Discard) << DiskChange::Replaced << QByteArray("xxx\nxxx\n") << false
        << QStringList{"xxx", "xxx", ""};
}

// Another program changes the file while it is open: Ctrl+S asks before that change is lost, as
// the text compare does, also where the change kept the file's size and times.
void TextEditTest::changeOnDiskIsAskedAboutBeforeSaving()
{
    QFETCH(int, answer);
    QFETCH(DiskChange, change);
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, stillModified);
    QFETCH(QStringList, blocks);
    const QString path = writeTestFile(dir, QStringLiteral("watched.txt"), "one\ntwo\n");
    TextEditWidget editor;
    TextEditWidgetTest probe(editor);
    editor.show();
    // Keyboard focus needs a window that is really shown, and the save below is started by a key
    // press in the pane.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.loadFile(path));
    probe.typeAt(0, QStringLiteral("edit "));
    // A clock that does not move between the read and the write still shows the new size, or the
    // new bytes.
    QVERIFY(!changeBehind(path, change).isEmpty());
    QList<ModalAnswers::Answer> answers;
    // With no question expected the list of answers stays empty.
    if (answer != 0)
        answers << ModalAnswers::click(QMessageBox::StandardButton(answer));
    ModalAnswers modal(answers);
    probe.pane()->setFocus();
    // Uses the key rather than probe.save(), so the shortcut is tested together with the question.
    QTest::keyClick(probe.pane(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(modal.answered(), answer != 0 ? 1 : 0);
    if (answer != 0)
        QCOMPARE(modal.titles, QStringList{QStringLiteral("File changed on disk")});
    // Retried because a reload may fill the pane in a later turn of the event loop.
    QTRY_COMPARE(probe.blocks(), blocks);
    QCOMPARE(readTestFile(path), onDisk);
    QCOMPARE(editor.hasUnsavedChanges(), stillModified);
}

// Supplies main with the application object that widgets need. The generated moc code is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TextEditTest)
#include "tst_textedit.moc"
