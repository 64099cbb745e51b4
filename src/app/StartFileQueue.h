#pragma once

#include "core/BackgroundRun.h"

#include <QObject>

#include <deque>
#include <functional>
#include <utility>

// The session and workspace files a start names (the window's own command line, or a second
// start's handed over): each is read on a thread of its own while the window goes on, one after
// another, and opened when read, in the order they came. A read started for one does not drop
// the read of the one before it, as a second start of a BackgroundRun would.
class StartFileQueue
{
public:
    // `context` is the window the files open in; closing it drops the reads.
    explicit StartFileQueue(QObject* context) : m_context(context) { }

    // Queues `read(const CancelFlag&)`, run on a thread of its own once the files before it are
    // opened, and `open(result)`, called with what it read on the GUI thread.
    template <typename Read, typename Open>
    void add(Read read, Open open)
    {
        m_waiting.push_back([this, read = std::move(read), open = std::move(open)]() {
            m_run.start(m_context, read, [this, open](auto result) {
                open(std::move(result));
                startNext();
            });
        });
        if (!m_busy)
            startNext();
    }

private:
    void startNext();

    QObject* m_context;
    std::deque<std::function<void()>> m_waiting;
    // True from a read's start until the file is opened: opening may ask a question, whose event
    // loop may take another start meanwhile; that one waits for its turn.
    bool m_busy = false;
    BackgroundRun m_run{BackgroundRun::kNoStopWait};
};
