#pragma once

#include "core/CancelFlag.h"
#include "folder/FolderListing.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

// Lists one side's tree ahead of a walk, on a thread of its own, in the order a walk goes: depth
// first, names in order. Listing is nearly all metadata calls, so the two sides of a compare are
// listed at once while the walk only pairs what is listed. The walk asks for each folder it goes
// into; a listing it passes by is dropped, and one the lister has not reached or will not reach
// the walk lists itself, so the walk's rows never depend on what was listed ahead.
class TreeLister
{
public:
    // Starts listing at `root`; an empty root lists nothing ahead.
    TreeLister(const QString& root, const CancelFlag* cancel);
    // Stops listing ahead and waits for the listing under way.
    ~TreeLister();
    TreeLister(const TreeLister&) = delete;
    TreeLister& operator=(const TreeLister&) = delete;

    // listFolder of `path` with its identity: the listing made ahead when there is one or it is
    // on its way, else listed now.
    bool take(const QString& path, QList<ListedEntry>* entries, FolderIdentity* identity);

private:
    struct Listing {
        QList<ListedEntry> entries;
        FolderIdentity identity;
        bool listed = false;
        std::uint64_t order = 0; // the how-manieth listing made
    };
    using Chain = QList<FolderIdentity>;

    void listFrom(const QString& path, Chain& chain);
    // Hands a listing to the walk; false when the lister is to stop.
    bool publish(const QString& path, Listing listing, const QStringList& subfolders);

    const CancelFlag* m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QHash<QString, Listing> m_ready;
    std::deque<std::pair<std::uint64_t, QString>> m_readyOrder; // oldest first
    QSet<QString> m_coming;                                      // folders found and not yet listed
    std::uint64_t m_made = 0;
    qsizetype m_readyEntries = 0; // entries of the listings in m_ready
    bool m_full = false;    // the lister waits for the walk to take listings
    bool m_waiting = false; // the walk waits for a listing
    bool m_done = false;
    bool m_stopping = false;
    std::thread m_thread; // last: started once the rest is set
};
