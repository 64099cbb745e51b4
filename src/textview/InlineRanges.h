#pragma once

#include "core/BackgroundRun.h"
#include "diff/DiffLine.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <functional>

// The in-line changes of one side's Modified rows, worked out once a row and kept until the rows
// change. A character diff of a long row takes tens of milliseconds, more than painting a whole
// screen may: what a paint finds missing is worked out on a thread of its own, and the view
// paints the marks when they come.
class InlineRanges
{
public:
    // `arrived` is called on the GUI thread when ranges asked for have come in.
    InlineRanges(QObject* context, std::function<void()> arrived);

    // New rows, or rows of the other side: what was kept goes, and a run going is dropped.
    void reset(Side side);
    // The ranges of `row`, whose line is `line`, worked out here and now if need be.
    const QList<QPair<int, int>>& now(int row, const DiffLine& line);
    // The same where they are kept or quickly worked out; else null, and the row joins `asked`.
    const QList<QPair<int, int>>* nowOrAsk(int row, const DiffLine& line, QList<QPair<int, DiffLine>>& asked);
    // Works out the ranges of these rows in the background, after the run going if there is one.
    // A later call replaces the rows of an earlier one still waiting: they have left the view.
    void ask(const QList<QPair<int, DiffLine>>& rows);
    // The row's text or kind changed: its ranges are worked out again, and those of the run going
    // are dropped.
    void forget(int row);

private:
    using Found = QList<QPair<int, QList<QPair<int, int>>>>;
    void startRun();
    void take(const Found& found);

    QObject* context;
    std::function<void()> arrived;
    Side side = Side::Left;
    QHash<int, QList<QPair<int, int>>> kept;
    QList<QPair<int, DiffLine>> waiting;
    // Rows forgotten while the run going works on their old lines.
    QSet<int> stale;
    // The view never waits for a run on closing: its results are dropped.
    BackgroundRun run{BackgroundRun::kNoStopWait};
};
