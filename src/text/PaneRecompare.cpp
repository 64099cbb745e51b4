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
    result.leftLines = paneLines(job.left.pane, job.rows, job.left.lines);
    result.rightLines = paneLines(job.right.pane, job.rows, job.right.lines);
    if (isCancelled(cancel))
        return result;
    result.rows = compareWithinRuleBudget(result.leftLines.lines, result.rightLines.lines, job.settings,
                                          cancel, &result.rulesLeftOut);
    if (isCancelled(cancel))
        return result;
    const QList<DiffLine> paneRows = result.rows.toList();
    result.leftUpdate = planPaneUpdate(job.left.pane, paneRows);
    result.rightUpdate = planPaneUpdate(job.right.pane, paneRows);
    return result;
}
