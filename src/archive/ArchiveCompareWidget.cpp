/*
 * Turns the two archive paths and the chosen mode into a run of the controller and shows what
 * comes back. onCompare checks the paths and starts the run; the controller's signals then lead to
 * the member list (showLists) or to the embedded folder compare, loaded with the extracted folders
 * (showExtracted). A row opened in the list goes through openMember and ends in showMemberPair or
 * showMemberFailure. The slots that start work and those that learn of its end call updateButtons,
 * so that Cancel follows the controller's state.
 */
#include "archive/ArchiveCompareWidget.h"

#include "archive/ArchiveManifestModel.h"
#include "archive/engine/ArchiveNames.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareWidget.h"
#include "kit/ClosingWidget.h"
#include "kit/DropLineEdit.h"
#include "kit/FieldText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The room a cell leaves beside its text, on both sides together.
constexpr int kCellPadding = 16;

} // namespace

ArchiveCompareWidget::ArchiveCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    // Comes before the connections: statusLabel and manifestRows are null until it has run, and
    // connect makes no connection to a null object.
    setupUI();
    connect(&compare, &ArchiveCompareController::statusChanged, statusLabel, &QLabel::setText);
    connect(&compare, &ArchiveCompareController::listsFinished, this, &ArchiveCompareWidget::showLists);
    connect(&compare, &ArchiveCompareController::extractFinished, this, &ArchiveCompareWidget::showExtracted);
    connect(&compare, &ArchiveCompareController::memberPairReady, this, &ArchiveCompareWidget::showMemberPair);
    connect(&compare, &ArchiveCompareController::memberPairFailed, this, &ArchiveCompareWidget::showMemberFailure);
    connect(&compare, &ArchiveCompareController::extractRoomQuestion, this, &ArchiveCompareWidget::askExtractRoom);
    connect(&compare, &ArchiveCompareController::memberStatusChanged, manifestRows,
            &ArchiveManifestModel::showNewStatuses);
}

// The controller, destroyed before the folder compare, stops a program still extracting into
// the folders before they go.
ArchiveCompareWidget::~ArchiveCompareWidget()
{
    // The controller goes after this body and the child widgets later still, in QWidget's
    // destructor: a signal sent then would reach slots of an object already partly destroyed.
    disconnectDescendants(this);
    // The null signal and slot stand for every connection from the controller to this widget.
    // Those to statusLabel and manifestRows stay, as both outlive the controller.
    disconnect(&compare, nullptr, this, nullptr);
}

// Creates the path edits before the layout, because pathRow reads them back from the frame.
void ArchiveCompareWidget::setupUI()
{
    modeCombo = new QComboBox(this);
    resultStack = new QStackedWidget(this);
    frame.setPathEdit(Side::Left, new DropLineEdit(this));
    frame.setPathEdit(Side::Right, new DropLineEdit(this));
    statusLabel = new QLabel(trText("Lists archive members and compares path and size by default. "
                                    "Double-click an item to extract one member temporarily for text compare."),
                             this);
    frame.setStatusLabel(statusLabel);
    manifestTree = new QTreeView(this);
    // The view is the model's parent, so the two go together.
    manifestRows = new ArchiveManifestModel(manifestTree);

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
    // The second argument is the item's data, which does not change with the translation.
    // onCompare looks for "full" and sessions record these words, so changing one changes what
    // older sessions restore.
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

    // The model is set before the resize mode below, since the header has no sections until then.
    manifestTree->setModel(manifestRows);
    manifestTree->setRootIsDecorated(false);
    // Lets the view measure one row instead of each, which a very long list needs.
    manifestTree->setUniformRowHeights(true);
    manifestTree->header()->setStretchLastSection(true);
    manifestTree->header()->setSectionResizeMode(ArchiveManifestModel::PathColumn, QHeaderView::Stretch);
    resultStack->addWidget(manifestTree);
    // Made without a parent: addWidget hands it to the stack, which then owns it.
    folderCompare = new FolderCompareWidget;
    resultStack->addWidget(folderCompare);
    outer->addWidget(resultStack, 1);

    connect(compareButton, &QPushButton::clicked, this, &ArchiveCompareWidget::onCompare);
    connect(cancelButton, &QPushButton::clicked, this, &ArchiveCompareWidget::onCancel);
    // A double-click activates the row too.
    connect(manifestTree, &QTreeView::activated, this, &ArchiveCompareWidget::onManifestRowActivated);
    // Signal to signal: what the embedded compare asks to open leaves this tab as a request of its
    // own.
    connect(folderCompare, &FolderCompareWidget::openTextCompare, this, &ArchiveCompareWidget::openTextCompare);
    connect(folderCompare, &FolderCompareWidget::openFolderCompare, this, &ArchiveCompareWidget::openFolderCompare);
}

void ArchiveCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this, trText("Select archive"), archiveDialogFilter());
}

