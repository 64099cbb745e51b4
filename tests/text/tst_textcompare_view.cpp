// How the text compare tab looks and moves: both panes stay on the same rows whatever moves one
// of them, the dark theme is readable and its icons follow a live switch, every command is
// reachable at the window's minimum width, and a binary file is not shown as text unasked.

#include "TestFiles.h"
#include "TextCompareProbe.h"
#include "kit/ElidedLabel.h"
#include "kit/Icons.h"
#include "kit/Theme.h"
#include "core/UiLanguage.h"
#include "textview/DiffColours.h"
#include "textview/DiffViewFixtures.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolBar>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// The first row each pane shows.
int topRow(DiffRowsPane* view)
{
    // The pair holds the first and the last row in view, both counted from 0.
    return view->rowsInView().first;
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& colour)
{
    // Turns a stored channel value from 0 to 1 into linear light: a straight line for very dark
    // values, a power curve above them.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The order of the two colours does not matter, as the lighter one goes on top of the fraction.
// The added 0.05 keeps black from dividing by zero, so the result runs from 1 for equal colours to
// 1.05 / 0.05 = 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Blends a partly transparent colour over an opaque one and returns an opaque colour, so layers
// can be stacked by feeding the result back in as `below`. White at an alpha of 0.25 over black
// gives a grey of 0.25 per channel.
QColor over(const QColor& top, const QColor& below)
{
    const double alpha = top.alphaF();
    return QColor::fromRgbF(top.redF() * alpha + below.redF() * (1 - alpha),
                            top.greenF() * alpha + below.greenF() * (1 - alpha),
                            top.blueF() * alpha + below.blueF() * (1 - alpha));
}

// The same over the rows a read-only row view shows: the base, the row's colour, the in-line
// change marks, and for the text the row's colour, the syntax colours and the marks' own.
double lowestContrast(DiffRowsView* view, QString* worst)
{
    // Above the highest possible ratio of 21, so the first character measured replaces it. If no
    // text is in view, 100 comes back and `worst` stays as it was.
    double lowest = 100;
    const QPalette palette = view->palette();
    const QPair<int, int> shown = view->rowsInView();
    // The last row counts as in view, hence the <=. A negative first row ends the loop at once.
    for (int row = shown.first; row >= 0 && row <= shown.second; ++row) {
        // This side has no line in the row, so there is no text to measure.
        if (view->rows().line(row, view->shownSide()) < 1)
            continue;
        const RowColours look = rowColours(view->rows().kind(row), view->shownSide());
        QColor rowBackground = palette.color(QPalette::Base);
        // Odd rows may have a tint of their own, which lies below the colour for the row's kind;
        // blending them the other way round would give a different background.
        if (row % 2 == 1 && diffColours().alternateRow.isValid())
            rowBackground = over(diffColours().alternateRow, rowBackground);
        if (look.background.isValid())
            rowBackground = over(look.background, rowBackground);
        const QList<QTextLayout::FormatRange> formats = view->rowFormats(row);
        // Counted on the text as shown, which can differ in length from the row's own text when a
        // long line is cut.
        const int length = int(DiffTextEdit::shownText(view->rows().text(row, view->shownSide())).size());
        for (int column = 0; column < length; ++column) {
            QColor background = rowBackground;
            // Starting colour for each character; the ranges below may replace it, and a later
            // range wins over an earlier one.
            QColor text = look.text.isValid() ? look.text : palette.color(QPalette::Text);
            for (const QTextLayout::FormatRange& range : formats) {
                if (column < range.start || column >= range.start + range.length)
                    continue;
                if (range.format.hasProperty(QTextFormat::ForegroundBrush))
                    text = range.format.foreground().color();
                // Backgrounds are blended onto what lies below them, while a text colour simply
                // replaces the one before.
                if (range.format.hasProperty(QTextFormat::BackgroundBrush))
                    background = over(range.format.background().color(), background);
            }
            const double ratio = contrast(text, background);
            // Strictly less, so among equal ratios `worst` names the first place found.
            if (ratio < lowest) {
                lowest = ratio;
                *worst = QStringLiteral("row %1 column %2: text %3 on %4")
                             .arg(row)
                             .arg(column)
                             .arg(text.name(), background.name());
            }
        }
    }
    return lowest;
}

// The lowest text/background contrast over every character the pane shows in its viewport, as
// its painting puts them together: the base, then the row's background (a full-width
// selection), the in-line change marks, and for the text the palette's colour, the syntax
// colours and the colours the selections set over them. `worst` says where it was found.
double lowestContrast(DiffTextEdit* pane, QString* worst)
{
    double lowest = 100;
    const QList<QTextEdit::ExtraSelection> selections = pane->extraSelections();
    const QPalette palette = pane->palette();
    // Walks only the rows within the viewport's height, so rows scrolled out of sight are not
    // measured.
    for (const RowSpan& span : pane->rowSpans(pane->viewport()->height())) {
        const QTextBlock block = span.block;
        if (!block.isVisible())
            continue;
        // A block's length counts its closing separator, which is not shown; an empty row has
        // length 1 and is passed over.
        for (int column = 0; column < block.length() - 1; ++column) {
            // The layout's formats count columns within the block, but the selections count
            // positions in the whole document, so both are needed.
            const int position = block.position() + column;
            QColor background = palette.color(QPalette::Base);
            QColor text = palette.color(QPalette::Text);
            // The syntax colours lie in the block's layout and not in the document's own character
            // formats, so they are read from there.
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                if (column >= range.start && column < range.start + range.length
                    && range.format.hasProperty(QTextFormat::ForegroundBrush))
                    text = range.format.foreground().color();
            }
            for (const QTextEdit::ExtraSelection& selection : selections) {
                // Such a selection colours the whole row whatever its cursor has selected, so it
                // is matched by its block. The others cover just the characters between the start
                // and the end of their cursor.
                const bool fullWidth = selection.format.boolProperty(QTextFormat::FullWidthSelection);
                const bool covers = fullWidth ? selection.cursor.block() == block
                                              : position >= selection.cursor.selectionStart()
                                                    && position < selection.cursor.selectionEnd();
                if (!covers)
                    continue;
                // The selections are taken in list order, so a later one lies over an earlier one
                // and its text colour wins.
                if (selection.format.hasProperty(QTextFormat::BackgroundBrush))
                    background = over(selection.format.background().color(), background);
                if (selection.format.hasProperty(QTextFormat::ForegroundBrush))
                    text = selection.format.foreground().color();
            }
            const double ratio = contrast(text, background);
            if (ratio < lowest) {
                lowest = ratio;
                *worst = QStringLiteral("row %1 column %2: text %3 on %4")
                             .arg(block.blockNumber())
                             .arg(column)
                             .arg(text.name(), background.name());
            }
        }
    }
    return lowest;
}

