/*
 * Takes a folder by typing, browsing or dropping, has it measured in the background and shows the
 * result as a tree that can be exported as CSV. Control goes from onScan, which checks the path
 * and empties the tree, to the controller, and comes back through its scanFinished signal to
 * showScanResult. The measured tree stays with the controller: the model's rows point into it, and
 * the status line and the export read it too. For that reason the rows are cleared before a new
 * scan starts, and the model is taken from the view before the controller goes.
 */
#include "disktools/DiskUsageWidget.h"

#include "core/ByteSizeText.h"
#include "core/CountText.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "disktools/DiskUsageModel.h"
#include "disktools/SharePercentDelegate.h"
#include "folder/FolderListing.h"
#include "kit/ClosingWidget.h"
#include "kit/DropLineEdit.h"
#include "kit/FieldText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Has to lie between 1 and kMaxDepthLimit, or the spin box would clamp it to the nearer end.
constexpr int kDefaultMaxDepth = 8;
// The upper end of the spin box, whose lower end is 1, so onScan passes the controller a depth
// from 1 to 50.
constexpr int kMaxDepthLimit = 50;

// Walks the tree depth first: a node with an error text counts 1, and the counts of its children
// are added. A readable root with two unreadable children gives 0 + 1 + 1 = 2.
int countUnreadable(const FolderInfo& node)
{
    int count = node.error.isEmpty() ? 0 : 1;
    for (const FolderInfo& child : node.children)
        count += countUnreadable(child);
    return count;
}

} // namespace

DiskUsageWidget::DiskUsageWidget(QWidget* parent)
    : QWidget(parent)
{
    // Lets a FolderInfo travel as an argument of a queued signal or call, as onScanFinished takes
    // one by value.
    qRegisterMetaType<FolderInfo>();
    setAcceptDrops(true);
    setupUI();
    connect(&controller, &DiskUsageController::scanFinished, this, &DiskUsageWidget::showScanResult);
}

// Runs while the members and child widgets are all still alive. Taking the model from the view
// does not delete it: usageTree is its parent and deletes it later, when the QWidget base destroys
// the children.
DiskUsageWidget::~DiskUsageWidget()
{
    disconnectDescendants(this);
    // The model reads the controller, which goes before the widget's children do.
    usageTree->setModel(nullptr);
}

void DiskUsageWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(trText("Folder:"), this));
    folderEdit = new QLineEdit(this);
    folderEdit->setPlaceholderText(trText("Choose or drop a folder…"));
    // A drop on the field goes to the tool, which scans the dropped folder.
    folderEdit->setAcceptDrops(false);
    folderRow->addWidget(folderEdit, 1);
    auto* browseButton = new QToolButton(this);
    browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    connect(browseButton, &QToolButton::clicked, this, &DiskUsageWidget::onBrowse);
    folderRow->addWidget(browseButton);
    layout->addLayout(folderRow);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(new QLabel(trText("Max depth:"), this));
    maxDepthSpin = new QSpinBox(this);
    maxDepthSpin->setRange(1, kMaxDepthLimit);
    maxDepthSpin->setValue(kDefaultMaxDepth);
    maxDepthSpin->setFixedWidth(56);
    optionsRow->addWidget(maxDepthSpin);
    showFilesCheck = new QCheckBox(trText("Show files"), this);
    // The toggled signal comes only on a change, so the starting state has to be handed over once
    // by hand.
    controller.setShowFiles(showFilesCheck->isChecked());
    // Connected before the rescan below, because slots run in the order of their connection: the
    // controller must know the new setting when onScan starts.
    connect(showFilesCheck, &QCheckBox::toggled, &controller, &DiskUsageController::setShowFiles);
    // Scans the folder in the field again, even if it was typed but not scanned yet. With an empty
    // field, onScan just writes its message.
    connect(showFilesCheck, &QCheckBox::toggled, this, [this] {
        // A running scan fills the tree after it ends, and reads the box then.
        if (!isScanning())
            onScan();
    });
    optionsRow->addWidget(showFilesCheck);
    scanButton = new QPushButton(trText("Scan"), this);
    connect(scanButton, &QPushButton::clicked, this, &DiskUsageWidget::onScan);
    optionsRow->addWidget(scanButton);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    connect(cancelButton, &QPushButton::clicked, this, &DiskUsageWidget::onCancel);
    optionsRow->addWidget(cancelButton);
    auto* exportButton = new QPushButton(trText("Export CSV"), this);
    connect(exportButton, &QPushButton::clicked, this, &DiskUsageWidget::onExport);
    optionsRow->addWidget(exportButton);
    optionsRow->addStretch();
    layout->addLayout(optionsRow);

    usageTree = new QTreeView(this);
    usageModel = new DiskUsageModel(controller, style()->standardIcon(QStyle::SP_DirIcon),
                                    style()->standardIcon(QStyle::SP_FileIcon), usageTree);
    usageTree->setModel(usageModel);
    usageTree->header()->setStretchLastSection(true);
    usageTree->setColumnWidth(DiskUsageModel::NameColumn, 260);
    usageTree->setColumnWidth(DiskUsageModel::ShareColumn, 140);
    usageTree->setUniformRowHeights(true);
    // The view does not take ownership of a delegate, so the tree is also made its parent.
    usageTree->setItemDelegateForColumn(DiskUsageModel::ShareColumn, new SharePercentDelegate(usageTree));
    // The view fetches a folder's rows itself only when it is laid out; one opened before (just
    // after a result came) would show open and empty.
    connect(usageTree, &QTreeView::expanded, usageModel, [this](const QModelIndex& folder) {
        if (usageModel->canFetchMore(folder))
            usageModel->fetchMore(folder);
    });
    layout->addWidget(usageTree, 1);

    progressBar = new QProgressBar(this);
    progressBar->setVisible(false);
    layout->addWidget(progressBar);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(statusLabel);
}

