/*
 * Starts, cancels and waits for worker threads, and relays their progress to the GUI thread.
 * Cancelling moves the shared generation on, so calls already queued for an older run find a
 * mismatch and do nothing. Launching prunes the thread list that stopping later walks.
 */
#include "core/BackgroundRun.h"

#include <QDeadlineTimer>

void BackgroundRun::requestCancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

void BackgroundRun::cancel()
{
    requestCancel();
    // With no run current, no delivery is pending that could still match, so the number can stay.
    if (m_state->running)
        ++m_state->generation;
    m_state->running = false;
}

void BackgroundRun::stopAndWait()
{
    cancel();
    // One deadline covers all threads: at 30000 ms, two stuck threads hold the caller 30 seconds,
    // not 60.
    const QDeadlineTimer deadline(m_stopWaitMs);
    for (const QPointer<QThread>& thread : m_threads) {
        // A thread that ended has queued its own deletion; deleting it now cancels that.
        if (thread && thread->wait(deadline))
            delete thread.data();
    }
    m_threads.clear();
}

void BackgroundRun::launch(QThread* thread)
{
    std::vector<QPointer<QThread>> live;
    // A guarded pointer turns null once its thread is deleted; dropping those keeps the list from
    // growing with each run.
    for (const QPointer<QThread>& kept : m_threads) {
        if (kept)
            live.push_back(kept);
    }
    m_threads.swap(live);
    // Counted from before it starts to its very end, on its own thread (a direct call): its result
    // is posted by then.
    ++s_threadsGoing;
    QObject::connect(thread, &QThread::finished, thread, [] { --s_threadsGoing; }, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threads.emplace_back(thread);
    thread->start();
}

RunProgress::Sink BackgroundRun::progressSink(const QPointer<QObject>& tool, quint64 generation,
                                              std::function<void(int)> showProgress) const
{
    if (!showProgress)
        return {};
    // Shared, so queuing a percent copies a pointer and not the function with its captures.
    auto show = std::make_shared<const std::function<void(int)>>(std::move(showProgress));
    return [state = m_state, tool, generation, show](int percent) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [state, tool, generation, show, percent] {
                if (state->generation == generation && state->running && tool)
                    (*show)(percent);
            },
            Qt::QueuedConnection);
    };
}
