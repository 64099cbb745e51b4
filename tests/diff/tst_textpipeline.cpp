/*
 * Runs the text comparison on small sides and checks the rows it gives, from normalising single
 * lines to the finished list. The tables write expected rows as short strings, so each result goes
 * through describe or kindsAndNumbers before it is compared. Longer sides are checked against a
 * second route, rowsMatchedWhole, which matches all normalised forms without shortening the sides
 * first. The last tests run the same calls on several threads, under a cancel flag and with a
 * costly rule. Each test builds its own sides and settings, so they share no state and need no
 * order.
 */
#include "diff/TextPipeline.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <thread>

// Rows with their texts: "=L,R:left|right", kinds as = ~ - +.
static QStringList describe(const QList<DiffLine>& rows)
{
    // int(row.kind) indexes this array, so the signs must stand in the order of the enum's values.
    // A kind added or moved there must be followed here, or rows print the wrong sign or read past
    // the end.
    static const char kinds[] = {'=', '+', '-', '~'};
    QStringList out;
    for (const DiffLine& row : rows)
        out << QStringLiteral("%1%2,%3:%4|%5")
                   .arg(QLatin1Char(kinds[int(row.kind)]))
                   .arg(row.line[Side::Left])
                   .arg(row.line[Side::Right])
                   .arg(row.text[Side::Left], row.text[Side::Right]);
    return out;
}

// Starts from default settings and returns them by value, so a table row states just the fields
// that differ from the defaults.
static TextSessionSettings with(const std::function<void(TextSessionSettings&)>& change)
{
    TextSessionSettings settings;
    change(settings);
    return settings;
}

// Setting the whitespace flags is enough to make every difference count: letter case already
// counts by default, as the row "derived flags have no effect" shows.
static void allImportant(TextSessionSettings& s)
{
    s.importantLeadingWhitespace = s.importantEmbeddedWhitespace = s.importantTrailingWhitespace = true;
}

// Rows as kinds and line numbers alone: "=L,R".
static QStringList kindsAndNumbers(const QList<DiffLine>& rows)
{
    QStringList out;
    // Cutting at the first colon is enough even when a line's text holds colons, since only a
    // sign, two numbers and a comma come before it: "~2,2:a:b|a:c" becomes "~2,2".
    for (const QString& row : describe(rows))
        out << row.section(QLatin1Char(':'), 0, 0);
    return out;
}

// The rows of two sides matched whole, every line's form made: what the pipeline must give
// when it leaves the lines the sides share at their ends out of the match.
static QStringList rowsMatchedWhole(const LineList& left, const LineList& right, const TextSessionSettings& settings)
{
    // The slow but plain route that computeTextDiff is measured against. rowsOfKinds gets the
    // kinds and not the lines, so the two results are compared by kinds and numbers, without
    // texts.
    const RowKinds kinds =
        alignedRowKinds(normalizedForms(left, settings), normalizedForms(right, settings), diffOptionsFor(settings));
    return kindsAndNumbers(rowsOfKinds(kinds));
}

// Settings under which the lines a pair shares at its ends are left out of the match: case
// ignored, a rule covering some of the lines, or every difference important. Orphans stay
// differences, so that the rows are those of the match alone.
static TextSessionSettings endsLeftOut(int variant)
{
    // Variant 0 stays at the defaults apart from the orphan flag; 1, 2 and 3 each add one change,
    // so a failing variant points at one way of telling lines equal.
    TextSessionSettings settings;
    settings.orphanLinesAlwaysImportant = true;
    if (variant == 1)
        settings.importantCharacterCase = false;
    if (variant == 2)
        settings.unimportantText = QStringList{QStringLiteral("^#")};
    // rowsMatchedWhole still goes through normalised forms here. With all whitespace important
    // these differ from the raw lines by one dropped carriage return at most, so the sides used
    // with this variant must hold none.
    if (variant == 3)
        allImportant(settings); // lines matched as they are, not as forms
    return settings;
}

