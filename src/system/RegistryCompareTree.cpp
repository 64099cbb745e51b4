// The registry compare's view of a result: the filtered tree, the details of a clicked row and
// the text export.

#include "system/RegistryCompareWidget.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "system/engine/RegistryDataText.h"
#include "system/engine/SecretText.h"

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

QString keyPathText(const QString& path)
{
    return path.isEmpty() ? trText("(root)") : path;
}

QString valueNameText(const QString& name)
{
    return name.isEmpty() ? trText("(default)") : name;
}

} // namespace

bool RegistryCompareWidget::isValueListed(const RegistryValueDiff& value) const
{
    switch (listedFilter) {
    case 1: return value.status != RegistryDiffStatus::Same;
    case 2: return value.status == RegistryDiffStatus::Same;
    case 3: return value.status == RegistryDiffStatus::LeftOnly;
    case 4: return value.status == RegistryDiffStatus::RightOnly;
    default: return true;
    }
}

bool RegistryCompareWidget::isKeyListed(const RegistryKeyDiff& key) const
{
    RegistryValueDiff keyAsValue;
    keyAsValue.status = key.status;
    if (isValueListed(keyAsValue))
        return true;
    for (int row : key.valueRows) {
        if (isValueListed(values.at(row)))
            return true;
    }
    return false;
}

void RegistryCompareWidget::paintStatus(QTreeWidgetItem* item, int status) const
{
    QColor background;
    switch (RegistryDiffStatus(status)) {
    case RegistryDiffStatus::Different: background = QColor(255, 255, 180); break;
    case RegistryDiffStatus::LeftOnly: background = QColor(200, 255, 200); break;
    case RegistryDiffStatus::RightOnly: background = QColor(255, 200, 200); break;
    default: return;
    }
    // The pale backgrounds are the same in both themes; dark text keeps them readable in dark.
    for (int column = 0; column < 6; ++column) {
        item->setBackground(column, QBrush(background));
        item->setForeground(column, QBrush(Qt::black));
    }
}

int RegistryCompareWidget::nodeFor(const QString& path, QHash<QString, int>* nodeOfPath)
{
    if (const auto found = nodeOfPath->constFind(path); found != nodeOfPath->cend())
        return *found;
    // Keys come parents first: most paths need only their last name added below a known parent.
    if (const qsizetype cut = path.lastIndexOf(QLatin1Char('\\')); cut > 0 && cut + 1 < path.size()) {
        const QString parentPath = path.left(cut);
        const auto known = nodeOfPath->constFind(parentPath);
        if (known != nodeOfPath->cend() && treeNodes.at(*known).path == parentPath) {
            const int node = int(treeNodes.size());
            treeNodes.append({path.mid(cut + 1), path, -1, {}});
            treeNodes[*known].children.append(node);
            nodeOfPath->insert(path, node);
            return node;
        }
    }
    int parent = -1;
    QString partial;
    const QStringList pieces = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        // The starting key itself ("(root)"), a top-level row of its own.
        treeNodes.append({trText("(root)"), path, -1, {}});
        nodeOfPath->insert(path, int(treeNodes.size()) - 1);
        return int(treeNodes.size()) - 1;
    }
    for (const QString& piece : pieces) {
        partial = partial.isEmpty() ? piece : partial + QLatin1Char('\\') + piece;
        auto found = nodeOfPath->constFind(partial);
        int node = found == nodeOfPath->cend() ? -1 : *found;
        if (node < 0) {
            node = int(treeNodes.size());
            treeNodes.append({piece, partial, -1, {}});
            nodeOfPath->insert(partial, node);
            if (parent >= 0)
                treeNodes[parent].children.append(node);
        }
        parent = node;
    }
    // A path with empty pieces ("a\\\\b") ends at the node of its pieces.
    nodeOfPath->insert(path, parent);
    return parent;
}

void RegistryCompareWidget::onFilterChanged(int)
{
    resultTree->clear();
    treeNodes.clear();
    listedFilter = filterCombo->currentIndex();
    QHash<QString, int> nodeOfPath;
    QList<int> topNodes;
    int rows = 0;
    for (int index = 0; index < keys.size(); ++index) {
        const RegistryKeyDiff& key = keys.at(index);
        if (!isKeyListed(key))
            continue;
        const int before = int(treeNodes.size());
        const int node = nodeFor(key.keyPath, &nodeOfPath);
        for (int created = before; created < treeNodes.size(); ++created) {
            const QString& path = treeNodes.at(created).path;
            if (path.isEmpty() || !path.contains(QLatin1Char('\\')))
                topNodes.append(created);
        }
        rows += int(treeNodes.size()) - before;
        treeNodes[node].key = index;
        for (int row : key.valueRows)
            rows += isValueListed(values.at(row)) ? 1 : 0;
    }

    QList<QTreeWidgetItem*> topItems;
    topItems.reserve(topNodes.size());
    for (int node : topNodes)
        topItems.append(makeKeyItem(node));
    resultTree->addTopLevelItems(topItems);
    if (rows <= kEagerTreeRows) {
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
            shown += listedRows(topNodes.at(index));
            if (shown > kOpenedRows)
                break;
            topItems.at(index)->setExpanded(true);
        }
    }
}

