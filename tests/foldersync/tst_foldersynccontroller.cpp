// The sync tool's state and commands without a window: the analysis and its plan, the direction,
// the name filter and the actions set on the plan, the confirmed run and its refusals, driven as
// the tool's view drives them, on real folders.
#include "ControllerRuns.h"
#include "OtherAccount.h"
#include "folder/FolderFixture.h"
#include "foldersync/engine/FolderSyncController.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "name action" for each step of the plan, in plan order.
QStringList planLines(const FolderSyncController& controller)
{
    QStringList lines;
    for (const SyncPlanItem& item : controller.plan())
        lines << QStringLiteral("%1 %2").arg(item.name).arg(int(item.action));
    return lines;
}

// Everything the controller logged.
struct Log {
    explicit Log(FolderSyncController& controller)
    {
        QObject::connect(&controller, &FolderSyncController::logged, &controller,
                         [this](const QStringList& logged) { lines << logged; });
    }
    bool has(const QString& text) const { return !lines.filter(text).isEmpty(); }
    QStringList lines;
};

// Analyses `left` and `right` and waits for the plan; false when none came.
bool analyse(FolderSyncController& controller, const QString& left, const QString& right)
{
    QSignalSpy analysed(&controller, &FolderSyncController::analysed);
    PerSide<QString> roots;
    roots[Side::Left] = left;
    roots[Side::Right] = right;
    controller.analyse(roots);
    return analysed.wait(20000);
}

// Runs the steps the controller would ask about and waits for the end of the run.
bool syncAll(FolderSyncController& controller)
{
    QSignalSpy finished(&controller, &FolderSyncController::syncFinished);
    return controller.startSync(controller.runQuestion()) && finished.wait(20000);
}

} // namespace

class FolderSyncControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void analysisPlansForTheDirection_data();
    void analysisPlansForTheDirection();
    void aRefusedAnalysisSaysWhyAndRunsNothing_data();
    void aRefusedAnalysisSaysWhyAndRunsNothing();
    void theNameFilterPicksWhatIsShownAndRun();
    void actionsAreSetExceptWhereNothingMayRun();
    void aRunDoesWhatThePlanSaysAndLogsEachStep();
    void theAnalysisAndTheRunCountWhatTheyDid();
    void theRunsProgressFollowsTheBytesCopied();
    void aTargetChangedSinceTheAnalysisIsRefused();
    void cancelStopsTheAnalysisAndTheRun();
    void onlyTheLatestAnalysisIsShown();
    void aStoppedAnalysisKeepsThePlanWithItsRoots();
    void aTargetThatIsNoLongerAsAnalysedIsKept_data();
    void aTargetThatIsNoLongerAsAnalysedIsKept();
    void rootsNamedInBytesThatAreNotUtf8_data();
    void rootsNamedInBytesThatAreNotUtf8();
    void whatWasLeftAloneIsToldBeforeTheClosingLine();
    void aFolderThatCannotBeReadIsAFailedStep_data();
    void aFolderThatCannotBeReadIsAFailedStep();
    void theQuestionAndTheClosingLineCountWhatTheRunDoes_data();
    void theQuestionAndTheClosingLineCountWhatTheRunDoes();
};

void FolderSyncControllerTest::aFolderThatCannotBeReadIsAFailedStep_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a source folder the account may not read") << "shut" << "Permission denied";
    QTest::newRow("a source folder the account may not read, a folder on the other side too")
        << "shut on both sides" << "Permission denied";
    QTest::newRow("a source folder deeper than a path may reach") << "deep" << "File name too long";
}

