#include "platform/VersionBlockQuery.h"

#include "core/ByteFields.h"

#include <QStringList>

namespace {

// Length, value length and type open every node.
constexpr qint64 kNodeHeaderBytes = 6;
// A text node counts its value in UTF-16 units, a binary one in bytes.
constexpr quint16 kTextNodeType = 1;

// Nodes, keys and values start on 32-bit boundaries, counted from the start of the block.
qint64 alignUp4(qint64 offset)
{
    return (offset + 3) & ~qint64(3);
}

struct VersionNode
{
    qint64 declaredEnd = 0; // where the next sibling is counted from
    qint64 end = 0;         // what the node may use: its declared end, cut to its parent's
    QString key;
    qint64 valueStart = 0;
    qint64 valueBytes = 0;  // what of the declared value lies inside the node
    bool hasValue = false;
    qint64 childrenStart = 0;
};

std::optional<VersionNode> nodeAt(const ByteFields& bytes, qint64 start, qint64 limit)
{
    if (start > limit - kNodeHeaderBytes || !bytes.holds(start, kNodeHeaderBytes))
        return std::nullopt;
    const quint16 length = bytes.le16(start);
    if (length < kNodeHeaderBytes)
        return std::nullopt;
    VersionNode node;
    node.declaredEnd = start + length;
    node.end = qMin(node.declaredEnd, limit);

    qint64 position = start + kNodeHeaderBytes;
    while (position <= node.end - 2) {
        const quint16 unit = bytes.le16(position);
        position += 2;
        if (unit == 0)
            break;
        node.key.append(QChar(unit));
    }

    const quint16 valueLength = bytes.le16(start + 2);
    const qint64 declaredValueBytes = bytes.le16(start + 4) == kTextNodeType ? 2 * qint64(valueLength) : valueLength;
    node.hasValue = valueLength > 0;
    node.valueStart = alignUp4(position);
    node.valueBytes = qBound(qint64(0), declaredValueBytes, qMax(qint64(0), node.end - node.valueStart));
    node.childrenStart = alignUp4(node.valueStart + declaredValueBytes);
    return node;
}

std::optional<VersionNode> childNamed(const ByteFields& bytes, const VersionNode& parent, const QString& key)
{
    qint64 start = parent.childrenStart;
    while (start < parent.end) {
        const std::optional<VersionNode> child = nodeAt(bytes, start, parent.end);
        if (!child)
            return std::nullopt;
        if (child->key.compare(key, Qt::CaseInsensitive) == 0)
            return child;
        // Each node is at least a header long, so the walk always moves on.
        start = alignUp4(child->declaredEnd);
    }
    return std::nullopt;
}

// The node at a sub-block path, its components matched without regard to case.
std::optional<VersionNode> nodeAtPath(const ByteFields& bytes, const QStringList& path)
{
    std::optional<VersionNode> node = nodeAt(bytes, 0, bytes.size());
    for (const QString& key : path) {
        if (!node)
            return std::nullopt;
        node = childNamed(bytes, *node, key);
    }
    return node;
}

} // namespace

std::optional<QByteArray> queryVersionBlock(const QByteArray& block, const QString& subBlock)
{
    const ByteFields bytes(block);
    const QStringList path = subBlock.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const std::optional<VersionNode> node = nodeAtPath(bytes, path);
    if (!node)
        return std::nullopt;
    // The root's value is the fixed file information; without one it has nothing to give, its
    // children are not that.
    if (node->hasValue || path.isEmpty())
        return block.mid(node->valueStart, node->valueBytes);
    if (node->childrenStart >= node->end)
        return QByteArray();
    return block.mid(node->childrenStart, node->end - node->childrenStart);
}

QStringList versionBlockChildKeys(const QByteArray& block, const QString& subBlock)
{
    const ByteFields bytes(block);
    const std::optional<VersionNode> node = nodeAtPath(bytes, subBlock.split(QLatin1Char('\\'), Qt::SkipEmptyParts));
    QStringList keys;
    if (!node)
        return keys;
    for (qint64 start = node->childrenStart; start < node->end;) {
        const std::optional<VersionNode> child = nodeAt(bytes, start, node->end);
        if (!child)
            break;
        keys << child->key;
        start = alignUp4(child->declaredEnd);
    }
    return keys;
}
