#pragma once

#include "core/CancelFlag.h"
#include "core/RunCounts.h"
#include "folder/FileCompare.h"
#include "folder/FolderDiffItem.h"
#include "folder/FolderListing.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Compares the contents of file pairs on a few threads of its own while a walk goes on. Reading
// is nearly all of a content compare; the walk hands over each pair that must be read with the
// row it belongs to, goes on listing and pairing, and collects the verdicts at the end. Pairs are
// read in the order they came, each by one thread.
class FilePairReads
{
public:
    // `counts` (none: null) hears of the bytes of each pair kept to be read, and of each pair read
    // as an entry done with its bytes; the walk counts the pair's row as known, not done.
    FilePairReads(CompareMethod method, int toleranceSec, const CancelFlag* cancel, RunCounts* counts = nullptr);
    // Stops reading and waits for the pairs under way.
    ~FilePairReads();
    FilePairReads(const FilePairReads&) = delete;
    FilePairReads& operator=(const FilePairReads&) = delete;

    // The status of the files of `row`: at once when telling it reads nothing; else Same for
    // now, the pair kept for the next handOver, and its status given by finish.
    FolderItemStatus compare(int row, const ListedEntry& left, const ListedEntry& right);
    // How many pairs were kept to be read so far.
    std::size_t keptPairs() const { return m_pairs.size(); }
    // Starts reading the pairs added since the last call: once per folder, not once per pair.
    void handOver();
    // Waits until every pair is read, then calls verdict(row, status, failure) for each in the
    // order they were added: Same, Different, or CannotRead with the failure that made it so;
    // Different for a pair a cancel left unread.
    template <typename Verdict>
    void finish(const Verdict& verdict)
    {
        waitForAll();
        for (const Pair& pair : m_pairs)
            verdict(pair.row, pair.status.value_or(FolderItemStatus::Different), pair.failure);
    }

private:
    struct Pair {
        int row;
        ListedEntry left;
        ListedEntry right;
        std::optional<FolderItemStatus> status; // none while the pair is unread
        PairReadFailure failure;
    };

    void readPair(Pair& pair) const;
    void read(); // a reading thread
    void waitForAll();

    const CompareMethod m_method;
    const int m_toleranceSec;
    const CancelFlag* m_cancel;
    RunCounts* m_counts;
    std::deque<Pair> m_pairs;    // every pair added; only the walk's thread adds
    std::size_t m_handedOver = 0; // pairs [0, m_handedOver) are read or queued
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Pair*> m_queue;
    bool m_noMore = false;
    std::vector<std::thread> m_threads; // started at the first hand-over
};