// What lies in a source folder that cannot be read is not synced: the run names it with the
// system's reason and counts it as failed once, never "failed: 0". Run as an ordinary account.
void FolderSyncControllerTest::aFolderThatCannotBeReadIsAFailedStep()
{
    QFETCH(QString, fixture);
    QFETCH(QString, reason);
    const OtherAccount other;
    QVERIFY(other.isValid());
    const QString seen = other.run([root = other.folder(), fixture, reason] {
        const QString left = root + "/L";
        const QString right = root + "/R";
        if (!buildTree(left, {"open.txt=a"}) || !buildTree(right, {}))
            return QStringLiteral("<no trees>");
        if (fixture.startsWith("shut")) {
            if (!buildTree(left, {"shut/x.txt=b"}) || (fixture.endsWith("both sides") && !buildTree(right, {"shut/"})))
                return QStringLiteral("<no folder>");
            QFile::setPermissions(left + "/shut", QFileDevice::WriteOwner);
        } else if (buildDeepChain(left, QString(202, QLatin1Char('d')), 24).isEmpty()) {
            return QStringLiteral("<no chain>");
        }
        FolderSyncController controller;
        Log log(controller);
        if (!analyse(controller, left, right) || !syncAll(controller))
            return QStringLiteral("<no run>");
        const QString closing = log.lines.constLast();
        const bool named = log.has(QStringLiteral("✗ Cannot be read: ")) && log.has(reason);
        return QStringLiteral("%1; %2").arg(closing.mid(closing.indexOf(QLatin1String("failed: "))),
                                            named ? QStringLiteral("named with its reason") : log.lines.join('\n'));
    });
    QCOMPARE(seen, QStringLiteral("failed: 1; named with its reason"));
}

// A run that leaves dot-named entries and a pipe where they are says so, with where, before its
// closing line, so that its success never reads as "all of it".
void FolderSyncControllerTest::whatWasLeftAloneIsToldBeforeTheClosingLine()
{
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString right = dir.filePath("R");
    QVERIFY(buildTree(left, {"docs/a.txt=new", "docs/.env=e", "docs/fifo|"}));
    QVERIFY(buildTree(right, {"docs/"}));
    FolderSyncController controller;
    Log log(controller);
    QVERIFY(analyse(controller, left, right));
    QVERIFY(syncAll(controller));
    const int closing = int(log.lines.size()) - 1;
    QVERIFY2(log.lines.at(closing).startsWith(QLatin1String("Sync complete. Success: "))
                 && log.lines.at(closing).endsWith(QLatin1String(", failed: 0")),
             qPrintable(log.lines.join('\n')));
    QCOMPARE(log.lines.mid(closing - 2, 2),
             QStringList({QStringLiteral("1 hidden entry was left as it is in %1/docs").arg(left),
                          QStringLiteral("1 special file (a pipe, a socket or a device) was not copied from %1/docs, as "
                                         "no copy can carry it: fifo")
                              .arg(left)}));
}

void FolderSyncControllerTest::analysisPlansForTheDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("plan");

    // a.txt is newer on the left, b.txt only on the left, c.txt only on the right.
    QTest::newRow("left to right") << int(SyncDirection::LeftToRight) << QStringList{"a.txt 1", "b.txt 1", "c.txt 3"};
    QTest::newRow("right to left") << int(SyncDirection::RightToLeft) << QStringList{"a.txt 2", "b.txt 4", "c.txt 2"};
    QTest::newRow("mirror") << int(SyncDirection::MirrorSync) << QStringList{"a.txt 1", "b.txt 1", "c.txt 2"};
    QTest::newRow("update newer") << int(SyncDirection::UpdateNewer) << QStringList{"a.txt 1", "b.txt 1", "c.txt 2"};
}

// The plan follows the direction set before the analysis; a direction set later takes effect
// with the next one, on the same rows.
void FolderSyncControllerTest::analysisPlansForTheDirection()
{
    QFETCH(int, direction);
    QFETCH(QStringList, plan);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.txt=new@9000", "L/b.txt", "R/a.txt=old", "R/c.txt"}));
    FolderSyncController controller;
    QSignalSpy planChanged(&controller, &FolderSyncController::planChanged);
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(planChanged.count(), 1);
    QCOMPARE(controller.root(Side::Left), dir.filePath("L"));
    QCOMPARE(controller.root(Side::Right), dir.filePath("R"));
    QCOMPARE(planLines(controller), (QStringList{"a.txt 1", "b.txt 1", "c.txt 3"}));

    controller.setDirection(SyncDirection(direction));
    QCOMPARE(planLines(controller), (QStringList{"a.txt 1", "b.txt 1", "c.txt 3"}));
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(planLines(controller), plan);
    QVERIFY(!controller.isAnalysing());
}

