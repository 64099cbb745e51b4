/*
 * Checks the three-way merge of line lists and the reading of its conflict markers. Small cases
 * compare merged lines and blocks with written-out results, and further ones merge the same files
 * as git merge-file and compare the bytes. Other tests parse marker text back into blocks, with
 * the error for each kind of broken nesting, and ask ConflictMarkerIndex for the state of single
 * lines. Blocks are compared as short strings made by blockText. The git test needs a git program
 * that can be started.
 */
#include "diff/ConflictMarkerIndex.h"
#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"

#include <QProcess>
#include <QtTest>

namespace {

// One block as text, so that a failing row prints what differs.
QString blockText(const ConflictBlock& block)
{
    // Start and end are the zero-based lines of the opening and closing marker. An empty section
    // and one holding a single empty line both print as "[]", so cases that must tell them apart
    // need another check.
    return QStringLiteral("%1-%2 L[%3] B[%4] R[%5]")
        .arg(block.startLine)
        .arg(block.endLine)
        .arg(block.branches[Side::Left].join(QLatin1Char('/')), block.base.join(QLatin1Char('/')),
             block.branches[Side::Right].join(QLatin1Char('/')));
}

QStringList blockTexts(const QList<ConflictBlock>& blocks)
{
    QStringList texts;
    for (const ConflictBlock& block : blocks)
        texts << blockText(block);
    return texts;
}

// The numbers in the texts start at 1 while the list starts at 0, so base[1] is "line number 2".
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("the quick line number %1 of the base").arg(i);
    return lines;
}

// Works on its own copy, so calls can be nested to change several lines while the caller's base
// stays as it was. The index must exist.
QStringList replaced(QStringList lines, int index, const QString& text)
{
    lines[index] = text;
    return lines;
}

// The marker lines as the merge writes them, without anything after the label.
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
    void matchesGitMergeFile_data();
    void matchesGitMergeFile();
    void parse_data();
    void parse();
    void mergedTextParsesBack();
    void aCancelledMergeStopsWithoutResult();
    void blocksKnowTheirPlaceInTheBase_data();
    void blocksKnowTheirPlaceInTheBase();
    void lineStates_data();
    void lineStates();
};

// Expected starts are zero-based indexes into the base, one for each conflict, in order.
void ThreeWayMergeTest::blocksKnowTheirPlaceInTheBase_data()
{
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QList<int>>("baseStarts");
    const QStringList base = numbered(8);
    const QString l = QStringLiteral("a line the left wrote");
    const QString r = QStringLiteral("a line the right wrote");
    QTest::newRow("one changed line") << replaced(base, 3, l) << replaced(base, 3, r) << QList<int>{3};
    QTest::newRow("two blocks") << replaced(replaced(base, 1, l), 6, l) << replaced(replaced(base, 1, r), 6, r)
                                << QList<int>{1, 6};
    QTest::newRow("lines put in above the first") << (QStringList{l} + base) << (QStringList{r} + base)
                                                  << QList<int>{0};
    // The left side drops index 4 and the right side rewrites it, so the block starts at that line
    // even though the left section is empty.
    QTest::newRow("a deletion against a change") << (base.mid(0, 4) + base.mid(5)) << replaced(base, 4, r)
                                                 << QList<int>{4};
}

// Each block names the base line it starts at, which its base section alone cannot tell where
// the same lines stand twice; one read back from its text does not know it.
void ThreeWayMergeTest::blocksKnowTheirPlaceInTheBase()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QList<int>, baseStarts);
    const QStringList base = numbered(8);
    QList<ConflictBlock> blocks;
    const QStringList merged = mergeThreeWay(base, left, right, &blocks);
    QList<int> starts;
    for (const ConflictBlock& block : blocks) {
        starts << block.baseStart;
        // The section must be the very slice of the base that starts there. For an empty section
        // this holds at any place, which is why the starts are also compared as a list.
        QCOMPARE(block.base, base.mid(block.baseStart, block.base.size()));
    }
    QCOMPARE(starts, baseStarts);
    QList<ConflictBlock> parsed;
    QString error;
    QVERIFY(parseConflictMarkers(merged.join(QLatin1Char('\n')), &parsed, &error));
    QCOMPARE(parsed.size(), blocks.size());
    // The marker text carries no base line numbers, so a parsed block has -1 and callers must not
    // use it as an index.
    for (const ConflictBlock& block : parsed)
        QCOMPARE(block.baseStart, -1);
}