// The path goes through the field because onScan takes no argument and reads the folder from
// there.
void DiskUsageWidget::setPath(const QString& path)
{
    folderEdit->setText(path);
    onScan();
}

// Only fills the field; the scan waits for the button. A cancelled dialog returns an empty string
// and leaves the field as it was.
void DiskUsageWidget::onBrowse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, trText("Select folder"));
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

// A rejected path returns before anything is touched, so the present tree and a running scan stay.
// The Scan button is off during a scan, but a drop or setPath can still get here then.
void DiskUsageWidget::onScan()
{
    const QString path = fieldText(folderEdit);
    if (path.isEmpty() || !isFolderAt(path)) {
        statusLabel->setText(trText("Enter a valid folder path"));
        return;
    }
    // The rows point into the controller's present result, so they have to go before a new scan
    // can replace it.
    usageModel->clear();
    scanButton->setEnabled(false);
    cancelButton->setEnabled(true);
    // With minimum and maximum both 0 the bar shows movement instead of a percentage, as the
    // amount of work is not known beforehand.
    progressBar->setMaximum(0);
    progressBar->setVisible(true);
    statusLabel->setText(trText("Scanning…"));

    // A scan still going is cancelled and its result dropped: only this one's reaches the tree.
    controller.startScan(path, maxDepthSpin->value());
}

// Only passes the request on. The buttons, bar and status change in showScanResult, once the
// controller reports the end.
void DiskUsageWidget::onCancel()
{
    controller.cancelScan();
}

void DiskUsageWidget::onScanFinished(FolderInfo root, QString rootPath, qlonglong elapsedMs, bool cancelled)
{
    // Moved, not copied, since the whole folder tree hangs from root.
    controller.takeOutcome(std::move(root), rootPath, elapsedMs, cancelled);
}

void DiskUsageWidget::showScanResult(qint64 elapsedMs, bool cancelled)
{
    scanButton->setEnabled(true);
    cancelButton->setEnabled(false);
    progressBar->setVisible(false);
    // The tree stays empty, as onScan left it, and neither the title nor the recorded runs change.
    if (cancelled) {
        statusLabel->setText(trText("Scan cancelled (%1 ms)").arg(elapsedMs));
        return;
    }
    // An end that was not cancelled must come with a result, as the pointer is used here without a
    // test.
    const FolderInfo& shown = *controller.root();
    const QString rootPath = controller.rootPath();
    // The rows must exist before the root's row can be expanded; expanding it then fetches its
    // children through the handler connected in setupUI.
    usageModel->showResult();
    usageTree->expand(usageModel->index(0, DiskUsageModel::NameColumn));

    // The call with three arguments fills %1 to %3 in one pass, which leaves %4 for the time. One
    // file and three subfolders read "1 file, 3 subfolders".
    QString status = trText("Done — %1 total, %2, %3, %4 ms")
                         .arg(formatDiskSize(shown.totalSize),
                              countText(shown.fileCount, QT_TRANSLATE_NOOP("Ombrelayne", "%1 file"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 files")),
                              countText(shown.folderCount, QT_TRANSLATE_NOOP("Ombrelayne", "%1 subfolder"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 subfolders")))
                         .arg(elapsedMs);
    const int unreadable = countUnreadable(shown);
    if (unreadable > 0)
        status += QLatin1String("; ") + trText("Folders that cannot be read: %1").arg(unreadable);
    statusLabel->setText(status);
    emit tabTitleChanged(trText("Disk: %1").arg(QDir(rootPath).dirName()));
    emit analysisFinished(rootPath);
}

void DiskUsageWidget::onExport()
{
    if (!controller.root())
        return;
    const QString fileName = QFileDialog::getSaveFileName(this, trText("Export CSV"), QStringLiteral("disk_usage.csv"),
                                                          QStringLiteral("CSV (*.csv)"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!writeFileSafely(fileName, controller.csvText().toUtf8(), &error)) {
        // Both texts go in with one call, so a marker inside the file name is left alone. With two
        // chained calls, a file named "50%2.csv" would get the error text in its middle.
        statusLabel->setText(trText("Cannot write: %1").arg(QStringLiteral("%1 (%2)").arg(fileName, error)));
        return;
    }
    statusLabel->setText(trText("Exported: %1").arg(fileName));
}

// Qt delivers the drop only if the drag was accepted here, so anything that yields no folder path
// is turned away early.
void DiskUsageWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedLocalPath(event->mimeData(), DropLineEdit::Takes::Folder).isEmpty())
        event->acceptProposedAction();
}

void DiskUsageWidget::dropEvent(QDropEvent* event)
{
    const QString folder = droppedLocalPath(event->mimeData(), DropLineEdit::Takes::Folder);
    if (folder.isEmpty())
        return;
    event->acceptProposedAction();
    setPath(folder);
}
