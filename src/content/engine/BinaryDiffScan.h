#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"

#include <QList>
#include <QtGlobal>

class BinaryFileSource;

// The positional comparison of two files in rows of 16 bytes: row r of the left file against
// row r of the right one, with no realignment after an inserted or removed byte.
constexpr qint64 kBinaryRowBytes = 16;

// At most this many differing rows are kept for navigation (16 MB of indexes); further ones are
// only counted, so the result stays small whatever the files hold.
constexpr qint64 kMaxStoredDiffRows = 2000000;

// Number of rows of a pair of files: the tail of the longer one forms a last partial row.
inline qint64 binaryRowCount(qint64 leftSize, qint64 rightSize)
{
    return (qMax(leftSize, rightSize) + kBinaryRowBytes - 1) / kBinaryRowBytes;
}

// Whether a[offsetA, +len) equals b[offsetB, +len). A range outside either file, or a read that
// fails, gives false; an empty range is equal.
bool rangesEqual(const BinaryFileSource& a, qint64 offsetA, const BinaryFileSource& b, qint64 offsetB,
                 qint64 len);

// Finds the differing rows of two files. A row in which one file ends earlier than the other
// differs, even where the bytes both have are equal. diffRows gets the first kMaxStoredDiffRows
// of them in ascending order, diffCount counts all, and capped tells that some were not stored.
// A raised cancel flag stops the scan within 4096 rows; the outputs keep what was found.
// `progress`, when given, hears of the bytes scanned after every block.
void scanDiffRows(const BinaryFileSource& left, const BinaryFileSource& right, QList<qint64>& diffRows,
                  qint64& diffCount, bool& capped, const CancelFlag* cancel, RunProgress* progress = nullptr);