void ThreeWayMergeTest::merge_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QStringList>("conflicts");

    // The names l2, r2 and so on count lines from 1, so l2 replaces index 1 and r5 replaces index
    // 4.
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
    // A change made alike on both sides is agreed on and is taken once, without a block.
    QTest::newRow("the same change once")
        << base << replaced(base, 1, l2) << replaced(base, 1, l2) << replaced(base, 1, l2) << QStringList();
    QTest::newRow("conflicting change")
        << base << replaced(base, 1, l2) << replaced(base, 1, r2)
        << (QStringList{base[0], kL, l2, kB, base[1], kS, r2, kR} + base.mid(2))
        << QStringList{QStringLiteral("1-7 L[%1] B[%2] R[%3]").arg(l2, base[1], r2)};
    // The two lines are not split into two blocks, as no unchanged line lies between them.
    QTest::newRow("changes of neighbouring lines are one block")
        << base << replaced(replaced(base, 1, l2), 2, l3) << replaced(replaced(base, 1, r2), 2, r3)
        << (QStringList{base[0], kL, l2, l3, kB, base[1], base[2], kS, r2, r3, kR} + base.mid(3))
        << QStringList{QStringLiteral("1-10 L[%1/%2] B[%3/%4] R[%5/%6]").arg(l2, l3, base[1], base[2], r2, r3)};
    // The sides change different lines that touch. The block spans both, and each section fills
    // the line its side left alone from the base: left has l2 and base[2], right has base[1] and
    // r3.
    QTest::newRow("a change touching the other side's change is one block")
        << base << replaced(base, 1, l2) << replaced(base, 2, r3)
        << (QStringList{base[0], kL, l2, base[2], kB, base[1], base[2], kS, base[1], r3, kR} + base.mid(3))
        << QStringList{QStringLiteral("1-10 L[%1/%2] B[%3/%4] R[%5/%6]").arg(l2, base[2], base[1], base[2], base[1], r3)};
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
    // The new text shares nothing with the line it replaces; it must still count as a change of
    // that line, not as a deletion and an unrelated insertion.
    QTest::newRow("a rewrite against a change conflicts")
        << base << replaced(base, 1, l2) << replaced(base, 1, rewrite)
        << (QStringList{base[0], kL, l2, kB, base[1], kS, rewrite, kR} + base.mid(2))
        << QStringList{QStringLiteral("1-7 L[%1] B[%2] R[%3]").arg(l2, base[1], rewrite)};
    // The rewrite is one change of both lines: the other side's change of the second conflicts
    // with all of it.
    QTest::newRow("a rewrite of two lines against a change of the second")
        << base << (base.mid(0, 1) + QStringList{"XYZ", "UVW", "RST"} + base.mid(3)) << replaced(base, 2, r3)
        << (QStringList{base[0], kL, "XYZ", "UVW", "RST", kB, base[1], base[2], kS, base[1], r3, kR} + base.mid(3))
        << QStringList{QStringLiteral("1-11 L[XYZ/UVW/RST] B[%1/%2] R[%3/%4]").arg(base[1], base[2], base[1], r3)};
    QTest::newRow("a rewrite against an untouched line takes the rewrite")
        << base << replaced(base, 1, rewrite) << replaced(base, 4, r5)
        << replaced(replaced(base, 1, rewrite), 4, r5) << QStringList();
    // base[3] stays unchanged between the insertion and the right side's edit of index 4, which is
    // enough to keep both without a conflict.
    QTest::newRow("insertion on the left is kept")
        << base << (base.mid(0, 3) + QStringList{"new A", "new B"} + base.mid(3)) << replaced(base, 4, r5)
        << (base.mid(0, 3) + QStringList{"new A", "new B"} + replaced(base, 4, r5).mid(3)) << QStringList();
    QTest::newRow("insertion on the right at the end is kept")
        << base << base << (base + QStringList{"tail"}) << (base + QStringList{"tail"}) << QStringList();
    QTest::newRow("the same insertion on both sides once")
        << base << (QStringList{"head"} + base) << (QStringList{"head"} + base)
        << (QStringList{"head"} + base) << QStringList();
    // Nothing is replaced, so the base section is empty, but its marker is still written, directly
    // before the separator.
    QTest::newRow("different insertions at one place conflict")
        << base << (base.mid(0, 2) + QStringList{"mine"} + base.mid(2))
        << (base.mid(0, 2) + QStringList{"theirs", "too"} + base.mid(2))
        << (base.mid(0, 2) + QStringList{kL, "mine", kB, kS, "theirs", "too", kR} + base.mid(2))
        << QStringList{QStringLiteral("2-8 L[mine] B[] R[theirs/too]")};
    // The right side equals the base, both being empty, so the left text is the only change and is
    // taken.
    QTest::newRow("empty base keeps one side")
        << QStringList() << QStringList{"a", "b"} << QStringList() << QStringList{"a", "b"} << QStringList();
    QTest::newRow("empty base with two texts conflicts")
        << QStringList() << QStringList{"a"} << QStringList{"b"} << QStringList{kL, "a", kB, kS, "b", kR}
        << QStringList{QStringLiteral("0-5 L[a] B[] R[b]")};
    QTest::newRow("all empty") << QStringList() << QStringList() << QStringList() << QStringList()
                               << QStringList();
    // Lines are compared exactly: "left" and "LEFT" are two different changes.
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

    // The list starts with a leftover block, so a merge that adds to it without emptying it first
    // fails on the clean cases too.
    QList<ConflictBlock> blocks{ConflictBlock()};
    QCOMPARE(mergeThreeWay(base, left, right, &blocks), merged);
    QCOMPARE(blockTexts(blocks), conflicts);

    // The branches swap places in the result and in every block.
    QList<ConflictBlock> swapped;
    // Swapping the branches must give as many blocks with their sections exchanged; a merge that
    // favours one side shows up here.
    const QStringList mirrored = mergeThreeWay(base, right, left, &swapped);
    QCOMPARE(swapped.size(), blocks.size());
    for (int i = 0; i < blocks.size(); ++i) {
        QCOMPARE(swapped[i].branches[Side::Left], blocks[i].branches[Side::Right]);
        QCOMPARE(swapped[i].branches[Side::Right], blocks[i].branches[Side::Left]);
    }
    // Just a clean result has to be the same text both ways round; with a conflict the left and
    // right sections trade places in it.
    if (blocks.isEmpty())
        QCOMPARE(mirrored, merged);
}

