/*
 * Takes the digests of large files before they are asked for, on at most two threads. The plan
 * holds the first path of each large enough group, largest first, with a state guarded by m_mutex:
 * a worker moves a file from Waiting to Running to Done, and a caller moves it to Given. When
 * claim() returns true, take() collects the digest, waiting if it is still being computed; when it
 * returns false, the caller has to read the file itself.
 */
#include "disktools/engine/DigestsAhead.h"

#include "core/Concurrently.h"
#include "disktools/engine/ContentHash.h"
#include "folder/StreamHash.h"

#include <algorithm>
#include <memory>

namespace {

// Threads that take digests ahead, beside the ones that read and compare: the digests of a few
// large groups at once keep pace with the comparisons without taking every core.
constexpr std::size_t kThreadsAhead = 2;

} // namespace

DigestsAhead::DigestsAhead(const std::vector<CandidateGroup>& groups, ContentSearchRun* run) : m_run(run)
{
    for (const CandidateGroup& group : groups) {
        if (group.size >= kSmallestAhead && !group.paths.isEmpty())
            m_planned.push_back({group.paths.first(), group.size, State::Waiting, std::nullopt});
    }
    std::stable_sort(m_planned.begin(), m_planned.end(),
                     [](const Planned& a, const Planned& b) { return a.size > b.size; });
    // Positions are recorded only after the sort, and the vector must not change once the threads
    // start, since they and the map go by position.
    for (std::size_t i = 0; i < m_planned.size(); ++i)
        m_byPath.insert(m_planned[i].path, i);
    const std::size_t threadCount = std::min(m_planned.size(), kThreadsAhead);
    // If no thread starts, the files stay Waiting and claim() leaves each of them to the caller.
    for (std::size_t i = 0; i < threadCount; ++i) {
        std::thread thread;
        if (startThread(thread, [this] { work(); }))
            m_threads.push_back(std::move(thread));
    }
}

DigestsAhead::~DigestsAhead()
{
    // Set before joining: workers look at it between files and also while reading one.
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

bool DigestsAhead::claim(const QString& path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byPath.constFind(path);
    if (found == m_byPath.cend())
        return false;
    Planned& file = m_planned[*found];
    // Marking a waiting file as Given makes work() skip it, so it is not read twice.
    if (file.state == State::Waiting || file.state == State::Given) {
        file.state = State::Given;
        return false;
    }
    return true;
}

std::optional<DigestsAhead::Digest> DigestsAhead::take(const QString& path)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found = m_byPath.constFind(path);
    if (found == m_byPath.cend())
        return std::nullopt;
    Planned& file = m_planned[*found];
    if (file.state == State::Waiting || file.state == State::Given)
        return std::nullopt;
    // Done is set even when no digest could be made, so the wait ends and the caller gets an empty
    // result.
    m_done.wait(lock, [&file] { return file.state == State::Done; });
    file.state = State::Given;
    return std::move(file.digest);
}

void DigestsAhead::work()
{
    for (;;) {
        std::size_t at = 0;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            while (m_next < m_planned.size() && m_planned[m_next].state != State::Waiting)
                ++m_next;
            if (m_stop || m_next >= m_planned.size())
                return;
            at = m_next++;
            m_planned[at].state = State::Running;
        }
        // Read without the lock: the path stays fixed, and the Running state keeps other workers
        // off the file.
        std::optional<Digest> digest = digestOf(m_planned[at]);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_planned[at].digest = std::move(digest);
            m_planned[at].state = State::Done;
        }
        m_done.notify_all();
    }
}

std::optional<DigestsAhead::Digest> DigestsAhead::digestOf(const Planned& file)
{
    const ContentHashState state = startContentHash();
    if (!state)
        return std::nullopt;
    StreamHash md5(QCryptographicHash::Md5);
    const qint64 read = readFileThrough(
        file.path, [this] { return m_stop || m_run->cancelled(); },
        [&](const char* data, qint64 count) {
            // Both digests are fed from the same block, so the file is read once for the two.
            addToContentHash(state.get(), data, count);
            md5.addData(data, count);
        });
    if (read < 0)
        return std::nullopt;
    return Digest{md5.result(), contentHashResult(state.get())};
}
