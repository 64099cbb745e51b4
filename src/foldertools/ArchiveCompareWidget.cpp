/*
 * Compares two archives either by their member lists or by extracting both and handing the folders
 * to an embedded folder compare. onCompare() checks the two paths, stops a compare still going,
 * stores the paths and starts one of the two ways in compareRun. The list way ends in showLists(),
 * which builds the rows and keeps both member tables; the extracting way ends in showExtracted(),
 * which loads the two temporary folders. A double-click on a list row uses the stored paths and
 * tables to extract that member from both archives in memberRun, and showMemberPair() asks for a
 * text compare. Work in the runs uses copies and returns an outcome struct; the show methods alone
 * apply it to the widget.
 */
#include "foldertools/ArchiveCompareWidget.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldertools/engine/ArchiveBackend.h"
#include "foldertools/engine/ExtractFolder.h"
#include "foldertools/DropLineEdit.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

// What listing both archives ends with: both member lists, or the first failure.
struct ArchiveListsOutcome
{
    // Keyed by the path that both sides share, so one path looks a member up in either table.
    ArchiveMembers left;
    ArchiveMembers right;
    QStringList paths; // of both, each once, in the order the rows show them
    QString error;
    bool ok = false;
};

// What extracting both archives ends with. The two lists can be filled even when ok is false, so
// that the notes are shown beside the error.
struct ArchiveExtractOutcome
{
    QString error;
    QStringList removedLinks; // both sides, each prefixed with its side's archive name
    QStringList skipped;      // the same for the members left out (devices, pipes, names leading out)
    bool ok = false;
};

// The two temporary files of one double-clicked row. ok needs both: with the left extracted and
// the right failed it stays false and error holds the text to show.
struct MemberPairOutcome
{
    QString leftFile;
    QString rightFile;
    QString error;
    bool ok = false;
};

namespace {

// The status keys of the member rows (user data of column 0).
const QString kLeftOnly = QStringLiteral("left_only");
const QString kRightOnly = QStringLiteral("right_only");
// Equal size is the whole test: two members of 10 bytes with different contents count as the same
// here, which is why such rows can still be opened.
const QString kSame = QStringLiteral("same");
const QString kSizeDiff = QStringLiteral("size_diff");

// Column numbers of the list, in the order of its header labels.
enum Column { StatusColumn, PathColumn, LeftSizeColumn, RightSizeColumn };

constexpr int kListingSteps = 2; // left, then right: the progress tells which one is read

// Puts a name and a slash before each path: "a.zip" and "x/link" give "a.zip/x/link". This tells
// the two sides apart once their lists are joined.
QStringList prefixed(const QString& prefix, const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result << prefix + QLatin1Char('/') + path;
    return result;
}

// The values serve as indexes into statusTexts and into the key array in ManifestRow::data(), so a
// new or moved value must be matched in both.
enum MemberStatus : quint8 { MemberLeftOnly, MemberRightOnly, MemberSame, MemberSizeDiff };

// What the member rows of one quick list read: shared by all of them.
struct ManifestRows
{
    // The three vectors below run parallel to this list: one index means the same member in all
    // four.
    QStringList paths;
    std::vector<MemberStatus> statuses;
    std::vector<qint64> leftSizes;  // of members in the left archive (the status tells)
    std::vector<qint64> rightSizes; // of members in the right archive
    // One translated text for each MemberStatus value, made once for the whole list.
    QString statusTexts[4];
};

// A member row makes its texts when the view asks for them, so that a list of 100,000 members
// costs 100,000 small objects rather than 600,000 stored values.
class ManifestRow : public QTreeWidgetItem
{
public:
    // Each row holds a share of the data, so the data lives as long as the last row that reads it,
    // even after a new list has been built.
    ManifestRow(std::shared_ptr<const ManifestRows> rows, int index) : m_rows(std::move(rows)), m_index(index) { }