// Real-shaped cases merged by `git merge-file -p` and by us from the same files: where git
// merges cleanly we give its bytes, and wherever git finds a conflict we find one too.
void ThreeWayMergeTest::matchesGitMergeFile_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<bool>("conflicts"); // whether ours reports a conflict

    const QByteArray code("int a = 1;\nint b = 2;\nint c = 3;\nint d = 4;\nint e = 5;\n");
    // Edits a copy of the base text. If the text to find is missing, the branch silently equals
    // the base, so each pattern must occur in code as written.
    const auto with = [&](const char* from, const char* to) { return QByteArray(code).replace(from, to); };
    QTest::newRow("neighbouring edits") << code << with("b = 2", "b = 20") << with("c = 3", "c = 30") << true;
    // One unchanged line, "int c = 3;", keeps the two edits apart.
    QTest::newRow("edits one kept line apart") << code << with("b = 2", "b = 20") << with("d = 4", "d = 40")
                                               << false;
    QTest::newRow("one side deletes what the other changes")
        << code << with("int b = 2;\n", "") << with("b = 2", "b = 20") << true;
    // Deleting "int b" and editing "int c" touch each other, and no kept line separates them.
    QTest::newRow("one side deletes the line next to the other's change")
        << code << with("int b = 2;\n", "") << with("c = 3", "c = 30") << true;
    QTest::newRow("both delete the same line") << code << with("int b = 2;\n", "") << with("int b = 2;\n", "")
                                               << false;
    QTest::newRow("the same edit on both sides") << code << with("c = 3", "c = 30") << with("c = 3", "c = 30")
                                                 << false;
    // The sides agree about c, but the left change runs on into d. The two changes overlap without
    // being the same, so the whole is a conflict.
    QTest::newRow("the same edit on both sides, one side also changes the next line")
        << code << with("c = 3;\nint d = 4", "c = 30;\nint d = 40") << with("c = 3", "c = 30") << true;
    // The added lines follow directly after the line the other side rewrites, so both changes meet
    // at one place.
    QTest::newRow("one side adds lines where the other changed the line before")
        << code << with("int b = 2;\n", "int b = 2;\nint b2 = 22;\nint b3 = 23;\n") << with("b = 2", "b = 20")
        << true;
    // Here "int c" is kept by both sides and stands between the edit and the insertion.
    QTest::newRow("one side adds lines a kept line after the other's change")
        << code << with("int c = 3;\n", "int c = 3;\nint c2 = 32;\n") << with("b = 2", "b = 20") << false;
    QTest::newRow("both add different lines at one place")
        << code << with("int c = 3;\n", "int c = 3;\nint x = 0;\n") << with("int c = 3;\n", "int c = 3;\nint y = 0;\n")
        << true;
    // Braces and empty lines repeat in this text, so a match may choose between several equal
    // lines; the cases below depend on where changes end up among them.
    const QByteArray blocks("void f()\n{\n}\n\nvoid g()\n{\n}\n\nvoid h()\n{\n}\n");
    QTest::newRow("repeated identical lines: a copy of a block added")
        << blocks << QByteArray(blocks).replace("void g()\n", "void f2()\n{\n}\n\nvoid g()\n")
        << QByteArray(blocks).replace("void h()", "void h(int)") << false;
    // The deleted lines reach down to "void h()", the very line that the right side edits.
    QTest::newRow("repeated identical lines: a block deleted beside the other's change")
        << blocks << QByteArray(blocks).replace("void g()\n{\n}\n\n", "")
        << QByteArray(blocks).replace("void h()", "void h(int)") << true;
    // The added brace looks like its neighbours, so it can be placed right before the last line,
    // which the other side edits. Ours reports a conflict for that.
    QTest::newRow("repeated identical lines: a closing line added where the other edits")
        << QByteArray("{\n}\n}\n}\nend\n") << QByteArray("{\n}\n}\n}\n}\nend\n") << QByteArray("{\n}\n}\n}\nEND\n")
        << true;
    QTest::newRow("empty files") << QByteArray() << QByteArray() << QByteArray() << false;
    QTest::newRow("an empty base, one side adds") << QByteArray() << QByteArray("a\nb\n") << QByteArray() << false;
    QTest::newRow("an empty base, both add the same") << QByteArray() << QByteArray("a\n") << QByteArray("a\n")
                                                      << false;
    QTest::newRow("an empty base, both add different lines")
        << QByteArray() << QByteArray("a\n") << QByteArray("b\n") << true;
    QTest::newRow("one side empties the file, the other edits it")
        << code << QByteArray() << with("e = 5", "e = 50") << true;
    // The base has no newline at its end, and neither has the merged text that git gives.
    QTest::newRow("no final newline, kept while both edit elsewhere")
        << QByteArray("a\nb\nc\nd") << QByteArray("A\nb\nc\nd") << QByteArray("a\nb\nC\nd") << false;
    QTest::newRow("no final newline, one side changes the last line")
        << QByteArray("a\nb\nc\nd") << QByteArray("A\nb\nc\nd") << QByteArray("a\nb\nc\nD") << false;
    // Adding the newline counts as a change of the last line "c", which touches the edited "b".
    QTest::newRow("no final newline, one side adds it beside the other's change")
        << QByteArray("a\nb\nc") << QByteArray("a\nB\nc") << QByteArray("a\nb\nc\n") << true;
    // The same change to the last line is clean here, as b and c are kept between it and the
    // edited first line.
    QTest::newRow("no final newline, one side adds it away from the other's change")
        << QByteArray("a\nb\nc\nd") << QByteArray("A\nb\nc\nd") << QByteArray("a\nb\nc\nd\n") << false;
    // Both changes are at the end of the file: one takes the newline off "b", the other adds a
    // line after it.
    QTest::newRow("one side drops the final newline, the other adds a line at the end")
        << QByteArray("a\nb\n") << QByteArray("a\nb") << QByteArray("a\nb\nc\n") << true;
    QTest::newRow("both drop the final newline") << QByteArray("a\nb\nc\n") << QByteArray("A\nb\nc")
                                                 << QByteArray("a\nb\nc") << false;
    const QByteArray mixed("a\r\nb\nc\r\nd\ne\r\n");
    QTest::newRow("mixed line ends: each line keeps its own")
        << mixed << QByteArray(mixed).replace("a\r\n", "A\r\n") << QByteArray(mixed).replace("d\n", "D\n") << false;
    // A changed line end alone is a change of that line and has to survive in the merged bytes.
    QTest::newRow("mixed line ends: a branch changes one line's end")
        << mixed << QByteArray(mixed).replace("b\n", "b\r\n") << QByteArray(mixed).replace("e\r\n", "E\r\n") << false;
    // A carriage return without a line feed does not end a line; the two progress texts stay one
    // line and the byte must come through unchanged.
    const QByteArray lone("progress 10%\rprogress 20%\nb\nc\nd\n");
    QTest::newRow("a lone CR inside a line")
        << lone << QByteArray(lone).replace("b\n", "B\n") << QByteArray(lone).replace("d\n", "D\n") << false;
    // The literal is split after \xA0 because the "b" of "break" is a hexadecimal digit and would
    // be read as part of the escape. These separators must neither split a line nor turn into
    // other characters.
    const QByteArray spaces("no\xC2\xA0" "break\nline\xE2\x80\xA8separator\nm\npara\xE2\x80\xA9graph\n");
    QTest::newRow("no-break space, line and paragraph separators")
        << spaces << QByteArray(spaces).replace("m\n", "M\n") << QByteArray(spaces).replace("no", "No") << false;
}

