#pragma once

#include <QStringList>
#include <QTreeWidget>

// A tree's top-level rows as "column0|column1|..." lines, in the order shown.
inline QStringList treeRows(const QTreeWidget* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        QStringList cells;
        for (int column = 0; column < tree->columnCount(); ++column)
            cells << item->text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
