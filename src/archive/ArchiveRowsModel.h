#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The rows of an archive tool's member list, one per member path in the order of the
// controller's listing, read from that listing when the view asks for them: a list of 200,000
// members keeps no item, text or value of its own per row, and the view indexes a row only when
// it lays it out. Flat: a member's folders are part of its path. The path column shows the path
// as text (undecodable bytes as "\xHH") and holds the path itself as its user data, which is
// what the tool opens.
class ArchiveRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ArchiveRowsModel(QStringList headers, int pathColumn, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The member path of the row of `index`; empty for none.
    QString memberPath(const QModelIndex& index) const;

protected:
    // The listing shown, sorted as the rows are; the subclass says when it is replaced, between
    // beginResetModel and endResetModel.
    virtual const QStringList& memberPaths() const = 0;
    // The text of a column other than the path's, for the row of `path`.
    virtual QString cellText(int row, const QString& path, int column) const = 0;

private:
    QStringList headers;
    int pathColumn;
};
