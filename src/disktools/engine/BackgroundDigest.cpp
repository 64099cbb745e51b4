/*
 * Passes blocks one at a time from a caller to a worker thread that hashes them. add() sets m_busy
 * and the worker clears it, and one condition variable wakes both ends. wait() must come between
 * two add() calls, or the second would replace the block in hand.
 */
#include "disktools/engine/BackgroundDigest.h"

#include "core/Concurrently.h"

BackgroundDigest::BackgroundDigest(StreamHash* hash) : m_hash(hash)
{
    m_running = startThread(m_thread, [this] { run(); });
}

BackgroundDigest::~BackgroundDigest()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_running)
        m_thread.join();
}

void BackgroundDigest::add(const char* data, qint64 count)
{
    if (!m_running) {
        m_hash->addData(data, count);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_data = data;
        m_count = count;
        m_busy = true;
    }
    m_wake.notify_all();
}

void BackgroundDigest::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_busy; });
}

void BackgroundDigest::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_busy || m_stop; });
        // Stopping counts only when no block is pending, so one added just before destruction is
        // still hashed.
        if (!m_busy)
            return;
        lock.unlock();
        m_hash->addData(m_data, m_count);
        lock.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}
