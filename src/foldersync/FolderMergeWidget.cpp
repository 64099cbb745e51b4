/*
 * Builds the three-way folder merge tab and carries requests between the user and the controller.
 * Compare empties the tree and sends the three field texts to the controller; when it reports
 * back, the tree is filled through the current filter, and the new title and the finished signal
 * go out. Changing the filter fills the tree again from the same entries, without another compare.
 * A double click asks the controller for an entry's three paths and emits them for a text merge.
 */
#include "foldersync/FolderMergeWidget.h"

#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

// A size column shows a short number: its width never depends on the language.
constexpr int kSizeColumnWidth = 90;

} // namespace

FolderMergeWidget::FolderMergeWidget(QWidget* parent)
    : QWidget(parent)
{
    // The widgets come first: connectController names summaryLabel as a receiver, so the label has
    // to exist by then.
    setupUI();
    connectController();
}

FolderMergeWidget::~FolderMergeWidget()
{
    // QWidget's own destructor deletes the child widgets after this class's members are gone, so a
    // slot they set off then would reach a destroyed frame, shownTree or controller. This call
    // runs while those members still exist.
    disconnectDescendants(this);
}

QString FolderMergeWidget::mergeStatusText(FolderMergeStatus status)
{
    // A value that is no status has no look and gives an empty text.
    const FolderMergeLook* look = folderMergeLook(status);
    return look ? trText(look->status) : QString();
}

void FolderMergeWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    // Returns the field and hands the button out through `browse`, because the base row and the
    // two side rows wire their buttons differently.
    const auto addFolderRow = [this, grid](int row, const QString& caption, const QString& placeholder,
                                           QPushButton** browse) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* field = new QLineEdit(this);
        field->setPlaceholderText(placeholder);
        grid->addWidget(field, row, 1);
        *browse = new QPushButton(QIcon(QStringLiteral(":/icons/open.png")), QString(), this);
        (*browse)->setFixedWidth(30);
        grid->addWidget(*browse, row, 2);
        return field;
    };
    // Each addFolderRow call overwrites this pointer, so a row's button has to be connected or
    // given to the frame before the next row is made.
    QPushButton* browse = nullptr;
    baseField = addFolderRow(0, trText("Base folder:"), trText("Common ancestor / base version…"), &browse);
    connect(browse, &QPushButton::clicked, this,
            [this] { browseInto(baseField, trText("Select base folder")); });
    frame.setPathEdit(Side::Left,
                      addFolderRow(1, trText("Left (mine):"), trText("Local modified version…"), &browse));
    frame.setBrowseButton(Side::Left, browse);
    frame.setPathEdit(Side::Right,
                      addFolderRow(2, trText("Right (theirs):"), trText("Remote modified version…"), &browse));
    frame.setBrowseButton(Side::Right, browse);
    connect(&frame, &TwoSidedFrame::browseRequested, this, [this](Side side) {
        browseInto(frame.pathEdit(side),
                   side == Side::Left ? trText("Select left folder") : trText("Select right folder"));
    });
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    compareButton = new QPushButton(trText("Compare"), this);
    compareButton->setFixedWidth(80);
    connect(compareButton, &QPushButton::clicked, this, &FolderMergeWidget::onCompare);
    row->addWidget(compareButton);
    mergeButton = new QPushButton(trText("Merge to..."), this);
    mergeButton->setFixedWidth(80);
    connect(mergeButton, &QPushButton::clicked, this, &FolderMergeWidget::onMerge);
    row->addWidget(mergeButton);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    connect(cancelButton, &QPushButton::clicked, &controller, &FolderMergeController::requestCancel);
    row->addWidget(cancelButton);
    row->addWidget(new QLabel(trText("Filter:"), this));
    filterCombo = new QComboBox(this);
    using RowFilter = FolderMergeController::RowFilter;
    // Each entry carries its RowFilter value as data. onFilterChanged reads that value, not the
    // position or the translated text, so entries can be reordered freely.
    filterCombo->addItem(trText("All"), int(RowFilter::All));
    filterCombo->addItem(trText("Conflicts only"), int(RowFilter::Conflicts));
    filterCombo->addItem(trText("Changed"), int(RowFilter::Changed));
    filterCombo->addItem(trText("Added only"), int(RowFilter::Added));
    filterCombo->addItem(trText("Deleted only"), int(RowFilter::Deleted));
    // Connected after the entries are added: the first addItem moves the current index from -1 to
    // 0, which would call onFilterChanged while resultTree is still null.
    connect(filterCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &FolderMergeWidget::onFilterChanged);
    row->addWidget(filterCombo);
    row->addStretch(1);
    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    row->addWidget(summaryLabel);
    layout->addLayout(row);

    resultTree = new QTreeWidget(this);
    resultTree->setColumnCount(FolderMergeTree::ColumnCount);
    resultTree->setHeaderLabels({trText("File path"), trText("Base size"), trText("Left size"), trText("Right size"),
                                 trText("Status"), trText("Action")});
    resultTree->setAlternatingRowColors(true);
    resultTree->setRootIsDecorated(true);
    // Every row is one line: the view then never measures rows, which counts with 100,000 of them.
    resultTree->setUniformRowHeights(true);
    resultTree->header()->setStretchLastSection(false);
    resultTree->header()->setSectionResizeMode(FolderMergeTree::PathColumn, QHeaderView::Stretch);
    // Relies on the three size columns standing next to each other in the Column enum.
    for (int column = FolderMergeTree::BaseSizeColumn; column <= FolderMergeTree::RightSizeColumn; ++column)
        resultTree->setColumnWidth(column, kSizeColumnWidth);
    FolderMergeTree::fitStatusColumns(resultTree);
    connect(resultTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { onItemDoubleClicked(item); });
    // In a tree too large to be made whole, a folder's rows are made here, on its first expansion;
    // without this connection such a folder would open empty.
    connect(resultTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { shownTree.fillFolder(item); });
    layout->addWidget(resultTree, 1);
}