class TestTextPipeline : public QObject
{
    Q_OBJECT

private slots:
    // Rows are given in describe's form. The settings travel as a column of their own type, and
    // rows() must fetch each column by the same name and type.
    void rows_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<TextSessionSettings>("settings");
        QTest::addColumn<QStringList>("expected");

        const TextSessionSettings defaults;
        // Both lines have the form "a b" and so match, while the row still shows each side's own
        // text.
        QTest::newRow("defaults: inner whitespace, texts kept")
            << QStringList{"a  b"} << QStringList{"a b"} << defaults << QStringList{"=1,1:a  b|a b"};
        QTest::newRow("defaults: leading whitespace") << QStringList{"   x"} << QStringList{"x"} << defaults
                                                      << QStringList{"=1,1:   x|x"};
        // Leading whitespace counts only when embedded whitespace counts too; with this flag
        // alone, the run before "x" is still dropped.
        QTest::newRow("important leading whitespace still dropped with embedded off")
            << QStringList{"   x"} << QStringList{"x"}
            << with([](TextSessionSettings& s) { s.importantLeadingWhitespace = true; })
            << QStringList{"=1,1:   x|x"};
        // With both flags the lines differ, and they share just one of the longer line's four
        // characters. That is too little for a "~" pair, so each becomes an orphan.
        QTest::newRow("leading and embedded whitespace important")
            << QStringList{"   x"} << QStringList{"x"} << with([](TextSessionSettings& s) {
                   s.importantLeadingWhitespace = s.importantEmbeddedWhitespace = true;
               })
            << QStringList{"-1,-1:   x|", "+-1,1:|x"};
        QTest::newRow("case unimportant") << QStringList{"HELLO"} << QStringList{"hello"}
                                          << with([](TextSessionSettings& s) { s.importantCharacterCase = false; })
                                          << QStringList{"=1,1:HELLO|hello"};
        // The pipeline reads importantCharacterCase. Setting ignoreCase alone leaves case
        // important, so the pair stays "~".
        QTest::newRow("derived flags have no effect")
            << QStringList{"HELLO world"} << QStringList{"hello world"}
            << with([](TextSessionSettings& s) { s.ignoreCase = true; })
            << QStringList{"~1,1:HELLO world|hello world"};
        // The code before the rule's text differs as well, "int a" against "int b", yet the row is
        // equal: a rule covers the whole line in which it matches, and covered lines all have the
        // same empty form.
        QTest::newRow("comments differ only after the rule text")
            << QStringList{"int a; // one"} << QStringList{"int b; // two"}
            << with([](TextSessionSettings& s) { s.unimportantText = QStringList{" // "}; })
            << QStringList{"=1,1:int a; // one|int b; // two"};
        // A covered line without a partner is shown as equal, with its text repeated on the side
        // that lacks it. The number there stays -1, which still tells it from a real pair.
        QTest::newRow("unimportant orphan becomes equal")
            << QStringList{"x", "// note"} << QStringList{"x"}
            << with([](TextSessionSettings& s) { s.unimportantText = QStringList{"//"}; })
            << QStringList{"=1,1:x|x", "=2,-1:// note|// note"};
        // The flag switches off that step alone: the same sides and rule now give a plain "-" row
        // with an empty right text.
        QTest::newRow("orphans always important")
            << QStringList{"x", "// note"} << QStringList{"x"} << with([](TextSessionSettings& s) {
                   s.unimportantText = QStringList{"//"};
                   s.orphanLinesAlwaysImportant = true;
               })
            << QStringList{"=1,1:x|x", "-2,-1:// note|"};
        QTest::newRow("right orphan becomes equal")
            << QStringList{"x"} << QStringList{"# added", "x"}
            << with([](TextSessionSettings& s) { s.unimportantText = QStringList{"^\\s*#"}; })
            << QStringList{"=-1,1:# added|# added", "=1,2:x|x"};
        QTest::newRow("pattern rule covers an indented hash")
            << QStringList{"code", "   #include x"} << QStringList{"code"}
            << with([](TextSessionSettings& s) { s.unimportantText = QStringList{"^\\s*#"}; })
            << QStringList{"=1,1:code|code", "=2,-1:   #include x|   #include x"};
        // "(" does not compile as a pattern, so it is looked for as plain text, with the blanks
        // around it cut off: "f(x)" is covered although it holds no spaces, and "gx" is not.
        QTest::newRow("invalid pattern covers its plain text")
            << QStringList{"f(x)", "gx", "y"} << QStringList{"y"}
            << with([](TextSessionSettings& s) { s.unimportantText = QStringList{"  (  "}; })
            << QStringList{"=1,-1:f(x)|f(x)", "-2,-1:gx|", "=3,1:y|y"};
        QTest::newRow("blank lines left out")
            << QStringList{"a", "", "b", " \t"} << QStringList{"a", "b"}
            << with([](TextSessionSettings& s) { s.ignoreBlankLines = true; })
            << QStringList{"=1,1:a|a", "=3,2:b|b"};
        QTest::newRow("line endings ignored: carriage return removed from the rows")
            << QStringList{"a\r"} << QStringList{"a"}
            << with([](TextSessionSettings& s) { s.compareLineEndings = false; }) << QStringList{"=1,1:a|a"};
        // Normalisation always drops the final carriage return; only the shown text keeps it.
        QTest::newRow("line endings compared, but whitespace normalised")
            << QStringList{"a\r"} << QStringList{"a"} << defaults << QStringList{"=1,1:a\r|a"};
        // With every whitespace flag set the lines are matched as they are, so the carriage return
        // makes a difference. The lines share one character of two, enough to be paired as "~".
        QTest::newRow("everything important: raw lines")
            << QStringList{"a\r", "b"} << QStringList{"a", "b"} << with(allImportant)
            << QStringList{"~1,1:a\r|a", "=2,2:b|b"};
        // Algorithm 3 pairs lines by position, without looking for matches. Once the blank line is
        // out, "x" meets "a" and "a" meets "b", although an equal "a" stands on both sides.
        QTest::newRow("unaligned after leaving out blank lines")
            << QStringList{"x", "", "a"} << QStringList{"a", "b"} << with([](TextSessionSettings& s) {
                   s.alignAlgorithm = 3;
                   s.ignoreBlankLines = true;
               })
            << QStringList{"~1,1:x|a", "~3,2:a|b"};
        // The same settings give "~" for these lines under the default algorithm; pairing by
        // position always compares forms, which have lost the final carriage return.
        QTest::newRow("unaligned normalises even with everything important")
            << QStringList{"a\r"} << QStringList{"a"} << with([](TextSessionSettings& s) {
                   allImportant(s);
                   s.alignAlgorithm = 3;
               })
            << QStringList{"=1,1:a\r|a"};
        // Nine of the ten characters are the same, far above the default threshold of 0.35.
        QTest::newRow("standard pairs similar lines") << QStringList{"int a = 1;"} << QStringList{"int a = 2;"}
                                                      << defaults << QStringList{"~1,1:int a = 1;|int a = 2;"};
        // The threshold is 1.0 in this mode, which lines that differ do not reach. The removed
        // line comes before the added one.
        QTest::newRow("Myers mode never pairs different lines")
            << QStringList{"int a = 1;"} << QStringList{"int a = 2;"}
            << with([](TextSessionSettings& s) { s.alignAlgorithm = 1; })
            << QStringList{"-1,-1:int a = 1;|", "+-1,1:|int a = 2;"};
        QTest::newRow("never align differences")
            << QStringList{"int a = 1;"} << QStringList{"int a = 2;"}
            << with([](TextSessionSettings& s) { s.neverAlignDifferences = true; })
            << QStringList{"-1,-1:int a = 1;|", "+-1,1:|int a = 2;"};
        // The lines share "abcd", 4 of 10 characters. That 0.4 is under the 0.5 of this mode and
        // over the 0.35 of the standard one, so the next row pairs the very same lines.
        QTest::newRow("patience mode needs half the line")
            << QStringList{"abcdXXXXXX"} << QStringList{"abcdYYYYYY"}
            << with([](TextSessionSettings& s) { s.alignAlgorithm = 2; })
            << QStringList{"-1,-1:abcdXXXXXX|", "+-1,1:|abcdYYYYYY"};
        QTest::newRow("standard mode pairs at 0.4") << QStringList{"abcdXXXXXX"} << QStringList{"abcdYYYYYY"}
                                                    << defaults << QStringList{"~1,1:abcdXXXXXX|abcdYYYYYY"};
    }

    void rows()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(TextSessionSettings, settings);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(computeTextDiff(left, right, settings)), expected);
    }

    void normalizedLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<TextSessionSettings>("settings");
        QTest::addColumn<QString>("expected");
        const TextSessionSettings defaults;
        QTest::newRow("defaults") << "  a \t b  \r" << defaults << "a b";
        // The leading run goes although its flag is set, because embedded whitespace is not
        // important; the inner run shrinks to one space.
        QTest::newRow("leading important, embedded not") << "  a  b" << with([](TextSessionSettings& s) {
            s.importantLeadingWhitespace = true;
        }) << "a b";
        // An important trailing run is not kept as it was: without the embedded flag its space,
        // tab and space become one space, but the line does not lose it altogether.
        QTest::newRow("trailing run shrinks to one space") << "a  b \t " << with([](TextSessionSettings& s) {
            s.importantTrailingWhitespace = true;
        }) << "a b ";
        QTest::newRow("embedded important") << " a \t b " << with([](TextSessionSettings& s) {
            s.importantEmbeddedWhitespace = true;
        }) << "a \t b";
        // Only the last carriage return counts as part of the line's end. The one before it is
        // text and stays.
        QTest::newRow("all whitespace important, one carriage return removed") << " a  b\r\r" << with(allImportant)
                                                                               << " a  b\r";
        QTest::newRow("case folded") << "MiXed Case" << with([](TextSessionSettings& s) {
            s.importantCharacterCase = false;
        }) << "mixed case";
        // Turning importantEverythingElse off overrides the three whitespace flags, so the line is
        // trimmed and its inner runs shrink as under the defaults.
        QTest::newRow("simplified") << "  a \t  b  " << with([](TextSessionSettings& s) {
            allImportant(s);
            s.importantEverythingElse = false;
        }) << "a b";
        QTest::newRow("covered line becomes empty")
            << "  keep // drop" << with([](TextSessionSettings& s) { s.unimportantText = QStringList{"//"}; }) << "";
        QTest::newRow("unchanged line") << "a b" << defaults << "a b";
        // The flag leaves the form of a line with text alone. It matters further down in the test,
        // where blank lines are dropped from a long list.
        QTest::newRow("blank lines ignored") << " a  b " << with([](TextSessionSettings& s) {
            s.ignoreBlankLines = true;
        }) << "a b";
    }

    void normalizedLine()
    {
        QFETCH(QString, line);
        QFETCH(TextSessionSettings, settings);
        QFETCH(QString, expected);
        QCOMPARE(normalizeLine(line, settings), expected);
        const LineList lines = QStringList{line};
        QCOMPARE(normalizedForms(lines, settings).at(0).toString(), expected);
        // Among other lines, over more lines than one piece normalises, every form is its line's.
        QStringList many;
        // Two of these five lines are blank, the empty one and the one of a space, tab and space.
        // The count of forms below relies on that, and on the tested line itself not being blank.
        const QStringList others{line, QString(), QStringLiteral("  plain  "), QStringLiteral("x\r"), QStringLiteral(" \t ")};
        for (int k = 0; k < 20000; ++k)
            many << others[k % others.size()];
        const LineList manyLines = many;
        const LineForms forms = normalizedForms(manyLines, settings);
        // The hash taken with each form is the form's own, where lines were left out too.
        for (qsizetype k = 0; k < forms.size(); ++k) {
            QCOMPARE(forms.at(k).toString(), normalizeLine(many[forms.sourceLine(k)], settings));
            QCOMPARE(forms.hashes[std::size_t(k)], lineTextHash32(forms.at(k)));
        }
        // The loop above runs over the forms that exist and would not notice missing ones, so
        // their number is checked too: with blank lines ignored, 2 * 20000 / 5 = 8000 go and 12000
        // remain.
        const qsizetype blank = settings.ignoreBlankLines ? 2 * many.size() / others.size() : 0;
        QCOMPARE(forms.size(), many.size() - blank);
    }

    // What an alignment choice changes: the options it gives the engine, and so which differing
    // lines are paired as modified. Of the two changed lines below, one keeps 90% of its text
    // (prefix and suffix) and the other 40%.
    void engineOptions_data()
    {
        QTest::addColumn<TextSessionSettings>("settings");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("minWindow");
        QTest::addColumn<int>("maxDrift");
        QTest::addColumn<QStringList>("rows");
        const QStringList bothPaired{"=1,1", "~2,2", "=3,3", "~4,4", "=5,5"};
        const QStringList nonePaired{"=1,1", "-2,-1", "+-1,2", "=3,3", "-4,-1", "+-1,4", "=5,5"};
        QTest::newRow("defaults") << TextSessionSettings() << 0.35 << 3 << 2000 << bothPaired;
        QTest::newRow("no nearby matches") << with([](TextSessionSettings& s) { s.useNearbyMatches = false; })
                                           << 0.35 << 0 << 2000 << bothPaired;
        // The threshold of 1.0 keeps even the lines that are 90% alike apart, and this mode sets
        // the window to 0 with useNearbyMatches left at its default.
        QTest::newRow("Myers") << with([](TextSessionSettings& s) { s.alignAlgorithm = 1; }) << 1.0 << 0 << 2000
                               << nonePaired;
        // The threshold of 0.5 falls between the two changed lines: 0.9 is paired, 0.4 is split
        // into a removal and an addition.
        QTest::newRow("Patience") << with([](TextSessionSettings& s) { s.alignAlgorithm = 2; }) << 0.5 << 3 << 2000
                                  << QStringList{"=1,1", "~2,2", "=3,3", "-4,-1", "+-1,4", "=5,5"};
        // Never aligning raises the threshold to 1.0 like the Myers mode, but keeps the window of
        // 3. A negative tolerance becomes a drift of 0 and is not passed on.
        QTest::newRow("never align, negative tolerance") << with([](TextSessionSettings& s) {
            s.neverAlignDifferences = true;
            s.curvatureTolerance = -5;
        }) << 1.0 << 3 << 0 << nonePaired;
    }

    void engineOptions()
    {
        QFETCH(TextSessionSettings, settings);
        QFETCH(double, threshold);
        QFETCH(int, minWindow);
        QFETCH(int, maxDrift);
        QFETCH(QStringList, rows);
        const DiffOptions options = diffOptionsFor(settings);
        QCOMPARE(options.similarityThreshold, threshold);
        QCOMPARE(options.minWindow, minWindow);
        QCOMPARE(options.maxDrift, maxDrift);
        // The second lines differ in the last character alone, 9 of 10 kept; the fourth ones share
        // "abcd" and no ending, 4 of 10. Changing these texts moves them across the thresholds in
        // the table.
        const QStringList left{"same", "abcdefghij", "same2", "abcdwxyzuv", "end"};
        const QStringList right{"same", "abcdefghiX", "same2", "abcdqrstmn", "end"};
        QCOMPARE(kindsAndNumbers(computeTextDiff(left, right, settings)), rows);
    }

    // Long sides are matched without the lines they share at their start and end. The start
    // must go on through lines equal only once normalised, and the end must not reach into it,
    // for the match to start where it would on the whole sides.
    void equalEndsLeaveTheRowsAsTheyWere_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<int>("variant");

        // Among 700 equal lines an extra one could be reported at many places, so its row number
        // shows at once if the match started elsewhere than on the whole sides.
        const QStringList same(700, QStringLiteral("a"));
        QStringList spaced = same;
        // " a" differs from "a" as raw text but has the same form. A shared start that ended here,
        // at index 300, could move the orphan.
        spaced.insert(300, QStringLiteral(" a"));
        QTest::newRow("a line equal once normalised, among equal lines") << same << spaced << 0;
        // The shared start already takes in all 700 left lines. The shared end must then take
        // none, or left lines would be counted twice.
        QTest::newRow("one side the other with a line more") << same << (same + QStringList{"a"}) << 0;
        QStringList upper = same;
        upper.insert(10, QStringLiteral("A"));
        // A real change behind the inserted "A" keeps the two sides from being equal all the way
        // down.
        upper[650] = QStringLiteral("b");
        QTest::newRow("a line equal but for case") << same << upper << 1;
        QStringList comments(700, QStringLiteral("# one"));
        QStringList moreComments = comments;
        moreComments.insert(5, QStringLiteral("# two"));
        // The rule of variant 2 covers both texts, so "# one" and "# two" have the same empty
        // form.
        QTest::newRow("covered lines among covered lines") << comments << moreComments << 2;
        QTest::newRow("every difference important") << same << (same + QStringList{"a"}) << 3;
    }

    void equalEndsLeaveTheRowsAsTheyWere()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(int, variant);
        const TextSessionSettings settings = endsLeftOut(variant);
        QCOMPARE(kindsAndNumbers(computeTextDiff(left, right, settings)), rowsMatchedWhole(left, right, settings));
    }

    // The same over pairs of few distinct lines, edited near their ends and in between.
    void equalEndsLeaveRandomRowsAsTheyWere()
    {
        // The pool mixes lines that differ only by blanks, only by case or only in covered text,
        // so neighbouring lines often match under one variant and not under another.
        const QStringList pool{"a", " a", "a ", "A", "b", "b  c", "b c", "", "# x", "#y", "}"};
        // The fixed seed gives the same 400 pairs on every run, so a failing round can be
        // repeated.
        QRandomGenerator random(62);
        for (int round = 0; round < 400; ++round) {
            QStringList left;
            const int size = 640 + int(random.bounded(120));
            for (int k = 0; k < size; ++k)
                left << pool[int(random.bounded(qsizetype(pool.size())))];
            QStringList right = left;
            for (int edits = 1 + int(random.bounded(4)); edits > 0; --edits) {
                // The position may be one past the last line. An insertion there appends; a
                // removal or replacement there is skipped, since no such line exists.
                const int where = int(random.bounded(right.size() + 1));
                const QString line = pool[int(random.bounded(qsizetype(pool.size())))];
                switch (random.bounded(3)) {
                case 0:
                    right.insert(where, line);
                    break;
                case 1:
                    if (where < right.size())
                        right.removeAt(where);
                    break;
                default:
                    if (where < right.size())
                        right[where] = line;
                }
            }
            // The variants take turns, which gives each of the four 100 rounds.
            const TextSessionSettings settings = endsLeftOut(round % 4);
            QCOMPARE(kindsAndNumbers(computeTextDiff(left, right, settings)), rowsMatchedWhole(left, right, settings));
        }
    }

    // The compare worker and the GUI thread run the pipeline at the same time.
    void runsOnSeveralThreadsAtOnce()
    {
        QStringList left;
        QStringList right;
        for (int k = 0; k < 2000; ++k) {
            left << QStringLiteral("  line %1 // c%2").arg(k % 97).arg(k);
            right << QStringLiteral("line %1 // c%2").arg((k * 7) % 97).arg(k % 13);
        }
        TextSessionSettings settings;
        // The pattern asks for a digit after "c1", so it covers c10 or c150 on the left and c10 to
        // c12 on the right. Some lines are covered and others not, and all threads use the rule at
        // once.
        settings.unimportantText = QStringList{"c1\\d"};
        const QStringList expected = describe(computeTextDiff(left, right, settings));
        // The list has its full size before the threads start. Each one writes its own element and
        // nothing else holds a copy, so no write makes the list move or detach under another.
        QList<QStringList> results(4);
        std::vector<std::thread> threads;
        // t is captured by value because the loop goes on changing it; by reference, two threads
        // could write the same result.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] { results[t] = describe(computeTextDiff(left, right, settings)); });
        // Every thread is joined before a check can fail, since a failed QCOMPARE returns from the
        // test and destroying a thread not yet joined ends the program.
        for (std::thread& thread : threads)
            thread.join();
        for (const QStringList& result : results)
            QCOMPARE(result, expected);
    }

    // A rule that backtracks badly costs tens of milliseconds on each line: thousands of lines
    // would hold the run for minutes. A raised flag is seen between lines: the lines after it
    // are left alone, and the whole pipeline ends without rows.
    void cancelledWhileRulesApply_data()
    {
        QTest::addColumn<bool>("raiseFirst");
        QTest::newRow("flag raised before the run") << true;
        QTest::newRow("flag raised while it runs") << false;
    }

    void cancelledWhileRulesApply()
    {
        QFETCH(bool, raiseFirst);
        // The final "!" keeps the pattern below from ever matching, so each line costs the full
        // search through the ways of splitting its 30 letters.
        const LineList lines = QStringList(3000, QString(30, QLatin1Char('a')) + QLatin1Char('!'));
        TextSessionSettings settings;
        settings.unimportantText = QStringList{"^(a+)+$"};
        CancelFlag cancel(raiseFirst);
        LineForms forms;
        // The lambda uses the local forms and cancel by reference, so the thread must be joined
        // before the function returns and before forms is read.
        std::thread run([&] { forms = normalizedForms(lines, settings, &cancel); });
        cancel = true;
        run.join();
        // Some lines may have been done before the flag was seen, so just a shorter result is
        // asked for, not an empty one. The full pipeline below starts with the flag raised and
        // must give no rows.
        QVERIFY(forms.size() < lines.size());
        QVERIFY(computeTextDiff(lines, QStringList{"b"}, settings, &cancel).isEmpty());
    }

    // Without a flag, the same rule still ends on every line (it just does not match there).
    void badlyBacktrackingRuleStillEnds()
    {
        const QStringList left{QString(30, QLatin1Char('a')) + QLatin1Char('!'), QStringLiteral("same")};
        const QStringList right{QStringLiteral("same")};
        TextSessionSettings settings;
        allImportant(settings);
        settings.unimportantText = QStringList{"^(a+)+$"};
        // The first line is an orphan. Had the rule covered it, it would read "=1,-1" with its
        // text on both sides; the "-" shows that a search without a match leaves the line
        // important.
        QCOMPARE(describe(computeTextDiff(left, right, settings)),
                 QStringList({QStringLiteral("-1,-1:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!|"), QStringLiteral("=2,1:same|same")}));
    }
};

// Creates no application object, so the pipeline must work without one. The include below brings
// in the moc code that a Q_OBJECT class declared in a .cpp file needs.
QTEST_APPLESS_MAIN(TestTextPipeline)
#include "tst_textpipeline.moc"
