#include "textview/PaneUpdate.h"

#include "textview/DiffTextEdit.h"

#include <algorithm>

int PaneUpdate::newIndexOf(int oldBlock) const
{
    if (oldBlock < prefix)
        return oldBlock;
    if (oldBlock >= oldEnd)
        return oldBlock + newCount() - oldCount;
    return middle[oldBlock - prefix];
}

PaneSnapshot paneShowing(const QList<DiffLine>& rows, Side side)
{
    PaneSnapshot pane;
    pane.side = side;
    pane.texts.reserve(std::max<qsizetype>(1, rows.size()));
    pane.fillerMarks.reserve(std::max<qsizetype>(1, rows.size()));
    for (const DiffLine& row : rows) {
        pane.texts << DiffTextEdit::shownText(row.text[side]);
        pane.fillerMarks << (row.line[side] < 1);
    }
    if (pane.texts.isEmpty()) {
        // A document always keeps one block, which stands for no row.
        pane.texts << QString();
        pane.fillerMarks << false;
    }
    return pane;
}

PaneUpdate planPaneUpdate(const PaneSnapshot& snapshot, const QList<DiffLine>& rows)
{
    PaneUpdate update;
    PaneSnapshot after = paneShowing(rows, snapshot.side);
    update.texts = std::move(after.texts);
    update.fillerMarks = std::move(after.fillerMarks);
    const QStringList& target = update.texts;
    const QStringList& current = snapshot.texts;
    const QList<bool>& marks = snapshot.fillerMarks;
    const int oldCount = int(current.size());
    const int newCount = int(target.size());
    update.revision = snapshot.revision;
    update.oldCount = oldCount;
    update.rows = rows;

    int prefix = 0;
    while (prefix < std::min(oldCount, newCount) && current[prefix] == target[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < std::min(oldCount, newCount) - prefix
           && current[oldCount - 1 - suffix] == target[newCount - 1 - suffix])
        ++suffix;
    const int oldEnd = oldCount - suffix;
    const int newEnd = newCount - suffix;
    update.prefix = prefix;
    update.oldEnd = oldEnd;
    update.middle.resize(oldEnd - prefix);

    // Block by block through the part that differs: a block that shows its row stays, one that
    // the next row shows after it is removed, one that nothing shows any more takes the row's
    // text, and a row with none of these gets a new block.
    int block = prefix;
    int oldIndex = prefix;
    int row = prefix;
    while (row < newEnd) {
        const bool oldLeft = oldIndex < oldEnd;
        if (oldLeft && current[oldIndex] == target[row]) {
            update.middle[oldIndex++ - prefix] = block++;
            ++row;
        } else if (oldIndex + 1 < oldEnd && current[oldIndex + 1] == target[row]) {
            update.edits.append({PaneUpdate::EditKind::Remove, block, QString()});
            update.middle[oldIndex++ - prefix] = block;
        } else if (oldLeft && (row + 1 >= newEnd || target[row + 1] != current[oldIndex])) {
            update.edits.append({PaneUpdate::EditKind::Replace, block, target[row]});
            update.middle[oldIndex++ - prefix] = block++;
            ++row;
        } else {
            update.edits.append({PaneUpdate::EditKind::Insert, block++, target[row++]});
        }
    }
    while (oldIndex < oldEnd) {
        update.edits.append({PaneUpdate::EditKind::Remove, block, QString()});
        update.middle[oldIndex++ - prefix] = std::min(block, newCount - 1);
    }

    // Blocks the edits made or joined carry whatever mark the document gave them, and are looked
    // at; the others still carry their own, and only a wrong one is. A removal at either end of
    // the part that differs joins the block before it or the one after it.
    const bool edited = !update.edits.isEmpty();
    const int touchedStart = edited ? std::max(0, prefix - 1) : newCount;
    const int touchedEnd = edited ? std::min(newEnd + 1, newCount) : newCount;
    for (int i = 0; i < newCount; ++i) {
        const bool touched = i >= touchedStart && i < touchedEnd;
        const int old = i < touchedStart ? i : i - newCount + oldCount;
        if (touched || marks.value(old) != update.fillerMarks[i])
            update.markBlocks.append(i);
    }
    return update;
}