// The dark theme while it lives, with the light one put back after the test.
struct DarkTheme {
    // The theme belongs to the whole application. Putting it back in the destructor also covers a
    // check that fails, since QVERIFY then returns from the test early.
    DarkTheme() { applyTheme(qApp, true); }
    ~DarkTheme() { applyTheme(qApp, false); }
};

} // namespace

// Tests either feed ready-made rows through the probe's deliver, which needs no files, or write
// files and run a real compare. As in the save tests, init and cleanup run around each row of a
// table.
class TestTextCompareView : public QObject
{
    Q_OBJECT

private slots:
    void init() { unexpected = std::make_unique<UnexpectedDialogs>(); }
    // Fails a row in which a dialog appeared that the test did not answer itself.
    void cleanup() { QCOMPARE(unexpected->titles, QStringList()); }
    void panesStayOnTheSameRows_data();
    void panesStayOnTheSameRows();
    void ctrlHomeAndEndReachBothEnds_data();
    void ctrlHomeAndEndReachBothEnds();
    void theEndOfALargeFileComesOutColouredRightWithoutAnEdit();
    void darkThemeIsReadable_data();
    void darkThemeIsReadable();
    void iconsFollowALiveThemeSwitch_data();
    void iconsFollowALiveThemeSwitch();
    void everyCommandIsReachableAtTheMinimumWidth_data();
    void everyCommandIsReachableAtTheMinimumWidth();
    void statusKeepsItsCountsWholeWhenNarrow();
    void binaryFileIsOfferedToTheHexCompare_data();
    void binaryFileIsOfferedToTheHexCompare();
    void aVeryLongRowIsShownCutAndKeptWhole();
    void aLargeResultIsEditableOnceAllRowsAreIn();

private:
    // Shared by the tests and kept until the end of the run; tables reuse the file names, so each
    // row writes its own contents first.
    QTemporaryDir dir;
    std::unique_ptr<UnexpectedDialogs> unexpected;
};

void TestTextCompareView::panesStayOnTheSameRows_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("movedRight");
    QTest::addColumn<bool>("longLineLeft");
    QTest::addColumn<bool>("editing");

    // The read-only row views while Edit is off, the editable panes while it is on.
    for (const bool editing : {false, true}) {
        // The name lives in a temporary byte array, which lasts to the end of the newRow
        // statement; newRow keeps its own copy.
        const auto name = [editing](const char* what) {
            return QByteArray(what) + (editing ? ", editing" : "");
        };
        QTest::newRow(name("PageDown six times in the left pane").constData()) << QStringLiteral("pagedown") << false << false << editing;
        QTest::newRow(name("PageDown six times in the right pane").constData()) << QStringLiteral("pagedown") << true << false << editing;
        QTest::newRow(name("PageUp after a scroll to the end").constData()) << QStringLiteral("pageup") << true << false << editing;
        QTest::newRow(name("cursor moved down past the bottom").constData()) << QStringLiteral("cursordown") << false << false << editing;
        QTest::newRow(name("Go to line 1500").constData()) << QStringLiteral("goto") << false << false << editing;
        QTest::newRow(name("Go to line 1500 in the right pane").constData()) << QStringLiteral("goto") << true << false << editing;
        // The long line gives the left pane a horizontal scroll bar, which would take height from
        // that pane alone and let the right one stop at another row.
        QTest::newRow(name("end of the file, a scroll bar on one side only").constData())
            << QStringLiteral("end") << false << true << editing;
        QTest::newRow(name("end of the file from the side without the scroll bar").constData())
            << QStringLiteral("end") << true << true << editing;
        QTest::newRow(name("Ctrl+End with a scroll bar on one side only").constData())
            << QStringLiteral("ctrlend") << false << true << editing;
    }
}

