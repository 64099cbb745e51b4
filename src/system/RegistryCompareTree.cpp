// The registry compare's view of a result: the filtered tree, the details of a clicked row and
// the text export, all read from the controller.

#include "system/RegistryCompareWidget.h"

#include "core/Translate.h"
#include "system/engine/RegistryDataText.h"

#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>

namespace {

// Up to this many rows the tree is built whole and expanded at once; above it a key's rows are
// made when it is first opened, so that a huge "All" view appears at once and stays responsive.
constexpr int kEagerTreeRows = 20000;
// Of such a view, the top keys are opened while the rows on show stay below this many.
constexpr int kOpenedRows = 2000;

constexpr int kKindRole = Qt::UserRole;
constexpr int kPathOrIndexRole = Qt::UserRole + 1;
constexpr int kNodeRole = Qt::UserRole + 2;
constexpr int kFilledRole = Qt::UserRole + 3;

} // namespace

void RegistryCompareWidget::paintStatus(QTreeWidgetItem* item, RegistryDiffStatus status) const
{
    QColor background;
    switch (status) {
    case RegistryDiffStatus::Different: background = QColor(255, 255, 180); break;
    case RegistryDiffStatus::LeftOnly: background = QColor(200, 255, 200); break;
    case RegistryDiffStatus::RightOnly: background = QColor(255, 200, 200); break;
    case RegistryDiffStatus::Same: return;
    }
    // The pale backgrounds are the same in both themes; dark text keeps them readable in dark.
    for (int column = 0; column < 6; ++column) {
        item->setBackground(column, QBrush(background));
        item->setForeground(column, QBrush(Qt::black));
    }
}

void RegistryCompareWidget::onFilterChanged(int)
{
    resultTree->clear();
    controller.setFilter(RegistryFilter(filterCombo->currentIndex()));
    shownTree = controller.listedTree();
    const QList<int>& topNodes = shownTree.topNodes;

    QList<QTreeWidgetItem*> topItems;
    topItems.reserve(topNodes.size());
    for (int node : topNodes)
        topItems.append(makeKeyItem(node));
    resultTree->addTopLevelItems(topItems);
    if (shownTree.rows <= kEagerTreeRows) {
        // Everything at once, each key open, parents before their rows.
        QList<QTreeWidgetItem*> pending = topItems;
        while (!pending.isEmpty()) {
            QTreeWidgetItem* item = pending.takeLast();
            fillKeyItem(item);
            item->setExpanded(true);
            for (int child = 0; child < item->childCount(); ++child) {
                if (item->child(child)->data(0, kKindRole).toString() == QLatin1String("key"))
                    pending.append(item->child(child));
            }
        }
    } else {
        // The first keys open, as many as keep the view quick: every open row is laid out again
        // whenever any key opens or closes.
        int shown = 0;
        for (int index = 0; index < topItems.size(); ++index) {
            shown += controller.listedRows(shownTree, topNodes.at(index));
            if (shown > kOpenedRows)
                break;
            topItems.at(index)->setExpanded(true);
        }
    }
}

QTreeWidgetItem* RegistryCompareWidget::makeKeyItem(int node)
{
    const RegistryTreeNode& entry = shownTree.nodes.at(node);
    auto* item = new QTreeWidgetItem;
    item->setText(0, entry.name);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setData(0, kKindRole, QStringLiteral("key"));
    item->setData(0, kPathOrIndexRole, entry.path);
    item->setData(0, kNodeRole, node);
    item->setData(0, kFilledRole, false);
    if (entry.key >= 0) {
        const RegistryDiffStatus status = controller.keys().at(entry.key).status;
        item->setText(5, registryStatusName(status));
        paintStatus(item, status);
    }
    if (!entry.children.isEmpty() || entry.key >= 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void RegistryCompareWidget::fillKeyItem(QTreeWidgetItem* item)
{
    if (!item || item->data(0, kKindRole).toString() != QLatin1String("key") || item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const RegistryTreeNode& entry = shownTree.nodes.at(item->data(0, kNodeRole).toInt());
    QList<QTreeWidgetItem*> children;
    if (entry.key >= 0) {
        for (int row : controller.keys().at(entry.key).valueRows) {
            const RegistryValueDiff& value = controller.values().at(row);
            if (!controller.isValueListed(value))
                continue;
            auto* valueItem = new QTreeWidgetItem;
            valueItem->setText(0, registryValueNameText(value.valueName));
            for (const Side side : kBothSides) {
                if (!value.present[side])
                    continue;
                // Each side's type column is followed by its data column.
                const int typeColumn = side == Side::Left ? 1 : 3;
                valueItem->setText(typeColumn, registryTypeName(value.type[side]));
                valueItem->setText(typeColumn + 1, cutValueText(registryValueDataText(value, side)));
            }
            valueItem->setText(5, registryStatusName(value.status));
            valueItem->setData(0, kKindRole, QStringLiteral("value"));
            valueItem->setData(0, kPathOrIndexRole, row);
            paintStatus(valueItem, value.status);
            children.append(valueItem);
        }
    }
    for (int child : entry.children)
        children.append(makeKeyItem(child));
    item->addChildren(children);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void RegistryCompareWidget::onItemClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString kind = item->data(0, kKindRole).toString();
    if (kind == QLatin1String("value")) {
        const QString details = controller.valueDetails(item->data(0, kPathOrIndexRole).toInt());
        if (!details.isEmpty())
            detailLabel->setText(details);
    } else if (kind == QLatin1String("key"))
        detailLabel->setText(RegistryCompareController::keyDetails(item->data(0, kPathOrIndexRole).toString()));
}

void RegistryCompareWidget::onExport()
{
    const QString path = chooseFile(trText("Export comparison results"), QString(), trText("Text files (*.txt)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!controller.exportResult(path, sideTexts(), &error))
        QMessageBox::warning(this, trText("Export"), trText("Cannot write file: %1").arg(path) + QLatin1Char('\n') + error);
}