int RegistryCompareWidget::listedRows(int node) const
{
    const TreeNode& entry = treeNodes.at(node);
    int rows = int(entry.children.size());
    if (entry.key >= 0) {
        for (int row : keys.at(entry.key).valueRows)
            rows += isValueListed(values.at(row)) ? 1 : 0;
    }
    return rows;
}

QTreeWidgetItem* RegistryCompareWidget::makeKeyItem(int node)
{
    const TreeNode& entry = treeNodes.at(node);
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
        const RegistryDiffStatus status = keys.at(entry.key).status;
        item->setText(5, registryStatusName(status));
        paintStatus(item, int(status));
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
    const TreeNode& entry = treeNodes.at(item->data(0, kNodeRole).toInt());
    QList<QTreeWidgetItem*> children;
    if (entry.key >= 0) {
        for (int row : keys.at(entry.key).valueRows) {
            const RegistryValueDiff& value = values.at(row);
            if (!isValueListed(value))
                continue;
            auto* valueItem = new QTreeWidgetItem;
            valueItem->setText(0, valueNameText(value.valueName));
            if (value.leftPresent) {
                valueItem->setText(1, registryTypeName(value.leftType));
                valueItem->setText(2, shownValueOf(value.valueName, registryDataText(int(value.leftType), value.leftData)));
            }
            if (value.rightPresent) {
                valueItem->setText(3, registryTypeName(value.rightType));
                valueItem->setText(4, shownValueOf(value.valueName, registryDataText(int(value.rightType), value.rightData)));
            }
            valueItem->setText(5, registryStatusName(value.status));
            valueItem->setData(0, kKindRole, QStringLiteral("value"));
            valueItem->setData(0, kPathOrIndexRole, row);
            paintStatus(valueItem, int(value.status));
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
        const int index = item->data(0, kPathOrIndexRole).toInt();
        if (index < 0 || index >= values.size())
            return;
        const RegistryValueDiff& value = values.at(index);
        const QString missing = QStringLiteral("-");
        // Names come from the registry or a snapshot file: shown as text, never as markup.
        const QStringList fields{
            keyPathText(value.keyPath).toHtmlEscaped(),
            valueNameText(value.valueName).toHtmlEscaped(),
            registryStatusName(value.status),
            value.leftPresent ? registryTypeName(value.leftType) : missing,
            value.leftPresent ? shownValueOf(value.valueName, registryDataText(int(value.leftType), value.leftData)).toHtmlEscaped() : missing,
            value.rightPresent ? registryTypeName(value.rightType) : missing,
            value.rightPresent ? shownValueOf(value.valueName, registryDataText(int(value.rightType), value.rightData)).toHtmlEscaped() : missing,
        };
        QString text = trText("<b>Key path:</b> %1<br><b>Value name:</b> %2<br><b>Status:</b> %3<br><br>"
                              "<b>Left:</b> %4 = %5<br><b>Right:</b> %6 = %7");
        detailLabel->setText(text.arg(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]));
    } else if (kind == QLatin1String("key")) {
        detailLabel->setText(
            trText("<b>Registry key:</b> %1").arg(keyPathText(item->data(0, kPathOrIndexRole).toString()).toHtmlEscaped()));
    }
}

void RegistryCompareWidget::onExport()
{
    const QString path = chooseFile(trText("Export comparison results"), QString(), trText("Text files (*.txt)"));
    if (path.isEmpty())
        return;
    // Lines end in CR LF, as a text file of the program's home platform does.
    const QLatin1String newline("\r\n");
    const QString missing = QStringLiteral("-");
    SafeFileWriter writer(path);
    bool written = writer.open();
    QString chunk = trText("Registry comparison results") + newline
                    + trText("Left: %1").arg(frame.pathEdit(Side::Left)->text()) + newline
                    + trText("Right: %1").arg(frame.pathEdit(Side::Right)->text()) + newline + newline;
    for (const RegistryKeyDiff& key : keys) {
        chunk += QStringLiteral("[%1] %2").arg(registryStatusName(key.status), keyPathText(key.keyPath)) + newline;
        for (int row : key.valueRows) {
            const RegistryValueDiff& value = values.at(row);
            chunk += QStringLiteral("  %1 | %2 | L:%3=%4 | R:%5=%6")
                         .arg(registryStatusName(value.status), valueNameText(value.valueName),
                              value.leftPresent ? registryTypeName(value.leftType) : missing,
                              value.leftPresent ? shownValueOf(value.valueName, registryDataText(int(value.leftType), value.leftData)) : missing,
                              value.rightPresent ? registryTypeName(value.rightType) : missing,
                              value.rightPresent ? shownValueOf(value.valueName, registryDataText(int(value.rightType), value.rightData)) : missing)
                     + newline;
        }
        // Written in pieces, so that a huge result never sits in memory twice as text.
        if (chunk.size() > (1 << 20)) {
            written = written && writer.write(chunk.toUtf8());
            chunk.clear();
        }
    }
    written = written && writer.write(chunk.toUtf8()) && writer.commit();
    if (!written)
        QMessageBox::warning(this, trText("Export"),
                             trText("Cannot write file: %1").arg(path) + QLatin1Char('\n') + writer.errorString());
}
