#pragma once

// Files the hex compare tests share, made in a temporary folder of their own.

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

constexpr qint64 GiB = 1024LL * 1024 * 1024;

// 1000 rows of 16 bytes; the right file differs in rows 10, 500 and 990.
struct ThreeDiffs
{
    QTemporaryDir dir;
    QString left;
    QString right;

    ThreeDiffs()
    {
        QByteArray bytes(16000, 'a');
        left = writeTestFile(dir, QStringLiteral("x.bin"), bytes);
        for (int row : {10, 500, 990})
            bytes[row * 16 + 3] = 'b';
        right = writeTestFile(dir, QStringLiteral("y.bin"), bytes);
    }
};