void FolderSyncControllerTest::aRefusedAnalysisSaysWhyAndRunsNothing_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("said");

    QTest::newRow("no left path") << QString() << "R" << "Enter folder paths on both sides.";
    QTest::newRow("no right path") << "L" << QString() << "Enter folder paths on both sides.";
    QTest::newRow("left missing") << "gone" << "R" << "Left folder does not exist: ";
    QTest::newRow("right missing") << "L" << "gone" << "Right folder does not exist: ";
    QTest::newRow("right is a file") << "L" << "file.txt" << "Right folder does not exist: ";
}

void FolderSyncControllerTest::aRefusedAnalysisSaysWhyAndRunsNothing()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, said);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.txt", "R/", "file.txt"}));
    const auto at = [&dir](const QString& name) { return name.isEmpty() ? name : dir.filePath(name); };
    FolderSyncController controller;
    Log log(controller);
    QSignalSpy busy(&controller, &FolderSyncController::busyChanged);
    PerSide<QString> roots;
    roots[Side::Left] = at(left);
    roots[Side::Right] = at(right);
    controller.analyse(roots);
    QVERIFY(!controller.isAnalysing());
    QCOMPARE(busy.count(), 0);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.at(0).startsWith(said), qPrintable(log.lines.at(0)));
    QVERIFY(controller.root(Side::Left).isEmpty());
}

void FolderSyncControllerTest::theNameFilterPicksWhatIsShownAndRun()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.cpp", "L/b.H", "L/c.txt", "L/sub/", "R/d.cpp=other"}));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    for (const QString& everything : {QString(), QStringLiteral("*"), QStringLiteral(" *.* "), QStringLiteral("; ;")}) {
        controller.setNameFilter(everything);
        const FolderSyncController::RunQuestion question = controller.runQuestion();
        QCOMPARE(question.steps.size(), 5);
        QCOMPARE(question.hiddenByFilter, 0);
    }

    // A filter whose only mask cannot be read runs no file; the folder still shows.
    controller.setNameFilter(QStringLiteral("[abc"));
    QCOMPARE(controller.runQuestion().steps.size(), 1);
    QCOMPARE(controller.runQuestion().hiddenByFilter, 4);

    controller.setNameFilter(QStringLiteral("*.cpp; *.h"));
    QStringList shown;
    for (const SyncPlanItem& item : controller.plan()) {
        if (controller.isShown(item))
            shown << item.name;
    }
    // Case does not count, and a folder always shows.
    QCOMPARE(shown, (QStringList{"a.cpp", "b.H", "d.cpp", "sub"}));
    const FolderSyncController::ActionCounts counts = controller.counts(false);
    QCOMPARE((QList<int>{counts.copyToRight, counts.copyToLeft, counts.deletions, counts.skipped}),
             (QList<int>{3, 0, 1, 0}));
    const FolderSyncController::ActionCounts whole = controller.counts(true);
    QCOMPARE((QList<int>{whole.copyToRight, whole.copyToLeft, whole.deletions, whole.skipped}),
             (QList<int>{4, 0, 1, 0}));
    const FolderSyncController::RunQuestion question = controller.runQuestion();
    QCOMPARE(question.hiddenByFilter, 1);
    QStringList asked;
    for (const int step : question.steps)
        asked << controller.plan().at(step).name;
    QCOMPARE(asked, shown);
}

