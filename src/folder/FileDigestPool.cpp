/*
 * Walks a folder tree with a stack of pending paths instead of recursion, and spreads the hashing
 * of many files over several threads. The walk runs its callbacks on the calling thread;
 * digestFiles works from a job list its caller has filled. Its threads share two atomic counters,
 * one dealing out job indices, one summing sizes for progress. Helpers are joined before
 * runDigestThreads returns, so the locals they reference outlive them.
 */
#include "folder/FileDigestPool.h"

#include "core/Concurrently.h"
#include "folder/FileDigest.h"
#include "platform/FileAttributes.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>

void walkFilesBelow(const QString& root, const CancelFlag* cancel,
                    const std::function<void(const ListedEntry& entry)>& visit, QStringList* unreadableFolders,
                    const std::function<void(const QString& folder)>& beforeListing)
{
    QSet<FolderIdentity> walked;
    std::vector<QString> pending{root};
    QList<ListedEntry> entries;
    while (!pending.empty()) {
        if (isCancelled(cancel))
            return;
        const QString folder = std::move(pending.back());
        pending.pop_back();
        FolderIdentity identity;
        if (beforeListing)
            beforeListing(folder);
        if (!listFolder(folder, &entries, &identity, OtherLinks::AsLinks)) {
            if (unreadableFolders)
                *unreadableFolders << folder;
            continue;
        }
        // The identity is filled in by the listing, so a repeated folder is recognised only after
        // it has been listed.
        if (walked.contains(identity))
            continue;
        walked.insert(identity);
        const std::size_t firstSubfolder = pending.size();
        for (const ListedEntry& entry : std::as_const(entries)) {
            if (isCancelled(cancel))
                return;
            if (hasSystemAttribute(entry.path))
                continue;
            if (entry.isDir && !entry.isLink)
                pending.push_back(entry.path);
            else
                visit(entry);
        }
        // The stack pops from its end: subfolders a, b, c become c, b, a, so a comes next and its
        // own subfolders land above b. Folders pending from higher levels keep their order.
        std::reverse(pending.begin() + std::ptrdiff_t(firstSubfolder), pending.end());
    }
}

void runDigestThreads(std::size_t jobCount, const std::function<void(bool reports)>& work)
{
    // hardware_concurrency may return 0 when the count is unknown.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threadCount = std::min({jobCount, kMaxPieces, cores});
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < threadCount; ++i) {
        std::thread helper;
        // A helper that cannot start is left out; the remaining threads take its share.
        if (startThread(helper, [&work] { work(false); }))
            helpers.push_back(std::move(helper));
    }
    work(true);
    for (std::thread& helper : helpers)
        helper.join();
}

void digestFiles(std::vector<DigestJob>* jobs, qint64 totalBytes, const CancelFlag* cancel, RunProgress* progress)
{
    std::atomic<std::size_t> next{0};
    std::atomic<qint64> read{0};
    const auto work = [&](bool reports) {
        for (;;) {
            // Each index goes to one thread, so jobs are written without a lock.
            const std::size_t index = next.fetch_add(1);
            if (index >= jobs->size() || isCancelled(cancel))
                return;
            DigestJob& job = (*jobs)[index];
            bool readFailed = false;
            const QByteArray digest = hashOfFile(job.path, QCryptographicHash::Md5, nullptr, &readFailed, cancel);
            // A digest of the bytes before a read error is not the file's.
            if (!readFailed)
                job.digest = digest;
            // Unreadable files count too, so progress still advances past them.
            read += job.size;
            if (reports)
                reportProgress(progress, read.load(), totalBytes);
        }
    };
    runDigestThreads(jobs->size(), work);
}
