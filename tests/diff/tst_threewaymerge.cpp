#include "diff/ThreeWayMerge.h"

#include <QtTest>

namespace {

// One block as text, so that a failing row prints what differs.
QString blockText(const ConflictBlock& block)
{
    return QStringLiteral("%1-%2 L[%3] B[%4] R[%5]")
        .arg(block.startLine)
        .arg(block.endLine)
        .arg(block.left.join(QLatin1Char('/')), block.base.join(QLatin1Char('/')),
             block.right.join(QLatin1Char('/')));
}

QStringList blockTexts(const QList<ConflictBlock>& blocks)
{
    QStringList texts;
    for (const ConflictBlock& block : blocks)
        texts << blockText(block);
    return texts;
}

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("the quick line number %1 of the base").arg(i);
    return lines;
}

QStringList replaced(QStringList lines, int index, const QString& text)
{
    lines[index] = text;
    return lines;
}

const QString kL = QStringLiteral("<<<<<<< LEFT");
const QString kB = QStringLiteral("||||||| BASE");
const QString kS = QStringLiteral("=======");
const QString kR = QStringLiteral(">>>>>>> RIGHT");

} // namespace

class ThreeWayMergeTest : public QObject
{
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void parse_data();
    void parse();
    void mergedTextParsesBack();
    void lineStates_data();
    void lineStates();
};

void ThreeWayMergeTest::merge_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QStringList>("conflicts");

    const QStringList base = numbered(6);
    const QString l2 = QStringLiteral("the quick line number 2 of the left");
    const QString r2 = QStringLiteral("the quick line number 2 of the right");
    const QString l3 = QStringLiteral("the quick line number 3 of the left");
    const QString r3 = QStringLiteral("the quick line number 3 of the right");
    const QString r5 = QStringLiteral("the quick line number 5 of the right");

    QTest::newRow("identical") << base << base << base << base << QStringList();
    QTest::newRow("disjoint changes")
        << base << replaced(base, 1, l2) << replaced(base, 4, r5)
        << replaced(replaced(base, 1, l2), 4, r5) << QStringList();
    QTest::newRow("the same change once")
        << base << replaced(base, 1, l2) << replaced(base, 1, l2) << replaced(base, 1, l2) << QStringList();
    QTest::newRow("conflicting change")
        << base << replaced(base, 1, l2) << replaced(base, 1, r2)
        << (QStringList{base[0], kL, l2, kB, base[1], kS, r2, kR} + base.mid(2))
        << QStringList{QStringLiteral("1-7 L[%1] B[%2] R[%3]").arg(l2, base[1], r2)};
    QTest::newRow("adjacent conflicts are two blocks")
        << base << replaced(replaced(base, 1, l2), 2, l3) << replaced(replaced(base, 1, r2), 2, r3)
        << (QStringList{base[0], kL, l2, kB, base[1], kS, r2, kR, kL, l3, kB, base[2], kS, r3, kR}
            + base.mid(3))
        << QStringList{QStringLiteral("1-7 L[%1] B[%2] R[%3]").arg(l2, base[1], r2),
                       QStringLiteral("8-14 L[%1] B[%2] R[%3]").arg(l3, base[2], r3)};
    QTest::newRow("delete against change conflicts")
        << base << (base.mid(0, 1) + base.mid(2)) << replaced(base, 1, r2)
        << (QStringList{base[0], kL, kB, base[1], kS, r2, kR} + base.mid(2))
        << QStringList{QStringLiteral("1-6 L[] B[%1] R[%2]").arg(base[1], r2)};
    QTest::newRow("delete against unchanged")
        << base << (base.mid(0, 1) + base.mid(2)) << base << (base.mid(0, 1) + base.mid(2))
        << QStringList();
    QTest::newRow("both delete")
        << base << base.mid(1) << base.mid(1) << base.mid(1) << QStringList();
    const QString rewrite = QStringLiteral("XYZ");
    QTest::newRow("a rewrite against a change conflicts")
        << base << replaced(base, 1, l2) << replaced(base, 1, rewrite)
        << (QStringList{base[0], kL, l2, kB, base[1], kS, rewrite, kR} + base.mid(2))
        << QStringList{QStringLiteral("1-7 L[%1] B[%2] R[%3]").arg(l2, base[1], rewrite)};
    // The diff pairs the rewritten lines one by one, so the conflict covers the changed line and
    // what took its place; the rewrite of the untouched line before it stands as it is.
    QTest::newRow("a rewrite of two lines against a change of the second")
        << base << (base.mid(0, 1) + QStringList{"XYZ", "UVW", "RST"} + base.mid(3)) << replaced(base, 2, r3)
        << (QStringList{base[0], "XYZ", kL, "UVW", "RST", kB, base[2], kS, r3, kR} + base.mid(3))
        << QStringList{QStringLiteral("2-9 L[UVW/RST] B[%1] R[%2]").arg(base[2], r3)};
    QTest::newRow("a rewrite against an untouched line takes the rewrite")
        << base << replaced(base, 1, rewrite) << replaced(base, 4, r5)
        << replaced(replaced(base, 1, rewrite), 4, r5) << QStringList();
    QTest::newRow("insertion on the left is kept")
        << base << (base.mid(0, 3) + QStringList{"new A", "new B"} + base.mid(3)) << replaced(base, 4, r5)
        << (base.mid(0, 3) + QStringList{"new A", "new B"} + replaced(base, 4, r5).mid(3)) << QStringList();
    QTest::newRow("insertion on the right at the end is kept")
        << base << base << (base + QStringList{"tail"}) << (base + QStringList{"tail"}) << QStringList();
    QTest::newRow("the same insertion on both sides once")
        << base << (QStringList{"head"} + base) << (QStringList{"head"} + base)
        << (QStringList{"head"} + base) << QStringList();
    QTest::newRow("different insertions at one place conflict")
        << base << (base.mid(0, 2) + QStringList{"mine"} + base.mid(2))
        << (base.mid(0, 2) + QStringList{"theirs", "too"} + base.mid(2))
        << (base.mid(0, 2) + QStringList{kL, "mine", kB, kS, "theirs", "too", kR} + base.mid(2))
        << QStringList{QStringLiteral("2-8 L[mine] B[] R[theirs/too]")};
    QTest::newRow("empty base keeps one side")
        << QStringList() << QStringList{"a", "b"} << QStringList() << QStringList{"a", "b"} << QStringList();
    QTest::newRow("empty base with two texts conflicts")
        << QStringList() << QStringList{"a"} << QStringList{"b"} << QStringList{kL, "a", kB, kS, "b", kR}
        << QStringList{QStringLiteral("0-5 L[a] B[] R[b]")};
    QTest::newRow("all empty") << QStringList() << QStringList() << QStringList() << QStringList()
                               << QStringList();
    const QString upper2 = QStringLiteral("the quick line number 2 of the LEFT");
    QTest::newRow("changes differing in case conflict")
        << base << replaced(base, 1, l2) << replaced(base, 1, upper2)
        << (QStringList{base[0], kL, l2, kB, base[1], kS, upper2, kR} + base.mid(2))
        << QStringList{QStringLiteral("1-7 L[%1] B[%2] R[%3]").arg(l2, base[1], upper2)};
}

