#include "content/engine/BinaryDiffScan.h"

#include "content/engine/BinaryFileSource.h"
#include "content/engine/MappedReadGuard.h"
#include "core/Concurrently.h"
#include "core/Side.h"

#include <QVarLengthArray>

#include <cstring>
#include <vector>

namespace {

// Reads through the file, and comparisons of equal regions, go in blocks of this size: large
// enough that a call costs nothing against the bytes it moves.
constexpr qint64 kBlockBytes = 1024 * 1024;
constexpr qint64 kRowsPerBlock = kBlockBytes / kBinaryRowBytes;
// The cancel flag is read once per this many rows (64 KiB of each file).
constexpr int kCancelPollRows = 4096;
// Blocks scanned side by side on several threads before their rows are passed on in order: one
// thread alone spends its time copying out of the file cache. What a batch holds is bounded:
// two buffers per thread, and at most 4 bytes per row of the batch.
constexpr qint64 kBlocksPerBatch = 32;
// A batch smaller than this many blocks per thread stays on the calling thread.
constexpr std::size_t kMinBlocksPerThread = 4;

// Adds differing rows to the outputs, storing them until the cap is reached.
class DiffRowSink
{
public:
    DiffRowSink(QList<qint64>& rows, qint64& count, bool& capped)
        : m_rows(rows), m_count(count), m_capped(capped)
    {
    }

    void add(qint64 row)
    {
        ++m_count;
        if (m_capped)
            return;
        if (m_rows.size() >= kMaxStoredDiffRows)
            m_capped = true;
        else
            m_rows.append(row);
    }

