#include "foldertools/DuplicateFinderWidget.h"

#include "core/Translate.h"
#include "foldertools/engine/DuplicateDeletion.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QDateTime>
#include <QDir>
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

enum Column { FileColumn, SizeColumn, ModifiedColumn, HashColumn };

QString digestText(const QByteArray& md5)
{
    return QString::fromLatin1(md5.toHex());
}

} // namespace

DuplicateFinderWidget::DuplicateFinderWidget(QWidget* parent)
    : QWidget(parent)
{
    qRegisterMetaType<DuplicateFinderGroup>();
    qRegisterMetaType<QList<DuplicateFinderGroup>>();
    setupUI();
}

DuplicateFinderWidget::~DuplicateFinderWidget()
{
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
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

void DuplicateFinderWidget::onScan()
{
    const QString folder = fieldText(folderEdit);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        showStatus(trText("Select a valid folder"));
        return;
    }
    duplicateTree->clear();
    deleteButton->setEnabled(false);
    scanButton->setEnabled(false);
    cancelButton->setEnabled(true);
    statusLabel->setText(trText("Scanning…"));
    searchedFolder = folder;

    // A search still going is cancelled and its result dropped: only this one's is shown.
    searchRun.startWithProgress(
        this,
        [folder](const CancelFlag& cancel, RunProgress& progress) { return findDuplicates(folder, &cancel, &progress); },
        [this](DuplicateSearchResult result) {
            unreadableFolders = result.unreadableFolders;
            onScanFinished(std::move(result.groups), result.fileCount, result.cancelled);
        },
        [this](int percent) { showProgress(percent); });
}

void DuplicateFinderWidget::showProgress(int percent)
{
    statusLabel->setText(trText("Scanning… %1%").arg(percent));
}

void DuplicateFinderWidget::onCancel()
{
    searchRun.requestCancel();
    deleteRun.requestCancel();
}

QIcon DuplicateFinderWidget::iconFor(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    auto known = iconsBySuffix.constFind(suffix);
    if (known == iconsBySuffix.cend())
        known = iconsBySuffix.insert(suffix, iconProvider.icon(info));
    return *known;
}

void DuplicateFinderWidget::onScanFinished(QList<DuplicateFinderGroup> groups, int fileCount, bool cancelled)
{
    scanButton->setEnabled(true);
    cancelButton->setEnabled(false);

    int involved = 0;
    QList<QTreeWidgetItem*> groupItems;
    groupItems.reserve(groups.size());
    for (const DuplicateFinderGroup& group : std::as_const(groups)) {
        involved += int(group.paths.size());
        const QString digest = digestText(group.md5);
        auto* groupItem = new QTreeWidgetItem;
        groupItem->setText(FileColumn, trText("Duplicate group (%1 copies)").arg(group.paths.size()));
        groupItem->setText(HashColumn, digest);
        groupItem->setToolTip(HashColumn, digest);
        groupItem->setIcon(FileColumn, iconFor(group.paths.first()));
        for (const QString& path : group.paths) {
            const QFileInfo info(path);
            auto* copy = new QTreeWidgetItem(groupItem);
            copy->setText(FileColumn, path);
            copy->setToolTip(FileColumn, path);
            copy->setData(FileColumn, Qt::UserRole, path);
            copy->setText(SizeColumn, QString::number(info.size()));
            copy->setText(ModifiedColumn, info.lastModified().toLocalTime().toString(QStringLiteral("yyyy/M/d h:mm:ss")));
            copy->setText(HashColumn, digest);
            copy->setToolTip(HashColumn, digest);
            copy->setIcon(FileColumn, iconFor(path));
            copy->setFlags(copy->flags() | Qt::ItemIsUserCheckable);
            copy->setCheckState(FileColumn, Qt::Unchecked);
        }
        groupItem->setText(SizeColumn, groupItem->child(0)->text(SizeColumn));
        groupItems << groupItem;
    }
    duplicateTree->addTopLevelItems(groupItems);
    for (QTreeWidgetItem* item : std::as_const(groupItems))
        item->setExpanded(true);
    deleteButton->setEnabled(!groups.isEmpty());

    QString status = cancelled ? trText("Cancelled. Scanned %1 files, found %2 duplicate groups.")
                                     .arg(fileCount)
                                     .arg(groups.size())
                               : trText("%1 files, %2 duplicate groups (%3 files involved)")
                                     .arg(fileCount)
                                     .arg(groups.size())
                                     .arg(involved);
    if (!unreadableFolders.isEmpty())
        status += QLatin1String("; ") + trText("Folders that cannot be read: %1").arg(unreadableFolders.size());
    showStatus(status);
    if (cancelled)
        return;
    emit tabTitleChanged(trText("Duplicates: %1").arg(QDir(searchedFolder).dirName()));
    emit comparisonFinished(searchedFolder, QString());
}

void DuplicateFinderWidget::onDeleteExtras()
{
    QList<CopiesToDelete> groups;
    int checkedCount = 0;
    for (int i = 0; i < duplicateTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* groupItem = duplicateTree->topLevelItem(i);
        CopiesToDelete copies;
        for (int j = 0; j < groupItem->childCount(); ++j) {
            const QTreeWidgetItem* copy = groupItem->child(j);
            const QString path = copy->data(FileColumn, Qt::UserRole).toString();
            (copy->checkState(FileColumn) == Qt::Checked ? copies.checked : copies.kept) << path;
        }
        if (!copies.checked.isEmpty() && copies.kept.isEmpty()) {
            QMessageBox::warning(this, trText("Delete"), trText("Keep at least one unchecked copy per group."));
            return;
        }
        checkedCount += int(copies.checked.size());
        if (!copies.checked.isEmpty())
            groups << copies;
    }
    if (checkedCount == 0) {
        QMessageBox::information(this, trText("Delete"), trText("Check copies to delete (keep one per group)."));
        return;
    }
    const auto answer = QMessageBox::question(this, trText("Confirm delete"),
                                              trText("Permanently delete %1 file(s)?").arg(checkedCount),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    scanButton->setEnabled(false);
    deleteButton->setEnabled(false);
    cancelButton->setEnabled(true);
    statusLabel->setText(trText("Deleting…"));
    deleteRun.start(
        this, [groups](const CancelFlag& cancel) { return deleteExtraCopies(groups, &cancel); },
        [this](DeletionOutcome outcome) { onDeleted(outcome); });
}

void DuplicateFinderWidget::onDeleted(const DeletionOutcome& outcome)
{
    cancelButton->setEnabled(false);
    scanButton->setEnabled(true);
    deleteSummary = trText("Delete done: %1 ok, %2 failed").arg(outcome.deleted).arg(outcome.failed);
    statusLabel->setText(deleteSummary);
    onScan();
}

void DuplicateFinderWidget::showStatus(const QString& text)
{
    statusLabel->setText(deleteSummary.isEmpty() ? text : deleteSummary + QStringLiteral(" — ") + text);
    deleteSummary.clear();
}
