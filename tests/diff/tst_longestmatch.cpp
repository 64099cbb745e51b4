/*
 * Holds LongestMatchSearch against plainLongestMatch, which must give the same start on both sides
 * and the same size for any rectangle of two id sequences. Sequences are random or built to a
 * difficult shape, and the rectangles come from a single first search, from the splitting
 * recursion in splitAtRuns, and from the random nesting in RectangleTree. The recursion and the
 * tree each keep one search object for many calls, so whatever it carries from one rectangle to
 * the next is tested as well. A limit passed to find() must not be below the size of the true
 * answer, and the callers here derive it so.
 */
#include "PlainDiff.h"

#include "diff/LongestMatch.h"

#include <QList>
#include <QTest>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Ids = std::vector<int>;

// The alphabet must be at least 1, since ids are drawn from 0 to alphabet - 1. The engine comes by
// reference so that the next call goes on where this one stopped; a copy would give the same ids
// again.
Ids randomIds(std::mt19937& random, int length, int alphabet)
{
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    Ids ids(std::size_t(length), 0);
    for (int& id : ids)
        id = pick(random);
    return ids;
}

// A Fibonacci word over two ids: every prefix repeats inside it, which makes the automaton
// clone states all the time.
Ids fibonacciWord(int length)
{
    // Each word is the last one followed by the one before it: 1 0, then 1 0 1, then 1 0 1 1 0.
    // The sizes run 2, 3, 5, 8 and so on; for a length of 700 the loop stops at 987, and the
    // surplus is cut off below.
    Ids previous{1};
    Ids word{1, 0};
    while (int(word.size()) < length) {
        Ids next = word;
        next.insert(next.end(), previous.begin(), previous.end());
        previous = word;
        word = next;
    }
    word.resize(std::size_t(length));
    return word;
}

// Left start, right start, size. The tests compare these texts, so that a failure shows the runs
// themselves.
QString describe(const CommonRun& run)
{
    return QStringLiteral("(%1, %2, %3)").arg(run.start[Side::Left]).arg(run.start[Side::Right]).arg(run.size);
}


// The starts count for an empty run too: where nothing matches, both searches must still report
// the same place.
bool sameRun(const CommonRun& x, const CommonRun& y)
{
    return x.start == y.start && x.size == y.size;
}

// Searches a random tree of rectangles: each one inside its parent, siblings sharing no left
// position, the order in which a recursion that splits rectangles visits them. Every search is
// checked against the plain one; returns the first disagreement.
struct RectangleTree {
    // The sequences and the engine are references, so they have to outlive the tree. Drawing
    // rectangles advances the caller's engine.
    const Ids& a;
    const Ids& b;
    std::mt19937& random;
    // One object for the whole tree, on purpose: each find() follows the searches made for the
    // rectangles visited before it.
    LongestMatchSearch search;
    QString failure;
    int searches = 0;

    RectangleTree(const Ids& left, const Ids& right, std::mt19937& generator)
        : a(left), b(right), random(generator), search(left, right)
    {
    }

    // Both ends are included, and low must not be above high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void visit(int alo, int ahi, int blo, int bhi, int depth)
    {
        // After the first disagreement the remaining siblings return at once, so the message and
        // the search count stay those of the first failure.
        if (!failure.isEmpty())
            return;
        const CommonRun expected = plainLongestMatch(a, alo, ahi, b, blo, bhi);
        // Half of the searches have no useful limit; the others get the true size plus 0, 1 or 2.
        // For a run of 3 that is 3, 4 or 5: tight enough to let a search stop early, but not below
        // the answer. The plain search has to run first to supply this size.
        const int limit = pick(0, 1) ? INT_MAX : expected.size + pick(0, 2);
        const CommonRun actual = search.find(alo, ahi, blo, bhi, limit);
        ++searches;
        if (!sameRun(actual, expected)) {
            failure = QStringLiteral("search %1, rectangle [%2, %3) x [%4, %5), limit %6: got %7, expected %8")
                          .arg(searches).arg(alo).arg(ahi).arg(blo).arg(bhi).arg(limit)
                          .arg(describe(actual), describe(expected));
            return;
        }
        if (depth == 0 || ahi - alo < 1)
            return;
        // Cut the left range into pieces; each piece gets a right range inside the parent's.
        int cut = alo;
        while (cut < ahi) {
            // A piece has at least one position, so `cut` moves forward each time and the loop
            // ends.
            const int end = pick(cut + 1, ahi);
            // About one piece in three is left out, so the left ranges searched have gaps between
            // them. The right ranges are drawn independently: they may overlap between siblings
            // and may be empty.
            if (pick(0, 2) > 0) {
                int lo = pick(blo, bhi);
                int hi = pick(blo, bhi);
                if (lo > hi)
                    std::swap(lo, hi);
                visit(cut, end, lo, hi, depth - 1);
            }
            cut = end;
        }
    }
};

