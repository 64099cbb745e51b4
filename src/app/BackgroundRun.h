#pragma once

#include "app/CancelFlag.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>
#include <utility>
#include <vector>

// The background runs of one tool: each run gets a thread of its own, a fresh cancel flag and a
// generation number. Its result travels back by value in a queued call on the tool's thread and
// is dropped when the tool is gone or a newer run (or a cancel) has made it stale.
//
// Keep a BackgroundRun as a member of the QObject passed to start(): its destructor cancels and
// waits for every thread before that object dies, so a worker never posts to a dead receiver.
class BackgroundRun
{
public:
    BackgroundRun() = default;
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    ~BackgroundRun() { stopAndWait(); }

    // Runs `work(const CancelFlag&)` on a new thread and hands its result to `deliver(result)` on
    // `context`'s thread, unless the run is stale by then. An earlier run still going is
    // cancelled; its result will be stale. Returns the new run's generation.
    template <typename Work, typename Deliver>
    quint64 start(QObject* context, Work work, Deliver deliver)
    {
        cancel();
        forgetFinishedThreads();
        auto flag = std::make_shared<CancelFlag>(false);
        m_cancel = flag;
        const quint64 generation = ++m_generation;
        m_running = true;
        QThread* thread = QThread::create([this, context, flag, generation, work, deliver]() {
            auto result = work(*flag);
            QMetaObject::invokeMethod(
                context,
                [this, generation, deliver, result]() {
                    if (generation != m_generation)
                        return;
                    m_running = false;
                    deliver(result);
                },
                Qt::QueuedConnection);
        });
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        m_threads.emplace_back(thread);
        thread->start();
        return generation;
    }

    // Raises the current run's flag and makes its result stale.
    void cancel()
    {
        if (m_cancel)
            m_cancel->store(true);
        if (m_running)
            ++m_generation;
        m_running = false;
    }

    bool isRunning() const { return m_running; }
    quint64 generation() const { return m_generation; }

    void stopAndWait()
    {
        cancel();
        for (const QPointer<QThread>& thread : m_threads) {
            if (thread) {
                thread->wait();
                delete thread.data();
            }
        }
        m_threads.clear();
    }

private:
    void forgetFinishedThreads()
    {
        std::vector<QPointer<QThread>> live;
        for (const QPointer<QThread>& thread : m_threads) {
            if (thread)
                live.push_back(thread);
        }
        m_threads.swap(live);
    }

    std::vector<QPointer<QThread>> m_threads;
    std::shared_ptr<CancelFlag> m_cancel;
    quint64 m_generation = 0;
    bool m_running = false;
};
