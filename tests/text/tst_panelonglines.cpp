// A long line in the editable panes of the three tools (the text compare's, the merge tab's
// merged text, the editor's) is drawn only as far as it is seen: what is drawn far right must
// still be what the whole line holds there, where the line's own layout puts it, whatever the
// line holds (pairs a font kerns, combining marks, kept bytes).
#include "core/FileSystemName.h"
#include "text/MergedTextEdit.h"
#include "text/TextLineNumberEdit.h"
#include "textview/DiffTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

enum class PaneTool { TextCompare, Merge, Editor };
Q_DECLARE_METATYPE(PaneTool)

namespace {

// What a long row is made of, repeated far beyond any window's width. The merged text and the
// editor show a proportional font, which kerns pairs such as "AV" where they are shaped.
const QString kWordsAndTabs = QStringLiteral("word\tabc ");
const QString kKernedPairs = QStringLiteral("AVATAR To Wa ");
const QString kCombiningMarks = QStringLiteral("cafe\u0301 nai\u0308ve ");
const QString kKeptBytes = QStringLiteral("ab") + fileSystemString("\xE9") + QStringLiteral("c ");
const QString kRightToLeft = QStringLiteral("\u0633\u0644\u0627\u0645 \u05e9\u05dc\u05d5\u05dd ");

// The row of the test now running: its piece repeated, then the needle, a run of spaces and the
// end of the row.
QString rowPiece = kWordsAndTabs;
const QString kNeedle = QStringLiteral("NEEDLE");
constexpr int kSpacesAfterNeedle = 20;

QString longRow()
{
    return rowPiece.repeated(700) + kNeedle + QString(kSpacesAfterNeedle, QLatin1Char(' ')) + QStringLiteral("tail");
}

int needleAt()
{
    return int(longRow().indexOf(kNeedle));
}

// The pane of `tool` showing a short row, the long row and a short row, editable, on screen. In
// the text compare the long row is changed on the other side at its needle only.
std::unique_ptr<PlainTextPane> paneOf(PaneTool tool, const QStringList& lines)
{
    std::unique_ptr<PlainTextPane> pane;
    switch (tool) {
    case PaneTool::TextCompare: {
        auto* diff = new DiffTextEdit;
        QList<DiffLine> rows;
        for (int i = 0; i < lines.size(); ++i)
            rows.append(DiffLine{DiffLineKind::Equal, {lines[i], lines[i]}, {i + 1, i + 1}});
        rows[1].kind = DiffLineKind::Modified;
        rows[1].text[Side::Right].replace(kNeedle, kNeedle.toLower());
        diff->setLines(rows, Side::Left);
        diff->setReadOnly(false);
        pane.reset(diff);
        break;
    }
    case PaneTool::Merge: {
        auto* merged = new MergedTextEdit;
        merged->setLines(lines);
        pane.reset(merged);
        break;
    }
    case PaneTool::Editor: {
        auto* editor = new TextLineNumberEdit;
        editor->setPlainText(lines.join(QLatin1Char('\n')));
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        pane.reset(editor);
        break;
    }
    }
    pane->resize(600, 300);
    pane->show();
    if (!QTest::qWaitForWindowExposed(pane.get()))
        return nullptr;
    return pane;
}

void addToolColumns()
{
    QTest::addColumn<PaneTool>("tool");
    QTest::addColumn<QString>("piece");
}

const std::pair<const char*, PaneTool> kTools[] = {
    {"text compare", PaneTool::TextCompare}, {"merged text", PaneTool::Merge}, {"editor", PaneTool::Editor}};

// A row for each of `tools` with each of `pieces`.
template <size_t toolCount, size_t pieceCount>
void addRows(const std::pair<const char*, PaneTool> (&tools)[toolCount],
             const std::pair<const char*, QString> (&pieces)[pieceCount])
{
    addToolColumns();
    for (const auto& [toolName, tool] : tools) {
        for (const auto& [pieceName, piece] : pieces)
            QTest::addRow("%s, %s", toolName, pieceName) << tool << piece;
    }
}

// Each tool with a row of words and tabs.
void addToolsWithPlainRows()
{
    addRows(kTools, {{"words and tabs", kWordsAndTabs}});
}

// The line of the long row, laid out.
QTextLine lineOf(const PlainTextPane& pane)
{
    const QTextBlock row = pane.document()->findBlockByNumber(1);
    pane.document()->documentLayout()->blockBoundingRect(row);
    return row.layout()->lineAt(0);
}

// Where the long row's own layout puts the character at `position`, from its line's start.
qreal layoutX(const PlainTextPane& pane, int position)
{
    const QTextLine line = lineOf(pane);
    return line.cursorToX(position) - line.x();
}

// Each tool with each kind of row; the test sets `rowPiece` from its row.
std::unique_ptr<PlainTextPane> paneOf(PaneTool tool)
{
    return paneOf(tool, {QStringLiteral("first row"), longRow(), QStringLiteral("last row")});
}

void addTools()
{
    addRows(kTools, {{"words and tabs", kWordsAndTabs},
                     {"kerned pairs", kKernedPairs},
                     {"combining marks", kCombiningMarks},
                     {"kept bytes", kKeptBytes}});
}

// The pane of the test row's tool, showing its kind of row.
std::unique_ptr<PlainTextPane> fetchedPane()
{
    QFETCH(PaneTool, tool);
    QFETCH(QString, piece);
    rowPiece = piece;
    return paneOf(tool);
}

QTextCursor cursorAt(const PlainTextPane& pane, int position)
{
    const QTextBlock row = pane.document()->findBlockByNumber(1);
    QTextCursor cursor(row);
    cursor.setPosition(row.position() + position);
    return cursor;
}

// Where the long row's line puts the character at `position` in the viewport: its left edge, and
// the row's top and bottom.
QRect placeOf(const PlainTextPane& pane, int position)
{
    return pane.cursorRect(cursorAt(pane, position));
}

// Scrolls the long row so that `position` lies a little right of the viewport's left edge.
void scrollTo(PlainTextPane& pane, int position)
{
    const QTextBlock row = pane.document()->findBlockByNumber(1);
    const qreal x = row.layout()->lineAt(0).cursorToX(position);
    pane.horizontalScrollBar()->setValue(int(x) - 100);
    QCoreApplication::processEvents();
}

QImage shot(PlainTextPane& pane)
{
    return pane.viewport()->grab().toImage();
}

bool isSelected(const PlainTextPane& pane, const QColor& colour)
{
    return colour == pane.palette().color(QPalette::Active, QPalette::Highlight)
           || colour == pane.palette().color(QPalette::Inactive, QPalette::Highlight);
}

// The pixels from x = `from` to `to` along the long row's line just under its top, where the
// backgrounds of marks show and no glyph reaches.
QList<QColor> backgroundsAlong(const QImage& image, const QRect& row, int from, int to)
{
    QList<QColor> colours;
    for (int x = from; x <= to; ++x)
        colours.append(image.pixelColor(x, row.top() + 1));
    return colours;
}

// Whether any glyph ink lies in the columns from `from` to `to` of the long row: a pixel that is
// not the background just left of them.
bool inkBetween(const QImage& image, const QRect& row, int from, int to)
{
    const QColor background = image.pixelColor(from - 1, row.top() + 1);
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = from; x <= to; ++x) {
            if (image.pixelColor(x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class TestPaneLongLines : public QObject
{
    Q_OBJECT

private slots:
    void init() { rowPiece = kWordsAndTabs; }

    void findShowsAMatchFarRightWhereTheRowPutsIt_data() { addTools(); }
    void findShowsAMatchFarRightWhereTheRowPutsIt()
    {
        const auto pane = fetchedPane();
        QVERIFY(pane);
        QVERIFY(pane->find(kNeedle));
        QCOMPARE(pane->textCursor().selectionStart() - cursorAt(*pane, 0).position(), needleAt());
        QVERIFY(pane->horizontalScrollBar()->value() > 0);
        QCoreApplication::processEvents();

        const QImage image = shot(*pane);
        const QRect start = placeOf(*pane, needleAt());
        const QRect end = placeOf(*pane, needleAt() + int(kNeedle.size()));
        QVERIFY(start.left() > 4 && end.left() < pane->viewport()->width() - 4);
        for (const QColor& colour : backgroundsAlong(image, start, start.left() + 2, end.left() - 2))
            QVERIFY2(isSelected(*pane, colour), qPrintable(colour.name()));
        QVERIFY(!isSelected(*pane, image.pixelColor(start.left() - 3, start.top() + 1)));
        QVERIFY(!isSelected(*pane, image.pixelColor(end.left() + 3, start.top() + 1)));
    }

    // What is seen is what a click reaches: a click on the drawn match puts the cursor on its
    // first character, and the caret is where that character is drawn.
    void aClickFarRightPutsTheCursorOnTheCharacterDrawnThere_data() { addTools(); }
    void aClickFarRightPutsTheCursorOnTheCharacterDrawnThere()
    {
        const auto pane = fetchedPane();
        QVERIFY(pane);
        QVERIFY(pane->find(kNeedle));
        QCoreApplication::processEvents();
        const QImage image = shot(*pane);
        const int y = placeOf(*pane, needleAt()).top() + 1;
        int drawnLeft = -1;
        for (int x = 0; x < image.width() && drawnLeft < 0; ++x) {
            if (isSelected(*pane, image.pixelColor(x, y)))
                drawnLeft = x;
        }
        QVERIFY(drawnLeft >= 0);
        const int charWidth = QFontMetrics(pane->font()).horizontalAdvance(QLatin1Char('N'));
        const int scroll = pane->horizontalScrollBar()->value();
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {},
                          QPoint(drawnLeft + charWidth / 3, placeOf(*pane, needleAt()).center().y()));
        QCOMPARE(pane->horizontalScrollBar()->value(), scroll);
        QCOMPARE(pane->textCursor().position() - cursorAt(*pane, 0).position(), needleAt());
        QVERIFY(qAbs(pane->cursorRect().left() - drawnLeft) <= 2);
    }

    // Keys select the row to its end far right; the selection is drawn there and copies whole.
    void aSelectedLongRowIsDrawnAndCopiedWhole_data() { addTools(); }
    void aSelectedLongRowIsDrawnAndCopiedWhole()
    {
        const auto pane = fetchedPane();
        QVERIFY(pane);
        pane->setFocus();
        pane->setTextCursor(cursorAt(*pane, 0));
        QTest::keyClick(pane.get(), Qt::Key_End, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        const int length = int(longRow().size());
        QCOMPARE(pane->textCursor().selectionEnd() - pane->textCursor().selectionStart(), length);
        pane->copy();
        QCOMPARE(QApplication::clipboard()->text(), longRow());

        // The first characters of the row's last word: the editor keeps the last pixels of a
        // row scrolled to its end clear of selections.
        const QImage image = shot(*pane);
        const QRect tail = placeOf(*pane, length - 4);
        const QRect end = placeOf(*pane, length - 2);
        QVERIFY(tail.left() > 0 && end.left() < pane->viewport()->width());
        for (const QColor& colour : backgroundsAlong(image, tail, tail.left() + 2, end.left() - 2))
            QVERIFY2(isSelected(*pane, colour), qPrintable(colour.name()));
    }

    // Scrolled far right, the row shows its own characters there: the needle's ink, and none over
    // the spaces after it.
    void aScrolledLongRowShowsItsCharactersThere_data() { addTools(); }
    void aScrolledLongRowShowsItsCharactersThere()
    {
        const auto pane = fetchedPane();
        QVERIFY(pane);
        scrollTo(*pane, needleAt());
        const QImage image = shot(*pane);
        const QRect needle = placeOf(*pane, needleAt());
        const QRect spaces = placeOf(*pane, needleAt() + int(kNeedle.size()));
        const QRect tail = placeOf(*pane, needleAt() + int(kNeedle.size()) + kSpacesAfterNeedle);
        QVERIFY(needle.left() > 4 && tail.left() + 20 < pane->viewport()->width());
        QVERIFY(inkBetween(image, needle, needle.left() + 1, spaces.left() - 1));
        QVERIFY(!inkBetween(image, spaces, spaces.left() + 2, tail.left() - 2));
        QVERIFY(inkBetween(image, tail, tail.left() + 1, tail.left() + 20));
    }

    // A long row whose characters stack, join or run right to left is laid out shaped, as a
    // short one is: each character stands where a shaped layout of the row puts it. (The text
    // compare's and the merged text's panes colour none of these rows.)
    void aLongRowThatNeedsShapingIsLaidOutShaped_data()
    {
        addRows({{"text compare", PaneTool::TextCompare}, {"merged text", PaneTool::Merge}},
                {{"combining marks", kCombiningMarks}, {"kept bytes", kKeptBytes}, {"right to left", kRightToLeft}});
    }
    void aLongRowThatNeedsShapingIsLaidOutShaped()
    {
        const auto pane = fetchedPane();
        QVERIFY(pane);
        const QString row = pane->document()->findBlockByNumber(1).text();
        QCOMPARE(row, longRow());
        QTextLayout shaped(row, pane->document()->defaultFont());
        shaped.setTextOption(pane->document()->findBlockByNumber(1).layout()->textOption());
        shaped.beginLayout();
        QTextLine line = shaped.createLine();
        line.setLineWidth(lineOf(*pane).width());
        shaped.endLayout();
        for (int position = 0; position <= 3 * rowPiece.size(); ++position)
            QVERIFY2(qAbs(layoutX(*pane, position) - line.cursorToX(position)) < 0.01, qPrintable(QString::number(position)));
    }

    // A combining mark put into a long row that needed no shaping stands over its character: the
    // row is shaped from then on, also when an edit has cut it short first.
    void aMarkPutIntoALongRowTakesNoRoom_data()
    {
        addToolColumns();
        QTest::addColumn<bool>("cutShort");
        for (const auto& [toolName, tool] : kTools) {
            QTest::addRow("%s, long row", toolName) << tool << kWordsAndTabs << false;
            QTest::addRow("%s, cut short first", toolName) << tool << kWordsAndTabs << true;
        }
    }
    void aMarkPutIntoALongRowTakesNoRoom()
    {
        QFETCH(bool, cutShort);
        const auto pane = fetchedPane();
        QVERIFY(pane);
        int needle = needleAt();
        layoutX(*pane, needle);
        if (cutShort) {
            QTextCursor start = cursorAt(*pane, 0);
            start.setPosition(cursorAt(*pane, needle).position(), QTextCursor::KeepAnchor);
            start.removeSelectedText();
            needle = 0;
        }
        const qreal afterN = layoutX(*pane, needle + 1);
        const qreal afterE = layoutX(*pane, needle + 2);
        cursorAt(*pane, needle + 1).insertText(QStringLiteral("\u0301"));
        QCOMPARE(layoutX(*pane, needle + 2), afterN);
        QCOMPARE(layoutX(*pane, needle + 3), afterE);
    }

    // Laying a long row out is no change of its text: showing it leaves nothing to undo, and a
    // key typed next is told to the document's listeners as that one character.
    void showingALongRowChangesNoText_data() { addToolsWithPlainRows(); }
    void showingALongRowChangesNoText()
    {
        const auto pane = fetchedPane();
        QVERIFY(pane);
        const int undoSteps = pane->document()->availableUndoSteps();
        scrollTo(*pane, needleAt());
        shot(*pane);
        QCOMPARE(pane->document()->availableUndoSteps(), undoSteps);
        QSignalSpy changes(pane->document(), &QTextDocument::contentsChange);
        pane->setFocus();
        pane->setTextCursor(QTextCursor(pane->document()));
        QTest::keyClick(pane.get(), Qt::Key_X);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.first(), (QList<QVariant>{0, 0, 1}));
    }

    // Once the window is left alone, the long rows of the page below the view and of the one
    // above it are laid out, so that turning a page finds them ready.
    void thePagesAroundTheViewAreLaidOutOnceTheWindowIsLeftAlone_data() { addToolsWithPlainRows(); }
    void thePagesAroundTheViewAreLaidOutOnceTheWindowIsLeftAlone()
    {
        QFETCH(PaneTool, tool);
        const auto pane = paneOf(tool, QStringList(200, longRow()));
        QVERIFY(pane);
        const int page = pane->viewport()->height() / pane->fontMetrics().lineSpacing();
        QVERIFY(page > 2);
        pane->verticalScrollBar()->setValue(5 * page);
        const QTextDocument* text = pane->document();
        const auto laidOut = [text](int row) { return text->findBlockByNumber(row).layout()->lineCount() > 0; };
        QTRY_VERIFY_WITH_TIMEOUT(laidOut(7 * page) && laidOut(4 * page + 1), 30000);
    }

    // The text compare marks the characters that changed far right on those characters.
    void anInLineChangeFarRightIsDrawnOnTheChangedCharacters()
    {
        const auto pane = paneOf(PaneTool::TextCompare);
        QVERIFY(pane);
        scrollTo(*pane, needleAt());
        const QRect needle = placeOf(*pane, needleAt());
        const QRect after = placeOf(*pane, needleAt() + int(kNeedle.size()));
        // The changes of a long row are worked out away from the window and drawn once they come;
        // the change's colour is laid over the row's.
        const auto rowColour = [&pane, &needle] { return shot(*pane).pixelColor(needle.left() - 40, needle.top() + 1); };
        QTRY_VERIFY_WITH_TIMEOUT(shot(*pane).pixelColor(needle.left() + 2, needle.top() + 1) != rowColour(), 30000);
        const QImage image = shot(*pane);
        const QColor changed = image.pixelColor(needle.left() + 2, needle.top() + 1);
        for (const QColor& colour : backgroundsAlong(image, needle, needle.left() + 2, after.left() - 2))
            QCOMPARE(colour, changed);
        QCOMPARE(image.pixelColor(needle.left() - 3, needle.top() + 1), rowColour());
        QCOMPARE(image.pixelColor(after.left() + 3, needle.top() + 1), rowColour());
        QVERIFY(rowColour() != pane->palette().color(QPalette::Base));
    }
};

QTEST_MAIN(TestPaneLongLines)
#include "tst_panelonglines.moc"
