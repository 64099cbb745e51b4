#include "textview/SyntaxHighlighter.h"

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {
// One letter per distinct format, so that a line's colouring reads as a mask beside its text.
QChar codeOf(const QTextCharFormat& format)
{
    struct Known
    {
        QColor colour;
        bool bold;
        bool italic;
        char code;
    };
    static const Known known[] = {
        {QColor(0, 0, 200), true, false, 'k'},     // keyword
        {QColor(163, 21, 21), false, false, 's'},  // string
        {QColor(9, 134, 88), false, false, 'n'},   // number
        {QColor(128, 128, 0), false, false, 'y'},  // preprocessor, declaration
        {QColor(128, 128, 0), true, false, 'Y'},   // shebang
        {QColor(0, 128, 0), false, false, 'c'},    // comment, attribute value
        {QColor(0, 128, 0), false, true, 'i'},     // XML comment
        {QColor(128, 0, 128), false, false, 'm'},  // decorator, entity, SQL type, command
        {QColor(0, 0, 180), true, false, 't'},     // tag
        {QColor(200, 0, 0), false, false, 'a'},    // attribute name
        {QColor(0, 128, 128), false, false, 'f'},  // SQL function
        {QColor(200, 100, 0), false, false, 'v'},  // variable
    };
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        return QLatin1Char('!'); // the diff views' shading must show through
    const bool bold = format.fontWeight() == QFont::Bold;
    for (const Known& k : known) {
        if (format.foreground().color() == k.colour && bold == k.bold && format.fontItalic() == k.italic)
            return QLatin1Char(k.code);
    }
    return QLatin1Char('?');
}

// The masks of all blocks, joined by line feeds; '.' is an uncoloured character.
QString masksOf(const QTextDocument& document)
{
    QStringList masks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString mask(block.text().size(), QLatin1Char('.'));
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            mask.replace(range.start, range.length, QString(range.length, codeOf(range.format)));
        masks << mask;
    }
    return masks.join(QLatin1Char('\n'));
}

QList<int> statesOf(const QTextDocument& document)
{
    QList<int> states;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        states << block.userState();
    return states;
}
} // namespace

class TestSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void colourOnDemandOnlyWhatIsAskedFor();
    void farBlocksComeOutRightOnceTheStatesReachThem_data();
    void farBlocksComeOutRightOnceTheStatesReachThem();
    void formats_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QList<int>>("states"); // empty: not checked

        // C-like
        QTest::newRow("c keyword and hex") << "cpp" << "int x = 0x1Fu;" << "kkk.....nnnnn." << QList<int>{0};
        QTest::newRow("c include is wholly preprocessor")
            << "h" << "#include <a.h>" << "yyyyyyyyyyyyyy" << QList<int>{0};
        QTest::newRow("c string holding //") << "cpp" << "s = \"a//b\";" << "....ssccccc" << QList<int>{0};
        QTest::newRow("c keyword prefix and float")
            << "c" << "integer intx = 1.5e3f;" << "...............nnnnnn." << QList<int>{0};
        QTest::newRow("c closed then open comment")
            << "java" << "a /* b */ c /* d\ne */ f\ng" << "..ccccccc...cccc\ncccc..\n." << QList<int>{1, 0, 0};
        QTest::newRow("c slash star slash") << "cpp" << "/*/" << "ccc" << QList<int>{0};
        QTest::newRow("c comment through a whole block")
            << "js" << "x /*\nstill\nend */ y" << "..cc\nccccc\ncccccc.." << QList<int>{1, 1, 0};

        // Python
        QTest::newRow("py decorator") << "py" << "@deco" << "mmmmm" << QList<int>{-1};
        QTest::newRow("py hash in string starts the comment")
            << "pyw" << "if True: s = \"a#b\"" << "kk.kkkk......ssccc" << QList<int>{-1};
        QTest::newRow("py lower-case true is no keyword") << "py" << "true = 12" << ".......nn" << QList<int>{-1};
        QTest::newRow("py triple quotes span nothing")
            << "py" << "\"\"\"doc\nint\"\"\"" << "ss....\n...ss." << QList<int>{-1, -1};

        // XML / HTML
        QTest::newRow("xml tag, attribute, entity")
            << "html" << "<a href=\"x\">&amp;</a>" << "tt.aaaa.ccctmmmmmtttt" << QList<int>{0};
        QTest::newRow("xml declaration") << "xml" << "<?xml version=\"1.0\"?>" << QString(21, 'y') << QList<int>{0};
        QTest::newRow("xml one-line comment holding >")
            << "svg" << "<!-- a > b -->" << QString(14, 'i') << QList<int>{0};
        QTest::newRow("xml lower-case doctype") << "xml" << "<!doctype html>" << "..............t" << QList<int>{0};
        QTest::newRow("xml comment over two lines") << "xml" << "<!-- a\nb -->" << "iiiiii\niiiii" << QList<int>{1, 0};
        QTest::newRow("xml CDATA over two lines")
            << "xml" << "<![CDATA[ x\ny ]]>" << "...........\n....t" << QList<int>{0, 0};

        // SQL
        QTest::newRow("sql keywords, function, string, comment")
            << "sql" << "select Count(id), 'a' from t; -- q" << "kkkkkk.fffff......sss.kkkk....cccc" << QList<int>{0};
        QTest::newRow("sql double quotes are no string")
            << "ddl" << "\"Varchar\" varchar 3.5" << ".mmmmmmm..mmmmmmm.nnn" << QList<int>{0};
        QTest::newRow("sql comment over two lines")
            << "sql" << "select /* x\ny */ 1" << "kkkkkk.cccc\ncccc.n" << QList<int>{1, 0};

        // Shell
        QTest::newRow("sh shebang") << "sh" << "#!/bin/bash" << QString(11, 'Y') << QList<int>{-1};
        QTest::newRow("sh command, variable, comment") << "bash" << "ls $HOME # note" << "mm.vvvvv.cccccc" << QList<int>{-1};
        QTest::newRow("sh variable inside a string")
            << "ps1" << "echo \"$HOME x\" ${PATH}" << "kkkk.sssssssss.vvvvvvv" << QList<int>{-1};
        QTest::newRow("sh test of the last status")
            << "sh" << "if [ $? -eq 0 ]; then" << "kk...vv.....n....kkkk" << QList<int>{-1};

        // Everything else
        QTest::newRow("plain strings and numbers")
            << "txt" << "say \"hi\" 42.5 'ok' x1" << "....ssss.nnnn.ssss..." << QList<int>{-1};
        QTest::newRow("plain has no comments") << "txt" << "/* int\nx */" << "......\n...." << QList<int>{-1, -1};
    }
    void formats()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QFETCH(QList<int>, states);
        QTextDocument document;
        SyntaxHighlighter highlighter(&document);
        document.setPlainText(text);
        highlighter.setLanguage(language);
        QCOMPARE(masksOf(document), mask);
        if (!states.isEmpty())
            QCOMPARE(statesOf(document), states);
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("upper case") << "CPP" << "cpp";
        QTest::newRow("mixed case suffix") << "Py" << "py";
        QTest::newRow("leading blank is not trimmed") << " cpp" << "txt";
        QTest::newRow("objective-c is plain here") << "m" << "txt";
        QTest::newRow("objective-c++ is plain here") << "mm" << "txt";
        QTest::newRow("empty") << "" << "txt";
        QTest::newRow("unknown") << "rs" << "txt";
        QTest::newRow("batch is shell") << "BAT" << "sh";
        QTest::newRow("xaml is xml") << "xaml" << "xml";
        QTest::newRow("dml is sql") << "dml" << "sql";
    }
    void languageChoice()
    {
        QFETCH(QString, argument);
        QFETCH(QString, sameAs);
        // A probe that every rule set colours differently.
        const QString probe = QStringLiteral("int <a b='1'> @d $x echo # c -- q /* z */\nselect ls");
        const auto coloured = [&probe](const QString& language) {
            QTextDocument document;
            SyntaxHighlighter highlighter(&document);
            document.setPlainText(probe);
            highlighter.setLanguage(language);
            return masksOf(document);
        };
        QStringList all;
        for (const char* id : {"cpp", "py", "xml", "sql", "sh", "txt"})
            all << coloured(QLatin1String(id));
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        QCOMPARE(coloured(argument), coloured(sameAs));
    }

    void newHighlighterUsesTheGenericRules()
    {
        QTextDocument document;
        SyntaxHighlighter highlighter(&document);
        // A document announces its changes once it has a layout, as it has under any view.
        document.documentLayout();
        document.setPlainText(QStringLiteral("int \"a\" 7 /*"));
        QCOMPARE(masksOf(document), QStringLiteral("....sss.n..."));
        QCOMPARE(statesOf(document), QList<int>{-1});
        SyntaxHighlighter detached(nullptr);
        QVERIFY(!detached.document());
    }

    void everyRuleSetStartsFromNothing()
    {
        QTextDocument document;
        SyntaxHighlighter highlighter(&document);
        document.setPlainText(QStringLiteral("<!-- a\n/* b"));
        highlighter.setLanguage(QStringLiteral("xml"));
        QCOMPARE(masksOf(document), QStringLiteral("iiiiii\niiii"));
        highlighter.setLanguage(QStringLiteral("cpp"));
        QCOMPARE(masksOf(document), QStringLiteral("......\ncccc")); // upright again
        highlighter.setLanguage(QStringLiteral("sh"));
        QCOMPARE(masksOf(document), QStringLiteral("......\n...."));
    }

    void editsRecolourTheFollowingBlocks()
    {
        QTextDocument document;
        SyntaxHighlighter highlighter(&document);
        document.documentLayout(); // as under a view, so that edits are announced
        document.setPlainText(QStringLiteral("a\nint b;\nc\nd"));
        highlighter.setLanguage(QStringLiteral("cpp"));
        QCOMPARE(masksOf(document), QStringLiteral(".\nkkk...\n.\n."));

        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("/*"));
        QCOMPARE(masksOf(document), QStringLiteral("ccc\ncccccc\nc\nc"));
        QCOMPARE(statesOf(document), (QList<int>{1, 1, 1, 1}));

        cursor.setPosition(document.findBlockByNumber(1).position() + document.findBlockByNumber(1).length() - 1);
        cursor.insertText(QStringLiteral("*/"));
        QCOMPARE(masksOf(document), QStringLiteral("ccc\ncccccccc\n.\n."));
        QCOMPARE(statesOf(document), (QList<int>{1, 0, 0, 0}));
    }
};