void ThreeWayMergeTest::matchesGitMergeFile()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(bool, conflicts);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The order base, left, right holds for names, contents and inputs alike, so index 0 is the
    // base throughout.
    const QStringList names{QStringLiteral("base"), QStringLiteral("left"), QStringLiteral("right")};
    const QByteArray contents[] = {base, left, right};
    MergeInputFile inputs[3];
    for (int i = 0; i < 3; ++i) {
        QFile file(dir.filePath(names[i]));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents[i]), contents[i].size());
        // Closing writes the buffered bytes out before the file is read back here and later by
        // git.
        file.close();
        QString error;
        QVERIFY2(readMergeFileLines(file.fileName(), &inputs[i], &error), qPrintable(error));
    }
    QProcess git;
    git.setWorkingDirectory(dir.path());
    // -p prints the result in place of overwriting the left file. git takes the base between the
    // two branches, unlike our call below, which takes it first.
    git.start(QStringLiteral("git"), {QStringLiteral("merge-file"), QStringLiteral("-p"), QStringLiteral("left"),
                                      QStringLiteral("base"), QStringLiteral("right")});
    QVERIFY2(git.waitForFinished(30000) && git.exitStatus() == QProcess::NormalExit, "git merge-file did not run");
    // git merge-file exits with the number of conflicts, so 0 means a clean merge.
    const bool gitConflicts = git.exitCode() > 0;
    const QByteArray gitMerged = git.readAllStandardOutput();

    const ThreeWayMergeResult merge = mergeThreeWayWithRows(inputs[0].lines, inputs[1].lines, inputs[2].lines);
    const QList<ConflictBlock>& blocks = merge.conflicts;
    QCOMPARE(!blocks.isEmpty(), conflicts);
    // Three outcomes: where git finds a conflict, ours must have one; where both are clean, the
    // bytes must be equal; where ours alone reports a conflict, the table's flag above is the only
    // check. mergedTextOf takes the inputs as left, base, right, hence the changed order of
    // indexes.
    if (gitConflicts)
        QVERIFY2(!blocks.isEmpty(), gitMerged.constData());
    else if (blocks.isEmpty())
        QCOMPARE(encodeMergedText(mergedTextOf(merge.mergedLines, merge.sources, {&inputs[1], &inputs[0], &inputs[2]}),
                                  mergedFileFormat(inputs[0], inputs[1], inputs[2])),
                 gitMerged);
}

void ThreeWayMergeTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QString>("error");

    // Each row fills in the reason and the line. These messages count lines from 1, while the
    // blocks count from 0.
    const QString mismatch = QStringLiteral("Conflict markers do not match: %1 (line %2)");
    QTest::newRow("no markers") << QStringLiteral("a\nb\n") << QStringList() << QString();
    QTest::newRow("two blocks, one without a base section, words after markers")
        << QStringLiteral("x\n<<<<<<< LEFT ours\na\n||||||| BASE\nb\n=======\nc\n>>>>>>> RIGHT\n"
                          "<<<<<<< LEFT\nd\ne\n=======   \n>>>>>>> RIGHT theirs\ny")
        << QStringList{"1-7 L[a] B[b] R[c]", "8-12 L[d/e] B[] R[]"} << QString();
    // The line begins with a separator's seven signs, but the eighth makes it text; otherwise it
    // would be an error as a nested marker.
    QTest::newRow("eight equal signs are text in the right section")
        << QStringLiteral("<<<<<<< LEFT\na\n=======\n========\n>>>>>>> RIGHT")
        << QStringList{"0-4 L[a] B[] R[========]"} << QString();
    // A marker in small letters is plain text, so there is no block and no complaint that one was
    // left open.
    QTest::newRow("markers are case-sensitive")
        << QStringLiteral("<<<<<<< left\na") << QStringList() << QString();
    QTest::newRow("nested opening")
        << QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n<<<<<<< LEFT\n<<<<<<< LEFT\n=======\n>>>>>>> RIGHT")
        << QStringList() << mismatch.arg(QStringLiteral("nested left conflict marker")).arg(12);
    QTest::newRow("closing right after the left section")
        << QStringLiteral("<<<<<<< LEFT\na\n>>>>>>> RIGHT") << QStringList()
        << mismatch.arg(QStringLiteral("closing marker too early (no ======= in between)")).arg(3);
    // The text differs from that of the row above because a base section was already open; only
    // the separator is missing after it.
    QTest::newRow("closing right after the base section")
        << QStringLiteral("<<<<<<< LEFT\na\n||||||| BASE\nb\n>>>>>>> RIGHT") << QStringList()
        << mismatch.arg(QStringLiteral("closing marker too early (the ======= was skipped)")).arg(5);
    QTest::newRow("second base marker")
        << QStringLiteral("<<<<<<< LEFT\n||||||| BASE\n||||||| BASE") << QStringList()
        << mismatch.arg(QStringLiteral("marker not allowed in the base section")).arg(3);
    // The first block is well formed, but an error anywhere leaves the result empty rather than
    // half filled.
    QTest::newRow("separator inside the right section, after a good block")
        << QStringLiteral("<<<<<<< LEFT\n=======\n>>>>>>> RIGHT\n<<<<<<< LEFT\n=======\n=======")
        << QStringList() << mismatch.arg(QStringLiteral("nested marker in the right section")).arg(6);
    // The fault is found at the end of the text, so the message names the missing marker and no
    // line.
    QTest::newRow("unclosed block")
        << QStringLiteral("<<<<<<< LEFT\na\n=======\nb") << QStringList()
        << QStringLiteral("Conflict markers not closed (>>>>>>> RIGHT is missing)");
}

void ThreeWayMergeTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, blocks);
    QFETCH(QString, error);

    // Filled in advance: parsing must empty the list, on failure as well as on success.
    QList<ConflictBlock> parsed{ConflictBlock()};
    QString message;
    // The return value is true exactly when no message is expected, and the message stays empty
    // then.
    QCOMPARE(parseConflictMarkers(text, &parsed, &message), error.isEmpty());
    QCOMPARE(message, error);
    QCOMPARE(blockTexts(parsed), blocks);
}

// A merge whose run was cancelled (its tab closed) stops without a result rather than finishing
// work that nobody waits for.
void ThreeWayMergeTest::aCancelledMergeStopsWithoutResult()
{
    QStringList base;
    for (int i = 0; i < 5000; ++i)
        base << QStringLiteral("line %1").arg(i);
    QStringList left = base;
    QStringList right = base;
    // Both edits replace lines, so the merged text keeps the base's numbering and they are found
    // at 100 and 4000 again.
    left[100] = QStringLiteral("left");
    right[4000] = QStringLiteral("right");
    const CancelFlag raised(true);
    const ThreeWayMergeResult cancelled = mergeThreeWayWithRows(base, left, right, &raised);
    QVERIFY(cancelled.mergedLines.isEmpty());
    QVERIFY(cancelled.rows[Side::Left].isEmpty() && cancelled.rows[Side::Right].isEmpty());
    // A flag that is passed but not raised must change nothing about the merge.
    const CancelFlag lowered(false);
    const ThreeWayMergeResult merged = mergeThreeWayWithRows(base, left, right, &lowered);
    // value() gives an empty string for a missing index, so an empty result fails the comparison
    // and does not stop the program on a bad access.
    QCOMPARE(merged.mergedLines.value(100), QStringLiteral("left"));
    QCOMPARE(merged.mergedLines.value(4000), QStringLiteral("right"));
}

