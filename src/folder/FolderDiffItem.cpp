/*
 * Keeps a row's paths, errors and footprints in little memory. setPath and setFootprint store only
 * a marker or an inode when the value can be rebuilt from the shared roots, the name and the size,
 * and otherwise fill the rare part; the getters follow that choice. Roots, name and size therefore
 * have to be set first, since changing them later changes what is rebuilt.
 */
#include "folder/FolderDiffItem.h"

#include <QStringBuilder>

void FolderDiffItem::shareRoots(const QExplicitlySharedDataPointer<const FolderRowRoots>& roots, qsizetype tail)
{
    m_roots = roots;
    m_tail = quint32(tail);
}

bool FolderDiffItem::isUnderRoot(Side side, const QString& path) const
{
    if (!m_roots || m_roots->root[side].isEmpty() || m_tail > quint32(name.size()))
        return false;
    const QString& root = m_roots->root[side];
    const QStringView tail = QStringView(name).right(m_tail);
    const qsizetype separator = root.endsWith(QLatin1Char('/')) ? 0 : 1;
    // With root "/a", name "sub/b.txt" and tail 5, "/a/b.txt" fits: 2 + 1 + 5 = 8 characters. The
    // length is tested first, which keeps at() within the path.
    return path.size() == root.size() + separator + tail.size() && path.startsWith(root)
           && (separator == 0 || path.at(root.size()) == QLatin1Char('/')) && path.endsWith(tail);
}

FolderDiffItem::Rare& FolderDiffItem::rare()
{
    if (!m_rare)
        m_rare = new Rare;
    // Dereferencing detaches: copies of the row sharing this part keep their values.
    return *m_rare;
}

QString FolderDiffItem::path(Side side) const
{
    switch (m_pathKind[side]) {
    case PathKind::None:
        break;
    case PathKind::UnderRoot: {
        const QString& root = m_roots->root[side];
        const QStringView tail = QStringView(name).right(m_tail);
        if (root.endsWith(QLatin1Char('/')))
            return root % tail;
        return root % QLatin1Char('/') % tail;
    }
    case PathKind::Own:
        return m_rare->path[side];
    }
    return {};
}

void FolderDiffItem::setPath(Side side, const QString& path)
{
    if (m_pathKind[side] == PathKind::Own)
        m_rare->path[side].clear();
    if (path.isEmpty()) {
        m_pathKind[side] = PathKind::None;
    } else if (isUnderRoot(side, path)) {
        m_pathKind[side] = PathKind::UnderRoot;
    } else {
        rare().path[side] = path;
        m_pathKind[side] = PathKind::Own;
    }
}

void FolderDiffItem::setError(Side side, const QString& error)
{
    // Clearing an error that was never set must not allocate the rare part.
    if (!error.isEmpty() || !this->error(side).isEmpty())
        rare().error[side] = error;
}

DiskFootprint FolderDiffItem::footprint(Side side) const
{
    if (m_rare && m_rare->hasFootprint[side])
        return m_rare->footprint[side];
    if (m_inode[side] == 0)
        return {};
    return DiskFootprint{m_roots->device[side], m_inode[side], size[side], false};
}

void FolderDiffItem::setFootprint(Side side, const DiskFootprint& footprint)
{
    m_inode[side] = 0;
    // constData() looks without detaching a shared part.
    if (m_rare.constData() && m_rare.constData()->hasFootprint[side]) {
        m_rare->footprint[side] = {};
        m_rare->hasFootprint[side] = false;
    }
    const bool none = footprint.inode == 0 && footprint.device == 0 && footprint.bytes == 0 && !footprint.hardLinked;
    if (none)
        return;
    // Inode 0 means nothing is kept in m_inode, so such a footprint goes to the rare part.
    const bool plain = m_roots && footprint.inode != 0 && footprint.device == m_roots->device[side]
                       && footprint.bytes == size[side] && !footprint.hardLinked;
    if (plain) {
        m_inode[side] = footprint.inode;
        return;
    }
    Rare& part = rare();
    part.footprint[side] = footprint;
    part.hasFootprint[side] = true;
}