// An action set on rows takes on each but those that never run (an unreadable folder, a row
// behind a link), and the run asks only about the rows that do something. A link to a folder is
// one row of its own, with nothing listed behind it.
void FolderSyncControllerTest::actionsAreSetExceptWhereNothingMayRun()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"outside/p.txt", "L/dlink->../outside", "L/a.txt", "R/b.txt"}));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(planLines(controller), (QStringList{"a.txt 1", "b.txt 3", "dlink 1"}));

    QVERIFY(controller.setAction({0, 1, 7, -1}, SyncAction::CopyToLeft));
    QCOMPARE(planLines(controller), (QStringList{"a.txt 2", "b.txt 2", "dlink 1"}));
    QVERIFY(controller.setAction({0, 2}, SyncAction::Skip));
    const FolderSyncController::RunQuestion question = controller.runQuestion();
    QCOMPARE(question.steps, QList<int>{1});
    const FolderSyncController::ActionCounts counts = controller.counts(true);
    QCOMPARE((QList<int>{counts.copyToRight, counts.copyToLeft, counts.deletions, counts.skipped}),
             (QList<int>{0, 1, 0, 2}));
}

// The run does the confirmed steps, logs each as it settles and ends; the plan it ran stays
// until the next analysis, and no action can be set on it while it runs.
void FolderSyncControllerTest::aRunDoesWhatThePlanSaysAndLogsEachStep()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.txt=new@5000", "L/n/f.txt=f", "R/a.txt=old", "R/gone.txt"}));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    Log log(controller);
    QSignalSpy busy(&controller, &FolderSyncController::busyChanged);
    QSignalSpy finished(&controller, &FolderSyncController::syncFinished);
    QVERIFY(controller.startSync(controller.runQuestion()));
    QVERIFY(controller.isSyncing());
    QVERIFY(!controller.setAction({0}, SyncAction::Skip));
    QVERIFY(!controller.startSync(controller.runQuestion()));
    QVERIFY(finished.wait(20000));
    QVERIFY(!controller.isSyncing());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(log.lines.first(), QStringLiteral("Starting sync…"));
    QCOMPARE(log.lines.last(), QStringLiteral("Sync complete. Success: 4, failed: 0"));
    for (const char* step : {"  → a.txt", "  → n", "  → n/f.txt", "  × Deleted on right: gone.txt"})
        QVERIFY2(log.lines.contains(QString::fromUtf8(step)), qPrintable(log.lines.join('\n')));
    QCOMPARE(treeState(dir.filePath("R")), (QStringList{"a.txt=new", "n/", "n/f.txt=f"}));
    QCOMPARE(controller.plan().size(), 4);
}

// The analysis counts the entries it compared and the run the steps it took and the bytes it
// copied, so that the tab can show how far each has come; at their ends all are done.
void FolderSyncControllerTest::theAnalysisAndTheRunCountWhatTheyDid()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.txt=new@5000", "L/n/f.txt=f", "R/a.txt=old", "R/gone.txt"}));
    FolderSyncController controller;
    QSignalSpy counted(&controller, &FolderSyncController::runCounted);
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QVERIFY(!counted.isEmpty());
    const auto analysed = counted.constLast().at(0).value<RunCounts::Figures>();
    QCOMPARE(analysed.entriesDone, 4);
    QCOMPARE(analysed.entriesTotal, 4);
    QCOMPARE(analysed.bytesDone, analysed.bytesTotal);
    counted.clear();
    QVERIFY(syncAll(controller));
    QVERIFY(!counted.isEmpty());
    // Four steps, of which two copy files of 3 and 1 bytes.
    QCOMPARE(counted.constLast().at(0).value<RunCounts::Figures>(), (RunCounts::Figures{4, 4, 4, 4}));
}

// A run that copies contents tells how far it is by the bytes copied, not by the steps taken: a
// small file then a large one are 1% and 100% of the way, not 50% and 100%.
void FolderSyncControllerTest::theRunsProgressFollowsTheBytesCopied()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.bin=y", QStringLiteral("L/b.bin=") + QString(99, QLatin1Char('x')), "R/"}));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QList<int> shown;
    QObject::connect(&controller, &FolderSyncController::syncProgress, &controller,
                     [&shown](int percent) { shown << percent; });
    QVERIFY(syncAll(controller));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), 100);
    for (const int percent : std::as_const(shown))
        QVERIFY2(percent == 1 || percent == 100, qPrintable(QString::number(percent)));
}

