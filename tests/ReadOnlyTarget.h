#pragma once

// A file the user may not write, for tests of saves that must refuse to replace it.
//
// An unprivileged account gets a file without write permission (0444) in a folder it may write,
// the case where a rename would silently replace it. Root may write any such file, so there the
// file lies on a small read-only file system instead. Both are undone when the object goes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

class ReadOnlyTarget
{
public:
    ReadOnlyTarget(const QString& name, const QByteArray& content)
    {
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray folder = QFile::encodeName(m_dir.path());
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") == 0;
        if (::geteuid() == 0 && !m_mounted) {
            m_reason = QStringLiteral("root cannot mount a read-only file system here");
            return;
        }
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            m_reason = QStringLiteral("cannot write the fixture");
            return;
        }
        file.close();
        const bool locked = m_mounted
            ? ::mount("tmpfs", folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0
            : file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!locked)
            m_reason = QStringLiteral("cannot make the fixture read-only");
        m_path = file.fileName();
    }

    ~ReadOnlyTarget()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    ReadOnlyTarget(const ReadOnlyTarget&) = delete;
    ReadOnlyTarget& operator=(const ReadOnlyTarget&) = delete;

    // Why no such file can be made here; empty when it is there.
    QString reason() const { return m_reason; }
    QString path() const { return m_path; }
    // A writable place beside it, for a "Save as".
    QString elsewhere(const QString& name) const { return m_other.filePath(name); }
    // The system's reason a write to it gets.
    QString writeFailure() const { return QString::fromLocal8Bit(std::strerror(m_mounted ? EROFS : EACCES)); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_other;
    QString m_reason;
    QString m_path;
    bool m_mounted = false;
};
