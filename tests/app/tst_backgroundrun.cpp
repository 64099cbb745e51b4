/*
 * Tests background runs through a small owner object. Its startCounting sends a value to a worker,
 * and the callback for the result appends it to a list and emits a signal the tests wait for. An
 * optional gate holds the worker back, so that a test can start a newer run, cancel or delete the
 * owner meanwhile.
 */
#include "app/BackgroundRun.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

// A stand-in for a tool: it owns its runs and records what reaches it.
class FakeTool : public QObject
{
    Q_OBJECT
public:
    BackgroundRun run;
    QList<int> delivered;

    quint64 startCounting(int value, std::shared_ptr<std::atomic_bool> gate = {})
    {
        return run.start(
            this,
            [value, gate](const CancelFlag& cancel) {
                // No test here opens its gate, so a held worker leaves this loop only through the
                // cancel flag.
                while (gate && !gate->load() && !cancel.load())
                    QThread::msleep(1);
                // The sign tells a cancelled run apart: were the result of cancelled run 1
                // delivered, the list would show -1.
                return cancel.load() ? -value : value;
            },
            [this](int result) {
                delivered << result;
                emit finished();
            });
    }
signals:
    void finished();
};

class TestBackgroundRun : public QObject
{
    Q_OBJECT

private slots:
    void deliversOnTheOwnersThread()
    {
        FakeTool tool;
        QSignalSpy spy(&tool, &FakeTool::finished);
        QCOMPARE(tool.startCounting(5), quint64(1));
        QVERIFY(tool.run.isRunning());
        QVERIFY(spy.wait(5000));
        QCOMPARE(tool.delivered, QList<int>{5});
        QVERIFY(!tool.run.isRunning());
    }

    void aNewerRunMakesTheOldOneStale()
    {
        FakeTool tool;
        auto gate = std::make_shared<std::atomic_bool>(false);
        tool.startCounting(1, gate);
        tool.startCounting(2);
        QSignalSpy spy(&tool, &FakeTool::finished);
        QVERIFY(spy.wait(5000));
        // Leaves time for a late result of the first run to arrive before the list is compared.
        QTest::qWait(50);
        QCOMPARE(tool.delivered, QList<int>{2});
    }

    void cancelRaisesTheFlagAndDropsTheResult()
    {
        FakeTool tool;
        auto gate = std::make_shared<std::atomic_bool>(false);
        tool.startCounting(3, gate);
        tool.run.cancel();
        QVERIFY(!tool.run.isRunning());
        // Once the worker has ended, the pending events are handled; without both steps an empty
        // list would prove nothing.
        tool.run.stopAndWait();
        QCoreApplication::processEvents();
        QVERIFY(tool.delivered.isEmpty());
    }

    void destroyingTheToolWaitsAndDeliversNothing()
    {
        auto gate = std::make_shared<std::atomic_bool>(false);
        auto* tool = new FakeTool;
        tool->startCounting(4, gate);
        delete tool; // cancels, waits for the thread, then drops the pending call
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundRun)
#include "tst_backgroundrun.moc"
