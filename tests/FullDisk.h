#pragma once

// A place where writes run out of space, for tests of what a failed write leaves behind.
//
// Where the test may mount file systems (root with the right to), a 64 KiB tmpfs is mounted in a
// temporary folder and, once the fixtures are in it, filled up: the next write gets "No space
// left on device". Elsewhere the process's file-size limit stands in for the full disk: writes
// past it fail with "File too large" (SIGXFSZ is ignored, so that such a write fails instead of
// ending the process). Both are undone when the object goes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

class FullDisk
{
public:
    FullDisk()
    {
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            "size=64k")
            == 0;
        if (!m_mounted && ::getrlimit(RLIMIT_FSIZE, &m_limit) != 0)
            m_reason = QStringLiteral("neither a tmpfs mount nor a file-size limit is possible");
    }

    ~FullDisk()
    {
        release();
        // What the tmpfs held goes with it; the folder itself goes with m_dir.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Why the disk cannot be made full here; empty when it can.
    QString reason() const { return m_reason; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // The system's reason a write gets once the disk is full ("No space left on device", or
    // "File too large" under the file-size limit), as a writer should pass it on.
    QString writeFailure() const { return QString::fromLocal8Bit(std::strerror(m_mounted ? ENOSPC : EFBIG)); }

    // From now on writes of more than a few bytes fail. Fixtures are written before.
    bool fill()
    {
        if (m_mounted) {
            QFile filler(m_dir.filePath(QStringLiteral("filler")));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return false;
            const QByteArray block(512, 'f');
            while (filler.write(block) == block.size()) {
            }
            // Whatever room the last short write left, a single byte at a time takes it.
            while (filler.write("f", 1) == 1) {
            }
            return true;
        }
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_limit;
        small.rlim_cur = kLimitBytes;
        m_limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        return m_limited;
    }

    void release()
    {
        if (!m_limited)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_previousHandler);
        m_limited = false;
    }

private:
    static constexpr rlim_t kLimitBytes = 4;
    QTemporaryDir m_dir;
    QString m_reason;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
    void (*m_previousHandler)(int) = SIG_DFL;
};
