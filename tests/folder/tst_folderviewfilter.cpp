/*
 * Tests which rows of a folder comparison stay visible, by name masks and by limits on size and
 * date. It starts with a single mask, its syntax and the masks that are refused, and goes on to
 * lists of masks, the typed name filter, the range filter and the include and exclude rules of a
 * session. Most cases are tables of input and expected answer. The same text can mean different
 * things at different levels: "*.*" as a mask needs a dot, but as the whole name filter it lets
 * everything through.
 */
#include "folder/FolderViewFilter.h"
#include "folder/WildcardMask.h"

#include <QTest>

class FolderViewFilterTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows set out the mask syntax: a star for any run of characters, a question mark for
    // exactly one, brackets for a set, and ! or ^ at the start of a set to negate it. Other
    // characters stand for themselves, and the mask has to cover the whole name.
    void maskMatches_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star and suffix") << "*.txt" << "notes.txt" << true;
        QTest::newRow("letter case does not count") << "*.MD" << "README.md" << true;
        QTest::newRow("whole name must match") << "*.txt" << "notes.txt.bak" << false;
        QTest::newRow("star dot star needs a dot") << "*.*" << "Makefile" << false;
        QTest::newRow("star dot star with a dot") << "*.*" << "a.b" << true;
        QTest::newRow("double star is any run") << "**" << "anything at all" << true;
        QTest::newRow("star matches nothing too") << "a*" << "a" << true;
        // The question mark takes "a", and then the dot of the mask meets "b", so the name does
        // not fit.
        QTest::newRow("question mark is one character") << "?.c" << "ab.c" << false;
        QTest::newRow("question mark fits") << "??.c" << "ab.c" << true;
        QTest::newRow("set") << "file[0-9].log" << "file7.log" << true;
        QTest::newRow("set misses") << "file[0-9].log" << "fileA.log" << false;
        QTest::newRow("negated set") << "[!a]*" << "apple" << false;
        QTest::newRow("negated set fits") << "[^a]*" << "pear" << true;
        QTest::newRow("set ignores case") << "[A-C]*" << "bravo" << true;
        // A closing bracket right after the opening one is a member of the set, so this set holds
        // "]" and "x". By the same rule "[]" has no closing bracket left and is refused below.
        QTest::newRow("closing bracket first in a set") << "[]x]" << "]" << true;
        QTest::newRow("path separator never in a name") << "sub/*.txt" << "a.txt" << false;
        QTest::newRow("dots and pluses are literal") << "a+b.(1)" << "a+b.(1)" << true;
        QTest::newRow("regex text stays literal") << "^a$" << "a" << false;
        // The first "b" found is not the last one. The final star has to run over the second "b"
        // to reach the "c" at the end.
        QTest::newRow("backtracking over several stars") << "*a*b*c" << "xxaxxbxxbxxc" << true;
        // The name has no "b", so the answer is false however the stars share out the letters. A
        // matcher that tried each way of splitting 250 letters among them would practically never
        // finish, so this row also guards the running time.
        QTest::newRow("many stars with no end") << "*a*a*a*a*a*a*a*a*a*a*b" << QString(250, QLatin1Char('a')) << false;
    }

    void maskMatches()
    {
        QFETCH(QString, mask);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        WildcardMask compiled;
        // Compiling has to succeed first; otherwise a row that expects false could pass because
        // its mask was refused.
        QVERIFY(WildcardMask::compile(mask, &compiled));
        QCOMPARE(compiled.matches(name), matches);
    }

    void refusedMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::newRow("unclosed set") << "[abc";
        QTest::newRow("empty set") << "[]";
        QTest::newRow("reversed range") << "[z-a].txt";
        // A run of stars is a valid mask, so the length, one character over the limit, is the sole
        // reason for refusing it.
        QTest::newRow("overlong") << QString(WildcardMask::kMaxLength + 1, QLatin1Char('*'));
    }

    // A refused mask must come with an error text. In a list it is reported and left out, while
    // the "*.txt" beside it is still compiled.
    void refusedMasks()
    {
        QFETCH(QString, mask);
        WildcardMask compiled;
        QString error;
        QVERIFY(!WildcardMask::compile(mask, &compiled, &error));
        QVERIFY(!error.isEmpty());
        QStringList refused;
        QVERIFY(compileWildcardMasks({mask, QStringLiteral("*.txt")}, &refused).size() == 1);
        QCOMPARE(refused.size(), 1);
    }

    // Two different lists of the settings each hold one bad mask. Both masks are removed and
    // gathered in one list of refused ones, and the good masks stay where they were.
    void dropRefusedMasksKeepsTheGoodOnes()
    {
        FolderSessionSettings settings;
        settings.includeFiles = {"*.cpp", "[bad"};
        settings.otherExclude = {"*~", "[z-a]"};
        QStringList refused;
        QVERIFY(dropRefusedMasks(&settings, &refused));
        QCOMPARE(settings.includeFiles, QStringList{"*.cpp"});
        QCOMPARE(settings.otherExclude, QStringList{"*~"});
        QCOMPARE(refused.size(), 2);
        // The return value says whether something was dropped, so a second call on the cleaned
        // settings gives false.
        QVERIFY(!dropRefusedMasks(&settings, &refused));
    }

    void nameFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList all{"notes.txt", "README.md", "a.log", "Makefile"};
        QTest::newRow("two patterns, a blank before the second")
            << "*.txt; *.MD" << QStringList{"notes.txt", "README.md"} << QStringList{"a.log", "Makefile"};
        // Alone, "*.*" switches the filter off, so even "Makefile" is shown, although the mask by
        // itself would not match a name without a dot.
        QTest::newRow("star dot star alone filters nothing") << "*.*" << all << QStringList();
        QTest::newRow("star alone filters nothing") << " * " << all << QStringList();
        QTest::newRow("empty filters nothing") << "" << all << QStringList();
        // Next to another pattern "*.*" is an ordinary mask again: "a.log" has a dot and is shown,
        // "Makefile" is hidden.
        QTest::newRow("star dot star among others needs a dot")
            << "*.*;*.txt" << QStringList{"notes.txt", "a.log"} << QStringList{"Makefile"};
        // The text is not empty, so it counts as a filter, but it has no pattern that a name could
        // fit. An empty text, by contrast, filters nothing.
        QTest::newRow("only separators hide every file") << ";;" << QStringList() << all;
    }

    void nameFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        const FolderNameFilter parsed = FolderNameFilter::parse(filter, nullptr);
        for (const QString& name : shown)
            QVERIFY2(parsed.passes(name), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!parsed.passes(name), qPrintable(name));
    }

    // A bound of 0 means no bound, and both bounds include their own value. The larger of the two
    // sizes is tested: with a minimum of 10240, sizes of 5120 and 20480 pass because of the 20480.
    void ranges_data()
    {
        QTest::addColumn<qint64>("minSize");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<qint64>("leftSize");
        QTest::addColumn<qint64>("rightSize");
        QTest::addColumn<bool>("passes");
        QTest::newRow("one byte below min") << qint64(10240) << qint64(0) << qint64(10239) << qint64(0) << false;
        QTest::newRow("exactly min") << qint64(10240) << qint64(0) << qint64(10240) << qint64(0) << true;
        QTest::newRow("larger side counts") << qint64(10240) << qint64(0) << qint64(5120) << qint64(20480) << true;
        QTest::newRow("exactly max") << qint64(0) << qint64(2048) << qint64(2048) << qint64(0) << true;
        QTest::newRow("one byte over max") << qint64(0) << qint64(2048) << qint64(0) << qint64(2049) << false;
        QTest::newRow("no bounds") << qint64(0) << qint64(0) << qint64(1) << qint64(0) << true;
    }

    void ranges()
    {
        QFETCH(qint64, minSize);
        QFETCH(qint64, maxSize);
        QFETCH(qint64, leftSize);
        QFETCH(qint64, rightSize);
        QFETCH(bool, passes);
        FolderDiffItem row;
        row.size[Side::Left] = leftSize;
        row.size[Side::Right] = rightSize;
        const FolderRangeFilter filter{minSize, maxSize, QDateTime(), QDateTime()};
        QCOMPARE(filter.passes(row), passes);
    }

    void dateRange()
    {
        const QDateTime from(QDate(2024, 1, 1), QTime(0, 0));
        const QDateTime to(QDate(2024, 12, 31), QTime(23, 59));
        const FolderRangeFilter filter{0, 0, from, to};
        // With a date on the right side alone, that date is the one tested.
        FolderDiffItem rightOnly;
        rightOnly.setModified(Side::Right, QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
        QVERIFY(filter.passes(rightOnly));
        // When both sides have a date, the left one decides. It lies in 2023, before the range, so
        // the row fails although its right date is inside.
        FolderDiffItem leftFirst;
        leftFirst.setModified(Side::Left, QDateTime(QDate(2023, 6, 1), QTime(12, 0)));
        leftFirst.setModified(Side::Right, rightOnly.modified(Side::Right));
        QVERIFY(!filter.passes(leftFirst));
        // A row without dates fails as soon as there is a date bound, but passes a filter that has
        // no bounds.
        QVERIFY(!filter.passes(FolderDiffItem()));
        QVERIFY(FolderRangeFilter{}.passes(FolderDiffItem()));
        // A date equal to the lower bound still counts as inside, as with the sizes.
        FolderDiffItem atBound;
        atBound.setModified(Side::Left, from);
        QVERIFY(filter.passes(atBound));
    }

    // File masks are applied to files and folder masks to folders. An empty include list lets
    // everything in, just as the default masks do, and "build*" excludes "Build-Release" because
    // letter case does not count.
    void maskRules_data()
    {
        QTest::addColumn<QStringList>("includeFiles");
        QTest::addColumn<QStringList>("includeFolders");
        QTest::addColumn<QStringList>("excludeFolders");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("passes");
        QTest::newRow("default includes keep files") << QStringList{"**"} << QStringList{"*"} << QStringList()
                                                     << false << "Makefile" << true;
        QTest::newRow("empty includes keep files") << QStringList() << QStringList() << QStringList() << false
                                                   << "x" << true;
        QTest::newRow("include misses a file") << QStringList{"*.cpp"} << QStringList{"*"} << QStringList()
                                               << false << "a.h" << false;
        QTest::newRow("file masks leave folders alone") << QStringList{"*.cpp"} << QStringList{"*"}
                                                        << QStringList() << true << "src" << true;
        QTest::newRow("folder excluded") << QStringList() << QStringList() << QStringList{"build*"} << true
                                         << "Build-Release" << false;
        QTest::newRow("folder masks leave files alone") << QStringList() << QStringList() << QStringList{"build*"}
                                                        << false << "build.txt" << true;
    }

    void maskRules()
    {
        QFETCH(QStringList, includeFiles);
        QFETCH(QStringList, includeFolders);
        QFETCH(QStringList, excludeFolders);
        QFETCH(bool, isDir);
        QFETCH(QString, name);
        QFETCH(bool, passes);
        FolderSessionSettings settings;
        settings.includeFiles = includeFiles;
        settings.includeFolders = includeFolders;
        settings.excludeFolders = excludeFolders;
        settings.otherExclude = {"*~"};
        const FolderMaskRules rules = FolderMaskRules::fromSettings(settings, nullptr);
        QCOMPARE(rules.passes(isDir, name), passes);
        // Checked after each row, whatever its masks: a name that fits otherExclude is hidden even
        // where the include list is empty or "**" and would let it in.
        QVERIFY(!rules.passes(false, QStringLiteral("draft.txt~")));
    }
};

QTEST_GUILESS_MAIN(FolderViewFilterTest)
#include "tst_folderviewfilter.moc"
