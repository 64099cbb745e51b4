#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>

#include <csignal>
#include <memory>

#include <sys/stat.h>

// Feeds a named pipe from a thread of its own so that a test can raise a cancel flag while a
// reader is between two blocks: `head` is written, the flag set to `raise`, then `tail`. A reader
// that stops early closes the pipe; the writer's broken-pipe signal is ignored so that it simply
// fails its write.
class PipeFeeder
{
public:
    PipeFeeder(const QString& path, QByteArray head, QByteArray tail, CancelFlag* flag,
               bool raise)
        : m_path(path)
    {
        std::signal(SIGPIPE, SIG_IGN);
        m_created = mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (!m_created)
            return;
        m_writer.reset(QThread::create([path, head, tail, flag, raise] {
            QFile pipe(path);
            if (!pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            pipe.write(head);
            *flag = raise;
            pipe.write(tail);
        }));
        m_writer->start();
    }
    ~PipeFeeder()
    {
        if (m_writer)
            m_writer->wait();
    }
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    bool created() const { return m_created; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_created = false;
    std::unique_ptr<QThread> m_writer;
};
