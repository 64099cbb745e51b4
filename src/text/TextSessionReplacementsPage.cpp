// The Replacements page of the text session settings dialog: the find-and-replace rules of each
// side, one table row per rule index, the left side's rule in column 0 and the right side's in
// column 1.

#include "text/TextSessionSettingsDialog.h"

#include "core/Translate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// A rule cell carries its rule in these roles; its display text is only derived from them.
constexpr int kFindRole = Qt::UserRole;
// Qt leaves the roles from UserRole upwards to the application, so these two do not collide with
// the display text.
constexpr int kWithRole = Qt::UserRole + 1;

} // namespace

QWidget* TextSessionSettingsDialog::buildReplacementsPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = pageWith(layout, 6);

    replacementTable = new QTableWidget(0, 2);
    replacementTable->setHorizontalHeaderLabels({trText("Left"), trText("Right")});
    replacementTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    replacementTable->horizontalHeader()->setStretchLastSection(true);
    replacementTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    replacementTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rules come from the edit dialog only: a cell's text is derived, never read back.
    replacementTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(replacementTable, 1);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [buttons](const QString& text) {
        auto* button = new QPushButton(text);
        button->setFixedSize(26, 22);
        buttons->addWidget(button);
        return button;
    };
    connect(addButton(QStringLiteral("+")), &QPushButton::clicked, this,
            &TextSessionSettingsDialog::onAddReplacementRow);
    connect(addButton(QStringLiteral("-")), &QPushButton::clicked, this,
            &TextSessionSettingsDialog::onRemoveReplacementRows);
    connect(addButton(QStringLiteral("…")), &QPushButton::clicked, this,
            &TextSessionSettingsDialog::onEditReplacementRule);
    buttons->addStretch();
    layout->addLayout(buttons);

    fillReplacementTable();
    return page;
}

// Both sides share the row numbers, so the table is as long as the longer find list. value() gives
// an empty string past the end of a list: with three rules on the left and one on the right, the
// right cells of rows 1 and 2 are blank. setItem() passes each item to the table, which owns it
// from then on.
void TextSessionSettingsDialog::fillReplacementTable()
{
    const int rows = int(std::max(edited.replaceFind[Side::Left].size(), edited.replaceFind[Side::Right].size()));
    replacementTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        auto* left = new QTableWidgetItem;
        setRuleCell(left, edited.replaceFind[Side::Left].value(row), edited.replaceWith[Side::Left].value(row));
        replacementTable->setItem(row, 0, left);
        auto* right = new QTableWidgetItem;
        setRuleCell(right, edited.replaceFind[Side::Right].value(row), edited.replaceWith[Side::Right].value(row));
        replacementTable->setItem(row, 1, right);
    }
}

void TextSessionSettingsDialog::setRuleCell(QTableWidgetItem* item, const QString& find,
                                            const QString& with)
{
    item->setData(kFindRole, find);
    item->setData(kWithRole, with);
    // Both texts go into one arg() call, which fills the places in a single pass, so a "%2" inside
    // the find text is shown as it is. A rule from "foo" to "bar" reads "foo  ->  bar"; the cell
    // is blank only if both texts are empty.
    item->setText(find.isEmpty() && with.isEmpty() ? QString()
                                                   : QStringLiteral("%1  ->  %2").arg(find, with));
}

// Every row gives both sides a rule, empty where a cell holds none, so both sides' lists keep
// the table's length and rule i stays rule i.
void TextSessionSettingsDialog::collectReplacements()
{
    // Without a table the stored rules stay as they are.
    if (!replacementTable)
        return;
    // All four lists start empty, because a find text and its replacement are matched by index
    // alone.
    edited.replaceFind[Side::Left].clear();
    edited.replaceWith[Side::Left].clear();
    edited.replaceFind[Side::Right].clear();
    edited.replaceWith[Side::Right].clear();
    for (int row = 0; row < replacementTable->rowCount(); ++row) {
        const auto take = [this, row](int column, QStringList* find, QStringList* with) {
            const QTableWidgetItem* item = replacementTable->item(row, column);
            if (!item)
                return;
            // A cell whose roles were never set, as in a row just added, yields two empty strings
            // and so keeps its place as an empty rule.
            find->append(item->data(kFindRole).toString());
            with->append(item->data(kWithRole).toString());
        };
        take(0, &edited.replaceFind[Side::Left], &edited.replaceWith[Side::Left]);
        take(1, &edited.replaceFind[Side::Right], &edited.replaceWith[Side::Right]);
    }
}

void TextSessionSettingsDialog::onAddReplacementRow()
{
    const int row = replacementTable->rowCount();
    replacementTable->insertRow(row);
    // Both cells need an item at once: collectReplacements() appends nothing for a cell without
    // one, which would move that side's later rules up, and onEditReplacementRule() would ignore
    // the cell.
    replacementTable->setItem(row, 0, new QTableWidgetItem);
    replacementTable->setItem(row, 1, new QTableWidgetItem);
    // Makes the left cell current, so that the edit button acts on the new row.
    replacementTable->setCurrentCell(row, 0);
}

void TextSessionSettingsDialog::onRemoveReplacementRows()
{
    QList<int> rows;
    for (const QModelIndex& index : replacementTable->selectionModel()->selectedRows())
        rows << index.row();
    // Removed from the bottom up, since each removal moves the rows below it: with rows 1 and 3
    // selected, taking out 1 first would turn 3 into 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : rows)
        replacementTable->removeRow(row);
}

void TextSessionSettingsDialog::onEditReplacementRule()
{
    // Selection covers whole rows, so the current cell decides which side's rule is edited. Row
    // and column are -1 when there is none.
    const int row = replacementTable->currentRow();
    const int column = replacementTable->currentColumn();
    QTableWidgetItem* item = row >= 0 && column >= 0 ? replacementTable->item(row, column) : nullptr;
    if (!item)
        return;
    bool accepted = false;
    const QString find = QInputDialog::getText(this, trText("Replacement rule"), trText("Find text:"),
                                               QLineEdit::Normal, item->data(kFindRole).toString(),
                                               &accepted);
    // A cancel at either prompt leaves the cell untouched, as both answers are stored together at
    // the end. Answers are not trimmed, so blanks count, and an empty one confirmed with OK is
    // accepted.
    if (!accepted)
        return;
    const QString with = QInputDialog::getText(this, trText("Replace with"), trText("Replace with:"),
                                               QLineEdit::Normal, item->data(kWithRole).toString(),
                                               &accepted);
    if (!accepted)
        return;
    setRuleCell(item, find, with);
}