void ThreeWayMergeTest::mergedTextParsesBack()
{
    const QStringList base = numbered(8);
    QStringList left = base, right = base;
    left[1] = QStringLiteral("the quick line number 2 of the left");
    right[1] = QStringLiteral("the quick line number 2 of the right");
    // Both sides insert at index 5, behind lines they left unchanged, so this is a second conflict
    // with an empty base section, apart from the first.
    left.insert(5, QStringLiteral("only left"));
    right.insert(5, QStringLiteral("only right"));
    QList<ConflictBlock> merged;
    const QStringList lines = mergeThreeWay(base, left, right, &merged);
    QCOMPARE(merged.size(), 2);

    QList<ConflictBlock> parsed;
    QString error;
    QVERIFY(parseConflictMarkers(lines.join(QLatin1Char('\n')), &parsed, &error));
    // The texts are compared, not the blocks themselves: a parsed block has no baseStart, and
    // blockText leaves that field out.
    QCOMPARE(blockTexts(parsed), blockTexts(merged));
}

void ThreeWayMergeTest::lineStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<MergeLineState>>("states");

    using S = MergeLineState;
    // The separator is still one with blanks after it, and the line after the closing marker is
    // outside again.
    QTest::newRow("a merged block between plain lines")
        << QStringLiteral("x\n<<<<<<< LEFT\na\n||||||| BASE\nb\n=======  \nc\n>>>>>>> RIGHT\ny")
        << QList<S>{S::Outside,   S::LeftMarker, S::LeftText,    S::BaseMarker, S::BaseText,
                    S::Separator, S::RightText,  S::RightMarker, S::Outside};
    // A letter after the signs makes the line text. The empty line belongs to the left section,
    // and the block need not be closed for its lines to have states.
    QTest::newRow("equal signs with a letter are section text")
        << QStringLiteral("<<<<<<< LEFT\n=======x\n\n=======")
        << QList<S>{S::LeftMarker, S::LeftText, S::LeftText, S::Separator};
    // parseConflictMarkers is strict about nesting; the index just follows the markers, so
    // half-edited text still gets a state for each line. The base state lasts until the closing
    // marker.
    QTest::newRow("a stray base marker colours what follows")
        << QStringLiteral("a\n||||||| BASE here\nb\n>>>>>>> RIGHT\nc")
        << QList<S>{S::Outside, S::BaseMarker, S::BaseText, S::RightMarker, S::Outside};
    // Splitting an empty string gives one empty line, not an empty list.
    QTest::newRow("empty text is one plain line") << QString() << QList<S>{S::Outside};
}

void ThreeWayMergeTest::lineStates()
{
    QFETCH(QString, text);
    QFETCH(QList<MergeLineState>, states);
    ConflictMarkerIndex index;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The index is given all lines first, as the state of a line depends on the markers above it.
    index.reset(lines);
    QList<MergeLineState> found;
    for (int line = 0; line < lines.size(); ++line)
        found << index.lineState(line);
    QCOMPARE(found, states);
}

// Runs with a QCoreApplication and no window system, so the tests need no display.
QTEST_GUILESS_MAIN(ThreeWayMergeTest)
#include "tst_threewaymerge.moc"