    // Answers from the shared data instead of stored values. UserRole gives the stable key and the
    // untouched path that the double-click handler reads; DisplayRole gives what the user sees.
    QVariant data(int column, int role) const override
    {
        const ManifestRows& rows = *m_rows;
        const MemberStatus status = rows.statuses[m_index];
        if (role == Qt::UserRole) {
            // In the order of MemberStatus, since the status is the index.
            static const QString keys[] = {kLeftOnly, kRightOnly, kSame, kSizeDiff};
            if (column == StatusColumn)
                return keys[status];
            if (column == PathColumn)
                return rows.paths.at(m_index);
        } else if (role == Qt::DisplayRole) {
            switch (column) {
            case StatusColumn:
                return rows.statusTexts[status];
            case PathColumn:
                // The readable form is for display; lookups go through the untouched path above.
                return readableFileSystemName(rows.paths.at(m_index));
            case LeftSizeColumn:
                // A side without the member shows an empty cell. The 0 stored for it would look
                // like an empty file.
                return status == MemberRightOnly ? QString() : QString::number(rows.leftSizes[m_index]);
            case RightSizeColumn:
                return status == MemberLeftOnly ? QString() : QString::number(rows.rightSizes[m_index]);
            default:
                break;
            }
        }
        // Other roles and columns fall back to the base class, which covers fonts, colours,
        // alignment and the like.
        return QTreeWidgetItem::data(column, role);
    }

private:
    std::shared_ptr<const ManifestRows> m_rows;
    int m_index;
};

} // namespace

ArchiveCompareWidget::ArchiveCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

ArchiveCompareWidget::~ArchiveCompareWidget()
{
    // First of all, because the child widgets are deleted by QWidget's destructor after this
    // class's members are gone, and their signals must no longer arrive here.
    disconnectDescendants(this);
    // Before the folders go: a program still extracting into them is stopped first.
    compareRun.stopAndWait();
    memberRun.stopAndWait();
}

void ArchiveCompareWidget::setupUI()
{
    modeCombo = new QComboBox(this);
    resultStack = new QStackedWidget(this);
    // The fields must exist before pathRow below runs, as it fetches them from the frame.
    frame.pathEdits[Side::Left] = new DropLineEdit(this);
    frame.pathEdits[Side::Right] = new DropLineEdit(this);
    // One label under two names, so messages set through the frame and through this class appear
    // in the same place.
    frame.statusLabel = statusLabel = new QLabel(trText("Lists archive members and compares path and size by default. "
                                    "Double-click an item to extract one member temporarily for text compare."),
                             this);
    manifestTree = new QTreeWidget(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const auto pathRow = [&](Side side, const QString& caption, const QMargins& margins) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(margins);
        row->addWidget(new QLabel(caption, this));
        QLineEdit* edit = frame.pathEdit(side);
        edit->setPlaceholderText(trText("zip/7z/tar…"));
        row->addWidget(edit, 1);
        QToolButton* browse = frame.makeBrowseButton(side, this);
        browse->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
        browse->setToolTip(trText("Select archive"));
        row->addWidget(browse);
        outer->addLayout(row);
    };
    pathRow(Side::Left, trText("Left   :"), QMargins(6, 6, 6, 2));
    pathRow(Side::Right, trText("Right:"), QMargins(6, 0, 6, 4));
    connect(&frame, &TwoSidedFrame::browseRequested, this, &ArchiveCompareWidget::browse);

    auto* modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(6, 0, 6, 4);
    // The second argument is the mode's fixed key. onCompare() tests the key and not the caption,
    // which changes with the language.
    modeCombo->addItem(trText("Quick list (no extract)"), QStringLiteral("manifest"));
    modeCombo->addItem(trText("Full extract compare"), QStringLiteral("full"));
    modeRow->addWidget(modeCombo);
    compareButton = new QPushButton(trText("Compare archives"), this);
    modeRow->addWidget(compareButton);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    modeRow->addWidget(cancelButton);
    modeRow->addStretch();
    outer->addLayout(modeRow);

    statusLabel->setContentsMargins(8, 0, 8, 4);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    outer->addWidget(statusLabel);

    manifestTree->setHeaderLabels({trText("Status"), trText("Path in archive"), trText("Left size"),
                                   trText("Right size")});
    manifestTree->setRootIsDecorated(false);
    manifestTree->setUniformRowHeights(true);
    manifestTree->header()->setStretchLastSection(true);
    manifestTree->header()->setSectionResizeMode(PathColumn, QHeaderView::Stretch);
    resultStack->addWidget(manifestTree);
    // Made without a parent, as adding it to the stack gives it one.
    folderCompare = new FolderCompareWidget;
    resultStack->addWidget(folderCompare);
    outer->addWidget(resultStack, 1);

    connect(compareButton, &QPushButton::clicked, this, &ArchiveCompareWidget::onCompare);
    connect(cancelButton, &QPushButton::clicked, this, &ArchiveCompareWidget::onCancel);
    connect(manifestTree, &QTreeWidget::itemDoubleClicked, this, &ArchiveCompareWidget::onManifestItemDoubleClicked);
    // Signal to signal: a request from the embedded compare leaves this tab as if it were its own.
    connect(folderCompare, &FolderCompareWidget::openTextCompare, this, &ArchiveCompareWidget::openTextCompare);
    connect(folderCompare, &FolderCompareWidget::openFolderCompare, this, &ArchiveCompareWidget::openFolderCompare);
}

