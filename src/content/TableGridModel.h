#pragma once

#include "core/Side.h"
#include "table/TableCompare.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>

// One side of a table compare, served from the shared result: only the rows a view asks for are
// ever turned into texts and colours, so a table of millions of cells shows at once. The rows the
// filter lets through are listed in result order; the vertical header numbers each row by its
// record in the file (the header record counted), empty where the side has none.
class TableGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TableGridModel(Side side, QObject* parent = nullptr);

    // `shownRows` are result row indexes, ascending.
    void setResult(std::shared_ptr<const TableCompareResult> result, QList<int> shownRows);
    void setShownRows(QList<int> shownRows);

    // The result row shown at view row `row`; the view row of result row `resultRow`, or -1 while
    // the filter hides it.
    int resultRowAt(int row) const;
    int viewRowOf(int resultRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant titleData(int column, int role) const;

    Side m_side;
    std::shared_ptr<const TableCompareResult> m_result;
    QList<int> m_shownRows;
};
