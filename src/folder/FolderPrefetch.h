#pragma once

#include "core/CancelFlag.h"
#include "folder/FolderListing.h"

#include <QHash>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Lists folders ahead of a walk on a few threads of its own. Listing is almost all waiting on
// the file system's metadata calls, which run side by side; the walk itself stays one ordered
// pass, so its rows do not depend on which listing finished first.
class FolderPrefetch
{
public:
    explicit FolderPrefetch(const CancelFlag* cancel);
    // Drops the listings not started and waits for the running ones.
    ~FolderPrefetch();
    FolderPrefetch(const FolderPrefetch&) = delete;
    FolderPrefetch& operator=(const FolderPrefetch&) = delete;

    // The walk will want this folder soon. A walk that goes depth first wants deeper folders
    // sooner, so they are listed first.
    void request(const QString& path, int depth);
    // listFolder of the path: the prefetched listing when there is one, else listed now.
    bool take(const QString& path, QList<ListedEntry>* entries, FolderIdentity* identity);

private:
    struct Listing;
    void work();

    const CancelFlag* m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_listed;
    QHash<QString, std::shared_ptr<Listing>> m_requested;
    std::multimap<int, std::shared_ptr<Listing>, std::greater<int>> m_queue; // deepest first
    std::vector<std::thread> m_threads; // started as requests come
    bool m_stopping = false;
};
