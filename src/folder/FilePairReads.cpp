#include "folder/FilePairReads.h"

#include "core/Concurrently.h"
#include "folder/FileCompare.h"

#include <algorithm>

namespace {

qint64 pairBytes(const ListedEntry& left, const ListedEntry& right)
{
    return left.size + right.size;
}

} // namespace

FilePairReads::FilePairReads(CompareMethod method, int toleranceSec, const CancelFlag* cancel, RunCounts* counts)
    : m_method(method), m_toleranceSec(toleranceSec), m_cancel(cancel), m_counts(counts)
{
}

FilePairReads::~FilePairReads()
{
    {
        const std::lock_guard lock(m_mutex);
        m_noMore = true;
        m_queue.clear();
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

FolderItemStatus FilePairReads::compare(int row, const ListedEntry& left, const ListedEntry& right)
{
    if (!readsContents(left, right, m_method, m_toleranceSec))
        return fileCompareStatus(left, right, m_method, m_cancel, m_toleranceSec);
    m_pairs.push_back(Pair{row, left, right, std::nullopt, {}});
    countBytes(m_counts, 0, pairBytes(left, right));
    return FolderItemStatus::Same;
}

void FilePairReads::handOver()
{
    if (m_handedOver == m_pairs.size())
        return;
    {
        const std::lock_guard lock(m_mutex);
        for (; m_handedOver < m_pairs.size(); ++m_handedOver)
            m_queue.push_back(&m_pairs[m_handedOver]);
    }
    // As many threads as there are cores to spare and pairs to read, each with its own blocks:
    // once they run, a hand-over costs a wake-up, not a thread start and fresh buffers.
    const std::size_t wanted = std::min(pieceCountFor(kMaxPieces, 1), m_handedOver);
    while (m_threads.size() < wanted) {
        std::thread thread;
        if (!startThread(thread, [this] { read(); }))
            break;
        m_threads.push_back(std::move(thread));
    }
    m_queued.notify_all();
}

void FilePairReads::readPair(Pair& pair) const
{
    if (isCancelled(m_cancel))
        return;
    pair.status = fileCompareStatus(pair.left, pair.right, m_method, m_cancel, m_toleranceSec, &pair.failure);
    countEntries(m_counts, 1, 0);
    countBytes(m_counts, pairBytes(pair.left, pair.right), 0);
    // Only the verdict is asked for later: a content compare keeps a pair for nearly every file
    // of the tree, and their names and paths would otherwise stay until the last one is read.
    pair.left = ListedEntry();
    pair.right = ListedEntry();
}

void FilePairReads::read()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_noMore || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        Pair* const pair = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        readPair(*pair);
        lock.lock();
    }
}

void FilePairReads::waitForAll()
{
    handOver();
    {
        const std::lock_guard lock(m_mutex);
        m_noMore = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    // Without a thread to read on, the pairs are read here.
    for (Pair* pair : m_queue)
        readPair(*pair);
    m_queue.clear();
}
