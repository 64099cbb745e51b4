#include "folder/FolderPrefetch.h"

#include <QThread>

#include <algorithm>

namespace {

// Threads that list at once: beyond this the file system's own locks, not the processor, set
// the pace.
constexpr int kMaxListingThreads = 4;
// Listings held ahead of the walk: enough to keep the threads busy on wide trees without holding
// a large part of a huge tree in memory.
constexpr int kMaxRequested = 2048;

} // namespace

// One requested listing; guarded by the owner's mutex.
struct FolderPrefetch::Listing {
    QString path;
    bool claimed = false; // a thread, or the walk itself, is listing it
    bool done = false;
    bool listed = false;
    QList<ListedEntry> entries;
    FolderIdentity identity;
};

FolderPrefetch::FolderPrefetch(const CancelFlag* cancel) : m_cancel(cancel)
{
}

FolderPrefetch::~FolderPrefetch()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void FolderPrefetch::request(const QString& path, int depth)
{
    if (path.isEmpty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        if (m_requested.size() >= kMaxRequested || m_requested.contains(path))
            return;
        auto listing = std::make_shared<Listing>();
        listing->path = path;
        m_requested.insert(path, listing);
        m_queue.emplace(depth, std::move(listing));
        const int wanted = std::clamp(QThread::idealThreadCount(), 1, kMaxListingThreads);
        if (int(m_threads.size()) < wanted)
            m_threads.emplace_back(&FolderPrefetch::work, this);
    }
    m_queued.notify_one();
}

void FolderPrefetch::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const std::shared_ptr<Listing> listing = m_queue.begin()->second;
        m_queue.erase(m_queue.begin());
        if (listing->claimed)
            continue; // the walk got there first
        listing->claimed = true;
        lock.unlock();
        QList<ListedEntry> entries;
        FolderIdentity identity;
        const bool listed =
            !isCancelled(m_cancel) && listFolder(listing->path, &entries, &identity);
        lock.lock();
        listing->entries = std::move(entries);
        listing->identity = identity;
        listing->listed = listed;
        listing->done = true;
        m_listed.notify_all();
    }
}

bool FolderPrefetch::take(const QString& path, QList<ListedEntry>* entries,
                          FolderIdentity* identity)
{
    std::unique_lock lock(m_mutex);
    const std::shared_ptr<Listing> listing = m_requested.take(path);
    // Not requested, or still queued behind others: list it here rather than wait.
    if (!listing || !listing->claimed) {
        if (listing)
            listing->claimed = true;
        lock.unlock();
        return listFolder(path, entries, identity);
    }
    m_listed.wait(lock, [&listing] { return listing->done; });
    *entries = std::move(listing->entries);
    if (identity)
        *identity = listing->identity;
    return listing->listed;
}
