/*
 * Compares a base folder with a left and a right version in the background and shows the result as
 * a tree that can be filtered. onCompare empties the old result and starts the run; onCompared
 * stores the new entries with the folders they came from and fills the tree. A change of filter
 * refills the tree from the same entries without comparing again. Double-clicking a file changed
 * on either side emits its three paths for a three-way merge. The rows depend on the entries, so
 * the tree is cleared before the entries are replaced.
 */
#include "foldertools/FolderMergeWidget.h"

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

#include <algorithm>

namespace {

// A size column shows a short number: its width never depends on the language.
constexpr int kSizeColumnWidth = 90;

// The values are the combo box indexes, so the order has to match the items added in setupUI.
enum Filter { AllFilter, ConflictsFilter, ChangedFilter, AddedFilter, DeletedFilter };

// A status can pass several filters: Conflict shows under All, Conflicts only and Changed.
// BothDeleted shows under All and Deleted only, but not under Changed.
bool passesFilter(int filter, int status)
{
    switch (filter) {
    case ConflictsFilter:
        return status == Conflict;
    case ChangedFilter:
        return status != Unchanged && status != BothDeleted;
    case AddedFilter:
        return status == LeftAdded || status == RightAdded;
    case DeletedFilter:
        return status == LeftDeleted || status == RightDeleted || status == BothDeleted;
    // Covers AllFilter and also -1, the index of a combo box with no selection.
    default:
        return true;
    }
}

// Files that were merely added or deleted, and unchanged ones, open nothing on a double click.
bool opensThreeWayMerge(int status)
{
    return status == LeftModified || status == RightModified || status == SameChange || status == Conflict;
}

} // namespace

FolderMergeWidget::FolderMergeWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

FolderMergeWidget::~FolderMergeWidget()
{
    // QWidget deletes the child widgets after this class's members are gone, and their late
    // signals must not arrive here.
    disconnectDescendants(this);
}

QString FolderMergeWidget::mergeStatusText(int status)
{
    const FolderMergeLook* look = folderMergeLook(status);
    // A status without a look gives an empty text.
    return look ? trText(look->status) : QString();
}

void FolderMergeWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    // Returns the field and passes the button out through the pointer, because the base button is
    // connected here while the other two are handed to the frame.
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
    // Each row overwrites this pointer, so a button has to be connected or handed over before the
    // next row is added.
    QPushButton* browse = nullptr;
    basePathEdit = addFolderRow(0, trText("Base folder:"), trText("Common ancestor / base version…"), &browse);
    connect(browse, &QPushButton::clicked, this, &FolderMergeWidget::onBrowseBase);
    // The frame and leftPathEdit share one field: a path set through either is what onCompare
    // reads. The right side works the same way.
    frame.pathEdits[Side::Left] = leftPathEdit =
        addFolderRow(1, trText("Left (mine):"), trText("Local modified version…"), &browse);
    frame.setBrowseButton(Side::Left, browse);
    frame.pathEdits[Side::Right] = rightPathEdit =
        addFolderRow(2, trText("Right (theirs):"), trText("Remote modified version…"), &browse);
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
    connect(cancelButton, &QPushButton::clicked, this, &FolderMergeWidget::onCancel);
    row->addWidget(cancelButton);
    row->addWidget(new QLabel(trText("Filter:"), this));
    filterCombo = new QComboBox(this);
    filterCombo->addItems({trText("All"), trText("Conflicts only"), trText("Changed"), trText("Added only"),
                           trText("Deleted only")});
    // Connected after the items are added: the first item makes index 0 current and emits this
    // signal, and onFilterChanged would then use resultTree before it exists.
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
    // The path column takes whatever width the other columns leave.
    resultTree->header()->setSectionResizeMode(FolderMergeTree::PathColumn, QHeaderView::Stretch);
    for (int column = FolderMergeTree::BaseSizeColumn; column <= FolderMergeTree::RightSizeColumn; ++column)
        resultTree->setColumnWidth(column, kSizeColumnWidth);
    FolderMergeTree::fitStatusColumns(resultTree);
    connect(resultTree, &QTreeWidget::itemDoubleClicked, this, &FolderMergeWidget::onItemDoubleClicked);
    // A folder's rows are filled in when it is expanded.
    connect(resultTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { shownTree.fillFolder(item); });
    layout->addWidget(resultTree, 1);
}

