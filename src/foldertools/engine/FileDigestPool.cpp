#include "foldertools/engine/FileDigestPool.h"

#include "core/Concurrently.h"
#include "folder/BlockReader.h"
#include "folder/FileDigest.h"
#include "folder/StreamHash.h"
#include "platform/FileAttributes.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

void walkFilesBelow(const QString& root, const CancelFlag* cancel,
                    const std::function<void(const ListedEntry& entry, const QString& relativePath)>& visit,
                    QStringList* unreadableFolders)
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
        if (!listFolder(folder.path, &entries, &identity)) {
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

namespace {

// Runs `work(reports)` on as many threads as there are jobs, up to the cores a comparison may
// take; the calling thread is one of them and the one that reports.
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

// Takes blocks into a digest on a thread of its own, one block at a time, so that reading and
// comparing the next block goes on meanwhile: MD5 is the slowest part and cannot be split within
// a file. Without a thread to spare the blocks are taken in at once.
class BackgroundDigest
{
public:
    explicit BackgroundDigest(StreamHash* hash) : m_hash(hash)
    {
        m_running = startThread(m_thread, [this] { run(); });
    }
    ~BackgroundDigest()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_running)
            m_thread.join();
    }
    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // The block must stay as it is until wait() returns.
    void add(const char* data, qint64 count)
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
    // Returns once the digest holds every block added.
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_busy || m_stop; });
            if (!m_busy)
                return;
            lock.unlock();
            m_hash->addData(m_data, m_count);
            lock.lock();
            m_busy = false;
            m_wake.notify_all();
        }
    }

    StreamHash* m_hash;
    std::thread m_thread;
    bool m_running = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const char* m_data = nullptr;
    qint64 m_count = 0;
    bool m_busy = false;
    bool m_stop = false;
};

// Files whose first blocks are equal are read side by side, this many at a time: one digest
// serves them all while their blocks stay equal (a byte compare costs far less than MD5), and a
// thread keeps no more files open than this.
constexpr std::size_t kFilesReadTogether = 16;

// The work of digestSameSizeFiles, shared by its threads. Every file is a first-block step; the
// last first block of a size group decides which files have a rest worth reading, and those rest
// steps go before any further first block, largest first.
class SameSizeDigests
{
public:
    SameSizeDigests(std::vector<DigestJob>* jobs, qint64 totalBytes, const CancelFlag* cancel,
                    RunProgress* progress);
    void work(bool reports);

private:
    struct Group {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t unread = 0; // files whose first block is still to be read
    };
    // A file longer than one block, between its first block and its rest.
    struct PartRead {
        std::unique_ptr<StreamHash> hash; // of the bytes before readFrom
        QByteArray firstBlockKey;
        qint64 readFrom = kFileBlockSize;
    };
    // Files of one size whose bytes before their readFrom are equal, to be read to their end.
    struct RestStep {
        qint64 size = 0; // the bytes left to read, which put the longest steps first
        std::vector<std::size_t> files;
        bool operator<(const RestStep& other) const { return size < other.size; }
    };

    void readFirstBlock(std::size_t index);
    void readRest(const RestStep& step);
    bool readToEnd(BlockReader* file, StreamHash* hash);
    // Both called with the lock held.
    void queueRests(const Group& group);
    void queueRest(RestStep step);
    // Continues the file on its own from `readFrom`, with `hash` as the digest of what lies before.
    void readAlone(std::size_t index, const StreamHash& hash, qint64 readFrom);

    std::vector<DigestJob>& m_jobs;
    const qint64 m_totalBytes;
    const CancelFlag* m_cancel;
    RunProgress* m_progress;
    std::vector<Group> m_groups;
    std::vector<std::size_t> m_groupOf; // by job
    std::vector<PartRead> m_parts; // by job
    std::atomic<qint64> m_read{0};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::size_t> m_firstOrder; // jobs, the largest sizes first
    std::size_t m_nextFirst = 0;
    std::size_t m_inFlight = 0; // steps being worked on, which may queue rests
    std::vector<RestStep> m_rests; // a heap, the largest on top
};

