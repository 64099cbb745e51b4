#include "folder/TreeLister.h"

#include <system_error>

namespace {

// Listings held ahead of the walk: enough to stay ahead on wide trees without holding a large
// part of a huge tree in memory.
constexpr qsizetype kMaxAhead = 2048;
// Entries held ahead of the walk, whatever the number of folders holding them: a listed entry
// keeps its name and whole path, some 300 bytes, so a tree of many small folders would otherwise
// keep tens of megabytes listed ahead; this many keep a walk by sizes and times busy. A folder
// larger than this is still handed over, alone.
constexpr qsizetype kMaxEntriesAhead = 512;

// The folders of a listing in the order the walk goes into them.
QStringList subfoldersInOrder(const QList<ListedEntry>& entries)
{
    QStringList paths;
    for (const ListedEntry* entry : entriesByName(entries)) {
        if (entry->isDir && !entry->isLink)
            paths.append(entry->path);
    }
    return paths;
}

} // namespace

TreeLister::TreeLister(const QString& root, const CancelFlag* cancel) : m_cancel(cancel)
{
    if (root.isEmpty()) {
        m_done = true;
        return;
    }
    m_coming.insert(root);
    try {
        m_thread = std::thread([this, root] {
            Chain chain;
            listFrom(root, chain);
            const std::lock_guard lock(m_mutex);
            m_done = true;
            m_coming.clear();
            m_changed.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to spare: the walk lists every folder itself.
        m_done = true;
        m_coming.clear();
    }
}

TreeLister::~TreeLister()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TreeLister::listFrom(const QString& path, Chain& chain)
{
    if (isCancelled(m_cancel))
        return;
    Listing listing;
    listing.listed = listFolder(path, &listing.entries, &listing.identity, OtherLinks::AsLinks, m_cancel);
    // A folder the walk is already inside lists as empty there; going into it again would
    // never end.
    const bool descend = listing.listed && !chain.contains(listing.identity);
    const FolderIdentity identity = listing.identity;
    const QStringList subfolders = descend ? subfoldersInOrder(listing.entries) : QStringList();
    if (!publish(path, std::move(listing), subfolders) || !descend)
        return;
    chain.append(identity);
    for (const QString& subfolder : subfolders)
        listFrom(subfolder, chain);
    chain.removeLast();
}

bool TreeLister::publish(const QString& path, Listing listing, const QStringList& subfolders)
{
    std::unique_lock lock(m_mutex);
    const qsizetype size = listing.entries.size();
    const auto hasRoom = [this, size] {
        return m_ready.isEmpty()
               || (m_ready.size() < kMaxAhead && m_readyEntries + size <= kMaxEntriesAhead);
    };
    m_full = !hasRoom();
    if (m_full && m_waiting)
        m_changed.notify_all(); // the walk waits for a folder further on: it lists it itself
    m_changed.wait(lock, [this, &hasRoom] { return m_stopping || hasRoom(); });
    m_full = false;
    if (m_stopping)
        return false;
    m_coming.remove(path);
    for (const QString& subfolder : subfolders)
        m_coming.insert(subfolder);
    listing.order = ++m_made;
    const auto replaced = m_ready.constFind(path);
    if (replaced != m_ready.cend())
        m_readyEntries -= replaced->entries.size();
    m_readyEntries += size;
    m_readyOrder.emplace_back(listing.order, path);
    m_ready.insert(path, std::move(listing));
    if (m_waiting)
        m_changed.notify_all();
    return true;
}

bool TreeLister::take(const QString& path, QList<ListedEntry>* entries, FolderIdentity* identity)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto ready = m_ready.find(path);
        if (ready != m_ready.end()) {
            Listing listing = std::move(*ready);
            m_ready.erase(ready);
            m_readyEntries -= listing.entries.size();
            // The walk goes the lister's way, so what was listed before this it has passed by.
            while (!m_readyOrder.empty() && m_readyOrder.front().first <= listing.order) {
                const auto passed = m_ready.constFind(m_readyOrder.front().second);
                if (passed != m_ready.cend()) {
                    m_readyEntries -= passed->entries.size();
                    m_ready.erase(passed);
                }
                m_readyOrder.pop_front();
            }
            if (m_full)
                m_changed.notify_all();
            lock.unlock();
            *entries = std::move(listing.entries);
            if (identity)
                *identity = listing.identity;
            return listing.listed;
        }
        // Not found, or not before the lister has room for it: listed here instead.
        if (m_done || m_full || !m_coming.contains(path))
            break;
        m_waiting = true;
        m_changed.wait(lock);
        m_waiting = false;
    }
    lock.unlock();
    FolderIdentity own;
    const bool listed = listFolder(path, entries, &own, OtherLinks::AsLinks, m_cancel);
    if (identity)
        *identity = own;
    return listed;
}
