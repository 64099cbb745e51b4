// The table compare's controller on its own, without a window: a run to its result, stepping
// through the differing rows, the row filter, a failure and a cancel that keep the earlier result,
// and a run made stale by a newer one.

#include "ControllerRuns.h"
#include "TableFixtures.h"
#include "table/TableCompareController.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a job keyed on column 0. The paths go in unchecked, so a test can pass an empty or
// missing one on purpose.
TableCompareJob keyedJob(const QString& left, const QString& right)
{
    TableCompareJob job;
    job.paths = {{left, right}};
    job.keyColumn = 0;
    return job;
}

} // namespace

class TestTableCompareController : public QObject
{
    Q_OBJECT

private slots:
    void runsToAResultAndSteps();
    void nothingRunsWithoutBothPaths();
    void filterChoosesTheRows_data();
    void filterChoosesTheRows();
    void failureKeepsTheEarlierResult();
    void cancelKeepsTheEarlierResult();
    void newerRunMakesTheOlderStale();
};

void TestTableCompareController::runsToAResultAndSteps()
{
    TableFiles files;
    TableCompareController controller;
    // The spies must exist before run, because run emits its first status before it returns.
    QSignalSpy statuses(&controller, &TableCompareController::statusChanged);
    QSignalSpy titles(&controller, &TableCompareController::titleChanged);
    QSignalSpy finished(&controller, &TableCompareController::comparisonFinished);
    QSignalSpy visited(&controller, &TableCompareController::diffVisited);
    controller.run(keyedJob(files.left, files.right));
    // No event loop turns between run and this check, so the running state and the first status
    // have to be set inside the call itself.
    QVERIFY(controller.isRunning());
    QCOMPARE(statuses.at(0).at(0).toString(), QStringLiteral("Comparing tables..."));
    QVERIFY(waitForEnd(controller));
    // Two rows are the same and the three other counts add up to the differing ones: 2 + 1 + 1 + 1
    // = 5 rows, of which diffRows holds 3.
    QCOMPARE(lastStatus(statuses), summary(2, 1, 1, 1));
    QCOMPARE(titles.constLast().at(0).toString(), QStringLiteral("left.csv <-> right.csv"));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), QVariantList({files.left, files.right}));
    QCOMPARE(controller.keyTitles(), QStringList({"id", "name"}));
    QCOMPARE(controller.diffRows().size(), 3);
    // A new result starts with no difference visited, so the first step forward lands on 0 and not
    // on 1.
    QCOMPARE(controller.currentDiff(), -1);

    // Steps stop at either end rather than wrapping, and land on differing rows only.
    const QList<std::pair<char, int>> steps{{'n', 0}, {'n', 1}, {'n', 2}, {'n', 2}, {'p', 1}, {'p', 0}, {'p', 0}};
    for (const auto& [press, position] : steps) {
        if (press == 'n')
            controller.nextDiff();
        else
            controller.prevDiff();
        QCOMPARE(controller.currentDiff(), position);
        // The signal carries a row of the result, while currentDiff is an index into diffRows.
        // Reading the last emission holds whether or not a press at either end emits again.
        const int row = visited.constLast().at(0).toInt();
        QCOMPARE(row, controller.diffRows().at(position));
        QVERIFY(controller.result()->rows.at(row).status != TableRowStatus::Same);
    }
}

void TestTableCompareController::nothingRunsWithoutBothPaths()
{
    TableFiles files;
    TableCompareController controller;
    QSignalSpy statuses(&controller, &TableCompareController::statusChanged);
    QSignalSpy started(&controller, &TableCompareController::runStarted);
    // Each call lacks one side. Both are refused within the call, so neither a status nor a
    // started signal appears and there is no end to wait for.
    controller.run(keyedJob(files.left, QString()));
    controller.run(keyedJob(QString(), files.right));
    QVERIFY(!controller.isRunning());
    QVERIFY(statuses.isEmpty());
    QVERIFY(started.isEmpty());
    // Stepping without a result must leave the position at -1.
    controller.nextDiff();
    QCOMPARE(controller.currentDiff(), -1);
}

void TestTableCompareController::filterChoosesTheRows_data()
{
    QTest::addColumn<TableRowFilter>("filter");
    QTest::addColumn<int>("shown");
    // The counts belong to the small fixture: 3 differing and 2 same rows make up the 5 of the
    // unfiltered view.
    QTest::newRow("all") << TableRowFilter::All << 5;
    QTest::newRow("differences") << TableRowFilter::Differences << 3;
    QTest::newRow("same") << TableRowFilter::Same << 2;
}