SameSizeDigests::SameSizeDigests(std::vector<DigestJob>* jobs, qint64 totalBytes, const CancelFlag* cancel,
                                 RunProgress* progress)
    : m_jobs(*jobs), m_totalBytes(totalBytes), m_cancel(cancel), m_progress(progress),
      m_groupOf(jobs->size()), m_parts(jobs->size())
{
    for (std::size_t first = 0; first < m_jobs.size();) {
        std::size_t end = first;
        while (end < m_jobs.size() && m_jobs[end].size == m_jobs[first].size)
            m_groupOf[end++] = m_groups.size();
        m_groups.push_back({first, end, end - first});
        first = end;
    }
    std::vector<std::size_t> groupOrder(m_groups.size());
    for (std::size_t i = 0; i < groupOrder.size(); ++i)
        groupOrder[i] = i;
    std::stable_sort(groupOrder.begin(), groupOrder.end(), [this](std::size_t a, std::size_t b) {
        return m_jobs[m_groups[a].begin].size > m_jobs[m_groups[b].begin].size;
    });
    m_firstOrder.reserve(m_jobs.size());
    for (std::size_t group : groupOrder) {
        for (std::size_t i = m_groups[group].begin; i < m_groups[group].end; ++i)
            m_firstOrder.push_back(i);
    }
}

void SameSizeDigests::work(bool reports)
{
    for (;;) {
        std::size_t index = 0;
        RestStep rest;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // With nothing queued, a step still being worked on may yet queue rests.
            m_wake.wait(lock, [this] {
                return !m_rests.empty() || m_nextFirst < m_firstOrder.size() || m_inFlight == 0
                       || isCancelled(m_cancel);
            });
            if (isCancelled(m_cancel))
                return;
            if (!m_rests.empty()) {
                std::pop_heap(m_rests.begin(), m_rests.end());
                rest = std::move(m_rests.back());
                m_rests.pop_back();
            } else if (m_nextFirst < m_firstOrder.size()) {
                index = m_firstOrder[m_nextFirst++];
            } else {
                return;
            }
            ++m_inFlight;
        }
        if (!rest.files.empty())
            readRest(rest);
        else
            readFirstBlock(index);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_inFlight;
            if (rest.files.empty()) {
                Group& group = m_groups[m_groupOf[index]];
                if (--group.unread == 0)
                    queueRests(group);
            }
            m_wake.notify_all();
        }
        if (reports)
            reportProgress(m_progress, m_read.load(), m_totalBytes);
    }
}

void SameSizeDigests::readFirstBlock(std::size_t index)
{
    DigestJob& job = m_jobs[index];
    BlockReader file;
    if (isCancelled(m_cancel) || !file.open(job.path))
        return;
    char* buffer = BlockReader::threadBuffer(0);
    const qint64 count = file.read(buffer, kFileBlockSize);
    if (count < 0)
        return;
    m_read += count;
    auto hash = std::make_unique<StreamHash>(QCryptographicHash::Md5);
    hash->addData(buffer, count);
    // A file that grew since it was listed is still digested whole, like any other.
    if (count < kFileBlockSize || job.size <= kFileBlockSize) {
        if (readToEnd(&file, hash.get()))
            job.digest = hash->result();
        return;
    }
    // Files read side by side share the digest of their first blocks, so the key must be as
    // strong as the digest; without a copy of the state the files are read alone, and a quick
    // key is enough to pair them.
    StreamHash firstBlock(QCryptographicHash::Md5);
    if (hash->canCopyState() && firstBlock.copyStateFrom(*hash))
        m_parts[index].firstBlockKey = firstBlock.result();
    else
        m_parts[index].firstBlockKey = QByteArray::number(qulonglong(qHash(QByteArrayView(buffer, count))));
    m_parts[index].hash = std::move(hash);
}

