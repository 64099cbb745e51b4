#include "PlainDiff.h"
#include "SourcePairs.h"

#include "diff/DiffEngine.h"
#include "diff/LineIds.h"
#include "diff/SequenceMatch.h"
#include "diff/ShortestEdit.h"
#include "diff/TextPipeline.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

// The fast engine against the plain one, row for row: any difference is a failure.

Q_DECLARE_METATYPE(DiffOptions)

namespace {

using Pairs = QList<QPair<int, int>>;
using Ids = std::vector<int>;

DiffOptions makeOptions(double threshold, int minWindow, int maxDrift)
{
    DiffOptions options;
    options.similarityThreshold = threshold;
    options.minWindow = minWindow;
    options.maxDrift = maxDrift;
    return options;
}

// The option sets the program uses: the text compare's defaults, its strict and loose
// alignments, the three-way merge's fixed ones, and a narrow window without drift.
const QList<DiffOptions>& optionSets()
{
    static const QList<DiffOptions> sets{makeOptions(0.35, 3, 2000), makeOptions(1.0, 0, 0),
                                         makeOptions(0.5, 0, 50), makeOptions(0.35, 0, 2000),
                                         makeOptions(0.35, 3, 0)};
    return sets;
}

QString describe(const DiffLine& row)
{
    return QStringLiteral("kind %1, left %2 \"%3\", right %4 \"%5\"")
        .arg(int(row.kind))
        .arg(row.line[Side::Left])
        .arg(row.text[Side::Left])
        .arg(row.line[Side::Right])
        .arg(row.text[Side::Right]);
}

bool sameRow(const DiffLine& x, const DiffLine& y)
{
    return x.kind == y.kind && x.line[Side::Left] == y.line[Side::Left] && x.line[Side::Right] == y.line[Side::Right]
        && x.text[Side::Left] == y.text[Side::Left] && x.text[Side::Right] == y.text[Side::Right];
}

// Empty when both agree; otherwise where they first part.
QString firstDifference(const QList<DiffLine>& actual, const QList<DiffLine>& expected)
{
    for (qsizetype k = 0; k < std::min(actual.size(), expected.size()); ++k) {
        if (!sameRow(actual[k], expected[k]))
            return QStringLiteral("row %1: got %2, expected %3").arg(k).arg(describe(actual[k]), describe(expected[k]));
    }
    if (actual.size() != expected.size())
        return QStringLiteral("%1 rows, expected %2").arg(actual.size()).arg(expected.size());
    return QString();
}

QString firstDifference(const Pairs& actual, const Pairs& expected)
{
    for (qsizetype k = 0; k < std::min(actual.size(), expected.size()); ++k) {
        if (actual[k] != expected[k])
            return QStringLiteral("pair %1: got (%2, %3), expected (%4, %5)")
                .arg(k)
                .arg(actual[k].first)
                .arg(actual[k].second)
                .arg(expected[k].first)
                .arg(expected[k].second);
    }
    if (actual.size() != expected.size())
        return QStringLiteral("%1 pairs, expected %2").arg(actual.size()).arg(expected.size());
    return QString();
}

bool pastTheTable(const QStringList& left, const QStringList& right)
{
    return qint64(left.size()) * qint64(right.size()) > 400000;
}

// The engine on two line lists under each option set. Up to the table's limit it must agree
// with the plain engine exactly. Past it the match is any longest common subsequence (the lists
// here stay far below the shortest edit search's cost bound), and the rows must pair the gaps
// between its anchors as the plain gap pairing does. Empty when all holds.
QString linesDifference(const QStringList& left, const QStringList& right, const QList<DiffOptions>& sets)
{
    const Pairs anchors = matchLines(left, right);
    QString difference;
    if (!pastTheTable(left, right)) {
        difference = firstDifference(anchors, plainMatchLines(left, right));
    } else {
        difference = commonSubsequenceFault(anchors, left, right);
        const int longest = plainLcsLength(left, right);
        if (difference.isEmpty() && anchors.size() != longest)
            difference = QStringLiteral("%1 pairs, the longest has %2").arg(anchors.size()).arg(longest);
    }
    for (const DiffOptions& options : sets) {
        if (!difference.isEmpty())
            break;
        difference = firstDifference(diffLines(left, right, options), plainDiffLinesAlong(left, right, anchors, options));
    }
    return difference;
}

// The rows a plain engine gives; past the table's limit along the engine's own anchors, which
// linesDifference checks.
QList<DiffLine> plainRows(const QStringList& left, const QStringList& right, const DiffOptions& options)
{
    if (!pastTheTable(left, right))
        return plainDiffLines(left, right, options);
    return plainDiffLinesAlong(left, right, matchLines(left, right), options);
}

Ids randomIds(SeededRandom& random, int length, int alphabet)
{
    Ids ids(std::size_t(length), 0);
    for (int& id : ids)
        id = random.below(alphabet);
    return ids;
}

// A copy of `ids` as a later version of a text is: about `percent` in a hundred dropped, and as
// many ids below `alphabet` put in.
Ids editedCopy(SeededRandom& random, const Ids& ids, int percent, int alphabet)
{
    Ids copy;
    for (const int id : ids) {
        if (!random.chance(percent))
            copy.push_back(id);
        if (random.chance(percent))
            copy.push_back(random.below(alphabet));
    }
    return copy;
}

// Empty when `pairs` is a longest common subsequence of `a` and `b`, else what is wrong.
QString longestSubsequenceFault(const Pairs& pairs, const Ids& a, const Ids& b)
{
    const QString fault = commonSubsequenceFault(pairs, a, b);
    const int longest = plainLcsLength(a, b);
    if (fault.isEmpty() && pairs.size() != longest)
        return QStringLiteral("%1 pairs, the longest has %2").arg(pairs.size()).arg(longest);
    return fault;
}

// Lines drawn from a small vocabulary, the first ones far more often, as blank lines and
// braces are in code.
QStringList randomLines(SeededRandom& random, int count, const QStringList& vocabulary)
{
    QStringList lines;
    for (int k = 0; k < count; ++k) {
        const int pick = std::min(random.below(int(vocabulary.size())), random.below(int(vocabulary.size())));
        lines << vocabulary[pick];
    }
    return lines;
}

QStringList vocabularyOf(int size)
{
    static const QStringList common{QString(), QStringLiteral("{"), QStringLiteral("}"),
                                    QStringLiteral("    return 0;"), QStringLiteral("    } else {"),
                                    QStringLiteral("        break;")};
    QStringList words = common.mid(0, std::min<qsizetype>(size, common.size()));
    for (qsizetype k = words.size(); k < size; ++k)
        words << QStringLiteral("    value_%1 = compute(value_%2);").arg(k).arg(k % 3);
    return words;
}

// Code units of a small alphabet, with the extremes of the range among them.
QString randomText(SeededRandom& random, int length, int alphabet)
{
    static const char16_t units[] = {u'a', u'b', u' ', u'c', 0x0000, 0xFFFF, 0xD800, 0xDC00, u'(', u')'};
    QString text;
    for (int k = 0; k < length; ++k)
        text += QChar(units[random.below(std::min(alphabet, 10))]);
    return text;
}

} // namespace