// Moves one pane in the way the row names and then checks that the other shows the same rows and
// has the same scroll range. Most moves also check that the pane really went somewhere, as two
// panes resting at row 0 would agree without any syncing.
void TestTextCompareView::panesStayOnTheSameRows()
{
    QFETCH(QString, move);
    QFETCH(bool, movedRight);
    QFETCH(bool, longLineLeft);
    QFETCH(bool, editing);

    // 3012 rows in all. The three R rows, from index 1305, have no line on the right, and the four
    // A rows, from index 2208, have none on the left, so line numbers and row numbers drift apart
    // on the way down.
    QList<DiffLine> rows = rowsFromKinds(kindRuns(QStringLiteral("700E 5M 600E 3R 900E 4A 800E")));
    // Only the left text of row 10 grows, far beyond the width of a pane.
    if (longLineLeft)
        rows[10].text[Side::Left] += QString(3000, QLatin1Char('x'));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(1280, 700);
    widget.show();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    // Edit is switched before the rows arrive, so they go straight to the kind of pane under test.
    probe.editButton()->setChecked(editing);
    probe.deliver(rows);
    QVERIFY(probe.waitIdle());
    QCOMPARE(probe.rowsReadOnly(), !editing);
    // Gives whichever view the side shows at the moment, the row view or the editable pane, so the
    // moves below need not tell them apart.
    DiffRowsPane* moved = probe.shown(movedRight ? Side::Right : Side::Left);
    DiffRowsPane* other = probe.shown(movedRight ? Side::Left : Side::Right);
    QAbstractScrollArea* movedView = moved->paneWidget();
    QAbstractScrollArea* otherView = other->paneWidget();
    movedView->setFocus();

    if (move == QLatin1String("pagedown")) {
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(movedView, Qt::Key_PageDown);
        QVERIFY(topRow(moved) > 100);
    } else if (move == QLatin1String("pageup")) {
        QTest::keyClick(movedView, Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(movedView, Qt::Key_PageUp);
    } else if (move == QLatin1String("cursordown")) {
        // More steps than rows fit into a window 700 pixels high, so the cursor has to push the
        // view down.
        for (int i = 0; i < 80; ++i)
            QTest::keyClick(movedView, Qt::Key_Down);
        QVERIFY(topRow(moved) > 0);
    } else if (move == QLatin1String("goto")) {
        // The answer is prepared before the command runs, as the dialog is modal. It enters 1500
        // as the user would and accepts.
        ModalAnswers answers({[](QDialog* dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(dialog))
                input->setIntValue(1500);
            dialog->accept();
        }});
        widget.onGotoLine();
        QTRY_VERIFY(answers.allAnswered());
        QVERIFY(topRow(moved) > 1400 && topRow(moved) < 1500);
    } else if (move == QLatin1String("end")) {
        // Moves the scroll bars themselves, with no key and no cursor involved, so the other pane
        // can only follow the scrolling.
        movedView->horizontalScrollBar()->setValue(movedView->horizontalScrollBar()->maximum());
        movedView->verticalScrollBar()->setValue(movedView->verticalScrollBar()->maximum());
    } else {
        // Ctrl+End goes to the end of the text, and End again to the end of that row.
        QTest::keyClick(movedView, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(movedView, Qt::Key_End);
    }
    // Lets events that are still queued, such as layout and scroll updates, take effect before the
    // panes are compared.
    QCoreApplication::processEvents();

    QCOMPARE(topRow(other), topRow(moved));
    // The last row is in view in both panes or in neither: neither pane can run past the other.
    QCOMPARE(otherView->verticalScrollBar()->maximum(), movedView->verticalScrollBar()->maximum());
    // With a scroll bar on one side only, equal heights mean that the other side gives up the same
    // space.
    QCOMPARE(otherView->viewport()->height(), movedView->viewport()->height());
}

void TestTextCompareView::ctrlHomeAndEndReachBothEnds_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("right");
    QTest::newRow("left row view, editing off") << false << false;
    QTest::newRow("right row view, editing off") << false << true;
    QTest::newRow("left pane, editing on") << true << false;
    QTest::newRow("right pane, editing on") << true << true;
}