// The recursion that the line matcher runs: the longest run splits the rectangle, the part
// before it is searched recursively and the part after it in turn. Records every run found.
template <typename Find>
void splitAtRuns(Find& find, int alo, int ahi, int blo, int bhi, int limit, QList<CommonRun>& runs)
{
    // Goes down into the part before a run and loops for the part after it, so runs are recorded
    // in the order: the run, those before it, those after it.
    for (;;) {
        const CommonRun run = find(alo, ahi, blo, bhi, limit);
        // The empty run that ends a branch is recorded as well, so two recursions agree only if
        // they also give up at the same places.
        runs.append(run);
        if (run.size == 0)
            return;
        // A part with nothing on one side can hold no match and is skipped. The limit is one less
        // than this run because ties go to the earliest left position: an equally long run before
        // this one would have been found instead.
        if (alo < run.start[Side::Left] && blo < run.start[Side::Right])
            splitAtRuns(find, alo, run.start[Side::Left], blo, run.start[Side::Right], run.size - 1, runs);
        alo = run.start[Side::Left] + run.size;
        blo = run.start[Side::Right] + run.size;
        // The part after may still hold a run of the same size, so the limit is not lowered by one
        // here. With left 1 2 9 3 4 and right 3 4 1 2 the run is (0, 2, 2); nothing lies before it
        // on the left, blo becomes 4, the end of the right, and the recursion stops after one run.
        limit = run.size;
        if (alo >= ahi || blo >= bhi)
            return;
    }
}

QList<CommonRun> runsOfTheRecursion(const Ids& a, const Ids& b, bool plain)
{
    QList<CommonRun> runs;
    if (plain) {
        // The plain search takes no limit, so the last argument goes unused; its answers must be
        // the same without it.
        auto find = [&](int alo, int ahi, int blo, int bhi, int) {
            return plainLongestMatch(a, alo, ahi, b, blo, bhi);
        };
        splitAtRuns(find, 0, int(a.size()), 0, int(b.size()), INT_MAX, runs);
    } else {
        // Built once, outside the lambda, so that the recursion reuses it from rectangle to
        // rectangle as a matcher would.
        LongestMatchSearch search(a, b);
        auto find = [&](int alo, int ahi, int blo, int bhi, int limit) {
            return search.find(alo, ahi, blo, bhi, limit);
        };
        splitAtRuns(find, 0, int(a.size()), 0, int(b.size()), INT_MAX, runs);
    }
    return runs;
}

