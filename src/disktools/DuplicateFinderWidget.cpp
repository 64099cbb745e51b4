#include "disktools/DuplicateFinderWidget.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { FileColumn, SizeColumn, ModifiedColumn, HashColumn };

// Where a copy row keeps whether its file has other names.
constexpr int kHardLinkedRole = Qt::UserRole + 1;

QString digestText(const QByteArray& md5)
{
    return QString::fromLatin1(md5.toHex());
}

} // namespace

DuplicateFinderWidget::DuplicateFinderWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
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
    finder.startSearch();
}

void DuplicateFinderWidget::onCancel()
{
    finder.cancel();
}

void DuplicateFinderWidget::updateButtons()
{
    scanButton->setEnabled(!finder.isBusy());
    cancelButton->setEnabled(finder.isBusy());
    deleteButton->setEnabled(finder.canDelete());
}

QIcon DuplicateFinderWidget::iconFor(const QString& path)
{
    // By the name alone: the path's text may not reach the file it was listed from.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    auto known = iconsBySuffix.constFind(suffix);
    if (known == iconsBySuffix.cend()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        known = iconsBySuffix.insert(suffix, QIcon::fromTheme(type.iconName(), fileIcon));
    }
    return *known;
}

void DuplicateFinderWidget::showGroups()
{
    duplicateTree->clear();
    const QList<DuplicateFinderGroup>& groups = finder.groups();
    QList<QTreeWidgetItem*> groupItems;
    groupItems.reserve(groups.size());
    for (const DuplicateFinderGroup& group : groups) {
        const QString digest = digestText(group.md5);
        auto* groupItem = new QTreeWidgetItem;
        groupItem->setText(FileColumn, trText("Duplicate group (%1 copies)").arg(group.paths.size()));
        groupItem->setText(HashColumn, digest);
        groupItem->setToolTip(HashColumn, digest);
        groupItem->setIcon(FileColumn, iconFor(group.paths.first()));
        for (qsizetype i = 0; i < group.paths.size(); ++i) {
            const QString& path = group.paths.at(i);
            const ListedCopy listed = group.listed.value(i);
            auto* copy = new QTreeWidgetItem(groupItem);
            const QString shown = oneLineFileSystemName(path);
            if (listed.hardLinked) {
                const QString note = trText("Has other hard-linked names: deleting it frees no space");
                copy->setText(FileColumn, shown + QStringLiteral("  (") + note + QLatin1Char(')'));
                copy->setToolTip(FileColumn, readableFileSystemName(path) + QLatin1Char('\n') + note);
            } else {
                copy->setText(FileColumn, shown);
                copy->setToolTip(FileColumn, readableFileSystemName(path));
            }
            copy->setData(FileColumn, Qt::UserRole, path);
            copy->setData(FileColumn, kHardLinkedRole, listed.hardLinked);
            copy->setText(SizeColumn, fileSizeText(group.size));
            copy->setText(ModifiedColumn, QDateTime::fromMSecsSinceEpoch(listed.modifiedMs)
                                              .toLocalTime()
                                              .toString(QStringLiteral("yyyy/M/d h:mm:ss")));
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
}

void DuplicateFinderWidget::onDeleteExtras()
{
    QList<CopiesToDelete> groups;
    for (int i = 0; i < duplicateTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* groupItem = duplicateTree->topLevelItem(i);
        CopiesToDelete copies;
        for (int j = 0; j < groupItem->childCount(); ++j) {
            const QTreeWidgetItem* copy = groupItem->child(j);
            const QString path = copy->data(FileColumn, Qt::UserRole).toString();
            const bool checked = copy->checkState(FileColumn) == Qt::Checked;
            (checked ? copies.checked : copies.kept) << path;
            if (checked && copy->data(FileColumn, kHardLinkedRole).toBool())
                ++copies.hardLinked;
        }
        groups << copies;
    }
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
    if (QMessageBox::question(this, prompt.title, prompt.text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        finder.startDeletion(groups);
}