void ThreeWayMergeTest::merge()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QStringList, merged);
    QFETCH(QStringList, conflicts);

    QList<ConflictBlock> blocks{ConflictBlock()};
    QCOMPARE(mergeThreeWay(base, left, right, &blocks), merged);
    QCOMPARE(blockTexts(blocks), conflicts);

    // The branches swap places in the result and in every block.
    QList<ConflictBlock> swapped;
    const QStringList mirrored = mergeThreeWay(base, right, left, &swapped);
    QCOMPARE(swapped.size(), blocks.size());
    for (int i = 0; i < blocks.size(); ++i) {
        QCOMPARE(swapped[i].left, blocks[i].right);
        QCOMPARE(swapped[i].right, blocks[i].left);
    }
    if (blocks.isEmpty())
        QCOMPARE(mirrored, merged);
}

void ThreeWayMergeTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QString>("error");

    const QString mismatch = QString::fromUtf8("冲突标记不匹配：%1 (第 %2 行)");
    QTest::newRow("no markers") << QStringLiteral("a\nb\n") << QStringList() << QString();
    QTest::newRow("two blocks, one without a base section, words after markers")
        << QStringLiteral("x\n<<<<<<< LEFT ours\na\n||||||| BASE\nb\n=======\nc\n>>>>>>> RIGHT\n"
                          "<<<<<<< LEFT\nd\ne\n=======   \n>>>>>>> RIGHT theirs\ny")
        << QStringList{"1-7 L[a] B[b] R[c]", "8-12 L[d/e] B[] R[]"} << QString();
    QTest::newRow("eight equal signs are text in the right section")
        << QStringLiteral("<<<<<<< LEFT\na\n=======\n========\n>>>>>>> RIGHT")
        << QStringList{"0-4 L[a] B[] R[========]"} << QString();
    QTest::newRow("markers are case-sensitive")
        << QStringLiteral("<<<<<<< left\na") << QStringList() << QString();
    QTest::newRow("nested opening")
        << QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n<<<<<<< LEFT\n<<<<<<< LEFT\n=======\n>>>>>>> RIGHT")
        << QStringList() << mismatch.arg(QString::fromUtf8("嵌套的左冲突标记")).arg(12);
    QTest::newRow("closing right after the left section")
        << QStringLiteral("<<<<<<< LEFT\na\n>>>>>>> RIGHT") << QStringList()
        << mismatch.arg(QString::fromUtf8("过早的结束标记（没有中部 =======）")).arg(3);
    QTest::newRow("closing right after the base section")
        << QStringLiteral("<<<<<<< LEFT\na\n||||||| BASE\nb\n>>>>>>> RIGHT") << QStringList()
        << mismatch.arg(QString::fromUtf8("过早的结束标记（跳过中部 =======）")).arg(5);
    QTest::newRow("second base marker")
        << QStringLiteral("<<<<<<< LEFT\n||||||| BASE\n||||||| BASE") << QStringList()
        << mismatch.arg(QString::fromUtf8("在基段中遇到非法标记")).arg(3);
    QTest::newRow("separator inside the right section, after a good block")
        << QStringLiteral("<<<<<<< LEFT\n=======\n>>>>>>> RIGHT\n<<<<<<< LEFT\n=======\n=======")
        << QStringList() << mismatch.arg(QString::fromUtf8("右段内出现嵌套标记")).arg(6);
    QTest::newRow("unclosed block")
        << QStringLiteral("<<<<<<< LEFT\na\n=======\nb") << QStringList()
        << QString::fromUtf8("冲突标记未闭合（缺少 >>>>>>> RIGHT）");
}

void ThreeWayMergeTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, blocks);
    QFETCH(QString, error);

    QList<ConflictBlock> parsed{ConflictBlock()};
    QString message;
    QCOMPARE(parseConflictMarkers(text, &parsed, &message), error.isEmpty());
    QCOMPARE(message, error);
    QCOMPARE(blockTexts(parsed), blocks);
}

void ThreeWayMergeTest::mergedTextParsesBack()
{
    const QStringList base = numbered(8);
    QStringList left = base, right = base;
    left[1] = QStringLiteral("the quick line number 2 of the left");
    right[1] = QStringLiteral("the quick line number 2 of the right");
    left.insert(5, QStringLiteral("only left"));
    right.insert(5, QStringLiteral("only right"));
    QList<ConflictBlock> merged;
    const QStringList lines = mergeThreeWay(base, left, right, &merged);
    QCOMPARE(merged.size(), 2);

    QList<ConflictBlock> parsed;
    QString error;
    QVERIFY(parseConflictMarkers(lines.join(QLatin1Char('\n')), &parsed, &error));
    QCOMPARE(blockTexts(parsed), blockTexts(merged));
}

void ThreeWayMergeTest::lineStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("states");

    QTest::newRow("a merged block between plain lines")
        << QStringLiteral("x\n<<<<<<< LEFT\na\n||||||| BASE\nb\n=======  \nc\n>>>>>>> RIGHT\ny")
        << QList<int>{Outside, LeftMarker, LeftText, BaseMarker, BaseText, Separator, RightText,
                      RightMarker, Outside};
    QTest::newRow("equal signs with a letter are section text")
        << QStringLiteral("<<<<<<< LEFT\n=======x\n\n=======")
        << QList<int>{LeftMarker, LeftText, LeftText, Separator};
    QTest::newRow("a stray base marker colours what follows")
        << QStringLiteral("a\n||||||| BASE here\nb\n>>>>>>> RIGHT\nc")
        << QList<int>{Outside, BaseMarker, BaseText, RightMarker, Outside};
    QTest::newRow("empty text is one plain line") << QString() << QList<int>{Outside};
}

void ThreeWayMergeTest::lineStates()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, states);
    QCOMPARE(mergeLineStates(text), states);
}

QTEST_GUILESS_MAIN(ThreeWayMergeTest)
#include "tst_threewaymerge.moc"
