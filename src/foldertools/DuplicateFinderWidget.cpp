/*
 * Shows the duplicate groups found by a controller as a tree and hands the copies the user checks
 * back to it for deletion. Button clicks and edits of the folder field go to the controller; its
 * signals in turn drive the status line, the buttons, the tree and the tab title. The tree is
 * rebuilt from the controller's groups whenever they change, and the check marks in it are read
 * only when a deletion is asked for.
 */
#include "foldertools/DuplicateFinderWidget.h"

#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order has to match the header labels and the width list in setupUI.
enum Column { FileColumn, SizeColumn, ModifiedColumn, HashColumn };

QString digestText(const QByteArray& md5)
{
    return QString::fromLatin1(md5.toHex());
}

} // namespace

DuplicateFinderWidget::DuplicateFinderWidget(QWidget* parent)
    : QWidget(parent)
{
    // Has to come first: the connections below use the field and the label it creates.
    setupUI();
    // textChanged also fires for setText, so a folder chosen in onBrowse reaches the controller
    // the same way as a typed one.
    connect(folderEdit, &QLineEdit::textChanged, &finder, &DuplicateFinderController::setFolderText);
    connect(&finder, &DuplicateFinderController::statusChanged, statusLabel, &QLabel::setText);
    connect(&finder, &DuplicateFinderController::runStateChanged, this, &DuplicateFinderWidget::updateButtons);
    connect(&finder, &DuplicateFinderController::groupsChanged, this, &DuplicateFinderWidget::showGroups);
    connect(&finder, &DuplicateFinderController::tabTitleChanged, this, &DuplicateFinderWidget::tabTitleChanged);
    connect(&finder, &DuplicateFinderController::comparisonFinished, this,
            &DuplicateFinderWidget::comparisonFinished);
}

DuplicateFinderWidget::~DuplicateFinderWidget()
{
    // The child widgets are deleted by the QWidget base, after this class's own members are gone,
    // so a signal they send that late would reach a partly destroyed object.
    disconnectDescendants(this);
}

void DuplicateFinderWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* row = new QHBoxLayout;
    scanButton = new QPushButton(QIcon(QStringLiteral(":/icons/compare.png")), trText("Scan duplicates"), this);
    connect(scanButton, &QPushButton::clicked, this, &DuplicateFinderWidget::onScan);
    row->addWidget(scanButton);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    connect(cancelButton, &QPushButton::clicked, this, &DuplicateFinderWidget::onCancel);
    row->addWidget(cancelButton);
    deleteButton = new QPushButton(trText("Delete extra copies…"), this);
    deleteButton->setEnabled(false);
    connect(deleteButton, &QPushButton::clicked, this, &DuplicateFinderWidget::onDeleteExtras);
    row->addWidget(deleteButton);
    row->addWidget(new QLabel(trText("  Folder: "), this));
    folderEdit = new QLineEdit(this);
    folderEdit->setPlaceholderText(trText("Folder to scan…"));
    row->addWidget(folderEdit, 1);
    auto* browseButton = new QToolButton(this);
    browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    connect(browseButton, &QToolButton::clicked, this, &DuplicateFinderWidget::onBrowse);
    row->addWidget(browseButton);
    layout->addLayout(row);

    duplicateTree = new QTreeWidget(this);
    duplicateTree->setHeaderLabels({trText("File/group"), trText("Size"), trText("Modified"), trText("MD5 hash")});
    duplicateTree->setRootIsDecorated(true);
    duplicateTree->setAlternatingRowColors(true);
    duplicateTree->setIconSize(QSize(16, 16));
    duplicateTree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    duplicateTree->header()->setStretchLastSection(false);
    duplicateTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[] = {360, 88, 148, 280};
    for (int column = 0; column < 4; ++column)
        duplicateTree->setColumnWidth(column, widths[column]);
    layout->addWidget(duplicateTree, 1);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(statusLabel);
}

void DuplicateFinderWidget::onBrowse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, trText("Select folder"), folderEdit->text());
    // The dialog returns an empty string when it is dismissed; the field then keeps its text.
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

void DuplicateFinderWidget::onScan()
{
    finder.startSearch();
}

void DuplicateFinderWidget::onCancel()
{
    finder.cancel();
}

void DuplicateFinderWidget::updateButtons()
{
    // Scan and Cancel exclude each other, while the controller decides separately whether there is
    // something to delete.
    scanButton->setEnabled(!finder.isBusy());
    cancelButton->setEnabled(finder.isBusy());
    deleteButton->setEnabled(finder.canDelete());
}