    // Rows first .. first + n - 1 all differ.
    void addRun(qint64 first, qint64 n)
    {
        m_count += n;
        if (m_capped)
            return;
        const qint64 room = kMaxStoredDiffRows - m_rows.size();
        const qint64 stored = qMin(n, room);
        // No reserve here: one exact to the row would copy the whole list again at every run, which
        // for a file that ends early (a run of 4,096 rows at a time) took tens of seconds.
        for (qint64 i = 0; i < stored; ++i)
            m_rows.append(first + i);
        if (n > room)
            m_capped = true;
    }

private:
    QList<qint64>& m_rows;
    qint64& m_count;
    bool& m_capped;
};

// One block of a source: its bytes in memory (loaded, or read into a buffer) and how many of them
// could be had; fewer than asked when the file has shrunk or a read failed.
struct BlockBytes
{
    const uchar* bytes = nullptr;
    qint64 available = 0;
};

// A mapped source is read through its file all the same: faulting the mapping in cost several
// times the compare itself, and a read past a new end of a shrunk file simply comes up short.
BlockBytes fetchBlock(const BinaryFileSource& source, qint64 offset, qint64 len, std::vector<uchar>& buffer)
{
    if (!source.isMapped()) {
        if (const uchar* memory = source.memoryAt(offset, len))
            return {memory, len};
    }
    buffer.resize(size_t(kBlockBytes));
    return {buffer.data(), qMax<qint64>(0, source.readThroughFile(offset, buffer.data(), len))};
}

inline bool sameRow(const uchar* a, const uchar* b)
{
    quint64 a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&a1, a + 8, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&b1, b + 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// The differing rows of one stride of two blocks, starting `firstRow` rows into them. Rows that a
// block could not supply differ. Equal stretches cost one memcmp; single rows are only looked at
// when the stretch differs.
int differingRowsOfStride(const BlockBytes& a, const BlockBytes& b, qint64 firstRow, int rows, quint16* found)
{
    const qint64 offset = firstRow * kBinaryRowBytes;
    const qint64 available = qMin(a.available, b.available) - offset;
    const int whole = int(qBound<qint64>(0, available / kBinaryRowBytes, qint64(rows)));
    const uchar* rowA = a.bytes + offset;
    const uchar* rowB = b.bytes + offset;
    int count = 0;
    if (whole > 0 && std::memcmp(rowA, rowB, size_t(whole) * kBinaryRowBytes) != 0) {
        for (int r = 0; r < whole; ++r) {
            if (!sameRow(rowA + r * kBinaryRowBytes, rowB + r * kBinaryRowBytes))
                found[count++] = quint16(r);
        }
    }
    for (int r = whole; r < rows; ++r)
        found[count++] = quint16(r);
    return count;
}

// One scanning thread's buffers, kept from batch to batch.
struct ScanBuffers
{
    PerSide<std::vector<uchar>> bytes;
};

// Appends the differing rows of the `rows` rows from `blockRow`, counted from `blockRow`.
void scanBlock(const BinaryFileSource& left, const BinaryFileSource& right, qint64 blockRow, qint64 rows,
               ScanBuffers& buffers, std::vector<quint32>& differing)
{
    const qint64 offset = blockRow * kBinaryRowBytes;
    const qint64 len = rows * kBinaryRowBytes;
    const BlockBytes a = fetchBlock(left, offset, len, buffers.bytes[Side::Left]);
    const BlockBytes b = fetchBlock(right, offset, len, buffers.bytes[Side::Right]);
    quint16 found[kCancelPollRows];
    for (qint64 stride = 0; stride < rows; stride += kCancelPollRows) {
        const int count = differingRowsOfStride(a, b, stride, int(qMin<qint64>(kCancelPollRows, rows - stride)), found);
        for (int i = 0; i < count; ++i)
            differing.push_back(quint32(stride + found[i]));
    }
}

} // namespace

bool rangesEqual(const BinaryFileSource& a, qint64 offsetA, const BinaryFileSource& b, qint64 offsetB, qint64 len)
{
    if (len < 1)
        return true;
    if (offsetA < 0 || offsetB < 0 || offsetA > a.size() - len || offsetB > b.size() - len)
        return false;
    const uchar* memoryA = a.memoryAt(offsetA, len);
    const uchar* memoryB = b.memoryAt(offsetB, len);
    if (memoryA && memoryB) {
        const int compared = guardedCompare(memoryA, memoryB, size_t(len));
        if (compared >= 0)
            return compared == 0;
        a.distrustMapping();
        b.distrustMapping();
    }
    const qint64 chunk = qMin(len, kBlockBytes);
    QVarLengthArray<char, 256> bufferA(chunk);
    QVarLengthArray<char, 256> bufferB(chunk);
    for (qint64 done = 0; done < len; done += chunk) {
        const qint64 n = qMin(chunk, len - done);
        if (!a.readAt(offsetA + done, bufferA.data(), n) || !b.readAt(offsetB + done, bufferB.data(), n))
            return false;
        if (std::memcmp(bufferA.data(), bufferB.data(), size_t(n)) != 0)
            return false;
    }
    return true;
}

void scanDiffRows(const BinaryFileSource& left, const BinaryFileSource& right, QList<qint64>& diffRows,
                  qint64& diffCount, bool& capped, const CancelFlag* cancel, RunProgress* progress)
{
    diffRows.clear();
    diffCount = 0;
    capped = false;
    DiffRowSink sink(diffRows, diffCount, capped);
    const qint64 rowCount = binaryRowCount(left.size(), right.size());
    if (rowCount == 0)
        return;
    const qint64 totalBytes = rowCount * kBinaryRowBytes;
    reportProgress(progress, 0, totalBytes);

    // Rows that both files fill completely are compared block by block.
    const qint64 fullRows = qMin(left.size(), right.size()) / kBinaryRowBytes;
    const qint64 blocks = (fullRows + kRowsPerBlock - 1) / kRowsPerBlock;
    std::vector<ScanBuffers> buffers(kMaxPieces);
    std::vector<std::vector<quint32>> differing(static_cast<std::size_t>(kBlocksPerBatch));
    for (qint64 firstBlock = 0; firstBlock < blocks; firstBlock += kBlocksPerBatch) {
        if (isCancelled(cancel))
            return;
        const qint64 batch = qMin(kBlocksPerBatch, blocks - firstBlock);
        runInPieces(size_t(batch), kMinBlocksPerThread, [&](std::size_t piece, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                differing[i].clear();
                const qint64 blockRow = (firstBlock + qint64(i)) * kRowsPerBlock;
                if (!isCancelled(cancel))
                    scanBlock(left, right, blockRow, qMin(kRowsPerBlock, fullRows - blockRow), buffers[piece], differing[i]);
            }
        });
        for (qint64 i = 0; i < batch; ++i) {
            const qint64 blockRow = (firstBlock + i) * kRowsPerBlock;
            const qint64 rows = qMin(kRowsPerBlock, fullRows - blockRow);
            // Passed on stride by stride, so that a cancel still stops on a stride's edge.
            auto next = differing[size_t(i)].cbegin();
            const auto last = differing[size_t(i)].cend();
            for (qint64 stride = 0; stride < rows; stride += kCancelPollRows) {
                if (isCancelled(cancel))
                    return;
                for (; next != last && *next < stride + kCancelPollRows; ++next)
                    sink.add(blockRow + *next);
            }
            reportProgress(progress, (blockRow + rows) * kBinaryRowBytes, totalBytes);
        }
    }

    // What is left is the last partial row of two files of equal size, or the rows in which the
    // shorter file has ended: those differ whatever bytes they share.
    if (fullRows == rowCount)
        return;
    if (left.size() == right.size()) {
        const qint64 offset = fullRows * kBinaryRowBytes;
        if (!isCancelled(cancel) && !rangesEqual(left, offset, right, offset, left.size() - offset))
            sink.add(fullRows);
        return;
    }
    for (qint64 row = fullRows; row < rowCount; row += kCancelPollRows) {
        if (isCancelled(cancel))
            return;
        sink.addRun(row, qMin<qint64>(kCancelPollRows, rowCount - row));
    }
}
