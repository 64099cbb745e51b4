#pragma once

// A temporary location on a small file system of its own, for the tests of what an extraction
// does where the room runs short: a tmpfs of `size` ("64k", "2m") is mounted in a folder, `taken`
// bytes of it are filled, and a folder on it is the temporary location (TMPDIR) while this
// lives. Mounting needs the right to; mounted() says whether it was had.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sys/mount.h>

class SmallTemporaryDisk
{
public:
    SmallTemporaryDisk(const QByteArray& size, qint64 taken)
    {
        m_mounted = m_place.isValid()
                    && ::mount("tmpfs", QFile::encodeName(m_place.path()).constData(), "tmpfs", 0,
                               ("size=" + size).constData())
                           == 0;
        if (!m_mounted)
            return;
        QFile filler(fillerPath());
        m_ready = QDir().mkpath(temporary()) && filler.open(QIODevice::WriteOnly)
                  && filler.write(QByteArray(taken, 'f')) == taken;
        filler.close();
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary()));
    }
    ~SmallTemporaryDisk()
    {
        if (!m_mounted)
            return;
        qputenv("TMPDIR", m_previous);
        ::umount2(QFile::encodeName(m_place.path()).constData(), MNT_DETACH);
    }
    SmallTemporaryDisk(const SmallTemporaryDisk&) = delete;
    SmallTemporaryDisk& operator=(const SmallTemporaryDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Mounted, filled and made the temporary location.
    bool ready() const { return m_mounted && m_ready; }
    QString temporary() const { return m_place.filePath(QStringLiteral("tmp")); }
    // Gives the filled room back.
    bool free() { return QFile::remove(fillerPath()); }
    // The names in the temporary folder, hidden ones too.
    QStringList entries(const QString& below = QString()) const
    {
        return QDir(temporary() + (below.isEmpty() ? QString() : QLatin1Char('/') + below))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QString fillerPath() const { return m_place.filePath(QStringLiteral("filler")); }

    QTemporaryDir m_place;
    QByteArray m_previous;
    bool m_mounted = false;
    bool m_ready = false;
};