// Each refusal returns before startCompare, so the page shown stays as it is.
void ArchiveCompareWidget::onCompare()
{
    PerSide<QString> archives;
    for (Side side : kBothSides)
        archives[side] = fieldText(frame.pathEdit(side));
    const ArchiveSidesCheck check = ArchiveCompareController::checkSides(archives);
    if (check == ArchiveSidesCheck::SideMissing) {
        statusLabel->setText(ArchiveCompareController::checkText(check));
        return;
    }
    if (check == ArchiveSidesCheck::NotAnArchive) {
        QMessageBox::warning(this, trText("Archive compare"), ArchiveCompareController::checkText(check),
                             QMessageBox::Ok);
        return;
    }
    // Data other than "full" means the quick list.
    const bool full = modeCombo->currentData().toString() == QLatin1String("full");
    // The embedded compare takes no new folders while it loads; refusing now keeps the folders
    // it shows, which the full compare would otherwise delete.
    if (full && folderCompare->controller().isBusy()) {
        statusLabel->setText(trText("The folder compare is still loading; compare again when it has finished"));
        return;
    }
    // The text returned is only the first status: the outcome comes later by listsFinished or
    // extractFinished, or extractRoomQuestion asks first.
    statusLabel->setText(compare.startCompare(archives, full ? ArchiveCompareMode::Full : ArchiveCompareMode::Manifest));
    updateButtons();
}

void ArchiveCompareWidget::onCancel()
{
    // Only a request: the button is left alone here and changes when a handler next calls
    // updateButtons.
    compare.requestCancel();
}

void ArchiveCompareWidget::showLists(bool ok, const QString& status)
{
    // Done before the test of ok, because a failed run has ended too.
    updateButtons();
    if (!ok) {
        statusLabel->setText(status);
        return;
    }
    // The list is filled and brought to the front before the signals go out, so their receivers
    // find the new result in place.
    fillArchiveManifest();
    resultStack->setCurrentWidget(manifestTree);
    emit tabTitleChanged(compare.titleText());
    // The archives are the controller's, not the fields' texts, which may have been edited since
    // the run began.
    emit comparisonFinished(compare.archive(Side::Left), compare.archive(Side::Right));
    statusLabel->setText(status);
}

void ArchiveCompareWidget::fillArchiveManifest()
{
    manifestRows->showManifest(compare.manifest());
    // Wide enough for every status it may show, not only those of the rows in view.
    int widest = manifestTree->header()->sectionSizeHint(ArchiveManifestModel::StatusColumn);
    // With a header hint of 60 pixels and texts 90 and 120 wide, the column gets max(60, 90 + 16,
    // 120 + 16) = 136.
    for (const QString& text : manifestRows->statusTexts())
        widest = std::max(widest, manifestTree->fontMetrics().horizontalAdvance(text) + kCellPadding);
    // Sized once per list, so a status that changes later needs no new width.
    manifestTree->header()->resizeSection(ArchiveManifestModel::StatusColumn, widest);
}

void ArchiveCompareWidget::showExtracted(bool ok, const QString& error, const QString& notes)
{
    updateButtons();
    if (!ok) {
        statusLabel->setText(error + notes);
        return;
    }
    // The paths go into the embedded compare's own fields first, since applyPathsAndLoad takes
    // none as arguments.
    for (Side side : kBothSides)
        folderCompare->pathEdit(side)->setText(compare.extractFolder(side));
    // Asked again although onCompare refused a busy folder compare: the user can start a load in
    // it during the extraction. A refusal here announces no finished compare.
    if (!folderCompare->applyPathsAndLoad()) {
        statusLabel->setText(trText("The folder compare is still loading; compare again when it has finished"));
        return;
    }
    // A damaged member was left out of its folder: it is on both sides, unreadable on one.
    for (Side side : kBothSides)
        folderCompare->controller().setUnreadableEntries(side, compare.damagedMembers(side));
    // Extracted members carry the archives' times and sizes, which can agree where the contents
    // do not: the pairs are decided by their bytes.
    folderCompare->startContentCompare(CompareMethod::Binary);
    resultStack->setCurrentWidget(folderCompare);
    const QString title = compare.titleText();
    emit tabTitleChanged(title);
    emit comparisonFinished(compare.archive(Side::Left), compare.archive(Side::Right));
    // The notes are added after arg has run, so that a "%1" inside them is not replaced by the
    // title.
    statusLabel->setText(trText("Extracted to temp folders and loaded — %1").arg(title) + notes);
}

void ArchiveCompareWidget::askExtractRoom(const QString& question)
{
    // Whatever is not Yes, closing the dialog included, declines.
    const bool extract = QMessageBox::question(this, trText("Archive compare"), question,
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                         == QMessageBox::Yes;
    // The controller is told of either answer; an empty reply leaves the status line as it is.
    if (const QString status = extract ? compare.extractDespiteRoom() : compare.declineExtract(); !status.isEmpty())
        statusLabel->setText(status);
    updateButtons();
}

void ArchiveCompareWidget::onManifestRowActivated(const QModelIndex& index)
{
    // Any column will do, as the path is found by the row.
    const QString member = manifestRows->memberPath(index);
    if (member.isEmpty())
        return;
    // The files themselves arrive later, through showMemberPair or showMemberFailure.
    statusLabel->setText(compare.openMember(member));
    updateButtons();
}

void ArchiveCompareWidget::showMemberPair(const QString& leftFile, const QString& rightFile)
{
    updateButtons();
    // The status openMember gave no longer holds once the pair is there.
    statusLabel->clear();
    emit openTextCompare(leftFile, rightFile);
}

void ArchiveCompareWidget::showMemberFailure(const QString& error)
{
    updateButtons();
    statusLabel->setText(error);
}

void ArchiveCompareWidget::updateButtons()
{
    // Asks the controller instead of keeping a flag, so a new place that starts or ends work has
    // to call this too.
    cancelButton->setEnabled(isRunning());
}
