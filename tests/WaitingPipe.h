#pragma once

#include <QByteArray>
#include <QDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>

// A named pipe nobody writes to: opened as a file, it makes the reader wait for ever. A test that
// finds a reader stuck on it lets the reader go (a writer comes and leaves at once, so the reader
// sees the end), so that the failing test ends instead of holding the whole run.

inline void letPipeReadersGo(const QByteArray& pipe)
{
    const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
}

// Runs `work` on a thread of its own; true when it ended without waiting on the pipe at `pipe` (or
// a link to it). One that waits is let go, and false returned.
template <typename Work>
bool endsWithoutWaitingOn(const QByteArray& pipe, Work work)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->start();
    if (QTest::qWaitFor([&] { return thread->isFinished(); }, 20000))
        return true;
    while (!thread->wait(50))
        letPipeReadersGo(pipe);
    return false;
}

class WaitingPipe
{
public:
    // `name` is the pipe's bytes in `folder`, any bytes at all; whatever was there is replaced.
    WaitingPipe(const QDir& folder, const QByteArray& name)
        : m_path(QFile::encodeName(folder.path()) + '/' + name)
    {
        ::unlink(m_path.constData());
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    }
    // Declared after what may read it, so that a stuck reader is let go before its owner waits on
    // it. Removed by its bytes, which its folder's owner may not reach.
    ~WaitingPipe()
    {
        letPipeReadersGo(m_path);
        ::unlink(m_path.constData());
    }
    WaitingPipe(const WaitingPipe&) = delete;
    WaitingPipe& operator=(const WaitingPipe&) = delete;

    bool made() const { return m_made; }
    QByteArray bytes() const { return m_path; }

    template <typename Work>
    bool endsWithoutWaiting(Work work) const
    {
        return endsWithoutWaitingOn(m_path, std::move(work));
    }

private:
    QByteArray m_path;
    bool m_made = false;
};