// Ctrl+End shows the last row and Ctrl+Home the first, in both panes, whether the panes may be
// edited or not; the cursor goes along.
void TestTextCompareView::ctrlHomeAndEndReachBothEnds()
{
    QFETCH(bool, editing);
    QFETCH(bool, right);
    // 2208 rows, many times what a window of this height can show, so both ends cannot be in view
    // together.
    const QList<DiffLine> rows = rowsFromKinds(kindRuns(QStringLiteral("700E 5M 600E 3R 900E")));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(1000, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    probe.editButton()->setChecked(editing);
    probe.deliver(rows);
    QVERIFY(probe.waitIdle());
    const Side side = right ? Side::Right : Side::Left;
    DiffRowsPane* pane = probe.shown(side);
    DiffRowsPane* other = probe.shown(otherSide(side));
    QAbstractScrollArea* view = pane->paneWidget();
    // Makes sure the row tests the kind of pane its name says before any key is pressed.
    if (editing)
        QVERIFY(!probe.pane(side)->isReadOnly());
    else
        QVERIFY(probe.rowsReadOnly());
    // The row the cursor is on: the editable pane's text cursor, the row view's current row.
    const auto cursorRow = [&]() {
        return editing ? probe.pane(side)->textCursor().blockNumber() : pane->currentLineIndex();
    };
    view->setFocus();

    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    // The bar must reach its very end; stopping one step short could leave the last row cut off.
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    QCOMPARE(cursorRow(), int(rows.size()) - 1);
    QCOMPARE(topRow(other), topRow(pane));
    // Fewer than a hundred rows fit into the window, so the top row has to be close to the end as
    // well.
    QVERIFY(topRow(pane) > int(rows.size()) - 100);

    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(topRow(pane), 0);
    QCOMPARE(topRow(other), 0);
    QCOMPARE(cursorRow(), 0);
    // In the editable pane the cursor must also stand before the first character, not just
    // somewhere in the first row.
    if (editing)
        QCOMPARE(probe.pane(side)->textCursor().position(), 0);
}

// Ctrl+End far below the comment states worked out so far: the rows at the end come out coloured
// as what they are (code after a comment closed on the way) once the states reach them, and the
// colouring is never taken for an edit of either side.
void TestTextCompareView::theEndOfALargeFileComesOutColouredRightWithoutAnEdit()
{
    QByteArray text = "/* a comment opened at the top\n";
    for (int i = 0; i < 30000; ++i)
        text += "inside the comment\n";
    text += "closed */\n";
    for (int i = 0; i < 30000; ++i)
        text += "int value" + QByteArray::number(i) + ";\n";
    // One changed line near the end gives the compare a difference. The semicolon in the pattern
    // ties it to that single line.
    QByteArray other = text;
    other.replace("int value29990;", "int value29990 = 1;");
    const QString leftPath = writeTestFile(dir, QStringLiteral("far-left.cpp"), text);
    const QString rightPath = writeTestFile(dir, QStringLiteral("far-right.cpp"), other);
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(1000, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    QVERIFY(probe.compare(leftPath, rightPath));
    probe.editButton()->setChecked(true);
    QVERIFY(probe.waitIdle());
    // Noted before the jump, so the end of the test can tell whether the colouring led to a
    // different result.
    const int rows = int(probe.rows().size());

    QTest::keyClick(probe.pane(Side::Left), Qt::Key_End, Qt::ControlModifier);
    // The colour of a keyword in the light theme, which the type name at the start of the last
    // line must get; left inside the comment, it would have another.
    const QColor keyword(0, 0, 200);
    for (DiffTextEdit* pane : {probe.pane(Side::Left), probe.pane(Side::Right)}) {
        // The text ends in a line break, so an empty block may follow the last line of code and is
        // stepped over.
        QTextBlock last = pane->document()->lastBlock();
        while (last.isValid() && last.text().isEmpty())
            last = last.previous();
        QCOMPARE(last.text(), QStringLiteral("int value29999;"));
        // Gives an invalid colour while no range starts at column 0, which cannot equal the
        // keyword's, so the wait below goes on. It reads the layout anew on each call.
        const auto colourAtStart = [&last]() {
            for (const QTextLayout::FormatRange& range : last.layout()->formats()) {
                if (range.start == 0)
                    return range.format.foreground().color();
            }
            return QColor();
        };
        // Retried while the event loop runs, because the states reach the end of the file only
        // after some more work.
        QTRY_COMPARE(colourAtStart(), keyword);
    }
    // Any compare that the colouring might have set off has to be over before the sides are
    // checked for edits.
    QVERIFY(probe.waitRediff());
    QVERIFY(!probe.dirty(Side::Left));
    QVERIFY(!probe.dirty(Side::Right));
    QCOMPARE(int(probe.rows().size()), rows);
}

// Each pair mixes what its language colours, such as keywords, strings, comments and numbers, with
// lines that differ, so syntax colours also fall on the backgrounds of changed rows.
void TestTextCompareView::darkThemeIsReadable_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");

    QTest::newRow("C++") << QStringLiteral("cpp")
                         << QByteArray("#include <vector>\nint main() { return 42; }\n// note\n"
                                       "const char* s = \"text\";\nremoved line\n/* block */\n")
                         << QByteArray("#include <vector>\nint main() { return 7; }\n// note\n"
                                       "const char* s = \"other\";\n/* block */\nadded 0x1F line\n");
    QTest::newRow("Python") << QStringLiteral("py")
                            << QByteArray("@cached\ndef f(x):\n    return 'a' # c\nNone\n")
                            << QByteArray("@cached\ndef f(y):\n    return 'b' # c\nTrue 3.5\n");
    QTest::newRow("XML") << QStringLiteral("xml")
                         << QByteArray("<?xml version=\"1.0\"?>\n<a href=\"x\">&amp;</a>\n<!-- c -->\n")
                         << QByteArray("<?xml version=\"1.0\"?>\n<a href=\"y\">&lt;</a>\n<b/>\n");
    QTest::newRow("SQL") << QStringLiteral("sql")
                         << QByteArray("-- same\nSELECT COUNT(id) FROM t WHERE a = 'x'; -- c\nINT 5\n")
                         << QByteArray("-- same\nSELECT COUNT(id) FROM t WHERE a = 'y'; -- c\nVARCHAR 6\n");
    QTest::newRow("shell") << QStringLiteral("sh")
                           << QByteArray("#!/bin/sh\nif [ $x ]; then grep \"a\" f; fi # c\nexit 0\n")
                           << QByteArray("#!/bin/sh\nif [ $y ]; then grep \"b\" f; fi # c\necho 1\n");
}

void TestTextCompareView::darkThemeIsReadable()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    // The suffix is what tells one language from another here; the checks for coloured text below
    // would fail if it had no effect.
    const QString leftPath = writeTestFile(dir, QStringLiteral("left.") + suffix, left);
    const QString rightPath = writeTestFile(dir, QStringLiteral("right.") + suffix, right);

    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(1280, 700);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(probe.compare(leftPath, rightPath));
    QVERIFY(probe.rows().size() >= 3);
    QSet<DiffLineKind> kinds;
    for (const DiffLine& row : probe.rows())
        kinds.insert(row.kind);
    // Changed rows carry in-line marks over the row's colour, so at least one is needed for these
    // layers to be part of the measure.
    QVERIFY(kinds.contains(DiffLineKind::Modified));

    // A live switch, as the main window makes it.
    DarkTheme dark;
    // The widget is told of the new theme here. `dark` is declared after the widget and so is
    // destroyed first, which puts the light theme back while the widget still exists.
    widget.refreshTheme();
    QCoreApplication::processEvents();

    // The read-only row views shown while Edit is off, then the editable panes.
    QVERIFY(probe.rowsReadOnly());
    for (const Side side : kBothSides) {
        DiffRowsView* view = probe.rowsView(side);
        // Without this check the measure could pass on plain text alone, with no syntax colour
        // ever looked at.
        bool coloured = false;
        for (int row = view->rowsInView().first; row <= view->rowsInView().second; ++row) {
            for (const QTextLayout::FormatRange& range : view->rowFormats(row))
                coloured = coloured || range.format.hasProperty(QTextFormat::ForegroundBrush);
        }
        QVERIFY(coloured);
        QString worst;
        const double lowest = lowestContrast(view, &worst);
        // 4.5 to 1 is the least contrast the web guidelines ask for normal text. A failure names
        // the row, the column and both colours.
        QVERIFY2(lowest >= 4.5, qPrintable(QStringLiteral("%1 (%2:1)").arg(worst).arg(lowest, 0, 'f', 2)));
    }
    // The editable panes draw their colours in another way than the row views, through layouts and
    // selections, so they are measured apart.
    probe.editButton()->setChecked(true);
    QVERIFY(probe.waitIdle());
    QCoreApplication::processEvents();
    for (DiffTextEdit* pane : {probe.pane(Side::Left), probe.pane(Side::Right)}) {
        // The rows on screen carry their syntax colours, so those are part of the measure.
        bool coloured = false;
        for (const RowSpan& span : pane->rowSpans(pane->viewport()->height()))
            coloured = coloured || !span.block.layout()->formats().isEmpty();
        QVERIFY(coloured);
        QString worst;
        const double lowest = lowestContrast(pane, &worst);
        QVERIFY2(lowest >= 4.5, qPrintable(QStringLiteral("%1 (%2:1)").arg(worst).arg(lowest, 0, 'f', 2)));
    }
    // The hint in an empty path field is text to be read too, and themes often draw it fainter
    // than the rest.
    const QPalette field = widget.pathEdit(Side::Left)->palette();
    QVERIFY(contrast(field.color(QPalette::PlaceholderText), field.color(QPalette::Base)) >= 4.5);
}