namespace {

// The foreground that the block's layout formats give the character at `column`, or an invalid
// colour when none does.
QColor layoutColourAt(const QTextBlock& block, int column)
{
    QColor colour;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            colour = range.format.foreground().color();
    }
    return colour;
}

} // namespace

void TestSyntaxHighlighter::colourOnDemandOnlyWhatIsAskedFor()
{
    QStringList lines{QStringLiteral("int a = 1;"), QStringLiteral("/* open")};
    for (int i = 2; i < 3000; ++i)
        lines << QStringLiteral("int b; // x");
    lines << QStringLiteral("end */ int c;") << QStringLiteral("int d;");
    QTextDocument document;
    // Laid out as a diff pane lays it out; a document without a layout reports no changes.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(lines.join(QLatin1Char('\n')));
    SyntaxHighlighter highlighter(&document);
    highlighter.setOnDemand(true);
    highlighter.setLanguage(QStringLiteral("cpp"));
    const QColor comment(0, 128, 0);
    const QColor keyword(0, 0, 200);
    QVERIFY(document.findBlockByNumber(0).layout()->formats().isEmpty());

    // The comment opened near the top is followed down to the rows asked for.
    QVERIFY(highlighter.colourBlocks(document.findBlockByNumber(2999), 3));
    QCOMPARE(layoutColourAt(document.findBlockByNumber(2999), 0), comment);
    QCOMPARE(layoutColourAt(document.findBlockByNumber(3000), 0), comment);
    QCOMPARE(layoutColourAt(document.findBlockByNumber(3000), 7), keyword);
    QCOMPARE(layoutColourAt(document.findBlockByNumber(3001), 0), keyword);
    QVERIFY(document.findBlockByNumber(5).layout()->formats().isEmpty());
    QVERIFY(!highlighter.colourBlocks(document.findBlockByNumber(2999), 3));

    // An edit that closes the comment: the rows asked for again come out as code.
    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" */"));
    QVERIFY(highlighter.colourBlocks(document.findBlockByNumber(2999), 1));
    QCOMPARE(layoutColourAt(document.findBlockByNumber(2999), 0), keyword);
    QCOMPARE(layoutColourAt(document.findBlockByNumber(2999), 8), comment);
}

