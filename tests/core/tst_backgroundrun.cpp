#include "core/BackgroundRun.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// Opened by the test; a run waits at it.
using Gate = std::shared_ptr<std::atomic_bool>;

Gate closedGate()
{
    return std::make_shared<std::atomic_bool>(false);
}

// What reached the tools; it outlives them, so a delivery to a gone tool would show here.
using Log = std::shared_ptr<QList<int>>;

// The work of every run here: waits at the gate (and, unless told to ignore it, for the cancel
// flag), then returns its value, negated when the flag was raised.
auto counting(int value, Gate gate, bool heedCancel = true,
              std::shared_ptr<std::atomic<QThread*>> thread = {})
{
    return [value, gate, heedCancel, thread](const CancelFlag& cancel) {
        if (thread)
            thread->store(QThread::currentThread());
        while (gate && !gate->load() && !(heedCancel && cancel.load()))
            QThread::msleep(1);
        return cancel.load() ? -value : value;
    };
}

} // namespace

// A stand-in for a tool: it owns its runs and records what reaches it.
class FakeTool : public QObject
{
    Q_OBJECT
public:
    explicit FakeTool(Log log = std::make_shared<QList<int>>(), int stopWaitMs = BackgroundRun::kStopWaitMs)
        : log(std::move(log)), run(stopWaitMs)
    {
    }

    Log log;
    BackgroundRun run;
    Qt::HANDLE deliveredOn = nullptr;

    template <typename Work>
    quint64 startRun(Work work)
    {
        return run.start(this, work, [this, log = log](int result) {
            *log << result;
            deliveredOn = QThread::currentThreadId();
            emit finished();
        });
    }
    quint64 startCounting(int value, Gate gate = {}) { return startRun(counting(value, gate)); }

signals:
    void finished();
};

class TestBackgroundRun : public QObject
{
    Q_OBJECT

private slots:
    void deliversOnTheGuiThread()
    {
        FakeTool tool;
        QSignalSpy spy(&tool, &FakeTool::finished);
        QCOMPARE(tool.startCounting(5), quint64(1));
        QCOMPARE(tool.run.generation(), quint64(1));
        QVERIFY(tool.run.isRunning());
        QVERIFY(spy.wait(5000));
        QCOMPARE(*tool.log, QList<int>{5});
        QCOMPARE(tool.deliveredOn, QThread::currentThreadId());
        QVERIFY(!tool.run.isRunning());
    }

    void aNewerRunMakesTheOldOneStale()
    {
        FakeTool tool;
        const Gate gate = closedGate();
        const quint64 first = tool.startCounting(1, gate);
        const quint64 second = tool.startCounting(2);
        QVERIFY(second > first);
        QSignalSpy spy(&tool, &FakeTool::finished);
        QVERIFY(spy.wait(5000));
        tool.run.stopAndWait(); // the first run saw its flag and posted; let that arrive too
        QCoreApplication::processEvents();
        QCOMPARE(*tool.log, QList<int>{2});
    }

    // The user's cancel: the run ends through its own outcome, which says it was cancelled.
    void requestCancelStillDeliversTheRunsOutcome()
    {
        FakeTool tool;
        QSignalSpy spy(&tool, &FakeTool::finished);
        const quint64 generation = tool.startCounting(3, closedGate());
        QVERIFY(!tool.run.cancelRequested());
        tool.run.requestCancel();
        QVERIFY(tool.run.cancelRequested());
        QVERIFY(tool.run.isRunning());
        QCOMPARE(tool.run.generation(), generation);
        QVERIFY(spy.wait(5000));
        QCOMPARE(*tool.log, QList<int>{-3});
        QVERIFY(!tool.run.isRunning());
    }

