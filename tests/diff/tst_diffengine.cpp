#include "diff/DiffEngine.h"

#include <QTest>

Q_DECLARE_METATYPE(DiffOptions)

using Pairs = QList<QPair<int, int>>;

// Rows in a compact form: "=L,R" Equal, "~L,R" Modified, "-L" Removed, "+R" Added.
static QString describe(const QList<DiffLine>& rows)
{
    QStringList parts;
    for (const DiffLine& row : rows) {
        switch (row.kind) {
        case DiffLineKind::Equal: parts << QStringLiteral("=%1,%2").arg(row.line[Side::Left]).arg(row.line[Side::Right]); break;
        case DiffLineKind::Modified: parts << QStringLiteral("~%1,%2").arg(row.line[Side::Left]).arg(row.line[Side::Right]); break;
        case DiffLineKind::Removed: parts << QStringLiteral("-%1").arg(row.line[Side::Left]); break;
        case DiffLineKind::Added: parts << QStringLiteral("+%1").arg(row.line[Side::Right]); break;
        default: parts << QStringLiteral("?"); break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// One side of a row: the next line of that side with its own text, or no line at all.
static void verifySide(bool present, int number, const QString& text, const QStringList& lines, int& next)
{
    if (present) {
        QCOMPARE(number, next);
        QCOMPARE(text, lines[next - 1]);
        ++next;
    } else {
        QCOMPARE(number, -1);
        QVERIFY(text.isEmpty());
    }
}

// What every aligned row list must keep: each input line in exactly one row, in order, with its
// own text, and no number on a side the row does not have.
static void verifyRowsCoverInputs(const QList<DiffLine>& rows, const QStringList& left, const QStringList& right)
{
    int nextLeft = 1;
    int nextRight = 1;
    for (const DiffLine& row : rows) {
        verifySide(row.kind != DiffLineKind::Added, row.line[Side::Left], row.text[Side::Left], left, nextLeft);
        verifySide(row.kind != DiffLineKind::Removed, row.line[Side::Right], row.text[Side::Right], right, nextRight);
        if (row.kind == DiffLineKind::Equal)
            QCOMPARE(row.text[Side::Left], row.text[Side::Right]);
    }
    QCOMPARE(nextLeft - 1, int(left.size()));
    QCOMPARE(nextRight - 1, int(right.size()));
}

// Lines that never match or resemble each other or anything else in a test.
static QStringList uniqueLines(const QString& prefix, int count)
{
    QStringList lines;
    for (int k = 0; k < count; ++k)
        lines << QStringLiteral("%1 %2 ########").arg(prefix).arg(k);
    return lines;
}

static DiffOptions options(double threshold, int minWindow, int maxDrift)
{
    DiffOptions o;
    o.similarityThreshold = threshold;
    o.minWindow = minWindow;
    o.maxDrift = maxDrift;
    return o;
}

class TestDiffEngine : public QObject
{
    Q_OBJECT

private slots:
    void diffLinesRows_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<DiffOptions>("opts");
        QTest::addColumn<QString>("expected");

        const DiffOptions standard = options(0.35, 3, 2000);
        const QStringList none;
        QTest::newRow("both empty") << none << none << standard << "";
        QTest::newRow("left empty") << none << QStringList{"a", "b", "c"} << standard << "+1 +2 +3";
        QTest::newRow("right empty") << QStringList{"a", "b"} << none << standard << "-1 -2";
        QTest::newRow("identical") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << standard
                                   << "=1,1 =2,2 =3,3";
        QTest::newRow("repeated line around a removal")
            << QStringList{"A", "B", "A"} << QStringList{"A", "A"} << standard << "=1,1 -2 =3,2";
        QTest::newRow("tie drops the right element first")
            << QStringList{"X", "Y"} << QStringList{"Y", "X"} << standard << "-1 =2,1 +2";
        QTest::newRow("one character differs")
            << QStringList{"int a = 1;"} << QStringList{"int a = 2;"} << standard << "~1,1";
        QTest::newRow("dissimilar gap lines alternate")
            << QStringList{"a1 alpha", "a2 beta"} << QStringList{"zzzzzzzzz", "yyyyyyyyy"} << standard
            << "-1 +1 -2 +2";
        QTest::newRow("similar to the second right line of the gap")
            << QStringList{"value = 10;"} << QStringList{"#########", "value = 11;"} << standard << "+1 ~1,2";
        QTest::newRow("threshold 1.0 never pairs different lines")
            << QStringList{"int a = 1;", "int b = 1;"}
            << QStringList{"int a = 2;", "int b = 2;", "int c = 2;"} << options(1.0, 3, 2000)
            << "-1 +1 -2 +2 +3";
        // An empty text scores 0 against a non-empty one.
        QTest::newRow("empty against text scores 0, refused")
            << QStringList{""} << QStringList{"x"} << options(0.01, 3, 2000) << "-1 +1";
        QTest::newRow("empty against text scores 0, accepted at threshold 0")
            << QStringList{""} << QStringList{"x"} << options(0.0, 3, 2000) << "~1,1";
        QTest::newRow("score exactly at the threshold pairs")
            << QStringList{"abXX"} << QStringList{"abYY"} << options(0.5, 3, 2000) << "~1,1";
        QTest::newRow("suffix stops at the prefix")
            << QStringList{"aa"} << QStringList{"aaa"} << options(0.7, 3, 2000) << "-1 +1";

        // Drift: with maxDrift 0 only the offset of the anchor before the gap is accepted, here 0.
        QTest::newRow("maxDrift 0 refuses a drifted pairing")
            << QStringList{"anchor", "value = 10;"} << QStringList{"anchor", "#########", "value = 11;"}
            << options(0.35, 3, 0) << "=1,1 -2 +2 +3";
        QTest::newRow("maxDrift 0 accepts the anchor's offset")
            << QStringList{"anchor", "value = 10;"}
            << QStringList{"x1 #####", "x2 #####", "anchor", "value = 11;"} << options(0.35, 3, 0)
            << "+1 +2 =1,3 ~2,4";
        // The offset is the anchor's for the whole gap: the pairing of p with p' at drift 1
        // does not let q pair with q' at drift 2.
        QTest::newRow("offset holds for the whole gap")
            << QStringList{"anchor", "pvalue = 1;", "qvalue = 1;"}
            << QStringList{"anchor", "#########", "pvalue = 2;", "*********", "qvalue = 2;"}
            << options(0.35, 0, 1) << "=1,1 +2 ~2,3 -3 +4 +5";
        QTest::newRow("drift limit below the window")
            << QStringList{"value = 10;"} << QStringList{"#########", "*********", "value = 11;"}
            << options(0.35, 3, 1) << "-1 +1 +2 +3";

        // Window: the next right line and the W lines after it.
        const QStringList similarLeft{"target line = 1;"};
        auto gapBefore = [](int skipped) {
            return uniqueLines(QStringLiteral("filler"), skipped) << QStringLiteral("target line = 2;");
        };
        auto addedThenModified = [](int skipped) {
            QStringList parts;
            for (int k = 1; k <= skipped; ++k)
                parts << QStringLiteral("+%1").arg(k);
            parts << QStringLiteral("~1,%1").arg(skipped + 1);
            return parts.join(QLatin1Char(' '));
        };
        auto unpaired = [](int rightCount) {
            QStringList parts{"-1"};
            for (int k = 1; k <= rightCount; ++k)
                parts << QStringLiteral("+%1").arg(k);
            return parts.join(QLatin1Char(' '));
        };
        QTest::newRow("window reaches 512 lines past the next")
            << similarLeft << gapBefore(512) << options(0.35, 0, 2000) << addedThenModified(512);
        QTest::newRow("window stops before 513")
            << similarLeft << gapBefore(513) << options(0.35, 0, 2000) << unpaired(514);
        QTest::newRow("window capped by a small maxDrift")
            << similarLeft << gapBefore(5) << options(0.35, 0, 4) << unpaired(6);
        QTest::newRow("minWindow above the cap widens the window")
            << similarLeft << gapBefore(600) << options(0.35, 600, 2000) << addedThenModified(600);
        QTest::newRow("minWindow 3 with maxDrift 0 looks 3 lines ahead")
            << QStringList{"target line = 1;", "x"} << (QStringList{"target line = 2;"} << uniqueLines("f", 3))
            << options(0.35, 3, 0) << "~1,1 -2 +2 +3 +4";
    }

    void diffLinesRows()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(DiffOptions, opts);
        QFETCH(QString, expected);
        const QList<DiffLine> rows = diffLines(left, right, opts);
        QCOMPARE(describe(rows), expected);
        verifyRowsCoverInputs(rows, left, right);
    }

    // Left x y A p B q C against right A B C x y: the longest common subsequence is A B C, but the
    // longest run is x y. Padding lines match nothing. On both sides of the table's limit lines
    // are matched by their longest common subsequence, not by their longest run.
    void lineMatcherThreshold_data()
    {
        QTest::addColumn<int>("leftCount");
        QTest::addColumn<int>("rightCount");
        QTest::newRow("400000 cells take the exact table") << 8 << 50000;
        QTest::newRow("400001 cells take the shortest edit script") << 7 << 57143;
    }

    void lineMatcherThreshold()
    {
        QFETCH(int, leftCount);
        QFETCH(int, rightCount);
        QStringList left{"x", "y", "A", "p", "B", "q", "C"};
        left << uniqueLines(QStringLiteral("left"), leftCount - int(left.size()));
        QStringList right{"A", "B", "C", "x", "y"};
        right << uniqueLines(QStringLiteral("right"), rightCount - int(right.size()));

        QCOMPARE(matchLines(left, right), (Pairs{{2, 0}, {4, 1}, {6, 2}}));
    }

    void charMatcherThreshold_data()
    {
        QTest::addColumn<int>("rightCount");
        QTest::addColumn<bool>("exact");
        QTest::newRow("200000 cells take the exact table") << 25000 << true;
        QTest::newRow("more cells take the run search") << 25001 << false;
    }

    void charMatcherThreshold()
    {
        QFETCH(int, rightCount);
        QFETCH(bool, exact);
        const QString left = QStringLiteral("xyApBqCz");
        const QString right = QStringLiteral("ABCxy") + QString(rightCount - 5, QLatin1Char('.'));
        const Pairs expected = exact ? Pairs{{2, 0}, {4, 1}, {6, 2}} : Pairs{{0, 3}, {1, 4}};
        QCOMPARE(matchChars(left, right), expected);
    }

    // Inputs past the table limit, where a search for the longest run would anchor in the wrong
    // place: the match is still a common subsequence as long as the longest one.
    void pastTheTableLimit_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<int>("longest");

        const QStringList padLeft = uniqueLines(QStringLiteral("L"), 700);
        const QStringList padRight = uniqueLines(QStringLiteral("R"), 700);
        QTest::newRow("the same block at both ends of the right list")
            << (QStringList{"A", "B"} + padLeft) << (QStringList{"A", "B"} + padRight + QStringList{"A", "B"}) << 2;
        // The longest run C D E G would cross A B and F; the longest subsequence keeps F.
        QTest::newRow("a long run does not cost the lines after it")
            << (QStringList{"A", "B", "C", "D", "E", "G"} + padLeft + QStringList{"F"})
            << (QStringList{"C", "D", "E", "G"} + padRight + QStringList{"A", "B", "F"}) << 5;
        // Repeated blocks, as generated headers hold them: one block left out of the right list
        // is five removed lines, not a block's worth of changes at every copy.
        QStringList blocks;
        for (int k = 0; k < 40; ++k)
            blocks << QStringLiteral("#define GL_%1 1").arg(k) << "typedef void (*PFN)(void);" << "" << "{" << "}";
        QStringList shorter = blocks;
        shorter.remove(100, 5);
        QTest::newRow("a block left out among repeated blocks")
            << (blocks + padLeft + blocks) << (blocks + padRight + shorter) << 395;
        QTest::newRow("no common line") << padLeft << padRight << 0;
    }

    void pastTheTableLimit()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(int, longest);
        QVERIFY(qint64(left.size()) * right.size() > 400000);
        const Pairs pairs = matchLines(left, right);
        QCOMPARE(pairs.size(), longest);
        for (qsizetype k = 0; k < pairs.size(); ++k) {
            QCOMPARE(left[pairs[k].first], right[pairs[k].second]);
            if (k > 0)
                QVERIFY(pairs[k].first > pairs[k - 1].first && pairs[k].second > pairs[k - 1].second);
        }
        verifyRowsCoverInputs(diffLines(left, right, DiffOptions()), left, right);
    }

    void changedRangesOfText_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Pairs>("expected");
        QTest::newRow("other empty") << "" << "abc" << Pairs{{0, 3}};
        QTest::newRow("text empty") << "abc" << "" << Pairs{};
        QTest::newRow("one replaced character") << "abcd" << "abXd" << Pairs{{2, 1}};
        QTest::newRow("separate runs") << "abcdef" << "aXcdYYf" << Pairs{{1, 1}, {4, 2}};
        QTest::newRow("equal texts") << "same" << "same" << Pairs{};
        QTest::newRow("surrogate pair counts two units") << "a" << QString::fromUtf8("a\xF0\x9F\x98\x80")
                                                         << Pairs{{1, 2}};
    }

    void changedRangesOfText()
    {
        QFETCH(QString, other);
        QFETCH(QString, text);
        QFETCH(Pairs, expected);
        QCOMPARE(changedRanges(other, text), expected);
    }

    void positionalRows_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left longer") << QStringList{"a", "b", "c"} << QStringList{"a", "x"} << "=1,1 ~2,2 -3";
        QTest::newRow("right longer") << QStringList{"a"} << QStringList{"b", "c"} << "~1,1 +2";
        QTest::newRow("no realignment") << QStringList{"x", "a", "b"} << QStringList{"a", "b"}
                                        << "~1,1 ~2,2 -3";
        QTest::newRow("both empty") << QStringList{} << QStringList{} << "";
    }

    void positionalRows()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(QString, expected);
        const QList<DiffLine> rows = diffLinesPositional(left, right);
        QCOMPARE(describe(rows), expected);
        verifyRowsCoverInputs(rows, left, right);
    }
};

QTEST_APPLESS_MAIN(TestDiffEngine)
#include "tst_diffengine.moc"
