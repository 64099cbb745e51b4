/*
 * Builds the git compare tab and keeps it in step with its controller in both directions. Typed
 * text and the chosen mode go to `git` at once, and what `git` announces comes back through
 * showInputs, fillChangeTree, the status label and showNotice. Both Refresh and Compare run
 * git.refresh(), which works on the inputs the controller holds and not on the fields. A
 * double-click hands back the row's path, status and old path, from which the controller extracts
 * the two files to compare.
 */
#include "sources/GitCompareWidget.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The modes are told apart by this item data and not by the combo's labels, which are translated.
const QString kWorktreeMode = QStringLiteral("worktree");
const QString kRefsMode = QStringLiteral("refs");
// The order is that of the header labels and of the texts each row is built from in
// fillChangeTree.
enum Column { StatusColumn, PathColumn };
// The old path of a renamed or copied row, which its left side shows.
constexpr int kOldPathRole = Qt::UserRole + 1;

QString statusText(const GitChange& change)
{
    // A note takes the place of the status word, so a row that has one does not show "Modified" or
    // the like.
    const QString note = gitChangeNote(change);
    if (!note.isEmpty())
        return note;
    switch (change.status.unicode()) {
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
    case '?':
        return trText("Untracked");
    default:
        // A letter without a word of its own is shown as it is: 'T' gives "T".
        return QString(change.status);
    }
}

} // namespace

GitCompareWidget::GitCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

GitCompareWidget::~GitCompareWidget()
{
    // Members are destroyed after this body, the child widgets only later, by the QWidget base.
    // Here the children and `git` both still exist; a child that signalled later would reach slots
    // whose controller is gone.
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
    // Nothing runs yet; the busyChanged connection below enables the button for the length of a
    // run.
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
    for (const Side side : kBothSides) {
        refEdits[side] = new QLineEdit(git.refText(side), this);
        refEdits[side]->setMinimumWidth(120);
        // With `git` as the context the connection ends when the controller is destroyed, which is
        // before the fields are.
        connect(refEdits[side], &QLineEdit::textChanged, &git,
                [this, side](const QString& text) { git.setRefText(side, text); });
    }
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

    // Comes ahead of the mode combo's connection: adding the first item already changed the
    // combo's current index, and none of this filling should reach setMode as if the user had
    // chosen.
    showInputs();
    // refresh() reads the controller's text and never the field, so each edit has to be passed on.
    connect(repoPathEdit, &QLineEdit::textChanged, &git, &GitCompareController::setRepositoryText);
    connect(&git, &GitCompareController::inputsChanged, this, &GitCompareWidget::showInputs);
    connect(&git, &GitCompareController::statusChanged, statusLabel, &QLabel::setText);
    connect(&git, &GitCompareController::busyChanged, this, [this]() { cancelButton->setEnabled(git.isBusy()); });
    connect(&git, &GitCompareController::changesChanged, this, &GitCompareWidget::fillChangeTree);
    connect(&git, &GitCompareController::noticeRaised, this, &GitCompareWidget::showNotice);
    connect(&git, &GitCompareController::openTextCompare, this, &GitCompareWidget::openTextCompare);
    connect(&git, &GitCompareController::tabTitleChanged, this, &GitCompareWidget::tabTitleChanged);
    connect(&git, &GitCompareController::comparisonFinished, this, &GitCompareWidget::comparisonFinished);
    connect(refreshButton, &QToolButton::clicked, this, &GitCompareWidget::onRefresh);
    connect(cancelButton, &QToolButton::clicked, this, &GitCompareWidget::onCancel);
    connect(browseButton, &QPushButton::clicked, this, &GitCompareWidget::onBrowseRepo);
    connect(compareButton, &QPushButton::clicked, this, &GitCompareWidget::onRefresh);
    // setMode answers with inputsChanged, which leads back to showInputs; the blocker there ends
    // the circle. Going to the custom refs keeps the ref texts, so the fields open with HEAD and
    // WORKTREE to edit, while going back overwrites what was typed. No compare is started.
    connect(modeCombo, &QComboBox::currentIndexChanged, &git, [this]() {
        git.setMode(modeCombo->currentData().toString() == kRefsMode ? GitCompareMode::Refs
                                                                      : GitCompareMode::WorkingTree);
    });
    connect(resultTree, &QTreeWidget::itemDoubleClicked, this, &GitCompareWidget::onItemDoubleClicked);
}