void FolderMergeWidget::browseInto(QLineEdit* field, const QString& title)
{
    const QString chosen = QFileDialog::getExistingDirectory(this, title, QString(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, which must not wipe the path already in the
    // field.
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void FolderMergeWidget::connectController()
{
    connect(&controller, &FolderMergeController::runningChanged, this, &FolderMergeWidget::updateButtons);
    connect(&controller, &FolderMergeController::summaryChanged, summaryLabel, &QLabel::setText);
    connect(&controller, &FolderMergeController::compared, this, &FolderMergeWidget::onCompared);
    connect(&controller, &FolderMergeController::mergeFinished, this, &FolderMergeWidget::onMerged);
}

void FolderMergeWidget::updateButtons()
{
    const bool comparing = controller.isComparing();
    const bool merging = controller.isMerging();
    // Compare stays enabled during a compare, so another can be asked for; only a merge blocks it.
    // While comparing, Compare and Cancel are on and Merge is off; while merging, only Cancel is
    // on.
    compareButton->setEnabled(!merging);
    mergeButton->setEnabled(!comparing && !merging);
    cancelButton->setEnabled(comparing || merging);
}

void FolderMergeWidget::onCompare()
{
    // The rows read the entries: they go first.
    resultTree->clear();
    controller.compare({fieldText(baseField), fieldText(frame.pathEdit(Side::Left)),
                        fieldText(frame.pathEdit(Side::Right))});
}

void FolderMergeWidget::onCompared(const FolderMergeRoots& roots)
{
    // Called directly, since a finished compare does not change the filter box and so sends no
    // signal from it.
    onFilterChanged();
    emit tabTitleChanged(trText("Three-way merge: %1").arg(QDir(roots.base).dirName()));
    emit comparisonFinished(roots.base, roots.branches[Side::Left], roots.branches[Side::Right]);
}

void FolderMergeWidget::onFilterChanged()
{
    const auto filter = FolderMergeController::RowFilter(filterCombo->currentData().toInt());
    shownTree.fill(resultTree, &controller.entries(),
                   [filter](FolderMergeStatus status) { return FolderMergeController::passes(filter, status); });
}

void FolderMergeWidget::onItemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The stored value is an entry index, not a row position, so it holds under any filter. A row
    // without one, or an entry the controller has no three paths for, opens nothing.
    const QVariant index = item->data(FolderMergeTree::PathColumn, Qt::UserRole);
    FolderMergeRoots paths;
    if (index.isValid() && controller.threeWayPaths(index.toInt(), &paths))
        emit openThreeWayMerge(paths.base, paths.branches[Side::Left], paths.branches[Side::Right]);
}