void SameSizeDigests::readRest(const RestStep& step)
{
    std::vector<std::size_t> files;
    std::vector<std::unique_ptr<BlockReader>> readers;
    for (std::size_t index : step.files) {
        auto reader = std::make_unique<BlockReader>();
        if (!isCancelled(m_cancel) && reader->open(m_jobs[index].path) && reader->seek(m_parts[index].readFrom)) {
            files.push_back(index);
            readers.push_back(std::move(reader));
        }
    }
    if (files.empty())
        return;
    // The first file's digest stands for all while their blocks stay equal.
    const std::unique_ptr<StreamHash> shared = std::move(m_parts[files.front()].hash);
    for (std::size_t index : step.files)
        m_parts[index].hash.reset();
    qint64 at = m_parts[files.front()].readFrom;
    // The first file's blocks take turns in two buffers: one is read and compared while the
    // digest takes in the other.
    char* leadingBlocks[2] = {BlockReader::threadBuffer(0), BlockReader::threadBuffer(1)};
    std::vector<char> block(files.size() > 1 ? std::size_t(kFileBlockSize) : 0);
    std::optional<BackgroundDigest> digesting;
    if (files.size() > 1)
        digesting.emplace(shared.get());
    const auto addToDigest = [&](const char* data, qint64 count) {
        if (digesting)
            digesting->add(data, count);
        else
            shared->addData(data, count);
    };
    for (int turn = 0;; turn ^= 1) {
        if (isCancelled(m_cancel))
            return;
        char* leading = leadingBlocks[turn];
        const qint64 count = readers.front()->read(leading, kFileBlockSize);
        std::vector<std::pair<std::size_t, QByteArray>> parted; // files whose block differs, with it
        for (std::size_t k = 1; count >= 0 && k < files.size();) {
            const qint64 otherCount = readers[k]->read(block.data(), kFileBlockSize);
            if (otherCount == count && std::memcmp(block.data(), leading, std::size_t(count)) == 0) {
                m_read += otherCount;
                ++k;
                continue;
            }
            if (otherCount >= 0)
                parted.emplace_back(files[k], QByteArray(block.data(), otherCount));
            files.erase(files.begin() + std::ptrdiff_t(k));
            readers.erase(readers.begin() + std::ptrdiff_t(k));
        }
        if (digesting)
            digesting->wait();
        // The shared digest now holds every byte before this block.
        if (count < 0) {
            // A digest of the bytes before a read error is not the file's; the others go on alone.
            for (std::size_t k = 1; k < files.size(); ++k)
                readAlone(files[k], *shared, at);
            return;
        }
        m_read += count;
        for (const auto& [index, bytes] : parted) {
            StreamHash own(QCryptographicHash::Md5);
            if (own.copyStateFrom(*shared)) {
                own.addData(bytes.constData(), bytes.size());
                m_read += bytes.size();
                readAlone(index, own, at + bytes.size());
            }
        }
        if (count == 0)
            break;
        addToDigest(leading, count);
        at += count;
    }
    const QByteArray digest = shared->result();
    for (std::size_t index : files)
        m_jobs[index].digest = digest;
}

void SameSizeDigests::readAlone(std::size_t index, const StreamHash& hash, qint64 readFrom)
{
    auto own = std::make_unique<StreamHash>(QCryptographicHash::Md5);
    if (!own->copyStateFrom(hash))
        return;
    m_parts[index].hash = std::move(own);
    m_parts[index].readFrom = readFrom;
    std::lock_guard<std::mutex> lock(m_mutex);
    queueRest(RestStep{m_jobs[index].size - readFrom, {index}});
    m_wake.notify_one();
}

bool SameSizeDigests::readToEnd(BlockReader* file, StreamHash* hash)
{
    char* buffer = BlockReader::threadBuffer(0);
    for (;;) {
        if (isCancelled(m_cancel))
            return false;
        // A digest of the bytes before a read error is not the file's.
        const qint64 count = file->read(buffer, kFileBlockSize);
        if (count <= 0)
            return count == 0;
        hash->addData(buffer, count);
        m_read += count;
    }
}

void SameSizeDigests::queueRests(const Group& group)
{
    std::map<QByteArray, std::vector<std::size_t>> filesByKey;
    for (std::size_t i = group.begin; i < group.end; ++i) {
        if (m_parts[i].hash)
            filesByKey[m_parts[i].firstBlockKey].push_back(i);
    }
    const qint64 restSize = m_jobs[group.begin].size - kFileBlockSize;
    for (auto& [key, files] : filesByKey) {
        if (files.size() < 2) {
            m_parts[files.front()].hash.reset();
            m_read += restSize;
            continue;
        }
        const bool together = m_parts[files.front()].hash->canCopyState();
        const std::size_t perStep = together ? kFilesReadTogether : 1;
        for (std::size_t first = 0; first < files.size(); first += perStep) {
            const auto begin = files.begin() + std::ptrdiff_t(first);
            const auto end = files.begin() + std::ptrdiff_t(std::min(files.size(), first + perStep));
            queueRest(RestStep{restSize * qint64(end - begin), std::vector<std::size_t>(begin, end)});
        }
    }
}

void SameSizeDigests::queueRest(RestStep step)
{
    m_rests.push_back(std::move(step));
    std::push_heap(m_rests.begin(), m_rests.end());
}

} // namespace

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

void digestSameSizeFiles(std::vector<DigestJob>* jobs, qint64 totalBytes, const CancelFlag* cancel,
                         RunProgress* progress)
{
    SameSizeDigests digests(jobs, totalBytes, cancel, progress);
    runDigestThreads(jobs->size(), [&digests](bool reports) { digests.work(reports); });
}
