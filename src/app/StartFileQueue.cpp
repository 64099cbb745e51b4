/*
 * Unqueues the oldest start before running it; an empty queue clears m_busy.
 */
#include "app/StartFileQueue.h"

void StartFileQueue::startNext()
{
    m_busy = !m_waiting.empty();
    if (!m_busy)
        return;
    const std::function<void()> start = std::move(m_waiting.front());
    m_waiting.pop_front();
    start();
}
