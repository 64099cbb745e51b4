/*
 * Lists the paths that differ between two states of a Git repository and hands a double-clicked
 * path on as two files to compare. In working tree mode the pair is fixed to HEAD and the working
 * tree; in refs mode it comes from the two edit fields. Refreshing and opening follow the same
 * course: a slot copies the inputs from the widgets, a free function calls git on a worker, and a
 * handler puts the result on screen. The path and status letter stored on each row link the two,
 * since opening a row starts from them. Each run carries its own cancel flag, and one button asks
 * both to stop.
 */
#include "foldertools/GitCompareWidget.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldertools/engine/GitRunner.h"
#include "foldertools/engine/GitWorkTree.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kHead = QStringLiteral("HEAD");
const QString kWorktree = QStringLiteral("WORKTREE");
const QString kWorktreeMode = QStringLiteral("worktree");
const QString kRefsMode = QStringLiteral("refs");
// Must match the place of the working tree entry in modeCombo, which setupUI adds first. The refs
// entry is found by its data instead, so it has no such constant.
constexpr int kWorktreeModeIndex = 0;
enum Column { StatusColumn, PathColumn };

// Turns git's status letter into the word shown in the list. A letter without a case here is shown
// as it is, so an unexpected status still gets a visible row.
QString statusText(QChar letter)
{
    switch (letter.unicode()) {
    case 'A':
        return trText("Added");
    case 'C':
        return trText("Copied");
    case 'D':
        return trText("Deleted");
    case 'M':
        return trText("Modified (Git status)");
    case 'R':
        return trText("Renamed");
    default:
        return QString(letter);
    }
}

} // namespace

// What a refresh found, handed from its worker to the tool.
struct GitChangeListing
{
    // The path and refs are the inputs the worker was given, sent back with the answer. onListed
    // describes the result from them, because the fields may have been edited while git ran.
    QString repoPath;
    QString leftRef;
    QString rightRef;
    bool repositoryFailed = false; // not a work tree, or git could not run
    bool cancelled = false;
    QString error; // set when the repository check or the change list failed
    QList<GitChange> changes;
};

// The two files of a double-clicked path; a side that could not be had is empty.
struct GitFilePair
{
    QString leftFile;
    QString rightFile;
    bool workFileIsFolder = false;
    bool cancelled = false;
};

namespace {

// Runs on the worker, so it works from its arguments alone and touches no widget. The work tree
// check comes first, and the change list is asked for only if that succeeds; either failure leaves
// its text in error.
GitChangeListing listChanges(const QString& repoPath, const QString& leftRef, const QString& rightRef,
                             const CancelFlag* cancel)
{
    GitChangeListing listing;
    listing.repoPath = repoPath;
    listing.leftRef = leftRef;
    listing.rightRef = rightRef;
    QString root;
    if (!gitWorkTreeRoot(repoPath, &root, &listing.error, cancel)) {
        listing.repositoryFailed = true;
    } else if (!gitNameStatus(repoPath, leftRef, rightRef, &listing.changes, &listing.error, cancel)) {
        // git's word on it (an unknown ref, for one), never an empty list claimed as the answer.
        if (listing.error.isEmpty())
            listing.error = trText("Git could not list the changes");
    }
    // Read after both git calls, so a cancel during either one is seen. A call that was stopped
    // can leave an error text as well, which is why onListed looks at this flag before the error.
    listing.cancelled = isCancelled(cancel);
    return listing;
}

// The older content on the left; on the right the working tree's file or the right ref's. A
// side of the working tree shows its file; where the path is missing on one side of a working
// tree comparison (added, deleted), that side is an empty file.
GitFilePair extractPair(const QString& repoPath, const QString& path, QChar status, const QString& leftRef,
                        const QString& rightRef, const CancelFlag* cancel)
{
    GitFilePair pair;
    QString root;
    QString error;
    // Both file names stay empty here, which onExtracted reports as content that could not be
    // extracted.
    if (!gitWorkTreeRoot(repoPath, &root, &error, cancel))
        return pair;
    // git names paths from the root of the work tree, whichever folder in it was chosen; the
    // working tree's side is what git compares there (a link by its text).
    const GitWorkTreeEntry work = gitWorkTreeEntry(root, path);
    pair.workFileIsFolder = work.kind == GitWorkTreeEntry::Kind::Folder;
    // An empty file may stand in for a missing side only when the working tree takes part. Between
    // two refs a failed extraction returns at once, without the empty file.
    const bool withWorktree = isWorktreeRef(leftRef) || isWorktreeRef(rightRef);
    // Finds the file for one side; absentStatus is the letter that explains why a ref lacks the
    // path. With HEAD on the left, the working tree on the right and status A, extraction from
    // HEAD fails, A matches, and the left side becomes an empty file. With status M the same
    // failure is a real one, so the name is returned as extraction left it and no empty file hides
    // the problem.
    auto sideFile = [&](const QString& ref, QChar absentStatus) {
        QString name;
        if (isWorktreeRef(ref)) {
            if (work.kind != GitWorkTreeEntry::Kind::Missing)
                return gitWorkTreeSideFile(work, QStringLiteral("ombrelayne-git"));
        } else if (extractGitBlob(root, path, ref, &name, cancel) || !withWorktree || status != absentStatus) {
            return name;
        }
        // Reached in two cases: the path is missing from the working tree, or the ref lacks it and
        // the status says so.
        writeTempBlobFile(QByteArray(), path, &name);
        return name;
    };
    // A means the path is absent on the left and D that it is absent on the right, so each side
    // passes the letter that excuses its own absence.
    pair.leftFile = sideFile(leftRef, QLatin1Char('A'));
    pair.rightFile = sideFile(rightRef, QLatin1Char('D'));
    pair.cancelled = isCancelled(cancel);
    return pair;
}

} // namespace