void TestTableCompareController::filterChoosesTheRows()
{
    QFETCH(TableRowFilter, filter);
    QFETCH(int, shown);
    TableFiles files;
    TableCompareController controller;
    QSignalSpy changed(&controller, &TableCompareController::filterChanged);
    controller.setFilter(filter);
    // The signal is expected before there is a result, so it must not depend on having rows to
    // filter.
    QCOMPARE(changed.size(), 1);
    QVERIFY(controller.shownRows().isEmpty());
    controller.run(keyedJob(files.left, files.right));
    QVERIFY(waitForEnd(controller));
    // The filter chosen before the result stays for it.
    QCOMPARE(controller.filter(), filter);
    // These are indexes into the result's rows, not the rows themselves.
    const QList<int> rows = controller.shownRows();
    QCOMPARE(rows.size(), shown);
    for (const int row : rows) {
        const bool same = controller.result()->rows.at(row).status == TableRowStatus::Same;
        // All accepts either kind of row. For the other filters both sides must agree: under
        // Differences the right side is false, so a row that is the same fails.
        QVERIFY(filter == TableRowFilter::All || same == (filter == TableRowFilter::Same));
    }
    // Navigation walks every difference whatever the filter.
    QCOMPARE(controller.diffRows().size(), 3);
}

void TestTableCompareController::failureKeepsTheEarlierResult()
{
    TableFiles files;
    TableCompareController controller;
    controller.run(keyedJob(files.left, files.right));
    QVERIFY(waitForEnd(controller));
    const auto shown = controller.result();
    // Created after the first run, so the counts below cover the failing run alone.
    QSignalSpy statuses(&controller, &TableCompareController::statusChanged);
    QSignalSpy results(&controller, &TableCompareController::resultChanged);
    QSignalSpy ended(&controller, &TableCompareController::runEnded);
    // The path is set but names no file, so the run does start and fails on its own, unlike a job
    // with an empty path.
    controller.run(keyedJob(files.left, files.dir.filePath(QStringLiteral("missing.csv"))));
    QVERIFY(waitForEnd(controller));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(results.size(), 0);
    // The wording of the failure is left open. The status only has to move on from the running
    // text and must not read like a summary.
    QVERIFY(lastStatus(statuses) != QStringLiteral("Comparing tables..."));
    QVERIFY(!lastStatus(statuses).startsWith(QStringLiteral("Same: ")));
    QCOMPARE(controller.result(), shown);
    QCOMPARE(controller.diffRows().size(), 3);
}

// A cancel shows "Cancelling..." until the run's own outcome ends it; a cancelled run leaves the
// earlier result.
void TestTableCompareController::cancelKeepsTheEarlierResult()
{
    TableFiles files;
    // Large tables give the cancel time to take effect. Their content matches, so a run that
    // completes anyway reports kBigTableRows same rows and no differences.
    const TableFiles big(bigTable(), bigTable());
    TableCompareController controller;
    controller.run(keyedJob(files.left, files.right));
    QVERIFY(waitForEnd(controller));
    const auto shown = controller.result();

    QSignalSpy statuses(&controller, &TableCompareController::statusChanged);
    // Watches the second run only, so an empty spy later means that run delivered no result.
    QSignalSpy finished(&controller, &TableCompareController::comparisonFinished);
    controller.run(keyedJob(big.left, big.right));
    // Called before the event loop turns, so even a worker that is already done cannot have had
    // its outcome handled yet.
    controller.requestCancel();
    QCOMPARE(lastStatus(statuses), QStringLiteral("Cancelling..."));
    QVERIFY(controller.isRunning());
    QVERIFY(waitForEnd(controller));
    // The flag may come too late for a fast machine; then the run's result arrives as usual.
    if (finished.isEmpty()) {
        QCOMPARE(lastStatus(statuses), QStringLiteral("Compare cancelled"));
        // Nothing may come between the two statuses, so the cancelling text has to be the last but
        // one.
        QCOMPARE(statuses.at(statuses.size() - 2).at(0).toString(), QStringLiteral("Cancelling..."));
        QCOMPARE(controller.result(), shown);
    } else {
        QCOMPARE(lastStatus(statuses), summary(kBigTableRows, 0, 0, 0));
    }
}

// The older run ends first, and what it delivers is dropped: only the newer one's result arrives.
void TestTableCompareController::newerRunMakesTheOlderStale()
{
    TableFiles files;
    const TableFiles big(bigTable(), bigTable());
    TableCompareController controller;
    QSignalSpy finished(&controller, &TableCompareController::comparisonFinished);
    QSignalSpy ended(&controller, &TableCompareController::runEnded);
    controller.run(keyedJob(files.left, files.right));
    // Follows without a turn of the event loop, so the first run's outcome cannot be handled
    // before the second run replaces it.
    controller.run(keyedJob(big.left, big.right));
    QVERIFY(waitForEnd(controller));
    // The replaced run gets no end signal of its own; one end stands for both calls.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), QVariantList({big.left, big.right}));
    // The older run would have left 5 rows here.
    QCOMPARE(controller.result()->rows.size(), kBigTableRows);
}

// Gives the tests an event loop through QCoreApplication, without a display. Code that needs
// widgets or a GUI application cannot be used here.
QTEST_GUILESS_MAIN(TestTableCompareController)
#include "tst_tablecomparecontroller.moc"