void TestTextCompareView::iconsFollowALiveThemeSwitch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("icon");

    // Pairs each button's English label with its icon file. Two buttons, Actions and Preset, share
    // an icon, so a button is found by its label.
    const QList<QPair<const char*, const char*>> buttons{
        {"Edit", "edit.png"},           {"Previous", "prev_diff.png"},  {"Next", "next_diff.png"},
        {"Copy right", "arrow_right.png"}, {"Copy left", "arrow_left.png"}, {"All", "all.png"},
        {"Diff", "diff.png"},           {"Same", "same.png"},           {"Minor", "text/minor.png"},
        {"Swap", "swap.png"},           {"Reload", "text/reload.png"},  {"Export", "text/export.png"},
        {"Actions", "text/actions.png"}, {"Rules", "text/rules.png"},   {"Preset", "text/actions.png"},
        {"Format", "text/format.png"}};
    for (const auto& [text, icon] : buttons)
        QTest::newRow(text) << QString::fromLatin1(text) << QString::fromLatin1(icon);
}

// Checks one button in the light theme, switches while the widget exists and checks the same
// button again.
void TestTextCompareView::iconsFollowALiveThemeSwitch()
{
    QFETCH(QString, button);
    QFETCH(QString, icon);
    // Starts from the light theme whatever ran before.
    applyTheme(qApp, false);
    TextCompareWidget widget;
    widget.show();
    QToolButton* found = nullptr;
    for (QToolButton* candidate : widget.findChildren<QToolBar*>().value(0)->findChildren<QToolButton*>()) {
        // Matched by the label, which the button keeps as its text even when only the icon is
        // drawn.
        if (candidate->text() == button)
            found = candidate;
    }
    QVERIFY(found);
    // Icons cannot be compared directly, so both are drawn at the same size and compared pixel by
    // pixel.
    const auto image = [](const QIcon& source) { return source.pixmap(QSize(20, 20)).toImage(); };
    const QImage light = image(themedIcon(icon));
    QCOMPARE(image(found->icon()), light);

    DarkTheme dark;
    widget.refreshTheme();
    // The dark icon must come from its own directory and not fall back to the light file.
    QVERIFY(themedIconPath(icon).startsWith(QLatin1String(":/icons/dark/")));
    const QImage darkImage = image(themedIcon(icon));
    // If both themes drew the same picture, the last check would pass without the button having
    // changed.
    QVERIFY(darkImage != light);
    QCOMPARE(image(found->icon()), darkImage);
}