    void cancelRaisesTheFlagAndDropsTheResult()
    {
        FakeTool tool;
        tool.startCounting(3, closedGate()); // ends only when its flag is raised
        tool.run.cancel();
        QVERIFY(!tool.run.isRunning());
        tool.run.stopAndWait();
        QCoreApplication::processEvents();
        QVERIFY(tool.log->isEmpty());
        QVERIFY(!tool.run.isRunning());

        QVERIFY(tool.run.cancelRequested());

        // A run started after it is delivered as usual, its own flag down.
        QSignalSpy spy(&tool, &FakeTool::finished);
        tool.startCounting(4);
        QVERIFY(!tool.run.cancelRequested());
        QVERIFY(spy.wait(5000));
        QCOMPARE(*tool.log, QList<int>{4});
    }

    // The run outlives the object it delivers to: nothing is delivered, and the run ends.
    void aGoneContextGetsNothing()
    {
        BackgroundRun run;
        auto log = std::make_shared<QList<int>>();
        const Gate gate = closedGate();
        auto* context = new QObject;
        run.start(context, counting(6, gate), [log](int result) { *log << result; });
        delete context;
        gate->store(true);
        QTRY_VERIFY_WITH_TIMEOUT(!run.isRunning(), 5000);
        QVERIFY(log->isEmpty());
    }

    void destroyingTheToolWaitsAndDeliversNothing()
    {
        auto log = std::make_shared<QList<int>>();
        auto* tool = new FakeTool(log);
        auto started = std::make_shared<std::atomic<QThread*>>(nullptr);
        tool->startRun(counting(4, closedGate(), true, started));
        QTRY_VERIFY_WITH_TIMEOUT(started->load() != nullptr, 5000);
        const QPointer<QThread> thread = started->load();
        delete tool; // cancels, waits for the thread, then drops the pending call
        QVERIFY(!thread || thread->isFinished());
        // The thread has ended, so whatever it posted waits in the queue: handing the queue out
        // now delivers it, were there anything to deliver.
        QCoreApplication::sendPostedEvents();
        QVERIFY(log->isEmpty());
    }

    // A run that does not look at its flag keeps going after its tool has closed: the tool does
    // not wait for it beyond its stop wait, the thread deletes itself when it ends and its
    // result reaches no one.
    void aWorkerOutlivingItsToolIsHarmless_data()
    {
        QTest::addColumn<int>("stopWaitMs");
        QTest::newRow("a short stop wait") << 20;
        QTest::newRow("no stop wait") << int(BackgroundRun::kNoStopWait);
    }

    void aWorkerOutlivingItsToolIsHarmless()
    {
        QFETCH(int, stopWaitMs);
        auto log = std::make_shared<QList<int>>();
        auto* tool = new FakeTool(log, stopWaitMs);
        const Gate gate = closedGate();
        auto started = std::make_shared<std::atomic<QThread*>>(nullptr);
        tool->startRun(counting(7, gate, false, started));
        QTRY_VERIFY_WITH_TIMEOUT(started->load() != nullptr, 5000);
        const QPointer<QThread> thread = started->load();

        // The gate is still closed: had closing waited for the thread, it would not return here.
        delete tool;
        QVERIFY(thread);
        QVERIFY(thread->isRunning());

        gate->store(true);
        QTRY_VERIFY_WITH_TIMEOUT(!thread, 5000);
        // The thread is gone, so its result was posted before: the queue handed out holds it.
        QCoreApplication::sendPostedEvents();
        QVERIFY(log->isEmpty());
    }

