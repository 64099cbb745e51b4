#pragma once

#include <QColor>
#include <QHash>
#include <QProxyStyle>
#include <QTreeWidget>

#include <array>

// The tree of one side of the folder compare: it draws its own dotted connector lines from each
// row to its ancestors, ending just before the row's icon, so the lines look the same whatever the
// platform style draws.
class TreeLineTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeLineTreeWidget(QWidget* parent = nullptr);
    ~TreeLineTreeWidget() override;

    QColor lineColor() const { return lines; }
    // The colour of the connector lines, which follows the theme.
    void setLineColor(const QColor& colour);

    // Puts `items` after the last child of `parent` (the top level for null) with one insertion.
    void appendItems(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& items);

    // The first column of the row's icon with a visible pixel; 0 without an icon.
    int iconLeftEdge(const QModelIndex& index) const;

    // Each layout of the rows passes over every row of a level: while a level's rows are placed
    // or hidden and shown a slice at a time, the view holds its layout and goes on showing its
    // rows as they were, until layOutNow(). Rows about to be removed or moved end the hold at
    // once, as the view must then know its rows as they are.
    void holdLayout();
    bool layoutOwed() const { return owed; }
    // Ends the hold, laying the rows out now if a layout was held back.
    void layOutNow();
    void doItemsLayout() override;

signals:
    // A layout was held back: whoever holds it owes the view a layOutNow().
    void layoutHeldBack();

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor lines = QColor(143, 143, 143);
    bool layoutHeld = false;
    bool owed = false;
    std::array<QMetaObject::Connection, 3> rowChanges;
    // Scanning an icon's pixels once per distinct pixmap keeps painting cheap.
    mutable QHash<qint64, int> iconLeftCache;
};

// Suppresses the style's own branch indicators, so only the connector lines show.
class TreeLineProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    ~TreeLineProxyStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
