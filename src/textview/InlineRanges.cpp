/*
 * Serves the changed ranges of rows from a cache, working out short rows at once and long ones in
 * the background. Callers gather misses through nowOrAsk and pass them to ask; startRun sends them
 * off, and take stores the results, starts the next batch and calls arrived.
 */
#include "textview/InlineRanges.h"

#include "textview/InlineChanges.h"

namespace {

// A row whose two sides hold no more characters than this together is diffed at once, in under a
// millisecond, and shown with its marks from its first paint.
constexpr int kQuickRowChars = 600;

} // namespace

InlineRanges::InlineRanges(QObject* context, std::function<void()> arrived)
    : context(context)
    , arrived(std::move(arrived))
{
}

void InlineRanges::reset(Side newSide)
{
    side = newSide;
    kept.clear();
    waiting.clear();
    stale.clear();
    run.cancel();
}

void InlineRanges::forget(int row)
{
    kept.remove(row);
    waiting.removeIf([row](const QPair<int, DiffLine>& asked) { return asked.first == row; });
    // The run holds a copy of the old line, so take must drop its result for this row.
    if (run.isRunning())
        stale.insert(row);
}

const QList<QPair<int, int>>* InlineRanges::nowOrAsk(int row, const DiffLine& line,
                                                      QList<QPair<int, DiffLine>>& asked)
{
    const auto found = kept.constFind(row);
    // The pointer leads into the hash, so a later insertion or removal may invalidate it.
    if (found != kept.cend())
        return &*found;
    if (line.text[Side::Left].size() + line.text[Side::Right].size() <= kQuickRowChars)
        return &now(row, line);
    asked.append({row, line});
    return nullptr;
}

const QList<QPair<int, int>>& InlineRanges::now(int row, const DiffLine& line)
{
    auto found = kept.find(row);
    if (found == kept.end())
        found = kept.insert(row, inlineChangedRanges(line, side));
    return *found;
}

void InlineRanges::ask(const QList<QPair<int, DiffLine>>& rows)
{
    waiting = rows;
    if (!run.isRunning())
        startRun();
}

void InlineRanges::startRun()
{
    QList<QPair<int, DiffLine>> rows;
    for (const QPair<int, DiffLine>& row : std::as_const(waiting)) {
        if (!kept.contains(row.first))
            rows.append(row);
    }
    waiting.clear();
    if (rows.isEmpty())
        return;
    // Rows and side are captured by value, so the worker reads no member that the GUI thread may
    // change.
    run.start(
        context,
        [rows, side = side](const CancelFlag& cancel) {
            Found found;
            for (const QPair<int, DiffLine>& row : rows) {
                if (isCancelled(&cancel))
                    break;
                found.append({row.first, inlineChangedRanges(row.second, side)});
            }
            return found;
        },
        [this](const Found& found) { take(found); });
}

void InlineRanges::take(const Found& found)
{
    for (const auto& [row, ranges] : found) {
        if (!stale.contains(row))
            kept.insert(row, ranges);
    }
    // These entries concern only the run just ended. Since forget also removes the row from
    // waiting, the next batch holds current lines, and leftover entries would discard good
    // results.
    stale.clear();
    startRun();
    if (!found.isEmpty())
        arrived();
}