void TestTextCompareView::everyCommandIsReachableAtTheMinimumWidth_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");

    // 1280 pixels is the window's minimum width; the tab inside it is a little narrower.
    QTest::newRow("English, the window's width") << QStringLiteral("en_US") << 1280;
    QTest::newRow("English, the tab inside the window") << QStringLiteral("en_US") << 1240;
    QTest::newRow("Chinese, the window's width") << QStringLiteral("zh_CN") << 1280;
    QTest::newRow("Chinese, the tab inside the window") << QStringLiteral("zh_CN") << 1240;
    QTest::newRow("English, a wide window keeps the labels") << QStringLiteral("en_US") << 1900;
}

void TestTextCompareView::everyCommandIsReachableAtTheMinimumWidth()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    // Set before the widget is built, so that its labels are made in this language; their widths
    // decide what fits.
    setCurrentUiLocale(locale);
    installUiTranslator(qApp);
    // Language and translator belong to the whole application. The guard puts English back even
    // when a check returns early, as later tests look for English texts.
    const auto restoreEnglish = qScopeGuard([] {
        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(qApp);
    });

    TextCompareWidget widget;
    widget.resize(width, 700);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    auto* bar = widget.findChildren<QToolBar*>().value(0);
    QVERIFY(bar);
    int buttons = 0;
    // Goes through the toolbar's actions and not its child buttons, so the toolbar's own overflow
    // button is not taken for a command.
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        QVERIFY(button);
        ++buttons;
        QVERIFY2(button->isVisible(), qPrintable(button->toolTip()));
        // A command moved into the overflow menu, or cut off at the edge, would not lie wholly
        // inside the bar.
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(button->toolTip()));
        // A button without its label still says what it does.
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            QVERIFY(!button->toolTip().isEmpty() && !button->icon().isNull());
    }
    // As many as the icon table above lists. Without a lower bound, an almost empty toolbar would
    // pass the loop.
    QVERIFY(buttons >= 16);
    // With room to spare the labels must stay, so narrowing the buttons cannot be the answer for
    // every width.
    if (width >= 1900) {
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            // Qt's overflow button is a child of the bar as well, but it has no label to keep.
            if (button->isVisible() && button->objectName() != QLatin1String("qt_toolbar_ext_button"))
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
    }
}

