#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Fixed-size integers at byte offsets in bytes read from an untrusted file. Every read is checked
// against the bytes actually held: a field that does not lie wholly inside them reads as 0, so a
// parser asks holds() first wherever a 0 could pass for a real value. Offsets and lengths are
// 64-bit and compared without sums that could wrap.
class ByteFields
{
public:
    explicit ByteFields(const QByteArray& bytes) : ByteFields(QByteArrayView(bytes)) {}
    explicit ByteFields(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.data())), m_size(bytes.size())
    {
    }
    // The bytes must outlive the fields read from them.
    explicit ByteFields(QByteArray&&) = delete;

    qint64 size() const { return m_size; }

    bool holds(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }

    quint16 le16(qint64 offset) const
    {
        return holds(offset, 2) ? quint16(m_data[offset] | m_data[offset + 1] << 8) : 0;
    }

    quint32 le32(qint64 offset) const
    {
        return holds(offset, 4) ? quint32(le16(offset)) | quint32(le16(offset + 2)) << 16 : 0;
    }

    quint64 le64(qint64 offset) const
    {
        return holds(offset, 8) ? quint64(le32(offset)) | quint64(le32(offset + 4)) << 32 : 0;
    }

private:
    const uchar* m_data;
    qint64 m_size;
};
