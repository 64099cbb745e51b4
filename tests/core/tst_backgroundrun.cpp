#include "core/BackgroundRun.h"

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
        tool.run.requestCancel();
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

        // A run started after it is delivered as usual.
        QSignalSpy spy(&tool, &FakeTool::finished);
        tool.startCounting(4);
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
        tool->startCounting(4, closedGate());
        delete tool; // cancels, waits for the thread, then drops the pending call
        QTest::qWait(20);
        QVERIFY(log->isEmpty());
    }

    // A run that does not look at its flag keeps going after its tool has closed: the tool does
    // not wait for it beyond its stop wait, the thread deletes itself when it ends and its
    // result reaches no one.
    void aWorkerOutlivingItsToolIsHarmless()
    {
        auto log = std::make_shared<QList<int>>();
        auto* tool = new FakeTool(log, 20);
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
        QTest::qWait(20);
        QVERIFY(log->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundRun)
#include "tst_backgroundrun.moc"
