/*
 * Builds the path rows, buttons and result tree, and runs two jobs: saving the left folder's state
 * to a file, and comparing two sides. For both, the slot reads the fields and the check box on the
 * GUI thread and hands copies to a worker through `run`; a second lambda then takes the outcome
 * and updates the widgets. Failures travel as text inside the outcome, so the worker never touches
 * a widget. The jobs share one `run`, so starting either replaces the other.
 */
#include "disktools/FolderSnapshotWidget.h"

#include "core/ByteSizeText.h"
#include "core/Translate.h"
#include "folder/FolderListing.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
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

constexpr int kMargin = 6;
const QLatin1String kSnapshotSuffix(".sqsnapshot");

bool isSnapshotPath(const QString& path)
{
    // Only the ending decides, in upper or lower case: "A.SQSNAPSHOT" counts as a snapshot file,
    // and so does a folder with such a name.
    return path.endsWith(kSnapshotSuffix, Qt::CaseInsensitive);
}

// A side as the compare sees it: a snapshot file read, or a live folder scanned.
bool loadSide(const QString& path, bool withSha256, const CancelFlag& cancel, FolderSnapshot* side, QString* error)
{
    if (isSnapshotPath(path))
        return readFolderSnapshot(path, side, error);
    QString reason;
    *side = scanFolderSnapshot(path, withSha256, &reason, &cancel);
    // An empty scan is a failure only when it comes with a reason; without one it stands as a side
    // with no files. A reason that comes along with some files is dropped, and the compare uses
    // what was scanned.
    if (side->isEmpty() && !reason.isEmpty()) {
        *error = reason;
        return false;
    }
    return true;
}

struct CompareOutcome
{
    QString error;
    // Stays at its defaults unless both sides were loaded.
    SnapshotPairCompare compare;
};

struct CreateOutcome
{
    QString error;
    // Stays 0 until the snapshot file has been written.
    int files = 0;
};

QString statusText(SnapshotPairStatus status)
{
    switch (status) {
    case SnapshotPairStatus::Same:
        return trText("Same");
    case SnapshotPairStatus::Changed:
        return trText("Changed");
    case SnapshotPairStatus::LeftOnly:
        return trText("Left only");
    case SnapshotPairStatus::RightOnly:
        return trText("Right only");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new status has no text here.
    return QString();
}

void fillRows(const QVector<SnapshotPairRow>& rows, QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    // A negative size gives an empty cell, while 0 is still written as a size.
    const auto sizeText = [](qint64 size) { return size < 0 ? QString() : fileSizeText(size); };
    for (const SnapshotPairRow& row : rows)
        items << new QTreeWidgetItem(QStringList{statusText(row.status), row.path, sizeText(row.leftSize),
                                                 sizeText(row.rightSize)});
    // The finished items go in with one call while updates are off, so the tree does not repaint
    // row by row. clear() deletes the old items, and the tree owns the new ones from here on.
    tree->setUpdatesEnabled(false);
    tree->clear();
    tree->addTopLevelItems(items);
    tree->setUpdatesEnabled(true);
}

} // namespace