// A file changed on disk between the analysis and the run is left as it now is, and the run
// says why; the other steps still run.
void FolderSyncControllerTest::aTargetChangedSinceTheAnalysisIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.txt=new@5000", "L/b.txt=b", "R/a.txt=old"}));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QVERIFY(writeFileContent(dir.filePath("R/a.txt"), "edited meanwhile"));
    Log log(controller);
    QVERIFY(syncAll(controller));
    QVERIFY2(log.has(QStringLiteral("Success: 1, failed: 1")), qPrintable(log.lines.join('\n')));
    QVERIFY(log.lines.contains(QStringLiteral("  ✗ Copy failed: a.txt")));
    QVERIFY(log.lines.contains(QStringLiteral("      The target changed since the analysis.")));
    QCOMPARE(treeState(dir.filePath("R")), (QStringList{"a.txt=edited meanwhile", "b.txt=b"}));
}

// Cancel asked at once stops the analysis, which leaves the plan as it was, and stops the run
// before it has done everything.
void FolderSyncControllerTest::cancelStopsTheAnalysisAndTheRun()
{
    QTemporaryDir dir;
    QStringList lines{"R/"};
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("L/d%1/f%1.txt").arg(i);
    QVERIFY(buildTree(dir.path(), lines));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(controller.plan().size(), 800);
    QVERIFY(controller.setAction({0}, SyncAction::Skip));

    Log log(controller);
    QSignalSpy busy(&controller, &FolderSyncController::busyChanged);
    QSignalSpy planChanged(&controller, &FolderSyncController::planChanged);
    PerSide<QString> roots;
    roots[Side::Left] = dir.filePath("L");
    roots[Side::Right] = dir.filePath("R");
    controller.analyse(roots);
    controller.requestCancel();
    QVERIFY(controller.isAnalysing());
    QTRY_COMPARE(busy.count(), 2);
    QCOMPARE(log.lines, (QStringList{"Scanning folders…", "Cancelling analysis…", "Analysis cancelled."}));
    QCOMPARE(planChanged.count(), 0);
    QCOMPARE(controller.plan().at(0).action, SyncAction::Skip);

    log.lines.clear();
    QSignalSpy finished(&controller, &FolderSyncController::syncFinished);
    QVERIFY(controller.startSync(controller.runQuestion()));
    controller.requestCancel();
    QVERIFY(finished.wait(20000));
    QVERIFY2(log.lines.contains(QStringLiteral("Cancelling sync…")), qPrintable(log.lines.join('\n')));
    // The closing line counts what arrived as done and the rest as not done: nothing failed, and
    // the run did not complete.
    const int done = int(treeState(dir.filePath("R")).size());
    QVERIFY(done < 799);
    const QString closing = QStringLiteral("Sync cancelled: %1 done, %2 not done").arg(done).arg(799 - done);
    QVERIFY2(log.lines.constLast() == closing, qPrintable(log.lines.join('\n')));
    const QString whole = log.lines.join('\n');
    QVERIFY2(!whole.contains(QLatin1String("failed")) && !whole.contains(QLatin1String("Sync complete")), qPrintable(whole));
}

// An analysis started while another goes drops the earlier one's result: only the latest plan
// arrives, once.
void FolderSyncControllerTest::onlyTheLatestAnalysisIsShown()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L1/one.txt", "R1/", "L2/two.txt", "L2/three.txt", "R2/"}));
    FolderSyncController controller;
    QSignalSpy analysed(&controller, &FolderSyncController::analysed);
    QSignalSpy planChanged(&controller, &FolderSyncController::planChanged);
    PerSide<QString> roots;
    for (const char* pair : {"1", "2"}) {
        roots[Side::Left] = dir.filePath(QStringLiteral("L") + pair);
        roots[Side::Right] = dir.filePath(QStringLiteral("R") + pair);
        controller.analyse(roots);
    }
    QVERIFY(analysed.wait(20000));
    // The earlier analysis's result, were it delivered, would be in by the end of its thread.
    QVERIFY(waitForEveryRunToEnd());
    QCOMPARE(analysed.count(), 1);
    QCOMPARE(planChanged.count(), 1);
    QCOMPARE(analysed.at(0).at(0).toString(), dir.filePath("L2"));
    QCOMPARE(planLines(controller), (QStringList{"three.txt 1", "two.txt 1"}));
}

