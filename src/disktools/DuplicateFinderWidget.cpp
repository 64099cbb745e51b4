/*
 * Shows the groups of equal files that a controller finds, and puts its questions and messages to
 * the user. The folder text flows from the field into the controller, and status, title, run state
 * and finished runs come back as signals. The buttons therefore never track a run themselves:
 * updateButtons asks the controller at each change of state. The groups reach the tree through a
 * model that reads the controller directly, so the view must let go of it before the controller is
 * destroyed.
 */
#include "disktools/DuplicateFinderWidget.h"

#include "core/Translate.h"
#include "disktools/DuplicateGroupsModel.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

DuplicateFinderWidget::DuplicateFinderWidget(QWidget* parent)
    : QWidget(parent)
{
    // Comes first, because the connections below need the field and the label it makes. It also
    // gives the buttons their idle state, as updateButtons does not run until the first change.
    setupUI();
    connect(folderEdit, &QLineEdit::textChanged, &finder, &DuplicateFinderController::setFolderText);
    connect(&finder, &DuplicateFinderController::statusChanged, statusLabel, &QLabel::setText);
    connect(&finder, &DuplicateFinderController::runStateChanged, this, &DuplicateFinderWidget::updateButtons);
    connect(&finder, &DuplicateFinderController::tabTitleChanged, this, &DuplicateFinderWidget::tabTitleChanged);
    connect(&finder, &DuplicateFinderController::comparisonFinished, this,
            &DuplicateFinderWidget::comparisonFinished);
}

// The model's parent is this widget, so it outlives the controller member and is deleted with the
// other children. Until then no view may ask it for rows.
DuplicateFinderWidget::~DuplicateFinderWidget()
{
    disconnectDescendants(this);
    // The model reads the controller, which goes before the widget's children do.
    duplicateTree->setModel(nullptr);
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

    groupsModel = new DuplicateGroupsModel(finder, this);
    duplicateTree = new QTreeView(this);
    duplicateTree->setModel(groupsModel);
    // After the view's own handling of the same signals, which it connected first.
    connect(groupsModel, &QAbstractItemModel::modelReset, this,
            [this] { openGroups(0, groupsModel->rowCount() - 1); });
    connect(groupsModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // A batch of groups arrives with an invalid parent and its own range, such as 1000
                // to 1999. Groups already shown are not touched, so those the user closed stay
                // closed.
                if (!parent.isValid())
                    openGroups(first, last);
            });
    duplicateTree->setRootIsDecorated(true);
    // Every row is one line of text beside a small icon: the view need not measure each.
    duplicateTree->setUniformRowHeights(true);
    duplicateTree->setAlternatingRowColors(true);
    duplicateTree->setIconSize(QSize(16, 16));
    duplicateTree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    duplicateTree->header()->setStretchLastSection(false);
    duplicateTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    // In the order of the model's Column enum, from FileColumn to HashColumn. A column added there
    // without a number here would get the width 0.
    const int widths[DuplicateGroupsModel::ColumnCount] = {360, 88, 148, 280};
    for (int column = 0; column < DuplicateGroupsModel::ColumnCount; ++column)
        duplicateTree->setColumnWidth(column, widths[column]);
    layout->addWidget(duplicateTree, 1);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(statusLabel);
}

// The dialog starts at the folder in the field. A choice reaches the controller through
// textChanged but starts no search.
void DuplicateFinderWidget::onBrowse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, trText("Select folder"), folderEdit->text());
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

// Needs no path: the controller already has the field's text from textChanged.
void DuplicateFinderWidget::onScan()
{
    finder.startSearch();
}

void DuplicateFinderWidget::onCancel()
{
    finder.cancel();
}

// Scan and Cancel are opposites, while Delete follows the controller's own test, which decides
// whether a deletion can start.
void DuplicateFinderWidget::updateButtons()
{
    scanButton->setEnabled(!finder.isBusy());
    cancelButton->setEnabled(finder.isBusy());
    deleteButton->setEnabled(finder.canDelete());
}

// Both ends are included. A reset to no groups calls this with 0 and -1, and the loop does not
// run.
void DuplicateFinderWidget::openGroups(int first, int last)
{
    // Right after groups come the view's layout is still pending, so that opening one only
    // notes it; QTreeView::expandAll would lay the tree out at once, in a time that grows with
    // the square of the groups (seconds for 50,000).
    for (int group = first; group <= last; ++group)
        duplicateTree->expand(groupsModel->index(group, 0));
}

void DuplicateFinderWidget::onDeleteExtras()
{
    // Taken once and used for both the prompt and the deletion, so the user confirms exactly the
    // list that is passed on, whatever happens while the box is open.
    const QList<CopiesToDelete> groups = finder.markedCopies();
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
    // No is the default button, so pressing Enter at once or closing the box deletes nothing.
    if (QMessageBox::question(this, prompt.title, prompt.text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        finder.startDeletion(groups);
}