QString ArchiveCompareWidget::leftExtractFolder() const
{
    // Empty until a full compare has made the folder; the path changes with each full compare, so
    // it should not be kept.
    return leftTempDir ? leftTempDir->path() : QString();
}

QString ArchiveCompareWidget::rightExtractFolder() const
{
    return rightTempDir ? rightTempDir->path() : QString();
}

void ArchiveCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this, trText("Select archive"), archiveDialogFilter());
}

void ArchiveCompareWidget::onCompare()
{
    // Both checks come before anything is stopped or stored, so a refused start leaves the running
    // compare and the shown result as they were.
    const QString left = fieldText(frame.pathEdit(Side::Left));
    const QString right = fieldText(frame.pathEdit(Side::Right));
    if (left.isEmpty() || right.isEmpty()) {
        statusLabel->setText(trText("Select both left and right archives"));
        return;
    }
    if (!isSupportedArchive(left) || !isSupportedArchive(right)) {
        QMessageBox::warning(this, trText("Archive compare"),
                             trText("Select a supported archive format (zip, 7z, rar, tar, etc.)."), QMessageBox::Ok);
        return;
    }
    // Decided once here, so that the check for a busy folder compare and the choice at the end
    // agree.
    const bool full = modeCombo->currentData().toString() == QLatin1String("full");
    // The embedded compare takes no new folders while it loads; refusing now keeps the folders
    // it shows, which the full compare would otherwise delete.
    if (full && folderCompare->controller().isBusy()) {
        statusLabel->setText(trText("The folder compare is still loading; compare again when it has finished"));
        return;
    }
    // A run still going is stopped (its program killed) and waited for, so that nothing is still
    // writing into folders about to be removed.
    compareRun.stopAndWait();
    // Stored after the old run has ended. The title, the finished signal and the double-click all
    // read these two rather than the fields, which the user may edit meanwhile.
    leftArchivePath = left;
    rightArchivePath = right;
    if (full)
        compareArchivesExtracted();
    else
        compareArchiveLists();
}

void ArchiveCompareWidget::onCancel()
{
    // Asks both runs, as a member extraction can be going beside a compare. This does not wait,
    // unlike stopAndWait().
    compareRun.requestCancel();
    memberRun.requestCancel();
}

void ArchiveCompareWidget::compareArchiveLists()
{
    statusLabel->setText(trText("Reading left archive file list…"));
    const QString left = leftArchivePath;
    const QString right = rightArchivePath;
    // The work holds copies of the paths and does not touch the widget. Its last two functions do:
    // one takes the result, the other changes the status text between the archives.
    compareRun.startWithProgress(
        this,
        [left, right](const CancelFlag& cancel, RunProgress& progress) {
            ArchiveListsOutcome outcome;
            ArchiveRunControl control;
            control.cancel = &cancel;
            // A failure on the left ends the run with ok still false and the error filled in,
            // without reading the right archive.
            if (!listArchive(left, &outcome.left, &outcome.error, control))
                return outcome;
            // Sent once, after the left list is complete, so the progress function needs no look
            // at the number and simply names the right archive.
            progress.report(1, kListingSteps);
            outcome.ok = listArchive(right, &outcome.right, &outcome.error, control);
            // The joined list is sorted here rather than in the window's thread, and just when
            // both tables are complete.
            if (outcome.ok)
                outcome.paths = sortedMemberPaths(outcome.left, outcome.right);
            return outcome;
        },
        [this](ArchiveListsOutcome outcome) { showLists(outcome); },
        [this](int) { statusLabel->setText(trText("Reading right archive file list…")); });
    updateButtons();
}

void ArchiveCompareWidget::showLists(const ArchiveListsOutcome& outcome)
{
    updateButtons();
    // After a failure the rows and the member tables of the previous list stay.
    if (!outcome.ok) {
        statusLabel->setText(outcome.error);
        return;
    }
    fillArchiveManifest(outcome.left, outcome.right, outcome.paths);
    // Kept for the double-click, which needs each archive's own entry for the member and not just
    // the path shown in the row.
    leftMembers = outcome.left;
    rightMembers = outcome.right;
    resultStack->setCurrentWidget(manifestTree);
    const QString title = titleText();
    emit tabTitleChanged(title);
    emit comparisonFinished(leftArchivePath, rightArchivePath);
    // These are the entries of each archive, not the number of rows: two archives of 3 members
    // sharing 2 report 3 and 3 but make 4 rows.
    statusLabel->setText(trText("List compare done — left %1, right %2 entries (double-click Same or Different "
                                "size to compare file contents)")
                             .arg(outcome.left.size())
                             .arg(outcome.right.size()));
}