class TestDiffOracle : public QObject
{
    Q_OBJECT

private slots:
    // The matcher on id sequences of every shape, with the run search forced (no table), with the
    // table at its limit, and with the run search one cell past it.
    void idSequences_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("maxAlphabet");
        QTest::newRow("one id") << 1 << 1500 << 40 << 1;
        QTest::newRow("two ids") << 2 << 4000 << 50 << 2;
        QTest::newRow("up to five ids") << 3 << 4000 << 70 << 5;
        QTest::newRow("up to twenty ids") << 4 << 3000 << 90 << 20;
        QTest::newRow("longer, three ids") << 5 << 300 << 300 << 3;
    }
    void idSequences()
    {
        QFETCH(int, seed);
        QFETCH(int, cases);
        QFETCH(int, maxLength);
        QFETCH(int, maxAlphabet);
        SeededRandom random{std::uint64_t(seed)};
        for (int c = 0; c < cases; ++c) {
            const int alphabet = 1 + random.below(maxAlphabet);
            const Ids a = randomIds(random, random.below(maxLength + 1), alphabet);
            const Ids b = randomIds(random, random.below(maxLength + 1), alphabet);
            const std::int64_t cells = std::int64_t(a.size()) * std::int64_t(b.size());
            for (const std::int64_t limit : {std::int64_t(0), cells, cells - 1}) {
                const QString difference = firstDifference(matchIdSequences(a, b, limit), plainMatchIds(a, b, limit));
                if (!difference.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("case %1, table limit %2: %3").arg(c).arg(limit).arg(difference)));
            }
        }
    }

    // The shortest edit search on id sequences of the same shapes: always a common subsequence,
    // and a longest one while the differences stay below its cost bound, as they do here.
    void shortestEdits_data() { idSequences_data(); }
    void shortestEdits()
    {
        QFETCH(int, seed);
        QFETCH(int, cases);
        QFETCH(int, maxLength);
        QFETCH(int, maxAlphabet);
        SeededRandom random{std::uint64_t(seed)};
        for (int c = 0; c < cases; ++c) {
            const int alphabet = 1 + random.below(maxAlphabet);
            const Ids a = randomIds(random, random.below(maxLength + 1), alphabet);
            // Half the cases edit a copy, as versions of one text are.
            const Ids b = random.chance(50) ? editedCopy(random, a, 10, alphabet)
                                            : randomIds(random, random.below(maxLength + 1), alphabet);
            const QString fault = longestSubsequenceFault(matchByShortestEdit(a, b), a, b);
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("case %1 (%2 x %3): %4").arg(c).arg(a.size()).arg(b.size()).arg(fault)));
        }
    }

    // Long enough that the stretches left after the first cut are shared out between two
    // searchers: the result is still a longest common subsequence.
    void shortestEditsSharedOut()
    {
        SeededRandom random{8};
        for (int c = 0; c < 3; ++c) {
            const Ids a = randomIds(random, 9000 + random.below(3000), 50);
            const Ids b = editedCopy(random, a, 5, 50);
            const QString fault = longestSubsequenceFault(matchByShortestEdit(a, b), a, b);
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("case %1 (%2 x %3): %4").arg(c).arg(a.size()).arg(b.size()).arg(fault)));
        }
    }

    // A search that has not met after some hundreds of edits counts its ids to see whether it
    // can meet within the bound at all. Well below the bound it must go on to the longest
    // common subsequence. Here the only line that occurs once on each side opens one and ends
    // the other: anchored on it, as past the bound, nearly every line would be lost.
    void shortestEditsBelowTheBound()
    {
        SeededRandom random{9};
        const int once = 50;
        const Ids common = randomIds(random, 5000, once);
        Ids a{once};
        a.insert(a.end(), common.begin(), common.end());
        Ids b = editedCopy(random, common, 15, once);
        b.push_back(once);
        const QString fault = longestSubsequenceFault(matchByShortestEdit(a, b), a, b);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Surely past the bound, with no line that occurs once on each side to anchor on: the
    // search is run to the bound after all and cut where it got furthest.
    void shortestEditsSurelyPastTheBound()
    {
        SeededRandom random{10};
        Ids a;
        Ids b;
        for (int k = 0; k < 12000; ++k) {
            a.push_back(random.chance(80) ? 0 : 1);
            b.push_back(random.chance(80) ? 1 : 0);
        }
        const Pairs pairs = matchByShortestEdit(a, b);
        const QString fault = commonSubsequenceFault(pairs, a, b);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(pairs.size() > 2000);
    }

    // A raised cancel flag ends the search with no pairs.
    void shortestEditCancelled()
    {
        SeededRandom random{7};
        const Ids a = randomIds(random, 3000, 5);
        const Ids b(a.rbegin(), a.rend());
        const CancelFlag cancel(true);
        QVERIFY(matchByShortestEdit(a, b, &cancel).isEmpty());
        QVERIFY(!matchByShortestEdit(a, b).isEmpty());
    }

    // Line ids count from 1 in order of first appearance, left list first, with equal texts
    // sharing an id, however the lists are cut up for the threads that look them up.
    void lineIds_data()
    {
        QTest::addColumn<int>("leftCount");
        QTest::addColumn<int>("rightCount");
        QTest::addColumn<int>("sharedTexts");
        QTest::newRow("short lists") << 300 << 500 << 3000;
        QTest::newRow("long lists") << 9000 << 14000 << 3000;
        QTest::newRow("long right list only") << 10 << 30000 << 3000;
        QTest::newRow("empty right list") << 25000 << 0 << 3000;
        // Far more distinct texts than a quarter of the lines: the table grows.
        QTest::newRow("nearly all texts distinct") << 30000 << 40000 << 1000000;
    }
    void lineIds()
    {
        QFETCH(int, leftCount);
        QFETCH(int, rightCount);
        QFETCH(int, sharedTexts);
        SeededRandom random{std::uint64_t(leftCount + rightCount)};
        // Texts shared by both sides, and texts of each side's own, all repeated.
        const auto pickLines = [&](int count, const QString& own) {
            QStringList lines;
            for (int k = 0; k < count; ++k)
                lines << (random.chance(50) ? QStringLiteral("shared %1").arg(random.below(sharedTexts))
                                            : QStringLiteral("%1 %2").arg(own).arg(random.below(sharedTexts * 2 / 3)));
            return lines;
        };
        const QStringList left = pickLines(leftCount, QStringLiteral("left"));
        const QStringList right = pickLines(rightCount, QStringLiteral("right"));
        QHash<QString, int> plain;
        std::vector<int> expectedLeft;
        std::vector<int> expectedRight;
        for (const QString& line : left)
            expectedLeft.push_back(*plain.insert(line, plain.value(line, int(plain.size()) + 1)));
        for (const QString& line : right)
            expectedRight.push_back(*plain.insert(line, plain.value(line, int(plain.size()) + 1)));
        std::vector<int> leftIds;
        std::vector<int> rightIds;
        internLines(left, right, leftIds, rightIds);
        QVERIFY(leftIds == expectedLeft);
        QVERIFY(rightIds == expectedRight);
    }

    // Line lists past the table's limit, each side drawn from a vocabulary or edited from the
    // other, through matchLines and diffLines under every option set.
    void lines_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("minCount");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("maxVocabulary");
        QTest::newRow("few distinct lines") << 11 << 25 << 640 << 900 << 6;
        QTest::newRow("some distinct lines") << 12 << 25 << 640 << 900 << 30;
        QTest::newRow("many distinct lines") << 13 << 15 << 640 << 1200 << 400;
        QTest::newRow("around the table's limit") << 14 << 40 << 560 << 720 << 12;
    }
    void lines()
    {
        QFETCH(int, seed);
        QFETCH(int, cases);
        QFETCH(int, minCount);
        QFETCH(int, maxCount);
        QFETCH(int, maxVocabulary);
        SeededRandom random{std::uint64_t(seed)};
        for (int c = 0; c < cases; ++c) {
            const QStringList vocabulary = vocabularyOf(1 + random.below(maxVocabulary));
            const QStringList left = randomLines(random, minCount + random.below(maxCount - minCount + 1), vocabulary);
            const QStringList right = random.chance(50)
                ? withScatteredEdits(left, 1 + random.below(40), random.next())
                : randomLines(random, minCount + random.below(maxCount - minCount + 1), vocabulary);
            const QString where = QStringLiteral("case %1 (%2 x %3 lines): ").arg(c).arg(left.size()).arg(right.size());
            const QString difference = linesDifference(left, right, {optionSets()[c % optionSets().size()]});
            if (!difference.isEmpty())
                QFAIL(qPrintable(where + difference));
        }
    }

    // Strings past the character table's limit, through matchChars and changedRanges both ways.
    void chars_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("alphabet");
        QTest::newRow("two code units") << 21 << 12 << 2;
        QTest::newRow("four code units") << 22 << 20 << 4;
        QTest::newRow("ten code units, extremes among them") << 23 << 20 << 10;
    }
    void chars()
    {
        QFETCH(int, seed);
        QFETCH(int, cases);
        QFETCH(int, alphabet);
        SeededRandom random{std::uint64_t(seed)};
        for (int c = 0; c < cases; ++c) {
            const QString left = randomText(random, 450 + random.below(300), alphabet);
            QString right = randomText(random, 450 + random.below(300), alphabet);
            if (random.chance(50)) { // an edited copy: long runs and a few breaks
                right = left;
                for (int e = random.below(12); e >= 0; --e)
                    right.insert(random.below(int(right.size()) + 1), randomText(random, 1 + random.below(6), alphabet));
            }
            const QString where = QStringLiteral("case %1 (%2 x %3 code units): ").arg(c).arg(left.size()).arg(right.size());
            QString difference = firstDifference(matchChars(left, right), plainMatchChars(left, right));
            if (difference.isEmpty())
                difference = firstDifference(changedRanges(left, right), plainChangedRanges(left, right));
            if (difference.isEmpty())
                difference = firstDifference(changedRanges(right, left), plainChangedRanges(right, left));
            if (!difference.isEmpty())
                QFAIL(qPrintable(where + difference));
        }
    }

    // Gaps full of lines that resemble each other to every degree, under random thresholds,
    // windows and drifts, small enough that every pairing rule is met at its edges.
    void gapPairing_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("cases");
        QTest::newRow("short gaps") << 41 << 6000;
        QTest::newRow("longer gaps") << 42 << 1500;
    }
    void gapPairing()
    {
        QFETCH(int, seed);
        QFETCH(int, cases);
        SeededRandom random{std::uint64_t(seed)};
        static const QStringList stems{QStringLiteral("value = "), QStringLiteral("val"), QString(),
                                       QStringLiteral("count += "), QStringLiteral("}")};
        static const QStringList ends{QStringLiteral("1;"), QStringLiteral("2;"), QString(),
                                      QStringLiteral("limit;"), QStringLiteral("ue = 1;")};
        const auto line = [&]() { return stems[random.below(5)] + ends[random.below(5)]; };
        static const double thresholds[] = {0.0, 0.2, 0.35, 0.5, 0.8, 1.0};
        static const int drifts[] = {-1, 0, 1, 2, 3, 6, 2000};
        for (int c = 0; c < cases; ++c) {
            const int maxLength = c % 4 == 0 ? 60 : 15;
            QStringList left;
            QStringList right;
            for (int k = random.below(maxLength); k > 0; --k)
                left << line();
            for (int k = random.below(maxLength); k > 0; --k)
                right << line();
            const DiffOptions options = makeOptions(thresholds[random.below(6)], random.below(5), drifts[random.below(7)]);
            const QString difference = firstDifference(diffLines(left, right, options), plainDiffLines(left, right, options));
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("case %1 (threshold %2, window %3, drift %4): %5")
                                     .arg(c)
                                     .arg(options.similarityThreshold)
                                     .arg(options.minWindow)
                                     .arg(options.maxDrift)
                                     .arg(difference)));
        }
    }

    // The engine's own edge cases, as they stand and with a long common block after them that
    // takes the matcher past the table's limit.
    void edgeCases_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        const QStringList none;
        QTest::newRow("both empty") << none << none;
        QTest::newRow("left empty") << none << QStringList{"a", "b", "c"};
        QTest::newRow("right empty") << QStringList{"a", "b"} << none;
        QTest::newRow("identical") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
        QTest::newRow("repeated line around a removal") << QStringList{"A", "B", "A"} << QStringList{"A", "A"};
        QTest::newRow("crossed lines") << QStringList{"X", "Y"} << QStringList{"Y", "X"};
        QTest::newRow("one character differs") << QStringList{"int a = 1;"} << QStringList{"int a = 2;"};
        QTest::newRow("dissimilar gap lines") << QStringList{"a1", "a2"} << QStringList{"b1", "b2"};
        QTest::newRow("similar to the second right line")
            << QStringList{"value = 10;"} << QStringList{"#########", "value = 11;"};
        QTest::newRow("empty lines against text") << QStringList{"", ""} << QStringList{"x", "", "y"};
        QTest::newRow("one line everywhere") << QStringList(9, "}") << QStringList(7, "}");
    }
    void edgeCases()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QStringList block;
        for (int k = 0; k < 700; ++k)
            block << (k % 5 == 0 ? QStringLiteral("}") : QStringLiteral("shared %1").arg(k));
        for (const bool padded : {false, true}) {
            const QStringList l = padded ? left + block : left;
            const QStringList r = padded ? right + block : right;
            QCOMPARE(linesDifference(l, r, optionSets()), QString());
        }
    }

    // The pipeline against its plain form, each line normalised on its own into a list of its
    // own: computeTextDiff keeps only where each normalised line lies in the caller's line,
    // normalises in pieces at once when the lists are long and puts the texts in the rows last;
    // none of that may show in the rows, nor touch the caller's lines.
    void pipelineAgreesWithItsPlainForm_data()
    {
        QTest::addColumn<TextSessionSettings>("settings");
        QTest::addColumn<int>("lineCount");
        const auto with = [](auto change) {
            TextSessionSettings settings;
            change(settings);
            return settings;
        };
        const QList<QPair<const char*, TextSessionSettings>> cases{
            {"defaults", TextSessionSettings()},
            {"case ignored", with([](TextSessionSettings& s) { s.importantCharacterCase = false; })},
            {"simplified", with([](TextSessionSettings& s) { s.importantEverythingElse = false; })},
            {"line endings ignored", with([](TextSessionSettings& s) { s.compareLineEndings = false; })},
            {"blank lines ignored", with([](TextSessionSettings& s) { s.ignoreBlankLines = true; })},
            {"embedded whitespace kept", with([](TextSessionSettings& s) { s.importantEmbeddedWhitespace = true; })},
            {"rules", with([](TextSessionSettings& s) { s.unimportantText = {QStringLiteral("//"), QStringLiteral("^\\s*#")}; })},
            {"unaligned", with([](TextSessionSettings& s) {
                 s.alignAlgorithm = 3;
                 s.importantCharacterCase = false;
             })},
            {"every difference important", with([](TextSessionSettings& s) {
                 s.importantLeadingWhitespace = s.importantEmbeddedWhitespace = s.importantTrailingWhitespace = true;
             })},
        };
        for (const auto& [name, settings] : cases) {
            QTest::addRow("%s, short", name) << settings << 400;
            QTest::addRow("%s, long", name) << settings << 11000;
        }
    }
    void pipelineAgreesWithItsPlainForm()
    {
        QFETCH(TextSessionSettings, settings);
        QFETCH(int, lineCount);
        // Lines with everything the options look at: indentation, tabs, double spaces, capitals,
        // carriage returns, blank lines and comments.
        const auto roughen = [](QStringList lines, int salt) {
            for (qsizetype k = 0; k < lines.size(); ++k) {
                switch ((k * 7 + salt) % 11) {
                case 0: lines[k] = lines[k].toUpper(); break;
                case 1: lines[k] += QStringLiteral("\r"); break;
                case 2: lines[k].replace(QStringLiteral(" "), QStringLiteral(" \t ")); break;
                case 3: lines[k] = QStringLiteral("  \t"); break;
                case 4: lines[k] += QStringLiteral("  // note"); break;
                default: break;
                }
            }
            return lines;
        };
        const QStringList source = generatedSource(lineCount, 51);
        const QStringList left = roughen(source, 0);
        const QStringList right = roughen(withScatteredEdits(source, lineCount / 50, 52), 3);
        // Copies that share no text with the lists handed to the pipeline.
        const auto deepCopy = [](const QStringList& lines) {
            QStringList copy;
            for (const QString& line : lines)
                copy << QString(line.constData(), line.size());
            return copy;
        };
        const QStringList leftBefore = deepCopy(left);
        const QStringList rightBefore = deepCopy(right);

        const QList<DiffLine> rows = computeTextDiff(left, right, settings);

        QList<DiffLine> expected;
        if (settings.alignAlgorithm != 3 && !needsNormalization(settings)) {
            expected = plainRows(left, right, diffOptionsFor(settings));
        } else {
            // Every line normalised on its own into a list of its own, then back to the lines.
            const auto normalized = [&](const QStringList& lines, QList<int>* sources) {
                QStringList compared;
                for (qsizetype k = 0; k < lines.size(); ++k) {
                    if (settings.ignoreBlankLines && lines[k].trimmed().isEmpty())
                        continue;
                    compared << normalizeLine(lines[k], settings);
                    sources->append(int(k));
                }
                return compared;
            };
            QList<int> leftSources;
            QList<int> rightSources;
            const QStringList normalizedLeft = normalized(left, &leftSources);
            const QStringList normalizedRight = normalized(right, &rightSources);
            expected = settings.alignAlgorithm == 3
                ? diffLinesPositional(normalizedLeft, normalizedRight)
                : plainRows(normalizedLeft, normalizedRight, diffOptionsFor(settings));
            const auto restore = [&](int& number, QString& text, const QList<int>& sources, const QStringList& lines) {
                if (number < 1)
                    return;
                number = sources[number - 1] + 1;
                text = lines[number - 1];
                if (!settings.compareLineEndings && text.endsWith(QLatin1Char('\r')))
                    text.chop(1);
            };
            for (DiffLine& row : expected) {
                restore(row.line[Side::Left], row.text[Side::Left], leftSources, left);
                restore(row.line[Side::Right], row.text[Side::Right], rightSources, right);
            }
            expected = demoteUnimportantOrphans(settings, expected);
        }

        QCOMPARE(firstDifference(rows, expected), QString());
        QCOMPARE(left, leftBefore);
        QCOMPARE(right, rightBefore);
    }

    // Source files against copies with edits scattered over them, as a user compares them.
    void sourcePairs_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("editCount");
        QTest::addColumn<int>("seed");
        QTest::newRow("few edits") << 3000 << 10 << 31;
        QTest::newRow("scattered edits") << 3000 << 60 << 32;
        QTest::newRow("many edits") << 2500 << 300 << 33;
        QTest::newRow("rewritten halfway") << 1500 << 1500 << 34;
    }
    void sourcePairs()
    {
        QFETCH(int, lineCount);
        QFETCH(int, editCount);
        QFETCH(int, seed);
        const QStringList left = generatedSource(lineCount, std::uint64_t(seed));
        const QStringList right = withScatteredEdits(left, editCount, std::uint64_t(seed) * 7);
        QCOMPARE(linesDifference(left, right, optionSets()), QString());
    }

    // Moved and repeated lines: a source against itself reversed, in shuffled blocks and with
    // two parts swapped. So many edits cut the search short of the shortest script; it must
    // still keep about as many lines as GNU diff does (its own search is cut alike).
    void movedBlocksKeepWhatGnuDiffKeeps_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("reversed") << "reversed";
        QTest::newRow("50-line blocks shuffled") << "shuffled";
        QTest::newRow("first and third quarters swapped") << "swapped";
    }
    void movedBlocksKeepWhatGnuDiffKeeps()
    {
        QFETCH(QString, move);
        const QString gnuDiff = QStandardPaths::findExecutable(QStringLiteral("diff"));
        if (gnuDiff.isEmpty())
            QSKIP("GNU diff is not installed");
        const QStringList left = generatedSource(20000, 41);
        QStringList right = left;
        if (move == QLatin1String("reversed")) {
            std::reverse(right.begin(), right.end());
        } else if (move == QLatin1String("shuffled")) {
            QList<QStringList> blocks;
            for (qsizetype at = 0; at < left.size(); at += 50)
                blocks << left.mid(at, 50);
            SeededRandom random(43);
            for (qsizetype i = blocks.size() - 1; i > 0; --i)
                std::swap(blocks[i], blocks[random.below(int(i) + 1)]);
            right.clear();
            for (const QStringList& block : std::as_const(blocks))
                right += block;
        } else {
            const qsizetype quarter = left.size() / 4;
            right = left.mid(2 * quarter, quarter) + left.mid(quarter, quarter) + left.mid(0, quarter)
                    + left.mid(3 * quarter);
        }
        QTemporaryDir dir;
        const auto write = [&dir](const QString& name, const QStringList& lines) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
        };
        QVERIFY(write(QStringLiteral("left"), left) && write(QStringLiteral("right"), right));
        QProcess diff;
        diff.start(gnuDiff, {dir.filePath(QStringLiteral("left")), dir.filePath(QStringLiteral("right"))});
        QVERIFY(diff.waitForFinished(60000));
        qsizetype gnuChanged = 0;
        for (const QByteArray& line : diff.readAllStandardOutput().split('\n'))
            gnuChanged += line.startsWith("< ") || line.startsWith("> ");

        QHash<QString, int> idOf;
        const auto ids = [&idOf](const QStringList& lines) {
            Ids result;
            for (const QString& line : lines) {
                auto id = idOf.constFind(line);
                if (id == idOf.cend())
                    id = idOf.insert(line, int(idOf.size()));
                result.push_back(id.value());
            }
            return result;
        };
        const Ids a = ids(left);
        const Ids b = ids(right);
        const qsizetype kept = matchByShortestEdit(a, b).size();
        const qsizetype ours = (left.size() - kept) + (right.size() - kept);
        QVERIFY2(ours <= gnuChanged * 105 / 100 + 10,
                 qPrintable(QStringLiteral("ours %1, GNU diff %2").arg(ours).arg(gnuChanged)));
    }
};

QTEST_GUILESS_MAIN(TestDiffOracle)
#include "tst_difforacle.moc"