// In a tab too narrow for the whole status (an 800-pixel window leaves its tab less), the status
// is cut in the middle and its line counts stay whole and in sight; the encodings give way.
void TestTextCompareView::statusKeepsItsCountsWholeWhenNarrow()
{
    // A directory of its own, which hides the member of the same name.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString left = dir.filePath(QStringLiteral("left.txt"));
    const QString right = dir.filePath(QStringLiteral("right.txt"));
    QVERIFY(writeFileContent(left, "one\ntwo\nthree\n"));
    QVERIFY(writeFileContent(right, "one\n2\nthree\nfour\n"));
    // Stands for the page around the compare. It has no layout, so the widget gets its size set by
    // hand; as its parent it also deletes it.
    QWidget tab;
    auto* widget = new TextCompareWidget(&tab);
    TextCompareWidgetTest probe(*widget);
    tab.resize(560, 600);
    widget->setGeometry(tab.rect());
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(probe.compare(left, right));
    // The line counts of the two files written above, 3 and 4.
    const QString counts = QStringLiteral("Left: 3 lines, Right: 4 lines");
    // The full status ends with the counts, so cutting in the middle can spare them. What is
    // really drawn is checked further down.
    QVERIFY2(probe.status().endsWith(counts), qPrintable(probe.status()));
    QVERIFY(!probe.header().isEmpty());
    // The drawn text can only be asked of the eliding label, not of a plain one.
    auto* status = dynamic_cast<ElidedLabel*>(probe.statusLabel());
    QVERIFY(status);
    QTRY_VERIFY(status->isVisible());
    // Mapped into the page's coordinates, so it can be held against the page's visible area.
    const QRect shown(status->mapTo(&tab, QPoint(0, 0)), status->size());
    const QString said = QStringLiteral("status drawn as \"%1\" at %2,%3 %4 px wide")
                             .arg(status->shownText())
                             .arg(shown.x())
                             .arg(shown.y())
                             .arg(shown.width());
    // shownText is what remains after cutting, whereas the status checked before was the full
    // text.
    QVERIFY2(status->shownText().endsWith(counts), qPrintable(said));
    QVERIFY2(tab.rect().contains(shown), qPrintable(said));
    // Nothing of its row drawn over it.
    for (QLabel* other : status->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Overlapping labels are accepted if they start at another height; only one in the same
        // row counts as covering the status.
        if (other != status && other->isVisible() && other->geometry().intersects(status->geometry()))
            QVERIFY2(other->y() != status->y(), qPrintable(said + QStringLiteral(", under ") + other->text()));
    }
}

void TestTextCompareView::binaryFileIsOfferedToTheHexCompare_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QString>("message");

    // The length is given because the literal holds zero bytes, at the first of which it would
    // otherwise end. It is split after \x7F, since the E of "ELF" would be read as another hex
    // digit.
    const QByteArray executable("\x7F" "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x03\x00\x3E\x00", 16);
    const QByteArray text("int main() { return 0; }\n");
    QTest::newRow("the left file") << executable << text
                                   << QStringLiteral("The left file looks like a binary file.");
    QTest::newRow("the right file") << text << executable + "tail"
                                    << QStringLiteral("The right file looks like a binary file.");
    QTest::newRow("both files") << executable << executable + "x"
                                << QStringLiteral("Both files look like binary files.");
    // Ten control characters and no zero byte, so looking for zeros alone would miss this file.
    QTest::newRow("control characters without a zero byte")
        << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F data") << text
        << QStringLiteral("The left file looks like a binary file.");
    // Zero bytes belong to UTF-16 text; its byte order mark says what it is.
    QTest::newRow("UTF-16 text is text") << QByteArray("\xFF\xFEh\0i\0\n\0", 8) << QByteArray("hi\n")
                                         << QString();
}

void TestTextCompareView::binaryFileIsOfferedToTheHexCompare()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QString, message);
    const QString leftPath = writeTestFile(dir, QStringLiteral("left.bin"), left);
    const QString rightPath = writeTestFile(dir, QStringLiteral("right.bin"), right);

    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    // Both spies are set up before the first compare, so their counts cover the whole test and the
    // numbers below add up from step to step.
    QSignalSpy hexRequests(&widget, &TextCompareWidget::openBinaryCompare);
    QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
    QVERIFY(probe.compare(leftPath, rightPath));
    // An empty message marks files that must be compared as text at once, without an offer.
    if (message.isEmpty()) {
        QCOMPARE(finished.size(), 1);
        QVERIFY(!probe.status().contains(QLatin1String("binary")));
        return;
    }
    QVERIFY2(probe.status().startsWith(message), qPrintable(probe.status()));
    QVERIFY(probe.status().contains(QLatin1String("Open in hex compare")));
    // Until the user chooses, nothing has been compared: there are no rows and no signal that a
    // comparison finished.
    QVERIFY(probe.rows().isEmpty());
    QCOMPARE(finished.size(), 0);

    // Stands for a click on the link in the status. The widget only asks for the hex compare,
    // handing over both paths, and still shows no rows itself.
    emit probe.statusLabel()->linkActivated(QStringLiteral("hex"));
    QCOMPARE(hexRequests.size(), 1);
    QCOMPARE(hexRequests.at(0), (QVariantList{leftPath, rightPath}));
    QVERIFY(probe.rows().isEmpty());

    // Asked for, the pair is compared as text, and stays so when compared again.
    emit probe.statusLabel()->linkActivated(QStringLiteral("text"));
    QVERIFY(probe.waitIdle());
    QCOMPARE(finished.size(), 1);
    QVERIFY(!probe.rows().isEmpty());
    // The choice of text holds for this pair: the second compare finishes without an offer, which
    // brings the count to 2 and adds no request for hex.
    QVERIFY(probe.compare(leftPath, rightPath));
    QCOMPARE(finished.size(), 2);
    QCOMPARE(hexRequests.size(), 1);
}

