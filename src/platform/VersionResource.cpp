/*
 * Loads a file's version block once, in the constructor, and answers every later query from that
 * copy. Windows' own API does the reading and the lookups there, while elsewhere the PE reader and
 * the block walk do. The string table keys come from the block walk on both.
 */
#include "platform/VersionResource.h"

#include "platform/VersionBlockQuery.h"

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#else
#include "platform/PeVersionBlock.h"
#endif

VersionResource::VersionResource(const QString& path)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    const auto* name = reinterpret_cast<LPCWSTR>(native.utf16());
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(name, &unused);
    if (size == 0)
        return;
    QByteArray block(qsizetype(size), '\0');
    // The member is set only after a successful read, so a failed one leaves the block empty and
    // not full of zeros.
    if (GetFileVersionInfoW(name, 0, size, block.data()))
        m_block = block;
#else
    m_block = versionBlockOfPeFile(path);
#endif
}

std::optional<QByteArray> VersionResource::query(const QString& subBlock) const
{
    if (m_block.isEmpty())
        return std::nullopt;
#ifdef Q_OS_WIN
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(m_block.constData(), reinterpret_cast<LPCWSTR>(subBlock.utf16()), &value, &length) || !value)
        return std::nullopt;
    // The answer points into the block; whatever it claims past the block's end is not there.
    const qint64 offset = static_cast<const char*>(value) - m_block.constData();
    // The offset is checked first, so that the length left in the block cannot be negative.
    if (offset < 0 || offset > m_block.size())
        return std::nullopt;
    return m_block.mid(offset, qMin(qint64(length), m_block.size() - offset));
#else
    return queryVersionBlock(m_block, subBlock);
#endif
}

QStringList VersionResource::stringTableKeys() const
{
    return versionBlockChildKeys(m_block, QStringLiteral("\\StringFileInfo"));
}
