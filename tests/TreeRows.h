#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTreeView>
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

// The same for a view on a model: each top-level row as its column texts joined by the
// separator, in the order shown.
inline QStringList rowTexts(const QTreeView* view, const QString& separator = QStringLiteral(" | "))
{
    QStringList rows;
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(separator);
    }
    return rows;
}

// The first top-level row of a view whose `column` shows `text`; invalid when none does.
inline QModelIndex rowShowing(const QTreeView* view, int column, const QString& text)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString() == text)
            return model->index(row, column);
    }
    return QModelIndex();
}