// An analysis of other roots that is cancelled leaves the plan it would have replaced, and that
// plan still runs in the folders it was made of.
void FolderSyncControllerTest::aStoppedAnalysisKeepsThePlanWithItsRoots()
{
    QTemporaryDir dir;
    QStringList lines{"L1/a.txt=a", "R1/", "R2/"};
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("L2/d%1/f.txt").arg(i);
    QVERIFY(buildTree(dir.path(), lines));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L1"), dir.filePath("R1")));
    QSignalSpy busy(&controller, &FolderSyncController::busyChanged);
    PerSide<QString> other;
    other[Side::Left] = dir.filePath("L2");
    other[Side::Right] = dir.filePath("R2");
    controller.analyse(other);
    controller.requestCancel();
    QTRY_COMPARE(busy.count(), 2);
    QCOMPARE(controller.root(Side::Left), dir.filePath("L1"));
    QCOMPARE(controller.root(Side::Right), dir.filePath("R1"));
    Log log(controller);
    QVERIFY(syncAll(controller));
    QVERIFY2(log.has(QStringLiteral("Success: 1, failed: 0")), qPrintable(log.lines.join('\n')));
    QCOMPARE(treeState(dir.filePath("R1")), QStringList{"a.txt=a"});
    QCOMPARE(treeState(dir.filePath("R2")), QStringList());
}

// What the analysis listed at a target must still be there as listed when its step runs: a file
// that became a folder, or a folder a link is to replace that was written into (with all it
// holds), stays, and the step says why.
void FolderSyncControllerTest::aTargetThatIsNoLongerAsAnalysedIsKept_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("change"); // made below R after the analysis
    QTest::addColumn<QString>("reason");     // empty: every step succeeds
    QTest::addColumn<QStringList>("right");

    const QStringList linkOverFile{"outside.txt=o", "L/a->../outside.txt", "R/a=old"};
    const QStringList linkOverFolder{"outside/p.txt=p", "L/d->../outside", "R/d/f.txt=f"};
    QTest::newRow("a link replaces a file as analysed") << linkOverFile << QStringList() << QString()
                                                        << QStringList{"a->../outside.txt"};
    QTest::newRow("a link replaces a file that became a folder")
        << linkOverFile << QStringList{"a/new.txt=n"} << "The target changed since the analysis."
        << QStringList{"a/", "a/new.txt=n"};
    QTest::newRow("a file replaces a file that became a folder")
        << QStringList{"L/a=new@5000", "R/a=old"} << QStringList{"a/new.txt=n"}
        << "The target changed since the analysis." << QStringList{"a/", "a/new.txt=n"};
    QTest::newRow("a link replaces a folder as analysed") << linkOverFolder << QStringList() << QString()
                                                          << QStringList{"d->../outside"};
    // The folder is checked whole first: its listed file does not go before the dot-named one is met.
    QTest::newRow("a link does not replace a folder holding a dot-named entry")
        << linkOverFolder + QStringList{"R/d/.h=h"} << QStringList()
        << "It holds entries the analysis did not list, which were kept." << QStringList{"d/", "d/.h=h", "d/f.txt=f"};
    QTest::newRow("a link replaces a folder written into since")
        << linkOverFolder << QStringList{"d/late.txt=l"}
        << "It holds entries the analysis did not list, which were kept."
        << QStringList{"d/", "d/f.txt=f", "d/late.txt=l"};
}