// The first file met with a suffix sets the icon for all later ones. Case does not count, so
// "a.JPG" and "b.jpg" share an entry, and files without a suffix share the one under the empty
// key.
QIcon DuplicateFinderWidget::iconFor(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    auto known = iconsBySuffix.constFind(suffix);
    if (known == iconsBySuffix.cend())
        known = iconsBySuffix.insert(suffix, iconProvider.icon(info));
    return *known;
}

void DuplicateFinderWidget::showGroups()
{
    // Deletes the old rows together with their check marks, so no choice carries over to the new
    // groups.
    duplicateTree->clear();
    const QList<DuplicateFinderGroup>& groups = finder.groups();
    QList<QTreeWidgetItem*> groupItems;
    groupItems.reserve(groups.size());
    for (const DuplicateFinderGroup& group : groups) {
        const QString digest = digestText(group.md5);
        // Built without a parent, so that each group joins the tree complete with its copies in
        // the single addTopLevelItems call below.
        auto* groupItem = new QTreeWidgetItem;
        groupItem->setText(FileColumn, trText("Duplicate group (%1 copies)").arg(group.paths.size()));
        groupItem->setText(HashColumn, digest);
        groupItem->setToolTip(HashColumn, digest);
        // Needs at least one path in the group, as does child(0) further down.
        groupItem->setIcon(FileColumn, iconFor(group.paths.first()));
        for (const QString& path : group.paths) {
            const QFileInfo info(path);
            auto* copy = new QTreeWidgetItem(groupItem);
            copy->setText(FileColumn, path);
            copy->setToolTip(FileColumn, path);
            // onDeleteExtras takes the path from here, not from the displayed text.
            copy->setData(FileColumn, Qt::UserRole, path);
            // Size and date are read from disk now, not taken from the search; a file that has
            // vanished since shows a size of 0.
            copy->setText(SizeColumn, QString::number(info.size()));
            copy->setText(ModifiedColumn, info.lastModified().toLocalTime().toString(QStringLiteral("yyyy/M/d h:mm:ss")));
            copy->setText(HashColumn, digest);
            copy->setToolTip(HashColumn, digest);
            copy->setIcon(FileColumn, iconFor(path));
            copy->setFlags(copy->flags() | Qt::ItemIsUserCheckable);
            copy->setCheckState(FileColumn, Qt::Unchecked);
        }
        // The copies of a group have equal content, so the first one's size stands for the whole
        // group.
        groupItem->setText(SizeColumn, groupItem->child(0)->text(SizeColumn));
        groupItems << groupItem;
    }
    duplicateTree->addTopLevelItems(groupItems);
    // Expanding works only once an item belongs to a tree, hence the second loop.
    for (QTreeWidgetItem* item : std::as_const(groupItems))
        item->setExpanded(true);
}

// Splits each group's paths by check mark, lets the controller judge the split, and starts the
// deletion only after a Yes. With three copies and one checked, the group carries one path in
// checked and two in kept.
void DuplicateFinderWidget::onDeleteExtras()
{
    QList<CopiesToDelete> groups;
    for (int i = 0; i < duplicateTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* groupItem = duplicateTree->topLevelItem(i);
        CopiesToDelete copies;
        for (int j = 0; j < groupItem->childCount(); ++j) {
            const QTreeWidgetItem* copy = groupItem->child(j);
            const QString path = copy->data(FileColumn, Qt::UserRole).toString();
            (copy->checkState(FileColumn) == Qt::Checked ? copies.checked : copies.kept) << path;
        }
        // Groups without a check mark go in as well, so the controller judges the complete
        // picture.
        groups << copies;
    }
    // Only a Confirmation gets past the switch; a refusal or a hint shows its message and ends
    // here.
    const DeletionPrompt prompt = DuplicateFinderController::deletionPrompt(groups);
    switch (prompt.kind) {
    case DeletionPrompt::Kind::Refusal:
        QMessageBox::warning(this, prompt.title, prompt.text);
        return;
    case DeletionPrompt::Kind::Hint:
        QMessageBox::information(this, prompt.title, prompt.text);
        return;
    case DeletionPrompt::Kind::Confirmation:
        break;
    }
    // No is the default button, so pressing Enter deletes nothing. The paths were collected before
    // the box opened, so what is deleted is what the prompt was made from.
    if (QMessageBox::question(this, prompt.title, prompt.text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        finder.startDeletion(groups);
}