FolderSnapshotWidget::FolderSnapshotWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    const auto sideRow = [this, layout](Side side, const QString& caption, const QString& tip) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, this));
        QLineEdit* edit = new QLineEdit(this);
        // From here on the field is reached through frame.pathEdit(side); the widget keeps no
        // pointer of its own to it.
        frame.setPathEdit(side, edit);
        row->addWidget(edit, 1);
        QToolButton* browseButton = frame.makeBrowseButton(side, this);
        browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
        browseButton->setToolTip(tip);
        row->addWidget(browseButton);
        layout->addLayout(row);
    };
    sideRow(Side::Left, trText("Left   (folder or .sqsnapshot):"), trText("Browse left"));
    sideRow(Side::Right, trText("Right(folder or .sqsnapshot):"), trText("Browse right"));
    connect(&frame, &TwoSidedFrame::browseRequested, this, &FolderSnapshotWidget::browse);

    auto* actions = new QHBoxLayout;
    auto* create = new QPushButton(trText("Create snapshot from left…"), this);
    connect(create, &QPushButton::clicked, this, &FolderSnapshotWidget::onCreateSnapshot);
    auto* compare = new QPushButton(trText("Compare"), this);
    connect(compare, &QPushButton::clicked, this, &FolderSnapshotWidget::onCompare);
    sha256Check = new QCheckBox(trText("Compute SHA-256 when creating/scanning (slower)"), this);
    actions->addWidget(create);
    actions->addWidget(compare);
    actions->addWidget(sha256Check);
    actions->addStretch();
    layout->addLayout(actions);

    resultTree = new QTreeWidget(this);
    resultTree->setHeaderLabels({trText("Status"), trText("Relative path"), trText("Left"), trText("Right")});
    resultTree->setRootIsDecorated(false);
    resultTree->setAlternatingRowColors(true);
    resultTree->setUniformRowHeights(true);
    // The path column is to take the spare width, so the last column must not stretch as well.
    resultTree->header()->setStretchLastSection(false);
    resultTree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(resultTree, 1);

    statusLabel = new QLabel(
        trText("Snapshots are JSON (.sqsnapshot). Compare two snapshots or snapshot ↔ live folder."), this);
    frame.setStatusLabel(statusLabel);
    layout->addWidget(statusLabel);
}

FolderSnapshotWidget::~FolderSnapshotWidget()
{
    // The child widgets are deleted by ~QWidget, after members such as `run` and `frame` are gone.
    // A signal sent by a child at that point must no longer find a slot here.
    disconnectDescendants(this);
}

void FolderSnapshotWidget::browse(Side side)
{
    const bool left = side == Side::Left;
    // This dialog picks files only, so cancelling it leads on to one for folders. Cancelling both
    // leaves the field as it was.
    QString chosen = QFileDialog::getOpenFileName(this, left ? trText("Left side") : trText("Right side"), QString(),
                                                  trText("Snapshot (*.sqsnapshot);;All files (*.*)"));
    if (chosen.isEmpty())
        chosen = QFileDialog::getExistingDirectory(this, left ? trText("Left folder") : trText("Right folder"));
    if (!chosen.isEmpty())
        frame.pathEdit(side)->setText(chosen);
}

void FolderSnapshotWidget::onCreateSnapshot()
{
    const QString left = fieldText(frame.pathEdit(Side::Left));
    // The ending is tested as well as the disk, so a real folder named "x.sqsnapshot" is refused
    // too.
    if (left.isEmpty() || isSnapshotPath(left) || !isFolderAt(left)) {
        QMessageBox::information(this, trText("Create snapshot"), trText("Enter a folder path on the left to snapshot."),
                                 QMessageBox::Ok);
        return;
    }
    // For the folder "/home/data" the dialog proposes "data.sqsnapshot".
    QString file = QFileDialog::getSaveFileName(this, trText("Save snapshot"), QDir(left).dirName() + kSnapshotSuffix,
                                                trText("Folder snapshot (*.sqsnapshot)"));
    if (file.isEmpty())
        return;
    // loadSide() tells a snapshot file from a folder by the ending alone, so a name typed without
    // it gets it: "old.txt" becomes "old.txt.sqsnapshot".
    if (!isSnapshotPath(file))
        file += kSnapshotSuffix;

    const bool withSha256 = sha256Check->isChecked();
    statusLabel->setText(trText("Creating snapshot…"));
    run.start(
        this,
        [left, file, withSha256](const CancelFlag& cancel) {
            CreateOutcome outcome;
            const FolderSnapshot snapshot = scanFolderSnapshot(left, withSha256, &outcome.error, &cancel);
            // The same rule as in loadSide(): an empty scan without a reason is saved as a
            // snapshot with no files.
            if (snapshot.isEmpty() && !outcome.error.isEmpty())
                return outcome;
            // A cancelled scan may have listed only some of the files, so the flag is looked at
            // again before anything is written.
            if (cancel.load() || !writeFolderSnapshot(file, QDir(left).absolutePath(), snapshot, &outcome.error))
                return outcome;
            outcome.files = int(snapshot.size());
            return outcome;
        },
        [this, file](const CreateOutcome& outcome) {
            if (!outcome.error.isEmpty()) {
                statusLabel->setText(outcome.error);
                return;
            }
            // The left side now names the saved file, so a folder entered on the right can be
            // compared with the saved state straight away.
            frame.pathEdit(Side::Left)->setText(file);
            statusLabel->setText(trText("Snapshot saved: %1 (%2 file(s))").arg(file).arg(outcome.files));
        });
}