GitCompareWidget::GitCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

GitCompareWidget::~GitCompareWidget()
{
    // The destructor body runs while the members still exist, whereas ~QWidget deletes the child
    // widgets after they are gone. A signal from a child at that point would otherwise reach slots
    // that use destroyed members.
    disconnectDescendants(this);
}

void GitCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar = new QToolBar(this);
    refreshButton = makeUnderIconButton(trText("Refresh"), false);
    refreshButton->setIcon(QIcon(QStringLiteral(":/icons/refresh.png")));
    toolBar->addWidget(refreshButton);
    cancelButton = makeUnderIconButton(trText("Cancel"), false);
    setThemedIcon(cancelButton, QStringLiteral("cancel.png"));
    cancelButton->setEnabled(false);
    toolBar->addWidget(cancelButton);
    toolBar->addWidget(new QLabel(trText("  Repository: "), toolBar));
    repoPathEdit = new QLineEdit(toolBar);
    repoPathEdit->setMinimumWidth(280);
    repoPathEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repoPathEdit->setPlaceholderText(trText("Git repository root..."));
    toolBar->addWidget(repoPathEdit);
    auto* browseButton = new QPushButton(toolBar);
    browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    browseButton->setToolTip(trText("Select Git repository"));
    toolBar->addWidget(browseButton);
    setupUnderIconToolBar(toolBar);
    keepUnderIconToolBarFitted(toolBar, this);
    layout->addWidget(toolBar);

    auto* refsRow = new QHBoxLayout;
    refsRow->setContentsMargins(6, 4, 6, 2);
    refEdits[Side::Left] = new QLineEdit(kHead, this);
    refEdits[Side::Left]->setMinimumWidth(120);
    refEdits[Side::Right] = new QLineEdit(kWorktree, this);
    refEdits[Side::Right]->setMinimumWidth(120);
    refsRow->addWidget(new QLabel(trText("Left/old:"), this));
    refsRow->addWidget(refEdits[Side::Left], 1);
    refsRow->addWidget(new QLabel(trText("Right/new:"), this));
    refsRow->addWidget(refEdits[Side::Right], 1);
    layout->addLayout(refsRow);

    auto* modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(6, 0, 6, 4);
    modeCombo = new QComboBox(this);
    modeCombo->setMinimumWidth(200);
    modeCombo->addItem(trText("Working tree ↔ HEAD"), kWorktreeMode);
    modeCombo->addItem(trText("Custom refs"), kRefsMode);
    auto* compareButton = new QPushButton(trText("Compare"), this);
    giveTextRoom(compareButton);
    modeRow->addWidget(new QLabel(trText("Compare:"), this));
    modeRow->addWidget(modeCombo);
    modeRow->addWidget(compareButton);
    modeRow->addStretch();
    layout->addLayout(modeRow);

    resultTree = new QTreeWidget(this);
    resultTree->setObjectName(QStringLiteral("resultTree"));
    resultTree->setRootIsDecorated(false);
    resultTree->setAlternatingRowColors(true);
    resultTree->setHeaderLabels({trText("Status"), trText("Path")});
    resultTree->header()->setStretchLastSection(true);
    resultTree->header()->setSectionResizeMode(StatusColumn, QHeaderView::ResizeToContents);
    layout->addWidget(resultTree, 1);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setContentsMargins(6, 2, 6, 4);
    statusLabel->setWordWrap(true);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(statusLabel);

    // Brings the ref fields in line with the combo's first entry. It has to follow the creation of
    // both fields and the combo, and it is called by hand because the combo's signal is connected
    // only below.
    updateRefEdits();
    connect(refreshButton, &QToolButton::clicked, this, &GitCompareWidget::onRefresh);
    connect(cancelButton, &QToolButton::clicked, this, &GitCompareWidget::onCancel);
    connect(browseButton, &QPushButton::clicked, this, &GitCompareWidget::onBrowseRepo);
    connect(compareButton, &QPushButton::clicked, this, &GitCompareWidget::onRefresh);
    connect(modeCombo, &QComboBox::currentIndexChanged, this, &GitCompareWidget::updateRefEdits);
    connect(resultTree, &QTreeWidget::itemDoubleClicked, this, &GitCompareWidget::onItemDoubleClicked);
}

