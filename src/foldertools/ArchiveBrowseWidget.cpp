/*
 * Lists the members of one archive in a tree and extracts a single member on a double-click,
 * without unpacking the rest. A path from the dialog, the field or setArchive() ends in
 * loadArchive(), which starts the listing in listRun; showListing() then fills the tree and stores
 * the archive with its members. A double-click reads that stored pair, starts the extraction in
 * memberRun, and showMemberFile() asks for the result to be opened as text or as binary. The work
 * passed to a run uses copies and fills an outcome struct, while the widget's own state changes in
 * the show methods. Each start and each result ends or begins with updateButtons(), so that Cancel
 * follows the two runs.
 */
#include "foldertools/ArchiveBrowseWidget.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldertools/engine/ArchiveBackend.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Carries one listing from the run to showListing(). The archive path travels with it because the
// field may hold another path by the time the listing ends.
struct ArchiveListingOutcome
{
    QString archive;
    ArchiveMembers members;
    QStringList paths; // sorted as the rows show them
    QString error;
    bool ok = false;
};

struct MemberFileOutcome
{
    // The path inside the archive; its suffix later decides between the text and the binary view.
    QString member;
    // Empty when the extraction failed, which is what ok is derived from.
    QString file;
    QString error;
    bool ok = false;
};

namespace {

// Column numbers of the tree, in the order of its header labels.
enum Column { PathColumn, SizeColumn };

// Extracts the member into a folder of its own below `folder`, under the member's own file name,
// so that the tab it opens in is titled by that name; the name is shown as text there, so a byte
// that is not UTF-8 becomes "\xHH". Empty on failure, leaving nothing behind.
QString extractNamedMember(const QString& archive, const QString& key, const ArchiveMember& member,
                           const QString& folder, QString* error, const CancelFlag& cancel)
{
    // A folder for each extraction keeps "a/readme.txt" and "b/readme.txt" from overwriting each
    // other. Until auto-removal is switched off below, every return deletes this folder with
    // whatever was partly written.
    QTemporaryDir own(folder + QStringLiteral("/XXXXXX"));
    if (!own.isValid()) {
        *error = trText("Cannot create temporary directory");
        return QString();
    }
    // The last part of the path alone names the file: "docs/a.txt" becomes "a.txt" directly in the
    // new folder.
    const QString file = own.filePath(readableFileSystemName(QFileInfo(key).fileName()));
    ArchiveRunControl control;
    control.cancel = &cancel;
    if (!extractArchiveMember(archive, member, file, error, control))
        return QString();
    // From here on the file must outlive this function; it goes when the enclosing folder is
    // removed.
    own.setAutoRemove(false);
    return file;
}

} // namespace

ArchiveBrowseWidget::ArchiveBrowseWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

ArchiveBrowseWidget::~ArchiveBrowseWidget()
{
    // The child widgets outlive this body, as QWidget's destructor deletes them after the members
    // here are gone. A signal they send that late must not reach the slots.
    disconnectDescendants(this);
    // Before the member files go: an extraction still writing among them is stopped first.
    memberRun.stopAndWait();
}

void ArchiveBrowseWidget::setupUI()
{
    archivePathEdit = new QLineEdit(this);
    memberTree = new QTreeWidget(this);
    statusLabel = new QLabel(trText("Lists archive contents without extracting the whole package. Double-click a "
                                    "file to extract to a temp folder and open it."),
                             this);
    statusLabel->setWordWrap(true);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(trText("Archive:"), this));
    archivePathEdit->setPlaceholderText(trText("zip / 7z / tar …"));
    row->addWidget(archivePathEdit, 1);
    auto* browse = new QPushButton(QStringLiteral("…"), this);
    browse->setFixedWidth(32);
    browse->setToolTip(trText("Browse archive"));
    row->addWidget(browse);
    auto* refresh = new QPushButton(trText("Refresh list"), this);
    row->addWidget(refresh);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    row->addWidget(cancelButton);
    layout->addLayout(row);

    memberTree->setHeaderLabels({trText("Path in archive"), trText("Size")});
    memberTree->setRootIsDecorated(false);
    memberTree->setUniformRowHeights(true);
    memberTree->header()->setStretchLastSection(true);
    memberTree->header()->setSectionResizeMode(PathColumn, QHeaderView::Stretch);
    layout->addWidget(memberTree, 1);
    layout->addWidget(statusLabel);

    connect(browse, &QPushButton::clicked, this, &ArchiveBrowseWidget::onBrowse);
    connect(refresh, &QPushButton::clicked, this, &ArchiveBrowseWidget::onRefresh);
    connect(cancelButton, &QPushButton::clicked, this, &ArchiveBrowseWidget::onCancel);
    // Sent on Return and when the field loses focus, so typing a path and leaving the field lists
    // it without the button.
    connect(archivePathEdit, &QLineEdit::editingFinished, this, &ArchiveBrowseWidget::onRefresh);
    connect(memberTree, &QTreeWidget::itemDoubleClicked, this, &ArchiveBrowseWidget::onItemDoubleClicked);
}

