// The text compare tab's controller on its own, without a window: a compare run from files to
// rows, the refusals before a run, stale outcomes, stepping through the blocks and a block copy.

#include "TestFiles.h"
#include "text/engine/TextCompareController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<DiffLine> table(std::initializer_list<DiffLine> rows)
{
    return QList<DiffLine>(rows);
}

// Hands `rows` to the controller as the current run's outcome would, without files behind them.
void deliver(TextCompareController& controller, const QList<DiffLine>& rows)
{
    TextCompareOutcome outcome;
    outcome.rows = rows;
    outcome.paths = {{QStringLiteral("l.txt"), QStringLiteral("r.txt")}};
    controller.finishRun(controller.generation(), std::move(outcome));
}

} // namespace

class TestTextCompareController : public QObject
{
    Q_OBJECT

private slots:
    void runsFromFilesToRows();
    void refusesBeforeAnyRun_data();
    void refusesBeforeAnyRun();
    void ignoresStaleOutcomes();
    void stepsThroughBlocks();
    void copiesABlock_data();
    void copiesABlock();
};

void TestTextCompareController::runsFromFilesToRows()
{
    QTemporaryDir dir;
    const QString left = writeTestFile(dir, QStringLiteral("left.txt"), "a\nb\nc\n");
    const QString right = writeTestFile(dir, QStringLiteral("right.txt"), "a\nx\nc\n");
    TextCompareController controller;
    QSignalSpy finished(&controller, &TextCompareController::compareFinished);
    PerSide<bool> exists{};
    QVERIFY(compareRefusal(left, right, &exists).isEmpty());
    controller.run(left, right, exists);
    QVERIFY(controller.isRunning());
    QVERIFY(finished.wait(10000));
    QVERIFY(!controller.isRunning());
    // One block of differences after the equal first line, whether b and x are paired or not.
    QCOMPARE(controller.rows().kind(0), DiffLineKind::Equal);
    QCOMPARE(controller.rows().kind(controller.rows().size() - 1), DiffLineKind::Equal);
    QCOMPARE(controller.blockStarts(), QList<int>{1});
    QCOMPARE(controller.side(Side::Left).comparedPath, left);
    QCOMPARE(controller.side(Side::Right).file.text.lines, QStringList({"a", "x", "c"}));
    QVERIFY(!controller.hasUnsavedChanges());
    QVERIFY(controller.summary().startsWith(QStringLiteral("Compare done: ")));
}

void TestTextCompareController::refusesBeforeAnyRun_data()
{
    QTest::addColumn<bool>("leftNamed");
    QTest::addColumn<bool>("rightNamed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("nothing named") << false << false << QStringLiteral("Select at least one file to compare");
    QTest::newRow("neither file there") << true << true << QStringLiteral("Neither file exists");
}

void TestTextCompareController::refusesBeforeAnyRun()
{
    QFETCH(bool, leftNamed);
    QFETCH(bool, rightNamed);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    PerSide<bool> exists{};
    QCOMPARE(compareRefusal(leftNamed ? missing : QString(), rightNamed ? missing : QString(), &exists), refusal);
}

void TestTextCompareController::ignoresStaleOutcomes()
{
    TextCompareController controller;
    QSignalSpy finished(&controller, &TextCompareController::compareFinished);
    QSignalSpy failed(&controller, &TextCompareController::compareFailed);
    TextCompareOutcome outcome;
    outcome.rows = table({DiffLine{DiffLineKind::Added, {QString(), QStringLiteral("new")}, {-1, 1}}});
    controller.finishRun(controller.generation() + 1, std::move(outcome));
    TextCompareOutcome failure;
    failure.failure = QStringLiteral("Cannot open left file: stale");
    controller.finishRun(controller.generation() + 1, std::move(failure));
    QVERIFY(controller.rows().isEmpty());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(failed.count(), 0);
}

void TestTextCompareController::stepsThroughBlocks()
{
    TextCompareController controller;
    deliver(controller,
            table({DiffLine{DiffLineKind::Equal, {"a", "a"}, {1, 1}}, DiffLine{DiffLineKind::Modified, {"b", "x"}, {2, 2}},
                   DiffLine{DiffLineKind::Equal, {"c", "c"}, {3, 3}}, DiffLine{DiffLineKind::Removed, {"d", QString()}, {4, -1}},
                   DiffLine{DiffLineKind::Equal, {"e", "e"}, {5, 4}}}));
    QSignalSpy visited(&controller, &TextCompareController::blockVisited);
    controller.onNextDiff();
    controller.onNextDiff();
    controller.onNextDiff();
    controller.onPrevDiff();
    QCOMPARE(visited.count(), 4);
    const QList<int> rows{visited.at(0).at(0).toInt(), visited.at(1).at(0).toInt(), visited.at(2).at(0).toInt(),
                          visited.at(3).at(0).toInt()};
    // The last block stays current at the end.
    QCOMPARE(rows, QList<int>({1, 3, 3, 1}));
    QCOMPARE(controller.currentBlock(), 0);
    QCOMPARE(visited.at(1).at(2).toInt(), 2);
}

void TestTextCompareController::copiesABlock_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("targetLines");
    QTest::addColumn<QList<bool>>("noLine");
    QTest::newRow("a line copied into the side that lacks it")
        << int(Side::Right) << QStringList({"a", "b", "c"}) << QList<bool>{false};
    QTest::newRow("a filler row copied removes the line") << int(Side::Left) << QStringList({"a", "c"}) << QList<bool>{true};
}

void TestTextCompareController::copiesABlock()
{
    QFETCH(int, target);
    QFETCH(QStringList, targetLines);
    QFETCH(QList<bool>, noLine);
    const Side side = Side(target);
    TextCompareController controller;
    deliver(controller,
            table({DiffLine{DiffLineKind::Equal, {"a", "a"}, {1, 1}}, DiffLine{DiffLineKind::Removed, {"b", QString()}, {2, -1}},
                   DiffLine{DiffLineKind::Equal, {"c", "c"}, {3, 2}}}));
    const TextCompareController::BlockCopy copy = controller.copyBlock(1, side);
    QCOMPARE(copy.first, 1);
    QCOMPARE(copy.last, 1);
    QCOMPARE(copy.noLine, noLine);
    QCOMPARE(controller.side(side).file.text.lines, targetLines);
    QCOMPARE(controller.rows().kind(1), DiffLineKind::Equal);
    QVERIFY(controller.side(side).dirty);
    QVERIFY(!controller.side(otherSide(side)).dirty);
    QVERIFY(controller.blockStarts().isEmpty());
}

QTEST_GUILESS_MAIN(TestTextCompareController)
#include "tst_textcomparecontroller.moc"
