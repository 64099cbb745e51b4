#include "textview/RowSyntax.h"

#include "diff/DiffRows.h"
#include "textview/SyntaxHighlighter.h"

namespace {

// A row further down than this from the last one whose state is known starts from a state
// worked out from this many rows above it only: the walk costs about a microsecond a row, and a
// jump to the end of a file of millions of lines must not hold the window. A comment left open
// over more lines than this is rare enough to be shown wrong until the rows above are seen.
constexpr int kStatesWalkedAtOnce = 50000;
// Rows whose formats are kept: a few screens of the tallest window.
constexpr int kRecentRows = 1000;

} // namespace

void RowSyntax::setHighlighter(const SyntaxHighlighter* rules)
{
    highlighter = rules;
    rulesVersion = -1;
    forgetStates();
}

int RowSyntax::stateBefore(const DiffRows& rows, Side side, int row)
{
    if (!highlighter->hasSpanningComments() || row == 0)
        return 0;
    if (row <= endStates.size())
        return endStates.at(row - 1);
    if (row == carriedRow)
        return carriedState;
    const bool cached = row - int(endStates.size()) <= kStatesWalkedAtOnce;
    int from = cached ? int(endStates.size()) : row - kStatesWalkedAtOnce;
    int state = cached && from > 0 ? endStates.at(from - 1) : 0;
    for (int walk = from; walk < row; ++walk) {
        // A row without a line on this side hands the state on. The delimiters are looked for in
        // the stored text: what the view changes for showing is never part of one.
        if (rows.line(walk, side) >= 1)
            state = highlighter->formatText(rows.text(walk, side), state, nullptr);
        if (cached)
            endStates.append(char(state));
    }
    return state;
}

QList<QTextLayout::FormatRange> RowSyntax::formats(const DiffRows& rows, Side side, int row, const QString& shown)
{
    if (!highlighter)
        return {};
    if (highlighter->rulesVersion() != rulesVersion) {
        rulesVersion = highlighter->rulesVersion();
        forgetStates();
    }
    auto known = recent.constFind(row);
    if (known == recent.cend()) {
        if (recent.size() >= kRecentRows)
            recent.clear();
        Formatted formatted;
        const int before = stateBefore(rows, side, row);
        formatted.endState = highlighter->formatText(shown, before, &formatted.ranges);
        // A row cut short for showing may hold a delimiter past its cut: the rows below start
        // from the end of its stored text, as they do when the walk reaches them.
        if (highlighter->hasSpanningComments() && rows.line(row, side) >= 1 && shown.size() != rows.text(row, side).size())
            formatted.endState = highlighter->formatText(rows.text(row, side), before, nullptr);
        known = recent.insert(row, formatted);
    }
    if (highlighter->hasSpanningComments() && row == endStates.size())
        endStates.append(char(known->endState));
    carriedRow = row + 1;
    carriedState = known->endState;
    return known->ranges;
}