QString describe(const QList<CommonRun>& runs)
{
    QStringList parts;
    for (const CommonRun& run : runs)
        parts << describe(run);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestLongestMatch : public QObject
{
    Q_OBJECT

private slots:
    // Random sequences over small alphabets: repeats and ties everywhere. Each case checks one
    // rectangle searched first, then the whole recursion of the matcher, then a random tree of
    // nested rectangles, all against the plain search.
    void agreesWithThePlainSearch_data()
    {
        // Each row has a fixed seed, so a failing case comes back on the next run. The engine's
        // numbers are set by the standard, but the distributions are not, so another standard
        // library may draw other cases from the same seed.
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("maxAlphabet");
        QTest::newRow("one id") << 1u << 1500 << 40 << 1;
        QTest::newRow("two ids") << 2u << 4000 << 40 << 2;
        QTest::newRow("up to four ids") << 3u << 4000 << 60 << 4;
        QTest::newRow("up to ten ids") << 4u << 3000 << 80 << 10;
        QTest::newRow("long sequences, two ids") << 5u << 150 << 300 << 2;
        QTest::newRow("long sequences, five ids") << 6u << 150 << 400 << 5;
        QTest::newRow("wide alphabet") << 7u << 1500 << 120 << 300;
        // Ids too large to index the root's transitions directly.
        QTest::newRow("ids far apart") << 8u << 2000 << 60 << -4;
    }
    void agreesWithThePlainSearch()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, cases);
        QFETCH(int, maxLength);
        QFETCH(int, maxAlphabet);
        std::mt19937 random(seed);
        for (int c = 0; c < cases; ++c) {
            // A negative maximum stands for that many ids spread over the whole int range.
            const int alphabet = std::uniform_int_distribution<int>(1, std::abs(maxAlphabet))(random);
            std::uniform_int_distribution<int> length(0, maxLength);
            Ids a = randomIds(random, length(random), alphabet);
            Ids b = randomIds(random, length(random), alphabet);
            // The ids 0 to 3 become -1000000000, -300000000, 400000000 and 1100000000. The largest
            // product, 2100000000, still fits an int; a fifth id would overflow, so this row's
            // maximum must not go beyond 4 in size.
            if (maxAlphabet < 0) {
                for (Ids* ids : {&a, &b})
                    for (int& id : *ids)
                        id = id * 700000000 - 1000000000;
            }
            const int n = int(a.size());
            const int m = int(b.size());
            const QString where = QStringLiteral("case %1: ").arg(c);

            // Two independent draws put in order, so empty ranges and the full range both occur.
            int alo = std::uniform_int_distribution<int>(0, n)(random);
            int ahi = std::uniform_int_distribution<int>(0, n)(random);
            int blo = std::uniform_int_distribution<int>(0, m)(random);
            int bhi = std::uniform_int_distribution<int>(0, m)(random);
            if (alo > ahi)
                std::swap(alo, ahi);
            if (blo > bhi)
                std::swap(blo, bhi);
            const CommonRun expected = plainLongestMatch(a, alo, ahi, b, blo, bhi);
            // Odd cases search without a limit; even ones get the true size plus c % 3, so case 0
            // adds nothing, case 2 adds 2 and case 4 adds 1.
            const int limit = c % 2 ? INT_MAX : expected.size + c % 3;
            // A fresh object, so that an arbitrary rectangle is the very first thing it searches.
            const CommonRun first = LongestMatchSearch(a, b).find(alo, ahi, blo, bhi, limit);
            if (!sameRun(first, expected))
                QFAIL(qPrintable(where + QStringLiteral("first search of [%1, %2) x [%3, %4): got %5, expected %6")
                                             .arg(alo).arg(ahi).arg(blo).arg(bhi)
                                             .arg(describe(first), describe(expected))));

            const QList<CommonRun> plainRuns = runsOfTheRecursion(a, b, true);
            const QList<CommonRun> runs = runsOfTheRecursion(a, b, false);
            if (describe(runs) != describe(plainRuns))
                QFAIL(qPrintable(where + QStringLiteral("recursion found %1, expected %2")
                                             .arg(describe(runs), describe(plainRuns))));

            RectangleTree tree(a, b, random);
            // Depth 4 means the whole rectangle and up to four levels of nested ones below it.
            tree.visit(0, n, 0, m, 4);
            if (!tree.failure.isEmpty())
                QFAIL(qPrintable(where + tree.failure));
        }
    }

    // Sequences whose shape is the worst for one part or another of the automaton.
    void agreesOnStructuredSequences_data()
    {
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<QList<int>>("right");
        const Ids fib = fibonacciWord(700);
        const QList<int> fibonacci(fib.begin(), fib.end());
        QTest::newRow("one id repeated, right longer") << QList<int>(300, 5) << QList<int>(500, 5);
        QTest::newRow("one id repeated, left longer") << QList<int>(500, 5) << QList<int>(300, 5);
        QTest::newRow("fibonacci word against itself") << fibonacci << fibonacci;
        // 233 and 377 are sizes of words met while building this one, so each tail begins where a
        // shorter Fibonacci word was appended and repeats the start of the whole.
        QTest::newRow("fibonacci word against its tail") << fibonacci << fibonacci.mid(233);
        QTest::newRow("fibonacci tail against the word") << fibonacci.mid(377) << fibonacci;
        QList<int> periodic;
        QList<int> shifted;
        for (int k = 0; k < 600; ++k) {
            periodic << k % 7;
            // shifted[k] equals periodic[k + 3], so the longest run starts at 3 on the left and 0
            // on the right and has 597 ids. Matching shifted from 4 against periodic from 0 gives
            // 596, just one less.
            shifted << (k + 3) % 7;
        }
        QTest::newRow("periodic, shifted phase") << periodic << shifted;
        // 2147483647 is the largest int: a table indexed by id would be far too large, and adding
        // one to the id would overflow.
        QTest::newRow("extreme ids") << QList<int>{0, 65535, 0, 0, 2147483647, 65535, 0}
                                     << QList<int>{65535, 0, 0, 2147483647, 0, 65535, 0, 0};
        QTest::newRow("nothing in common") << QList<int>{1, 2, 3} << QList<int>{4, 5, 6, 7};
        QTest::newRow("left empty") << QList<int>{} << QList<int>{1, 2};
        QTest::newRow("right empty") << QList<int>{1, 2} << QList<int>{};
    }
    void agreesOnStructuredSequences()
    {
        QFETCH(QList<int>, left);
        QFETCH(QList<int>, right);
        const Ids a(left.begin(), left.end());
        const Ids b(right.begin(), right.end());
        QCOMPARE(describe(runsOfTheRecursion(a, b, false)), describe(runsOfTheRecursion(a, b, true)));
        std::mt19937 random(11);
        // The engine lives outside the loop, so the twenty rounds draw different trees, each with
        // a new search object.
        for (int round = 0; round < 20; ++round) {
            RectangleTree tree(a, b, random);
            tree.visit(0, int(a.size()), 0, int(b.size()), 5);
            if (!tree.failure.isEmpty())
                QFAIL(qPrintable(tree.failure));
        }
    }

    // The tie rules spelled out, so that a failure reads as a rule rather than a random case.
    void breaksTiesLikeThePlainSearch_data()
    {
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<QList<int>>("right");
        QTest::addColumn<int>("leftStart");
        QTest::addColumn<int>("rightStart");
        QTest::addColumn<int>("size");
        // The run 1 2 lies at 0 on the left and 2 on the right, the run 3 4 at 3 and 0. Both have
        // size 2, and the smaller left start decides, although the other starts earlier on the
        // right.
        QTest::newRow("first in the left wins") << QList<int>{1, 2, 9, 3, 4} << QList<int>{3, 4, 1, 2}
                                                << 0 << 2 << 2;
        QTest::newRow("then first in the right") << QList<int>{1, 2} << QList<int>{1, 2, 8, 1, 2}
                                                 << 0 << 0 << 2;
        // Size comes before position: 1 2 at left 0 has two ids, 1 2 3 at left 3 has three.
        QTest::newRow("longer run later wins") << QList<int>{1, 2, 7, 1, 2, 3} << QList<int>{1, 2, 3}
                                               << 3 << 0 << 3;
        QTest::newRow("one id, first pair") << QList<int>{4, 4} << QList<int>{4} << 0 << 0 << 1;
        // With no common id the answer is an empty run at the rectangle's own corner, here 0 and
        // 0.
        QTest::newRow("none") << QList<int>{1} << QList<int>{2} << 0 << 0 << 0;
    }
    void breaksTiesLikeThePlainSearch()
    {
        QFETCH(QList<int>, left);
        QFETCH(QList<int>, right);
        QFETCH(int, leftStart);
        QFETCH(int, rightStart);
        QFETCH(int, size);
        const Ids a(left.begin(), left.end());
        const Ids b(right.begin(), right.end());
        // Called without a limit, so this also covers find() with its default argument.
        const CommonRun run = LongestMatchSearch(a, b).find(0, int(a.size()), 0, int(b.size()));
        QCOMPARE(describe(run), describe(CommonRun{{leftStart, rightStart}, size}));
        // The plain search is held to the same rows, since the random tests take their expected
        // answers from it.
        QCOMPARE(describe(plainLongestMatch(a, 0, int(a.size()), b, 0, int(b.size()))),
                 describe(run));
    }
};

QTEST_GUILESS_MAIN(TestLongestMatch)
#include "tst_longestmatch.moc"