void TestSyntaxHighlighter::farBlocksComeOutRightOnceTheStatesReachThem_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("open");  // a line that opens a comment
    QTest::addColumn<QString>("close"); // a line that closes it
    QTest::addColumn<QString>("code");  // a line of code, coloured from its first character
    QTest::addColumn<bool>("endsInside"); // the comment is opened (else closed) halfway down
    QTest::addColumn<QColor>("expected"); // at the first character of the last lines
    const QColor comment(0, 128, 0);
    for (const bool endsInside : {false, true}) {
        const char* const how = endsInside ? "opened" : "closed";
        QTest::addRow("C++, a comment %s halfway", how)
            << "cpp" << "/* open" << "end */" << "int d;" << endsInside << (endsInside ? comment : QColor(0, 0, 200));
        QTest::addRow("XML, a comment %s halfway", how)
            << "xml" << "<!-- open" << "end -->" << "<a>" << endsInside << (endsInside ? comment : QColor(0, 0, 180));
    }
}

// A jump far below the last block whose comment state is known (Ctrl+End in a large file) is
// coloured at once from the state carried down to it, and comes out right once the states,
// walked on later, reach it: code after a comment closed on the way, comment after one opened.
void TestSyntaxHighlighter::farBlocksComeOutRightOnceTheStatesReachThem()
{
    QFETCH(QString, language);
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(QString, code);
    QFETCH(bool, endsInside);
    QFETCH(QColor, expected);
    constexpr int kHalf = 100000; // far more lines than are walked at once
    QStringList lines;
    if (endsInside) {
        lines << QStringList(kHalf, code) << open << QStringList(kHalf, QStringLiteral("inside"));
    } else {
        lines << open << QStringList(kHalf, QStringLiteral("inside")) << close << QStringList(kHalf, code);
    }
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(lines.join(QLatin1Char('\n')));
    SyntaxHighlighter highlighter(&document);
    highlighter.setOnDemand(true);
    highlighter.setLanguage(language);

    const int last = int(lines.size()) - 1;
    QVERIFY(highlighter.colourBlocks(document.findBlockByNumber(last - 3), 4));
    for (int row = last - 3; row <= last; ++row)
        QTRY_COMPARE(layoutColourAt(document.findBlockByNumber(row), 0), expected);
    // Blocks on the way were never asked for and stay uncoloured.
    QVERIFY(document.findBlockByNumber(kHalf / 2).layout()->formats().isEmpty());
    // Everything asked for is coloured, and right: asking again changes nothing.
    QVERIFY(!highlighter.colourBlocks(document.findBlockByNumber(last - 3), 4));
}

QTEST_MAIN(TestSyntaxHighlighter)
#include "tst_syntaxhighlighter.moc"