void ArchiveBrowseWidget::setArchive(const QString& path)
{
    // setText() does not send editingFinished, so the listing has to be started explicitly.
    archivePathEdit->setText(path);
    loadArchive(path);
}

void ArchiveBrowseWidget::onBrowse()
{
    const QString path = QFileDialog::getOpenFileName(
        this, trText("Select archive"), QString(),
        archiveDialogFilter());
    if (path.isEmpty())
        return;
    archivePathEdit->setText(path);
    loadArchive(path);
}

void ArchiveBrowseWidget::onRefresh()
{
    loadArchive(fieldText(archivePathEdit));
}

void ArchiveBrowseWidget::onCancel()
{
    // Both runs are asked, as a listing and an extraction can be going at the same time. The
    // button is left alone here; the show methods set it again from isRunning().
    listRun.requestCancel();
    memberRun.requestCancel();
}

void ArchiveBrowseWidget::loadArchive(const QString& path)
{
    // An empty field is no error: the status text and the rows stay as they are.
    if (path.isEmpty())
        return;
    if (!isSupportedArchive(path)) {
        statusLabel->setText(trText("Select a supported archive format"));
        return;
    }
    statusLabel->setText(trText("Reading file list…"));
    // The work captures the path alone and does not touch the widget; the second function is the
    // one that does.
    listRun.start(
        this,
        [path](const CancelFlag& cancel) {
            ArchiveListingOutcome outcome;
            outcome.archive = path;
            ArchiveRunControl control;
            control.cancel = &cancel;
            outcome.ok = listArchive(path, &outcome.members, &outcome.error, control);
            // Sorting here keeps a long list from holding up the window. After a failed listing
            // the result goes unused, since showListing() returns early.
            outcome.paths = sortedMemberPaths(outcome.members);
            return outcome;
        },
        [this](ArchiveListingOutcome outcome) { showListing(outcome); });
    updateButtons();
}

void ArchiveBrowseWidget::showListing(const ArchiveListingOutcome& outcome)
{
    updateButtons();
    // Returning before the tree is touched keeps the old rows together with the archive and
    // members they belong to.
    if (!outcome.ok) {
        statusLabel->setText(outcome.error);
        return;
    }
    const QStringList& paths = outcome.paths;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(paths.size());
    for (const QString& path : paths) {
        auto* item = new QTreeWidgetItem;
        item->setText(PathColumn, readableFileSystemName(path));
        // The untouched path is kept beside the shown text, because the shown form may have
        // replaced bytes and would then not be found in the members.
        item->setData(PathColumn, Qt::UserRole, path);
        item->setText(SizeColumn, formatFileSize(outcome.members.value(path).size));
        rows << item;
    }
    memberTree->clear();
    memberTree->addTopLevelItems(rows);
    // Replaced together with the rows, so that a double-click looks up its path in the archive the
    // row came from.
    currentArchive = outcome.archive;
    currentMembers = outcome.members;
    const QString name = QFileInfo(currentArchive).fileName();
    statusLabel->setText(trText("%1 file(s) — %2").arg(paths.size()).arg(name));
    emit tabTitleChanged(trText("Browse: %1").arg(name));
    emit comparisonFinished(currentArchive, QString());
}

void ArchiveBrowseWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item || currentArchive.isEmpty())
        return;
    const QString member = item->data(PathColumn, Qt::UserRole).toString();
    if (member.isEmpty())
        return;
    if (!memberFolder) {
        memberFolder = std::make_unique<QTemporaryDir>(
            QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/ombrelayne-member-XXXXXX"));
    }
    if (!memberFolder->isValid()) {
        // Dropping the failed folder lets the next double-click try again.
        memberFolder.reset();
        statusLabel->setText(trText("Cannot create temporary directory"));
        return;
    }
    statusLabel->setText(trText("Extracting %1…").arg(readableFileSystemName(member)));
    // Copies, so that a listing finishing meanwhile cannot change what this extraction reads.
    const QString archive = currentArchive;
    const ArchiveMember stored = currentMembers.value(member);
    const QString folder = memberFolder->path();
    memberRun.start(
        this,
        [archive, member, stored, folder](const CancelFlag& cancel) {
            MemberFileOutcome outcome;
            outcome.member = member;
            outcome.file = extractNamedMember(archive, member, stored, folder, &outcome.error, cancel);
            outcome.ok = !outcome.file.isEmpty();
            return outcome;
        },
        [this](MemberFileOutcome outcome) { showMemberFile(outcome); });
    updateButtons();
}

void ArchiveBrowseWidget::showMemberFile(const MemberFileOutcome& outcome)
{
    updateButtons();
    if (!outcome.ok) {
        statusLabel->setText(outcome.error);
        return;
    }
    statusLabel->clear();
    // The same file is passed for both sides, since there is just one to show.
    if (isTextLikeSuffix(outcome.member))
        emit openTextCompare(outcome.file, outcome.file);
    else
        emit openBinaryCompare(outcome.file, outcome.file);
}

void ArchiveBrowseWidget::updateButtons()
{
    cancelButton->setEnabled(isRunning());
}
