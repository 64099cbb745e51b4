#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"
#include "core/Side.h"
#include "content/engine/BinaryFileSource.h"

#include <QList>
#include <QString>

#include <memory>

// The outcome of one finished hex compare. It carries the opened files to the tool, which keeps
// them open for its views.
struct BinaryCompareResult
{
    PerSide<BinaryFileSource> sources;
    qint64 rowCount = 0;
    QList<qint64> diffRows;
    QString summary;
    PerSide<QString> paths;
    bool cancelled = false;
};

// The result travels from the worker to the tool by shared pointer (the sources cannot be copied).
using BinaryCompareResultPtr = std::shared_ptr<BinaryCompareResult>;

// What one run ends with: a result, or else a failure text for the status line.
struct BinaryCompareOutcome
{
    BinaryCompareResultPtr result;
    QString failure;
};

// The body of one hex compare run: refuses a path that is not a regular file before opening
// anything, opens both files, scans them for differing rows (telling `progress`, when given, of
// the bytes scanned) and builds the summary. Runs on a worker thread; touches nothing shared but
// the cancel flag.
BinaryCompareOutcome binaryCompareWorker(const QString& leftPath, const QString& rightPath,
                                         const CancelFlag* cancel, RunProgress* progress = nullptr);