// Builds the shared data in one pass over the joined paths, then one light row for each index. The
// paths are expected to come from these two tables, so a path missing on one side is present on
// the other.
void ArchiveCompareWidget::fillArchiveManifest(const ArchiveMembers& left, const ArchiveMembers& right,
                                               const QStringList& paths)
{
    auto shared = std::make_shared<ManifestRows>();
    shared->paths = paths;
    shared->statusTexts[MemberLeftOnly] = trText("Left archive only");
    shared->statusTexts[MemberRightOnly] = trText("Right archive only");
    shared->statusTexts[MemberSame] = trText("Same");
    shared->statusTexts[MemberSizeDiff] = trText("Different size");
    shared->statuses.reserve(paths.size());
    shared->leftSizes.reserve(paths.size());
    shared->rightSizes.reserve(paths.size());
    for (const QString& path : paths) {
        const auto l = left.constFind(path);
        const auto r = right.constFind(path);
        const bool inLeft = l != left.cend();
        const bool inRight = r != right.cend();
        // A side without the member still gets an entry, as skipping it would shift the sizes of
        // all later rows.
        shared->leftSizes.push_back(inLeft ? l.value().size : 0);
        shared->rightSizes.push_back(inRight ? r.value().size : 0);
        // Absence is tested before the sizes are compared, so the stored 0 never takes part. With
        // 10 bytes on the left and 12 on the right the result is MemberSizeDiff; with nothing on
        // the right it is MemberLeftOnly.
        shared->statuses.push_back(!inRight ? MemberLeftOnly
                                   : !inLeft ? MemberRightOnly
                                   : l.value().size == r.value().size ? MemberSame
                                                                      : MemberSizeDiff);
    }
    // All rows go in at once: one insertion, not one layout per row.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(paths.size());
    for (int index = 0; index < paths.size(); ++index)
        rows << new ManifestRow(shared, index);
    // Deletes the old rows, and with the last of them the data they shared. The tree then owns the
    // new ones.
    manifestTree->clear();
    manifestTree->addTopLevelItems(rows);
}

void ArchiveCompareWidget::compareArchivesExtracted()
{
    // The folders of the previous full compare go first, so that two extractions never fill the
    // disk side by side.
    leftTempDir.reset();
    rightTempDir.reset();
    leftTempDir = std::make_unique<ExtractFolder>();
    rightTempDir = std::make_unique<ExtractFolder>();
    // Both folders are needed before anything is extracted; with one missing no run is started.
    if (!leftTempDir->isValid() || !rightTempDir->isValid()) {
        statusLabel->setText(trText("Cannot create temporary directory"));
        return;
    }
    statusLabel->setText(trText("Extracting both archives to temporary folders…"));
    const QString left = leftArchivePath;
    const QString right = rightArchivePath;
    // The paths are copied for the run, so it does not reach into the folder objects that this
    // widget owns.
    const QString leftFolder = leftTempDir->path();
    const QString rightFolder = rightTempDir->path();
    compareRun.start(
        this,
        [left, right, leftFolder, rightFolder](const CancelFlag& cancel) {
            ArchiveExtractOutcome outcome;
            ArchiveRunControl control;
            control.cancel = &cancel;
            QStringList removed;
            QStringList skipped;
            const bool leftOk = extractArchive(left, leftFolder, &outcome.error, control, &removed, &skipped);
            // The notes are taken over before the result is checked, so that a left side which
            // failed halfway still reports what it removed or left out.
            outcome.removedLinks = prefixed(QFileInfo(left).fileName(), removed);
            outcome.skipped = prefixed(QFileInfo(left).fileName(), skipped);
            if (!leftOk)
                return outcome;
            outcome.ok = extractArchive(right, rightFolder, &outcome.error, control, &removed, &skipped);
            // Added to the left side's notes, not put in their place.
            outcome.removedLinks += prefixed(QFileInfo(right).fileName(), removed);
            outcome.skipped += prefixed(QFileInfo(right).fileName(), skipped);
            return outcome;
        },
        [this](ArchiveExtractOutcome outcome) { showExtracted(outcome); });
    updateButtons();
}

