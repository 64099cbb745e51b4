/*
 * Works out what two edited panes hold and how to bring them to a fresh compare. recomparePanes
 * first recovers each side's lines with paneLines, then compares them, then plans one update per
 * pane from the new rows. It checks for cancellation between these steps and returns the result as
 * filled so far.
 */
#include "text/PaneRecompare.h"

#include "textview/DiffTextEdit.h"

TextLines paneLines(const PaneSnapshot& pane, const DiffRows& rows, const TextLines& lines)
{
    TextLines before;
    QStringList beforeShown;
    before.lines.reserve(rows.size());
    beforeShown.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        before.lines.append(rows.text(row, pane.side));
        // The old text goes through the same shortening as the pane's, so an untouched long line
        // still matches its block.
        beforeShown.append(DiffTextEdit::shownText(before.lines.constLast()));
    }
    before.endings = rowLineEndings(rows, pane.side, lines);

    // An empty document still has one block; it holds no line.
    const bool empty = rows.isEmpty() && pane.texts.size() == 1 && pane.texts.constFirst().isEmpty();
    const QStringList shown = empty ? QStringList() : pane.texts;
    const TextLines now = recoverPaneLines(before, beforeShown, shown);
    TextLines kept;
    kept.lines.reserve(now.lines.size());
    kept.endings.reserve(now.lines.size());
    for (qsizetype i = 0; i < now.lines.size(); ++i) {
        // Both conditions are needed: an empty block without a mark is a real empty line, and a
        // marked block with text was typed into. Texts "a", "", "x" with marks false, true, true
        // keep "a" and "x".
        if (shown[i].isEmpty() && pane.fillerMarks.value(i))
            continue;
        kept.lines.append(now.lines[i]);
        kept.endings.append(now.endings[i]);
    }
    return kept;
}

PaneRecompareResult recomparePanes(const PaneRecompareJob& job, const CancelFlag* cancel)
{
    PaneRecompareResult result;
    for (const Side side : kBothSides)
        result.lines[side] = paneLines(job.panes[side].pane, job.rows, job.panes[side].lines);
    if (isCancelled(cancel))
        return result;
    // The compare takes the recovered lines and endings by address from result, so both sides must
    // be filled before this call.
    result.rows = compareWithinRuleBudget(result.lines[Side::Left].lines, result.lines[Side::Right].lines,
                                          job.settings, cancel, &result.rulesLeftOut,
                                          {{&job.decodeReports[Side::Left], &job.decodeReports[Side::Right]}},
                                          {{&result.lines[Side::Left].endings, &result.lines[Side::Right].endings}});
    if (isCancelled(cancel))
        return result;
    const QList<DiffLine> paneRows = result.rows.toList();
    for (const Side side : kBothSides)
        result.updates[side] = planPaneUpdate(job.panes[side].pane, paneRows);
    return result;
}
