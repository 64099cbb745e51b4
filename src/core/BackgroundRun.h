#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The background runs of one tool: each run gets a thread of its own, a fresh cancel flag and a
// generation number. Its result travels back by value in a queued call and is handed to the tool
// on the GUI thread, unless the tool is gone or a newer run (or cancel()) has made it stale.
//
// Two ways to stop a run: requestCancel() raises its flag and keeps it current, so the run's own
// outcome (which says it was cancelled) still arrives and ends it; cancel() raises the flag and
// drops whatever the run will deliver, for starting over or closing.
//
// The queued call goes to the application object, never to the tool: a worker must not post to
// an object that the GUI thread may be destroying at that moment. The tool is checked through a
// guarded pointer where it lives, on the GUI thread. So a worker may outlive its tool (and this
// object) safely; its result is then dropped.
//
// Use it from the GUI thread only, typically as a member of the tool passed to start(). The work
// must capture values only, never the tool: it may still be running after the tool is gone.
class BackgroundRun
{
public:
    // Closing a tool waits this long for its runs. Engines poll their flag often, so a run stops
    // within moments; a step that cannot look at it (one huge read or diff) would otherwise hold
    // the window open without end. A thread still going after that finishes on its own.
    static constexpr int kStopWaitMs = 30000;
    // For a tool whose window must never wait on closing: its runs are cancelled and left to
    // end on their own, their results dropped. Their work sees its flag within moments anyway.
    static constexpr int kNoStopWait = 0;

    explicit BackgroundRun(int stopWaitMs = kStopWaitMs) : m_stopWaitMs(stopWaitMs) { }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    ~BackgroundRun() { stopAndWait(); }

    // Runs `work(const CancelFlag&)` on a new thread and hands its result to `deliver(result)` on
    // the GUI thread while `context` exists and the run is current. An earlier run still going is
    // cancelled (its result will be stale). Returns the new run's generation.
    template <typename Work, typename Deliver>
    quint64 start(QObject* context, Work work, Deliver deliver)
    {
        return startWithProgress(
            context, [work = std::move(work)](const CancelFlag& cancel, RunProgress&) { return work(cancel); },
            std::move(deliver), std::function<void(int)>());
    }

    // As start(), for work that tells how far it has come: it runs as
    // `work(const CancelFlag&, RunProgress&)`, and each percent it reaches is handed to
    // `showProgress(percent)` on the GUI thread in a queued call of its own, under the same rule as
    // the result (the context exists, the run is current and not yet delivered). The calls come in
    // the order they were made, so none arrives after the result.
    template <typename Work, typename Deliver>
    quint64 startWithProgress(QObject* context, Work work, Deliver deliver, std::function<void(int)> showProgress)
    {
        cancel();
        auto flag = std::make_shared<CancelFlag>(false);
        m_cancel = flag;
        const quint64 generation = ++m_state->generation;
        m_state->running = true;
        const QPointer<QObject> tool(context);
        RunProgress progress(progressSink(tool, generation, std::move(showProgress)));
        launch(QThread::create([state = m_state, tool, flag, generation, progress = std::move(progress),
                                work = std::move(work), deliver = std::move(deliver)]() mutable {
            auto result = work(std::as_const(*flag), progress);
            QCoreApplication* application = QCoreApplication::instance();
            if (!application)
                return;
            QMetaObject::invokeMethod(
                application,
                [state, tool, generation, deliver = std::move(deliver), result = std::move(result)]() mutable {
                    if (state->generation != generation)
                        return;
                    state->running = false;
                    if (tool)
                        deliver(std::move(result));
                },
                Qt::QueuedConnection);
        }));
        return generation;
    }

    // Raises the current run's flag. The run stays current: its outcome is still delivered, and
    // isRunning() stays true until it is.
    void requestCancel();

    // Raises the current run's flag and makes its result stale; isRunning() is false at once.
    void cancel();

    // Cancels, then waits up to the stop wait for every thread still going. Threads that do not
    // end in time are left to finish and delete themselves; their results are dropped.
    void stopAndWait();

    bool isRunning() const { return m_state->running; }
    // Whether the latest run's flag is raised, by requestCancel() or cancel(); a new run starts
    // with its own flag down.
    bool cancelRequested() const { return m_cancel && m_cancel->load(); }
    // The thread of the latest run while it exists (it deletes itself when it ends); for a caller
    // that must see a run end after its tool has gone.
    QThread* latestThread() const { return m_threads.empty() ? nullptr : m_threads.back().data(); }
    quint64 generation() const { return m_state->generation; }

    // How many threads of all runs, of every tool, are still going, stale ones included. A thread
    // counts until its result is posted (or dropped), so once this is 0 nothing more can come but
    // what is already queued; for a caller that must know no late result is on its way.
    static int threadsGoing() { return s_threadsGoing.load(); }

private:
    // What a delivery in flight needs of this object; shared so that it outlives it. Touched on
    // the GUI thread only.
    struct State
    {
        quint64 generation = 0;
        bool running = false;
    };

    // Keeps the thread until it ends (it then deletes itself) and starts it.
    void launch(QThread* thread);
    // What the work's RunProgress passes each percent to: a queued call to showProgress. Empty
    // when nobody shows progress.
    RunProgress::Sink progressSink(const QPointer<QObject>& tool, quint64 generation,
                                   std::function<void(int)> showProgress) const;

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::shared_ptr<CancelFlag> m_cancel;
    std::vector<QPointer<QThread>> m_threads;
    int m_stopWaitMs;
    static inline std::atomic<int> s_threadsGoing{0};
};
