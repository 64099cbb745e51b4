/*
 * Checks how conflict blocks in a merged text are coloured, by reading back the formats left on
 * each line's layout. Each test splits one string into lines for a ConflictMarkerIndex and puts
 * the same string in a QTextDocument, so line numbers agree in both. The highlighter is then asked
 * to colour a range of lines, and paintedLine reduces a line's formats to a few values to compare.
 */
#include "diff/ConflictMarkerIndex.h"
#include "text/MergeConflictHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// The defaults stand for a line that is not painted by exactly one format.
struct Painted {
    bool whole = false; // one format over the whole line
    QColor background;
    bool bold = false;
};

Painted paintedLine(const QTextDocument& document, int line)
{
    const QTextBlock block = document.findBlockByNumber(line);
    const QVector<QTextLayout::FormatRange> ranges = block.layout()->formats();
    Painted painted;
    // No format, or several, gives the defaults, so a caller's check of `whole` fails.
    if (ranges.size() != 1)
        return painted;
    // A block's length counts its closing separator: "mine" has length 5, and a range of 4 covers
    // it whole.
    painted.whole = ranges[0].start == 0 && ranges[0].length == block.length() - 1;
    painted.background = ranges[0].format.background().color();
    painted.bold = ranges[0].format.fontWeight() == QFont::Bold;
    return painted;
}

} // namespace

class MergeConflictHighlighterTest : public QObject
{
    Q_OBJECT
private slots:
    void coloursEachLineByItsPlaceInABlock();
    void coloursOnlyTheLinesAskedFor();
};

void MergeConflictHighlighterTest::coloursEachLineByItsPlaceInABlock()
{
    const QString text = QStringLiteral(
        "before\n<<<<<<< LEFT\nmine\n||||||| BASE\nold\n=======\ntheirs\n>>>>>>> RIGHT\nafter");
    QTextDocument document;
    document.setPlainText(text);
    ConflictMarkerIndex index;
    index.reset(text.split(QLatin1Char('\n')));
    auto* highlighter = new MergeConflictHighlighter(&document);
    highlighter->colourLines(index, 0, 8);
    const QList<QColor> backgrounds{QColor(255, 190, 200), QColor(255, 235, 240), QColor(255, 240, 170),
                                    QColor(255, 250, 220), QColor(210, 215, 225), QColor(235, 252, 235),
                                    QColor(190, 240, 195)};
    const QList<bool> bold{true, false, true, false, true, false, true};
    for (int line = 1; line <= 7; ++line) {
        const Painted painted = paintedLine(document, line);
        QVERIFY2(painted.whole, qPrintable(QString::number(line)));
        QCOMPARE(painted.background, backgrounds[line - 1]);
        QCOMPARE(painted.bold, bold[line - 1]);
    }
    QVERIFY(document.findBlockByNumber(0).layout()->formats().isEmpty());
    QVERIFY(document.findBlockByNumber(8).layout()->formats().isEmpty());
}

// The lines out of view are left alone (a large text is never coloured whole); a line whose
// text changed is coloured again over its new length.
void MergeConflictHighlighterTest::coloursOnlyTheLinesAskedFor()
{
    const QString text = QStringLiteral("<<<<<<< LEFT\nmine\n=======\ntheirs\n>>>>>>> RIGHT");
    QTextDocument document;
    document.setPlainText(text);
    ConflictMarkerIndex index;
    index.reset(text.split(QLatin1Char('\n')));
    auto* highlighter = new MergeConflictHighlighter(&document);
    highlighter->colourLines(index, 0, 1);
    QVERIFY(paintedLine(document, 1).whole);
    QVERIFY(document.findBlockByNumber(3).layout()->formats().isEmpty());

    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" and more"));
    highlighter->forgetLines(1, 1);
    highlighter->colourLines(index, 0, 4);
    QVERIFY(paintedLine(document, 1).whole);
    QCOMPARE(paintedLine(document, 3).background, QColor(235, 252, 235));
}

QTEST_MAIN(MergeConflictHighlighterTest)
#include "tst_mergeconflicthighlighter.moc"
