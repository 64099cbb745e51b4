#pragma once

// Tables the table compare tests share: a small pair keyed by id, a large one, and the summary
// line a result ends with.

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Keyed by id: 1 and 4 the same, 2 modified, 3 on the left only, 5 on the right only.
inline const QByteArray kLeft = "id,name\n1,ann\n2,bob\n3,cy\n4,dan\n";
inline const QByteArray kRight = "id,name\n1,ann\n2,BOB\n4,dan\n5,eve\n";

inline QString summary(int same, int modified, int leftOnly, int rightOnly)
{
    return QStringLiteral("Same: %1  |  Modified: %2  |  Left only: %3  |  Right only: %4  |  Total rows: %5")
        .arg(same)
        .arg(modified)
        .arg(leftOnly)
        .arg(rightOnly)
        .arg(same + modified + leftOnly + rightOnly);
}

// Enough rows that a compare is still going when the test acts on it.
constexpr int kBigTableRows = 200000;

inline QByteArray bigTable()
{
    QByteArray big = "id,value\n";
    for (int i = 0; i < kBigTableRows; ++i)
        big += QByteArray::number(i) + ",v" + QByteArray::number(i * 7) + "\n";
    return big;
}

// The two tables written to files of their own.
struct TableFiles
{
    QTemporaryDir dir;
    QString left;
    QString right;

    explicit TableFiles(const QByteArray& leftBytes = kLeft, const QByteArray& rightBytes = kRight,
                        const QString& suffix = QStringLiteral(".csv"))
        : left(writeTestFile(dir, QStringLiteral("left") + suffix, leftBytes)),
          right(writeTestFile(dir, QStringLiteral("right") + suffix, rightBytes))
    {
    }
};
