#include "folder/FileDigestPool.h"

#include "core/Concurrently.h"
#include "folder/FileDigest.h"
#include "platform/FileAttributes.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>

void walkFilesBelow(const QString& root, const CancelFlag* cancel,
                    const std::function<void(const ListedEntry& entry, const QString& relativePath)>& visit,
                    QStringList* unreadableFolders,
                    const std::function<void(const QString& folder, const QString& relativePath)>& beforeListing)
{
    struct Pending {
        QString path;
        QString relative; // "" for the root, else ending in "/"
    };
    QSet<FolderIdentity> walked;
    std::vector<Pending> pending{{root, QString()}};
    QList<ListedEntry> entries;
    while (!pending.empty()) {
        if (isCancelled(cancel))
            return;
        const Pending folder = std::move(pending.back());
        pending.pop_back();
        FolderIdentity identity;
        if (beforeListing)
            beforeListing(folder.path, folder.relative);
        if (!listFolder(folder.path, &entries, &identity, OtherLinks::AsLinks)) {
            if (unreadableFolders)
                *unreadableFolders << folder.path;
            continue;
        }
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
                pending.push_back({entry.path, folder.relative + entry.name + QLatin1Char('/')});
            else
                visit(entry, folder.relative + entry.name);
        }
        std::reverse(pending.begin() + std::ptrdiff_t(firstSubfolder), pending.end());
    }
}

void runDigestThreads(std::size_t jobCount, const std::function<void(bool reports)>& work)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threadCount = std::min({jobCount, kMaxPieces, cores});
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < threadCount; ++i) {
        std::thread helper;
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
            const std::size_t index = next.fetch_add(1);
            if (index >= jobs->size() || isCancelled(cancel))
                return;
            DigestJob& job = (*jobs)[index];
            bool readFailed = false;
            const QByteArray digest = hashOfFile(job.path, QCryptographicHash::Md5, nullptr, &readFailed, cancel);
            // A digest of the bytes before a read error is not the file's.
            if (!readFailed)
                job.digest = digest;
            read += job.size;
            if (reports)
                reportProgress(progress, read.load(), totalBytes);
        }
    };
    runDigestThreads(jobs->size(), work);
}