void ArchiveCompareWidget::showExtracted(const ArchiveExtractOutcome& outcome)
{
    updateButtons();
    // Built before the check for failure because both endings show it. When nothing was removed or
    // skipped it stays empty and adds nothing to the status.
    QString removedNote =
        outcome.removedLinks.isEmpty()
            ? QString()
            : QLatin1Char(' ') + trText("Removed %1 link(s) that led outside the archive: %2")
                                     .arg(outcome.removedLinks.size())
                                     .arg(outcome.removedLinks.join(QStringLiteral(", ")));
    if (!outcome.skipped.isEmpty())
        removedNote += QLatin1Char(' ')
                       + trText("Left out %1 member(s) that are not files, folders or links, or lead outside the "
                                "folder: %2")
                             .arg(outcome.skipped.size())
                             .arg(outcome.skipped.join(QStringLiteral(", ")));
    if (!outcome.ok) {
        statusLabel->setText(outcome.error + removedNote);
        return;
    }
    // The embedded compare reads its folders from its own path fields, so they are filled before
    // it is told to load.
    folderCompare->pathEdit(Side::Left)->setText(leftTempDir->path());
    folderCompare->pathEdit(Side::Right)->setText(rightTempDir->path());
    // Refused when it is still loading. The view, the title and the finished signal are then left
    // alone, since no new result is shown.
    if (!folderCompare->applyPathsAndLoad()) {
        statusLabel->setText(trText("The folder compare is still loading; compare again when it has finished"));
        return;
    }
    // The stack turns to the folder view after the load was accepted, so a refusal leaves the
    // earlier page in front.
    resultStack->setCurrentWidget(folderCompare);
    const QString title = titleText();
    emit tabTitleChanged(title);
    emit comparisonFinished(leftArchivePath, rightArchivePath);
    statusLabel->setText(trText("Extracted to temp folders and loaded — %1").arg(title) + removedNote);
}

void ArchiveCompareWidget::onManifestItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // The untouched path, which is the key of both member tables; the shown text may differ from
    // it.
    const QString member = item->data(PathColumn, Qt::UserRole).toString();
    if (member.isEmpty())
        return;
    // Compared by key and not by the shown status, which is translated.
    const QString status = item->data(StatusColumn, Qt::UserRole).toString();
    // A pair needs a file from each archive. Rows of equal and of different size both pass, as
    // equal size does not prove equal contents.
    if (status == kLeftOnly || status == kRightOnly) {
        statusLabel->setText(trText("Cannot text-compare a file that exists on only one side"));
        return;
    }
    statusLabel->setText(trText("Extracting %1…").arg(readableFileSystemName(member)));
    const QString left = leftArchivePath;
    const QString right = rightArchivePath;
    // Each archive's member as it stores it: one may say "./a.txt" where the other says "a.txt".
    const ArchiveMember leftMember = leftMembers.value(member);
    const ArchiveMember rightMember = rightMembers.value(member);
    memberRun.start(
        this,
        [left, right, leftMember, rightMember](const CancelFlag& cancel) {
            MemberPairOutcome outcome;
            ArchiveRunControl control;
            control.cancel = &cancel;
            // An empty path means failure, with the reason in outcome.error. The right archive is
            // not opened then, so the first error is the one shown.
            outcome.leftFile = extractMemberToTempFile(left, leftMember, QStringLiteral("ombrelayne-arc-left"),
                                                       &outcome.error, control);
            if (outcome.leftFile.isEmpty())
                return outcome;
            outcome.rightFile = extractMemberToTempFile(right, rightMember, QStringLiteral("ombrelayne-arc-right"),
                                                        &outcome.error, control);
            outcome.ok = !outcome.rightFile.isEmpty();
            return outcome;
        },
        [this](MemberPairOutcome outcome) { showMemberPair(outcome); });
    updateButtons();
}

void ArchiveCompareWidget::showMemberPair(const MemberPairOutcome& outcome)
{
    // Done before the result is looked at, so that Cancel is brought up to date after a failure
    // too.
    updateButtons();
    if (!outcome.ok) {
        statusLabel->setText(outcome.error);
        return;
    }
    statusLabel->clear();
    emit openTextCompare(outcome.leftFile, outcome.rightFile);
}

QString ArchiveCompareWidget::titleText() const
{
    // Both names go into one arg() call, which fills the places in a single pass: a file name
    // containing "%2" is left as it is.
    return QStringLiteral("%1 <-> %2").arg(QFileInfo(leftArchivePath).fileName(), QFileInfo(rightArchivePath).fileName());
}

void ArchiveCompareWidget::updateButtons()
{
    // Enabled while either run is going, so a finished compare does not switch it off during a
    // member extraction.
    cancelButton->setEnabled(isRunning());
}
