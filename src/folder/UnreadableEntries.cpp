/*
 * Looks each file row up by name among the reasons in one pass and turns those found into
 * unreadable ones.
 */
#include "folder/UnreadableEntries.h"

int markUnreadableEntries(QList<FolderDiffItem>* rows, Side side, const QString& root,
                          const QHash<QString, QString>& reasons)
{
    if (reasons.isEmpty())
        return 0;
    int marked = 0;
    for (FolderDiffItem& row : *rows) {
        const auto reason = reasons.constFind(row.name);
        if (row.isDir || reason == reasons.cend())
            continue;
        // A row that already holds an entry on this side keeps its path.
        if (!row.hasEntry(side))
            row.setPath(side, root + QLatin1Char('/') + row.name);
        row.setError(side, reason.value());
        row.status = FolderItemStatus::CannotRead;
        ++marked;
    }
    return marked;
}
