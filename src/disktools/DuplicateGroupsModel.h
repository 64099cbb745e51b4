#pragma once

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>

class DuplicateFinderController;

// The duplicate finder's groups as a tree: a row for each group of the controller, under it a row
// for each copy, read from the controller's groups when the view asks for them, so that 100,000
// copies keep no item, text or icon of their own. A copy's check box is its deletion mark, which
// the controller holds: checking it marks the copy there, and a mark set there shows here. The
// rows are replaced whole when the controller's groups are. The groups are handed to the view a
// batch at a time (fetchMore), as it scrolls to the end of those it has: a view lays out, and
// keeps a record of, every row it has.
class DuplicateGroupsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { FileColumn, SizeColumn, ModifiedColumn, HashColumn, ColumnCount };

    explicit DuplicateGroupsModel(DuplicateFinderController& finder, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // A batch of groups: a few screens' worth, laid out at once on the GUI thread.
    static constexpr int kGroupsPerFetch = 1000;

    QVariant groupData(int group, int column, int role) const;
    QVariant copyData(int group, int copy, int column, int role) const;
    QIcon iconFor(const QString& path) const;

    DuplicateFinderController& finder;
    // Digests are read by eye against others: their digits line up in a fixed-width font.
    QFont digestFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The controller's first groups, those the view has been given.
    int fetchedGroups = 0;
    // The icon of a file whose type the theme has none for.
    QIcon fileIcon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    // Icons by file suffix, told by the name: a theme look-up costs a search of its folders.
    mutable QHash<QString, QIcon> iconsBySuffix;
};