void FolderMergeWidget::browseInto(QLineEdit* field, const QString& title)
{
    // Empty when the dialog is dismissed, which leaves the field as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, title, QString(), QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void FolderMergeWidget::onBrowseBase()
{
    browseInto(basePathEdit, trText("Select base folder"));
}

void FolderMergeWidget::setRunning(bool comparing, bool merging)
{
    // Compare stays enabled during a comparison, so that it can be started over with other
    // folders; a merge blocks it. Merge needs both to be idle, and Cancel needs one of them
    // running.
    compareButton->setEnabled(!merging);
    mergeButton->setEnabled(!comparing && !merging);
    cancelButton->setEnabled(comparing || merging);
}

void FolderMergeWidget::onCompare()
{
    // The rows read the entries: they go first.
    resultTree->clear();
    // From here until onCompared accepts a result there are no entries and no compared roots, so a
    // cancelled or failed run leaves the tree empty instead of showing an older result.
    entries.clear();
    conflictCount = 0;
    comparedRoots = {};
    // Both lambdas below copy the roots: the background work never touches the fields, and
    // onCompared gets the folders that were really compared even if the fields have been edited
    // since.
    const FolderMergeRoots roots{fieldText(basePathEdit), fieldText(leftPathEdit),
                                 fieldText(rightPathEdit)};
    if (roots.base.isEmpty() || roots.left.isEmpty() || roots.right.isEmpty()) {
        // An earlier comparison is cancelled here too, because its result would no longer match
        // the fields.
        compareRun.cancel();
        setRunning(false, false);
        summaryLabel->setText(trText("Enter paths for all three folders"));
        return;
    }
    setRunning(true, false);
    // Cleared for each run, or a Cancel meant for the previous one would discard this result.
    compareCancelled = false;
    summaryLabel->setText(trText("Scanning…"));
    // A compare still going is cancelled and its result dropped: only this one's is shown.
    compareRun.startWithProgress(
        this,
        [roots](const CancelFlag& cancel, RunProgress& progress) {
            return compareFolderTrees(roots, &cancel, &progress);
        },
        [this, roots](FolderMergeResult result) { onCompared(roots, std::move(result)); },
        [this](int percent) { summaryLabel->setText(trText("Scanning… %1%").arg(percent)); });
}

void FolderMergeWidget::onCancel()
{
    // Noted before the request, because the comparison may already be complete and deliver a
    // result not marked as cancelled; onCompared checks this flag as well. The buttons change only
    // when the run reports back.
    compareCancelled = compareRun.isRunning();
    compareRun.requestCancel();
    mergeRun.requestCancel();
}

// Accepts a result only if it was not cancelled and all three roots could be listed; otherwise
// only the status text and the buttons change.
void FolderMergeWidget::onCompared(const FolderMergeRoots& roots, FolderMergeResult result)
{
    setRunning(false, false);
    if (result.cancelled || compareCancelled) {
        summaryLabel->setText(trText("Compare cancelled"));
        return;
    }
    if (!result.unreadableRoot.isEmpty()) {
        summaryLabel->setText(trText("This folder cannot be listed: %1").arg(result.unreadableRoot));
        return;
    }
    // Has to precede the onFilterChanged call below, which fills the tree from this member. Only
    // the entries are moved out, so the counts in result stay readable.
    entries = std::move(result.entries);
    conflictCount = result.conflictCount;
    comparedRoots = roots;
    // Called directly because the combo box sends no signal here; the new rows appear under the
    // filter already chosen.
    onFilterChanged(filterCombo->currentIndex());

    // Counts BothDeleted too, unlike the Changed filter: of 10 entries with 6 unchanged and 1
    // deleted on both sides, the summary says 4 changed while the filter passes 3.
    const auto changed = std::count_if(entries.cbegin(), entries.cend(),
                                       [](const FolderMergeEntry& entry) { return entry.status != Unchanged; });
    QString summary = trText("%1 file(s), %2 changed, %3 conflict(s)").arg(entries.size()).arg(changed).arg(conflictCount);
    // Files in a folder that could not be read would show as deleted: the user has to know.
    if (result.unreadableFolders > 0)
        summary += QLatin1String("; ") + trText("Folders that cannot be read: %1").arg(result.unreadableFolders);
    summaryLabel->setText(summary);
    // The signals come last, when the entries, the roots and the tree already hold the new result.
    emit tabTitleChanged(trText("Three-way merge: %1").arg(QDir(roots.base).dirName()));
    emit comparisonFinished(roots.base, roots.left, roots.right);
}

void FolderMergeWidget::onFilterChanged(int)
{
    const int filter = filterCombo->currentIndex();
    // The tree gets the address of the entries, not a copy, so they must stay unchanged while rows
    // are shown. The filter number is captured by value and does not depend on this local
    // variable.
    shownTree.fill(resultTree, &entries, [filter](int status) { return passesFilter(filter, status); });
}

void FolderMergeWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // The row holds its position in entries. A row without a valid one, or with one out of range,
    // is ignored.
    const QVariant index = item->data(FolderMergeTree::PathColumn, Qt::UserRole);
    if (!index.isValid() || index.toInt() < 0 || index.toInt() >= entries.size())
        return;
    const FolderMergeEntry& entry = entries[index.toInt()];
    if (!opensThreeWayMerge(entry.status))
        return;
    // Uses the roots of the comparison, not the fields, which may have changed since. With the
    // base "/b", the entry "src/a.txt" gives "/b/src/a.txt".
    emit openThreeWayMerge(QDir(comparedRoots.base).filePath(entry.relativePath),
                           QDir(comparedRoots.left).filePath(entry.relativePath),
                           QDir(comparedRoots.right).filePath(entry.relativePath));
}
