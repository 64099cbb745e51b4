#pragma once

#include <QSet>
#include <QtGlobal>

// What one entry itself takes on the disk, so that a total counts each file once however many
// names reach it (hard links, a folder entered through two links): the identity of the file, of
// the link itself for a symbolic link, and the bytes it holds, a link its own length rather
// than its target's size. All zero for a folder and for a side without an entry.
struct DiskFootprint {
    quint64 device = 0;
    quint64 inode = 0; // 0: no identity known, the entry counts every time it is met
    qint64 bytes = 0;
    bool hardLinked = false; // the system knows more names for it than the one listed

    bool hasIdentity() const { return inode != 0; }
};

// Files and bytes of footprints, each identity once.
class FootprintTotal
{
public:
    void add(const DiskFootprint& entry)
    {
        if (entry.hasIdentity()) {
            const std::pair<quint64, quint64> identity(entry.device, entry.inode);
            if (m_seen.contains(identity))
                return;
            m_seen.insert(identity);
        }
        ++m_files;
        m_bytes += entry.bytes;
    }

    int files() const { return m_files; }
    qint64 bytes() const { return m_bytes; }

private:
    int m_files = 0;
    qint64 m_bytes = 0;
    QSet<std::pair<quint64, quint64>> m_seen;
};
