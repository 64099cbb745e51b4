#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

// The figures of a long run over many entries (how many done of how many, and for contents the
// bytes), which the window reads a few times a second while the run goes on. The work adds to
// them from any of its threads with a relaxed atomic add: no lock, no time taken, no call to the
// window, so counting costs the work next to nothing. A total that grows while the run still
// lists is the total known so far.
class RunCounts
{
public:
    struct Figures {
        qint64 entriesDone = 0;
        qint64 entriesTotal = 0;
        qint64 bytesDone = 0;
        qint64 bytesTotal = 0;
        bool operator==(const Figures& other) const
        {
            return entriesDone == other.entriesDone && entriesTotal == other.entriesTotal
                && bytesDone == other.bytesDone && bytesTotal == other.bytesTotal;
        }
        bool operator!=(const Figures& other) const { return !(*this == other); }
    };

    // Each figure only grows. A total grows before its done (released after it, read before it),
    // so that no reading ever shows more done than known.
    void addEntries(qint64 done, qint64 total)
    {
        m_entriesTotal.fetch_add(total, std::memory_order_relaxed);
        m_entriesDone.fetch_add(done, std::memory_order_release);
    }
    void addBytes(qint64 done, qint64 total)
    {
        m_bytesTotal.fetch_add(total, std::memory_order_relaxed);
        m_bytesDone.fetch_add(done, std::memory_order_release);
    }
    Figures figures() const
    {
        Figures figures;
        figures.entriesDone = m_entriesDone.load(std::memory_order_acquire);
        figures.entriesTotal = m_entriesTotal.load(std::memory_order_relaxed);
        figures.bytesDone = m_bytesDone.load(std::memory_order_acquire);
        figures.bytesTotal = m_bytesTotal.load(std::memory_order_relaxed);
        return figures;
    }

private:
    std::atomic<qint64> m_entriesDone{0};
    std::atomic<qint64> m_entriesTotal{0};
    std::atomic<qint64> m_bytesDone{0};
    std::atomic<qint64> m_bytesTotal{0};
};

Q_DECLARE_METATYPE(RunCounts::Figures)

// The counting of work whose caller may not count (null).
inline void countEntries(RunCounts* counts, qint64 done, qint64 total)
{
    if (counts)
        counts->addEntries(done, total);
}
inline void countBytes(RunCounts* counts, qint64 done, qint64 total)
{
    if (counts)
        counts->addBytes(done, total);
}

// How far the run has come, 0 to 100: by bytes where it knows some to carry, else by entries.
int runPercent(const RunCounts::Figures& figures);

// The figures as a status line shows them: "12,345 entries" while only listing, "1,234 of 5,678
// entries, 12.00 MB of 1.50 GB" once contents are read.
QString runFiguresText(const RunCounts::Figures& figures);

// Shows the figures of a tool's runs a few times a second while one goes on, on the GUI thread:
// a new run gets counts of its own, which its work captures (it may outlive the tool); the figures
// are passed on only when they changed, and once more when the run ends, so that the last ones
// shown are the run's own whatever its speed.
class RunCountsWatch
{
public:
    // Often enough to see the figures move, seldom enough to cost the window nothing.
    static constexpr int kIntervalMs = 250;
    using Show = std::function<void(const RunCounts::Figures&)>;

    RunCountsWatch(QObject* context, Show show);
    // Fresh counts for a run starting now, which its work adds to.
    std::shared_ptr<RunCounts> start();
    // The run has ended: its last figures are shown and the watch stops.
    void finish();
    // The run was dropped: nothing more of it is shown.
    void stop();

private:
    void showIfChanged();

    Show m_show;
    QTimer m_timer;
    std::shared_ptr<RunCounts> m_counts;
    RunCounts::Figures m_shown;
};