void GitCompareWidget::refreshTheme()
{
    refreshThemedIcons(this);
}

void GitCompareWidget::setRepository(const QString& path, const QString& refsSpec)
{
    // The fields are not written here: the controller makes the path absolute and emits
    // inputsChanged, and showInputs then fills them.
    git.setRepository(path, refsSpec);
}

void GitCompareWidget::onBrowseRepo()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, trText("Select Git repository"),
                                                             repoPathEdit->text(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty path and changes nothing; a chosen folder is listed at
    // once, as setRepository ends in a refresh.
    if (!chosen.isEmpty())
        setRepository(chosen, QString());
}

void GitCompareWidget::onRefresh()
{
    // With no repository entered the controller only asks for one in the status line, and the rows
    // shown stay.
    git.refresh();
}

// Rebuilds all rows from the controller's list. After a failed listing that list is empty, so the
// old rows disappear as well.
void GitCompareWidget::fillChangeTree()
{
    resultTree->clear();
    const QList<GitChange>& changes = git.changes();
    QList<QTreeWidgetItem*> items;
    items.reserve(changes.size());
    for (const GitChange& change : changes) {
        // The column shows a one-line form of the path; the path itself goes into the user data,
        // because git and openChange need it unaltered.
        auto* item = new QTreeWidgetItem({statusText(change), oneLineFileSystemName(change.path)});
        item->setData(StatusColumn, Qt::UserRole, QString(change.status));
        item->setData(PathColumn, Qt::UserRole, change.path);
        if (!change.oldPath.isEmpty()) {
            item->setData(PathColumn, kOldPathRole, change.oldPath);
            item->setToolTip(PathColumn, (change.status == QLatin1Char('C') ? trText("Copied from %1")
                                                                              : trText("Renamed from %1"))
                                             .arg(oneLineFileSystemName(change.oldPath)));
        }
        items.append(item);
    }
    resultTree->addTopLevelItems(items);
    // Sorting parts the row order from the controller's: changes "b.txt", "a.txt" put "a.txt" in
    // row 0 though its index is 1. This is why a row carries its own data and is not looked up by
    // position.
    resultTree->sortItems(PathColumn, Qt::AscendingOrder);
}

// openChange looks for the listed change with the same path, status and old path, to get its mode
// note, so all three go back exactly as fillChangeTree stored them: a rename goes as "new.txt",
// 'R', "old.txt". A row without an old path yields an empty string, which matches a change that
// has none.
void GitCompareWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString statusData = item->data(StatusColumn, Qt::UserRole).toString();
    // at(0) may not be called on an empty string, hence the null character in that case.
    git.openChange(item->data(PathColumn, Qt::UserRole).toString(), statusData.isEmpty() ? QChar() : statusData.at(0),
                   item->data(PathColumn, kOldPathRole).toString());
}

// The box holds up the controller's emit until it is dismissed; the controller does nothing more
// after raising a notice.
void GitCompareWidget::showNotice(const GitNotice& notice)
{
    if (notice.kind == GitNotice::Kind::Information)
        QMessageBox::information(this, notice.title, notice.text, QMessageBox::Ok);
    else
        QMessageBox::warning(this, notice.title, notice.text, QMessageBox::Ok);
}

void GitCompareWidget::onCancel()
{
    // Asks both the listing and a file extraction to stop. A cancelled listing leaves the earlier
    // rows in place.
    git.cancel();
}

void GitCompareWidget::showInputs()
{
    const bool editable = git.mode() == GitCompareMode::Refs;
    {
        // Without the blocker, setting the index would call setMode, which emits inputsChanged and
        // enters this method again.
        const QSignalBlocker blocker(modeCombo);
        modeCombo->setCurrentIndex(modeCombo->findData(editable ? kRefsMode : kWorktreeMode));
    }
    for (const Side side : kBothSides) {
        const QSignalBlocker blocker(refEdits[side]);
        refEdits[side]->setEnabled(editable);
        // setText moves the cursor to the end and drops the undo history, so a field that already
        // holds the text is left alone; otherwise typing in the middle of it could be disturbed.
        if (refEdits[side]->text() != git.refText(side))
            refEdits[side]->setText(git.refText(side));
    }
    const QSignalBlocker blocker(repoPathEdit);
    if (repoPathEdit->text() != git.repositoryText())
        repoPathEdit->setText(git.repositoryText());
}
