#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

// Reading a tool's result tree in tests.

// The first top-level row whose `column` carries `data` as its user data; null when none does.
inline QTreeWidgetItem* rowWithData(const QTreeWidget* tree, int column, const QVariant& data)
{
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(column, Qt::UserRole) == data)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// Every top-level row as its column texts joined by the separator, in the order shown.
inline QStringList rowTexts(const QTreeWidget* tree, const QString& separator = QStringLiteral(" | "))
{
    QStringList rows;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        QStringList cells;
        for (int column = 0; column < tree->columnCount(); ++column)
            cells << item->text(column);
        rows << cells.join(separator);
    }
    return rows;
}