    // A run's thread counts as going from its start until its result is posted, stale or not: once
    // none is going, the queue holds all that will ever come.
    void threadsGoingLastsUntilTheResultIsPosted_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("a current run's result is queued by then") << false;
        QTest::newRow("a cancelled run counts until its thread ends") << true;
    }

    void threadsGoingLastsUntilTheResultIsPosted()
    {
        QFETCH(bool, cancelled);
        QTRY_COMPARE_WITH_TIMEOUT(BackgroundRun::threadsGoing(), 0, 30000);
        FakeTool tool;
        const Gate gate = closedGate();
        auto working = std::make_shared<std::atomic<QThread*>>(nullptr);
        tool.startRun(counting(8, gate, false, working));
        QCOMPARE(BackgroundRun::threadsGoing(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(working->load() != nullptr, 30000);
        QCOMPARE(BackgroundRun::threadsGoing(), 1);
        if (cancelled)
            tool.run.cancel();
        gate->store(true);
        // Without handing out the queue, so that what the thread posted is still in it.
        const QDeadlineTimer deadline(30000);
        while (BackgroundRun::threadsGoing() > 0 && !deadline.hasExpired())
            QThread::msleep(1);
        QCOMPARE(BackgroundRun::threadsGoing(), 0);
        QVERIFY(tool.log->isEmpty());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(*tool.log, cancelled ? QList<int>{} : QList<int>{8});
    }

    // What a run tells of its progress reaches the tool on the GUI thread, in order and before
    // the result; once the run is stale, nothing of it arrives.
    void progressArrivesBeforeTheResult_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("a current run shows its progress, then its result") << false;
        QTest::newRow("a cancelled run shows nothing more") << true;
    }

    void progressArrivesBeforeTheResult()
    {
        QFETCH(bool, cancelled);
        BackgroundRun run;
        QObject tool;
        auto log = std::make_shared<QStringList>();
        const Gate reported = closedGate();
        const Gate gate = closedGate();
        run.startWithProgress(
            &tool,
            [reported, gate](const CancelFlag&, RunProgress& progress) {
                progress.report(0, 4);
                reported->store(true);
                while (!gate->load())
                    QThread::msleep(1);
                // Past the quiet interval after the first report, so this one is passed on.
                QThread::msleep(RunProgress::kMinIntervalMs + 10);
                progress.report(4, 4);
                return 7;
            },
            [log](int result) { *log << QStringLiteral("result %1").arg(result); },
            [log](int percent) {
                QVERIFY(QThread::currentThread() == qApp->thread());
                *log << QStringLiteral("%1%").arg(percent);
            });
        QTRY_COMPARE_WITH_TIMEOUT(*log, QStringList{"0%"}, 5000);
        if (cancelled)
            run.cancel();
        gate->store(true);
        QTRY_VERIFY_WITH_TIMEOUT(!run.isRunning(), 5000);
        run.stopAndWait();
        QCoreApplication::processEvents();
        if (cancelled) {
            QCOMPARE(*log, QStringList{"0%"});
            return;
        }
        QCOMPARE(*log, (QStringList{"0%", "100%", "result 7"}));
    }

    // Reports become whole percents of the run; several steps share one scale; a percent
    // already shown is not shown again.
    void progressPercents_data()
    {
        QTest::addColumn<qint64>("stepStart");
        QTest::addColumn<qint64>("overallTotal"); // 0: the step is the whole run
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<int>>("shown");

        QTest::newRow("a fraction truncates") << 0LL << 0LL << 999LL << 1000LL << QList<int>{99};
        QTest::newRow("the whole of 128 GiB") << 0LL << 0LL << (128LL << 30) << (128LL << 30) << QList<int>{100};
        QTest::newRow("a second step counts on") << 300LL << 400LL << 50LL << 100LL << QList<int>{87};
        QTest::newRow("nothing to count shows nothing") << 0LL << 0LL << 0LL << 0LL << QList<int>{};
        QTest::newRow("more than the total is all of it") << 0LL << 0LL << 12LL << 10LL << QList<int>{100};
    }

    void progressPercents()
    {
        QFETCH(qint64, stepStart);
        QFETCH(qint64, overallTotal);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(QList<int>, shown);

        QList<int> seen;
        RunProgress progress([&seen](int percent) { seen << percent; });
        if (overallTotal > 0)
            progress.setStep(stepStart, overallTotal);
        progress.report(done, total);
        progress.report(done, total);
        QCOMPARE(seen, shown);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundRun)
#include "tst_backgroundrun.moc"
