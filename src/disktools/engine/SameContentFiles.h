#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// How the duplicate search tells files of one size apart, cheapest first, as the peers do: the
// first and last few bytes of each file, then a fast hash of its whole content, and last the bytes
// themselves, side by side, so that no hash, however unlikely to collide, makes two files copies.

class DigestsAhead;

// A fast hash of bytes read (XXH3, 128 bits): what tells files apart before their bytes are
// compared.
struct ContentKey {
    quint64 low = 0;
    quint64 high = 0;
    bool operator<(const ContentKey& other) const
    {
        return high != other.high ? high < other.high : low < other.low;
    }
    bool operator==(const ContentKey& other) const { return high == other.high && low == other.low; }
};

// Files of one size that may hold the same bytes: every split keeps only groups of two or more,
// their paths in the order they came.
struct CandidateGroup {
    qint64 size = 0;
    QStringList paths;
    // Each file was read whole for its fast hash: that settled half of its bytes, and the
    // comparison of its bytes settles the other half.
    bool hashed = false;
};

// Files whose bytes were compared whole and found equal, with the MD5 the user is shown.
struct EqualFiles {
    qint64 size = 0;
    QStringList paths;
    QByteArray md5;
};

// What the steps of one search share: the cancel flag, polled before every file and block, and
// the progress, told in bytes of `totalBytes` settled (read, or known to need no reading).
class ContentSearchRun
{
public:
    ContentSearchRun(const CancelFlag* cancel, RunProgress* progress, qint64 totalBytes)
        : m_cancel(cancel), m_progress(progress), m_total(totalBytes)
    {
    }
    bool cancelled() const { return isCancelled(m_cancel); }
    void settle(qint64 bytes) { m_settled += bytes; }
    qint64 settled() const { return m_settled.load(); }
    // Only the thread the steps were called on may report.
    void report() { reportProgress(m_progress, m_settled.load(), m_total); }

private:
    const CancelFlag* m_cancel;
    RunProgress* m_progress;
    qint64 m_total;
    std::atomic<qint64> m_settled{0};
};

// The block read at each end of a file before the rest: one page, what the system reads anyway,
// and enough to part most files that merely share a size.
inline constexpr qint64 kEdgeBlockSize = 4096;

// Reads the file at `path` front to back in blocks of kFileBlockSize, handing each to `take`.
// Returns the bytes read; -1 when the file could not be opened or read, or `stopped` said so
// before a block.
qint64 readFileThrough(const QString& path, const std::function<bool()>& stopped,
                       const std::function<void(const char* data, qint64 count)>& take);

// Splits every group by the hash of each file's first kEdgeBlockSize bytes and, beyond those, its
// last kEdgeBlockSize bytes (all of a file of up to two such blocks). A file that cannot be read,
// or no longer holds its size, is left out. Each file counts as settled for the part of it no
// later step reads.
std::vector<CandidateGroup> splitByEdges(std::vector<CandidateGroup> groups, ContentSearchRun* run);

// Groups of this many files or fewer are compared side by side without a hash of their content
// first: the hash reads every file whole once more, where the comparison reads copies once, and
// files that part late at most 5/3 of their bytes (three that all differ, the first compared with
// the others, then those two).
inline constexpr qsizetype kComparedWithoutHash = 3;

// Splits every group of more than kComparedWithoutHash files by a fast hash (XXH3, 128 bits) of
// each file's whole content, read in blocks of kFileBlockSize. Files that the edges covered whole
// pass as they are, and so do smaller groups.
std::vector<CandidateGroup> splitByContentHash(std::vector<CandidateGroup> groups, ContentSearchRun* run);

// Reads the files of each group side by side and keeps as copies only files whose bytes equal,
// to their listed size and end; files that part from the others are compared again among
// themselves. The MD5 of each set of copies is that of one copy: the digest `ahead` took of it,
// when it has one of the same bytes, else taken as the copy is read. A cancelled run returns the
// sets completed.
std::vector<EqualFiles> confirmByBytes(std::vector<CandidateGroup> groups, ContentSearchRun* run,
                                       DigestsAhead* ahead = nullptr);
