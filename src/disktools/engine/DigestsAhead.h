#pragma once

#include "disktools/engine/SameContentFiles.h"
#include "folder/FileDigest.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The MD5 of the first file of every large group, taken on threads of their own from the moment
// the groups are known, while they are still being split and compared: a digest cannot be split,
// and among large copies it is the longest single piece of work of a search. Each comes with the
// fast hash of the bytes it digested, by which the comparison knows that it read the same ones.
class DigestsAhead
{
public:
    struct Digest {
        QByteArray md5;
        ContentKey key;
    };

    // Files this small are digested as they are compared, at once: only larger ones are worth a
    // thread of their own.
    static constexpr qint64 kSmallestAhead = kFileBlockSize;

    // Plans the digests of the groups of kSmallestAhead bytes or more.
    DigestsAhead(const std::vector<CandidateGroup>& groups, ContentSearchRun* run);
    // Stops the digests still running and waits for them.
    ~DigestsAhead();
    DigestsAhead(const DigestsAhead&) = delete;
    DigestsAhead& operator=(const DigestsAhead&) = delete;

    // Whether a digest of `path` is being taken or was taken, for take() to give. False when none
    // was planned, or when it had not started yet: it then never does, and the caller digests the
    // file as it reads it. Asked before the file is compared, so that the comparison runs beside
    // the digest instead of after it.
    bool claim(const QString& path);
    // The digest claimed of `path`, waited for while it is being taken; none when the file could
    // not be read whole, or when it was not claimed.
    std::optional<Digest> take(const QString& path);

private:
    enum class State { Waiting, Running, Done, Given };
    struct Planned {
        QString path;
        qint64 size = 0;
        State state = State::Waiting;
        std::optional<Digest> digest;
    };

    void work();
    std::optional<Digest> digestOf(const Planned& file);

    ContentSearchRun* m_run;
    std::vector<Planned> m_planned; // the largest first
    QHash<QString, std::size_t> m_byPath;
    std::size_t m_next = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
};