void GitCompareWidget::refreshTheme()
{
    refreshThemedIcons(this);
}

bool GitCompareWidget::refsMode() const
{
    // Compares the data stored with the entry, not its text, which is translated.
    return modeCombo->currentData().toString() == kRefsMode;
}

QString GitCompareWidget::leftRef() const
{
    // Outside refs mode the constant is returned whatever the field holds; rightRef does the same
    // with the working tree.
    return refsMode() ? refEdits[Side::Left]->text().trimmed() : kHead;
}

QString GitCompareWidget::rightRef() const
{
    return refsMode() ? refEdits[Side::Right]->text().trimmed() : kWorktree;
}

// Opens a repository from outside the fields and lists it straight away. The path and refs must be
// in the widgets before onRefresh, which reads its inputs back from them.
void GitCompareWidget::setRepository(const QString& path, const QString& refsSpec)
{
    repoPath = absoluteFileSystemPath(path);
    repoPathEdit->setText(repoPath);
    selectRefs(refsSpec);
    onRefresh();
}

// Sets the mode and ref fields from a spec of the form left|right, the form onListed emits. For
// example, "main | dev" selects refs mode with main and dev, the spaces trimmed. HEAD in any
// letter case, paired with the working tree, selects the fixed mode instead.
void GitCompareWidget::selectRefs(const QString& refsSpec)
{
    if (!refsSpec.contains(QLatin1Char('|'))) {
        // A single word other than the working tree names no pair, so the mode stays.
        if (isWorktreeRef(refsSpec))
            modeCombo->setCurrentIndex(kWorktreeModeIndex);
        return;
    }
    // The check above guarantees at least one separator, so parts 0 and 1 exist. Anything after a
    // second separator is ignored.
    const QStringList parts = refsSpec.split(QLatin1Char('|'));
    const QString left = parts.at(0).trimmed();
    const QString right = parts.at(1).trimmed();
    if (left.compare(kHead, Qt::CaseInsensitive) == 0 && isWorktreeRef(right)) {
        modeCombo->setCurrentIndex(kWorktreeModeIndex);
        return;
    }
    modeCombo->setCurrentIndex(modeCombo->findData(kRefsMode));
    refEdits[Side::Left]->setEnabled(true);
    refEdits[Side::Right]->setEnabled(true);
    refEdits[Side::Left]->setText(left);
    refEdits[Side::Right]->setText(right);
}

void GitCompareWidget::onBrowseRepo()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, trText("Select Git repository"),
                                                             repoPathEdit->text(), QFileDialog::ShowDirsOnly);
    // The dialog returns an empty string when dismissed, and then the current repository and list
    // stay as they are.
    if (!chosen.isEmpty())
        setRepository(chosen, QString());
}

void GitCompareWidget::onRefresh()
{
    repoPath = fieldText(repoPathEdit);
    if (repoPath.isEmpty()) {
        statusLabel->setText(trText("Select a Git repository folder"));
        return;
    }
    // Copied here, on the GUI thread, because the worker must not read widgets. The lambda
    // captures these copies, so later edits do not change a run already started.
    const QString left = leftRef();
    const QString right = rightRef();
    const QString repo = repoPath;
    statusLabel->setText(trText("Reading changes from Git…"));
    listRun.start(
        this, [repo, left, right](const CancelFlag& cancel) { return listChanges(repo, left, right, &cancel); },
        [this](const GitChangeListing& listing) { onListed(listing); });
    // Comes after the start, so that isBusy already counts the new run and Cancel becomes
    // available.
    updateBusy();
}