void TestTextCompareView::aVeryLongRowIsShownCutAndKeptWhole()
{
    // Ten thousand characters over the limit, which is the number that the shortened row has to
    // name at its end.
    const QByteArray longRow(kMaxEditableLineChars + 10000, 'x');
    const QString leftPath = writeTestFile(dir, QStringLiteral("long-left.json"), longRow + "\nshort\n");
    const QString rightPath = writeTestFile(dir, QStringLiteral("long-right.json"), "{}\nshort\n");
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.show();
    QVERIFY(probe.compare(leftPath, rightPath));
    // Cut alike in the row view shown while Edit is off and in the editable pane.
    const auto checkCut = [&probe]() {
        const QString shown = probe.shownRowText(Side::Left, 0);
        // The kept part plus a short note such as "[+10000]", 8 characters long, stays well within
        // the extra 100.
        QVERIFY(shown.size() < kMaxEditableLineChars + 100);
        QVERIFY(shown.endsWith(QStringLiteral("[+10000]")));
    };
    checkCut();
    // The tooltip is what tells the user about a cut row, so it must not be empty for this one.
    QVERIFY(!DiffTextEdit::rowToolTipOf(probe.rowsView(Side::Left)->rows().at(0), Side::Left).isEmpty());

    // The cut side stays locked; an edit on the other side is compared against the whole row.
    probe.editButton()->click();
    QVERIFY(probe.waitIdle());
    checkCut();
    QVERIFY(!probe.pane(Side::Left)->rowToolTip(0).isEmpty());
    QVERIFY(probe.pane(Side::Left)->isReadOnly());
    QVERIFY(!probe.pane(Side::Right)->isReadOnly());
    // Types at the very end of the right side, far from the cut row, and so sets off a compare of
    // all rows.
    QTextCursor end(probe.pane(Side::Right)->document());
    end.movePosition(QTextCursor::End);
    probe.pane(Side::Right)->setTextCursor(end);
    QTest::keyClicks(probe.pane(Side::Right), QStringLiteral("more"));
    QVERIFY(probe.waitRediff());
    // Showing a row cut must not count as an edit of that side, or a save could write the short
    // form.
    QVERIFY(probe.dirty(Side::Left) == false);
    // Adds 1 for each row whose left text is the full one. Exactly one is expected: the whole row
    // went into the new compare, not the shortened text.
    int whole = 0;
    for (const DiffLine& row : probe.rows())
        whole += row.text[Side::Left] == QString::fromLatin1(longRow);
    QCOMPARE(whole, 1);
}

void TestTextCompareView::aLargeResultIsEditableOnceAllRowsAreIn()
{
    // Twice the number of lines that one piece holds, so the rows cannot all be in the pane right
    // after the first piece.
    const int count = 2 * SliceTimer::kPieceLines;
    // The last two rows, which arrive late, each have a line on one side only: A on the right, R
    // on the left.
    const QList<DiffLine> rows = rowsFromKinds(QString(count - 2, QLatin1Char('E')) + QStringLiteral("AR"));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.show();
    probe.deliver(rows);
    probe.editButton()->click();
    // No events have been handled since the click, so the later rows are still to come. Until then
    // both panes must refuse typing, as an edit would be made in half a file.
    QVERIFY(!probe.pane(Side::Left)->allRowsShown());
    QVERIFY(probe.pane(Side::Left)->isReadOnly());
    QVERIFY(probe.pane(Side::Right)->isReadOnly());

    // Waiting runs the event loop, in which the remaining rows are brought in.
    QTRY_VERIFY(probe.pane(Side::Left)->allRowsShown() && probe.pane(Side::Right)->allRowsShown());
    QVERIFY(!probe.pane(Side::Left)->isReadOnly());
    QVERIFY(!probe.pane(Side::Right)->isReadOnly());
    // The rows that came in last know which side has no line there.
    QVERIFY(probe.fillerMarked(probe.pane(Side::Left), count - 2));
    // Each marking is checked both ways, so marking both of the last rows on both sides would not
    // pass.
    QVERIFY(!probe.fillerMarked(probe.pane(Side::Left), count - 1));
    QVERIFY(probe.fillerMarked(probe.pane(Side::Right), count - 1));
    QVERIFY(!probe.fillerMarked(probe.pane(Side::Right), count - 2));
}

QTEST_MAIN(TestTextCompareView)
#include "tst_textcompare_view.moc"
