#pragma once

#include "core/CancelFlag.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// For a cancel inside a file's copy: a large file to copy, and a watcher that sets the cancel flag
// as soon as the copy's new file appears in the target folder (so the cancel comes while that one
// file is being written, whatever the machine's speed).

// The temporary files of SafeFileWriter's name form in `folder`.
inline QStringList temporariesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

// `mebibytes` MiB of data (no holes) at `path`; false when it could not be written.
inline bool writeLargeFile(const QString& path, int mebibytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1 << 20, 'b');
    for (int i = 0; i < mebibytes; ++i) {
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

class CancelOnTemporary
{
public:
    explicit CancelOnTemporary(const QString& folder)
        : m_watcher([this, folder] {
              while (!m_stop.load()) {
                  if (!temporariesIn(folder).isEmpty()) {
                      m_seen.store(true);
                      cancel.store(true);
                      return;
                  }
                  std::this_thread::yield();
              }
          })
    {
    }
    ~CancelOnTemporary() { stop(); }
    CancelOnTemporary(const CancelOnTemporary&) = delete;
    CancelOnTemporary& operator=(const CancelOnTemporary&) = delete;

    // Whether the new file was seen (and the flag set) before the watch stopped.
    bool stop()
    {
        m_stop.store(true);
        if (m_watcher.joinable())
            m_watcher.join();
        return m_seen.load();
    }

    CancelFlag cancel{false};

private:
    std::atomic_bool m_stop{false};
    std::atomic_bool m_seen{false};
    std::thread m_watcher;
};