void FolderSnapshotWidget::onCompare()
{
    const QString left = fieldText(frame.pathEdit(Side::Left));
    const QString right = fieldText(frame.pathEdit(Side::Right));
    if (left.isEmpty() || right.isEmpty()) {
        // An earlier run still going would otherwise finish later and replace this prompt with its
        // own result.
        run.cancel();
        statusLabel->setText(trText("Enter left and right paths"));
        return;
    }
    const bool withSha256 = sha256Check->isChecked();
    statusLabel->setText(trText("Comparing…"));
    run.start(
        this,
        [left, right, withSha256](const CancelFlag& cancel) {
            CompareOutcome outcome;
            FolderSnapshot leftSide;
            FolderSnapshot rightSide;
            // The right side is loaded only after the left one succeeded, so `error` holds the
            // first failure and no time goes into a compare that cannot happen.
            if (loadSide(left, withSha256, cancel, &leftSide, &outcome.error)
                && loadSide(right, withSha256, cancel, &rightSide, &outcome.error))
                outcome.compare = compareFolderSnapshots(leftSide, rightSide);
            return outcome;
        },
        [this, left, right](const CompareOutcome& outcome) {
            // On an error only the status line changes; the tree keeps the rows of the last
            // finished compare.
            if (!outcome.error.isEmpty())
                statusLabel->setText(outcome.error);
            else
                showCompare(outcome.compare, left, right);
        });
}

void FolderSnapshotWidget::showCompare(const SnapshotPairCompare& compare, const QString& left, const QString& right)
{
    fillRows(compare.rows, resultTree);
    // What remains once the other three counts are taken off: 10 rows with 2 changed, 1 left only
    // and 3 right only leave 4 the same. A further status would need its own count here, or it
    // would be counted as same.
    const int same = int(compare.rows.size()) - compare.changed - compare.leftOnly - compare.rightOnly;
    statusLabel->setText(trText("Compare finished — right only %1, left only %2, changed %3, same %4")
                             .arg(compare.rightOnly)
                             .arg(compare.leftOnly)
                             .arg(compare.changed)
                             .arg(same));
    emit tabTitleChanged(trText("Folder snapshot compare"));
    // These are the paths captured when the run began, not what the fields say now, so listeners
    // learn what was really compared.
    emit comparisonFinished(left, right);
}

void FolderSnapshotWidget::fillSnapshotCompare(const FolderSnapshot& left, const FolderSnapshot& right,
                                               QTreeWidget* tree, int* rightOnly, int* leftOnly, int* changed)
{
    // Compares at once on the calling thread, without the status line or the signals, and must be
    // called on the GUI thread because it fills a tree.
    const SnapshotPairCompare compare = compareFolderSnapshots(left, right);
    fillRows(compare.rows, tree);
    if (rightOnly)
        *rightOnly = compare.rightOnly;
    if (leftOnly)
        *leftOnly = compare.leftOnly;
    if (changed)
        *changed = compare.changed;
}