void FolderSyncControllerTest::aTargetThatIsNoLongerAsAnalysedIsKept()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, change);
    QFETCH(QString, reason);
    QFETCH(QStringList, right);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), tree));
    FolderSyncController controller;
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    for (const QString& line : std::as_const(change)) {
        const QString first = dir.filePath("R/") + line.left(line.indexOf(QLatin1Char('/')));
        if (QFileInfo(first).isFile())
            QVERIFY(QFile::remove(first));
    }
    QVERIFY(buildTree(dir.filePath("R"), change));
    Log log(controller);
    QVERIFY(syncAll(controller));
    if (reason.isEmpty())
        QVERIFY2(log.has(QStringLiteral(", failed: 0")), qPrintable(log.lines.join('\n')));
    else
        QVERIFY2(log.lines.contains(QStringLiteral("      ") + reason), qPrintable(log.lines.join('\n')));
    QCOMPARE(byteTreeState(dir.filePath("R")), right);
}

// A root is reached through its name's own bytes: one that is not UTF-8 is analysed and synced,
// and one that is missing is named readably.
void FolderSyncControllerTest::rootsNamedInBytesThatAreNotUtf8_data()
{
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QString>("said"); // empty: the analysis and the sync go through
    QTest::newRow("there") << QByteArray("R\xE9") << QString();
    QTest::newRow("missing") << QByteArray("gone\xFF") << "Right folder does not exist: ";
}

void FolderSyncControllerTest::rootsNamedInBytesThatAreNotUtf8()
{
    QFETCH(QByteArray, right);
    QFETCH(QString, said);

    QTemporaryDir dir;
    const QByteArray base = fileSystemBytes(dir.path());
    QVERIFY(buildByteTree(base, {"L/a.txt=a", "R\xE9/"}));
    const QString rightRoot = fileSystemString(base + '/' + right);
    // QTemporaryDir cannot remove what it cannot name.
    const auto removeAll = qScopeGuard([&dir] { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}); });
    FolderSyncController controller;
    Log log(controller);
    if (!said.isEmpty()) {
        PerSide<QString> roots;
        roots[Side::Left] = dir.filePath("L");
        roots[Side::Right] = rightRoot;
        controller.analyse(roots);
        QCOMPARE(log.lines, QStringList{said + readableFileSystemName(rightRoot)});
        return;
    }
    QVERIFY2(analyse(controller, dir.filePath("L"), rightRoot), qPrintable(log.lines.join('\n')));
    QVERIFY(syncAll(controller));
    QVERIFY2(log.has(QStringLiteral("Success: 1, failed: 0")), qPrintable(log.lines.join('\n')));
    QCOMPARE(byteTreeState(rightRoot), QStringList{"a.txt=a"});
}

void FolderSyncControllerTest::theQuestionAndTheClosingLineCountWhatTheRunDoes_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("closing");
    const QStringList files{"L/a.txt=a", "L/b.txt=b", "R/c.txt=c"};
    QTest::newRow("left to right: copies and deletions")
        << int(SyncDirection::LeftToRight) << files << "Copies to the right: 2, copies to the left: 0, deletions: 1."
        << "Sync complete. Success: 3, failed: 0";
    // "kind" is a file on the left and a folder on the right.
    QTest::newRow("update newer: copies both ways, a conflict left alone")
        << int(SyncDirection::UpdateNewer) << files + QStringList{"L/kind=file", "R/kind/in.txt=i"}
        << "Copies to the right: 2, copies to the left: 1, deletions: 0.\n1 conflict is left alone."
        << "Sync complete. Success: 3, failed: 0, conflicts left alone: 1";
}

// The question before a run counts the copies to each side and the deletions, and the conflicts
// a two-way sync leaves alone, which the closing line counts too.
void FolderSyncControllerTest::theQuestionAndTheClosingLineCountWhatTheRunDoes()
{
    QFETCH(int, direction);
    QFETCH(QStringList, tree);
    QFETCH(QString, question);
    QFETCH(QString, closing);
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), tree));
    FolderSyncController controller;
    controller.setDirection(SyncDirection(direction));
    QVERIFY(analyse(controller, dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(controller.runQuestion().countsText(), question);
    Log log(controller);
    QVERIFY(syncAll(controller));
    QCOMPARE(log.lines.constLast(), closing);
}

QTEST_GUILESS_MAIN(FolderSyncControllerTest)
#include "tst_foldersynccontroller.moc"