void GitCompareWidget::onListed(const GitChangeListing& listing)
{
    updateBusy();
    // A cancelled refresh leaves the previous list in place, unlike an error, which clears it.
    if (listing.cancelled) {
        statusLabel->setText(trText("Cancelled"));
        return;
    }
    if (!listing.error.isEmpty()) {
        // The list on screen belongs to other inputs; it goes rather than pass for this answer.
        resultTree->clear();
        statusLabel->setText(listing.error);
        return;
    }
    // An empty list without an error is a valid answer: the tree is emptied and the status line
    // reports 0 changes.
    fillChangeTree(listing.changes);
    const QString description = isWorktreeRef(listing.rightRef)
                                    ? trText("Working tree ↔ HEAD")
                                    : QStringLiteral("%1 ↔ %2").arg(listing.leftRef, listing.rightRef);
    statusLabel->setText(trText("%1  ·  %2 change(s)").arg(description).arg(listing.changes.size()));
    emit tabTitleChanged(QStringLiteral("Git: %1").arg(readableFileSystemName(QDir(listing.repoPath).dirName())));
    // Joins the refs in the form selectRefs splits again, such as "HEAD|WORKTREE". Emitted only
    // after a successful listing, not after a cancel or an error.
    emit comparisonFinished(listing.repoPath, listing.leftRef + QLatin1Char('|') + listing.rightRef);
}

void GitCompareWidget::fillChangeTree(const QList<GitChange>& changes)
{
    resultTree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(changes.size());
    for (const GitChange& change : changes) {
        auto* item = new QTreeWidgetItem({statusText(change.status), readableFileSystemName(change.path)});
        // The columns show a translated word and a readable form of the path, neither fit to hand
        // back to git. The raw letter and path are kept under UserRole for onItemDoubleClicked.
        item->setData(StatusColumn, Qt::UserRole, QString(change.status));
        item->setData(PathColumn, Qt::UserRole, change.path);
        items.append(item);
    }
    // The items are created without a parent; from here the tree owns them, and its next clear
    // deletes them.
    resultTree->addTopLevelItems(items);
    resultTree->sortItems(PathColumn, Qt::AscendingOrder);
}

void GitCompareWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString statusData = item->data(StatusColumn, Qt::UserRole).toString();
    // A row without a stored status gives a null character, which matches neither A nor D, so a
    // failed extraction is not replaced by an empty file.
    const QChar status = statusData.isEmpty() ? QChar() : statusData.at(0);
    const QString path = item->data(PathColumn, Qt::UserRole).toString();
    if (path.isEmpty())
        return;
    // The field wins when it has text; an emptied field falls back to the repository used last.
    if (!fieldText(repoPathEdit).isEmpty())
        repoPath = absoluteFileSystemPath(fieldText(repoPathEdit));
    const QString repo = repoPath;
    const QString left = leftRef();
    const QString right = rightRef();
    statusLabel->setText(trText("Extracting file content from Git…"));
    openRun.start(
        this,
        [repo, path, status, left, right](const CancelFlag& cancel) {
            return extractPair(repo, path, status, left, right, &cancel);
        },
        [this](const GitFilePair& pair) { onExtracted(pair); });
    updateBusy();
}

void GitCompareWidget::onExtracted(const GitFilePair& pair)
{
    updateBusy();
    statusLabel->clear();
    // Tested first, since a cancelled extraction can also leave a side empty and would otherwise
    // bring up the warning below.
    if (pair.cancelled) {
        statusLabel->setText(trText("Cancelled"));
        return;
    }
    // A submodule is a folder on disk, whose content git cannot show as a file's.
    if (pair.workFileIsFolder) {
        QMessageBox::information(this, trText("Folder"),
                                 trText("This Git change is a directory — use folder compare to view it."),
                                 QMessageBox::Ok);
        return;
    }
    if (pair.leftFile.isEmpty() || pair.rightFile.isEmpty()) {
        QMessageBox::warning(this, trText("Cannot compare"),
                             trText("Cannot extract file content from Git. Check refs and that the file exists."),
                             QMessageBox::Ok);
        return;
    }
    emit openTextCompare(pair.leftFile, pair.rightFile);
}

void GitCompareWidget::onCancel()
{
    // Both runs are asked, whichever is active. This only requests a stop; the status line changes
    // when a handler receives the result marked as cancelled.
    listRun.requestCancel();
    openRun.requestCancel();
}

void GitCompareWidget::updateBusy()
{
    cancelButton->setEnabled(isBusy());
}

void GitCompareWidget::updateRefEdits()
{
    const bool editable = refsMode();
    refEdits[Side::Left]->setEnabled(editable);
    refEdits[Side::Right]->setEnabled(editable);
    // Leaving refs mode overwrites typed refs: with main and dev entered, switching to the working
    // tree shows HEAD and WORKTREE, and switching back keeps those two for editing.
    if (!editable) {
        refEdits[Side::Left]->setText(kHead);
        refEdits[Side::Right]->setText(kWorktree);
    }
}
