/*
 * Shows the members of an archive in a tree and passes an activated one on to be viewed. The
 * controller `browse` does the work: a load or open call returns a status at once, shown through
 * showReply, while listings, extracted files, failures and questions about room come back as
 * signals connected in the constructor. Each of these paths ends by setting the Cancel button
 * again from isRunning(). The tree's model reads the controller directly, which ties the two
 * together at teardown.
 */
#include "archive/ArchiveBrowseWidget.h"

#include "archive/ArchiveMemberModel.h"
#include "archive/engine/ArchiveNames.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

ArchiveBrowseWidget::ArchiveBrowseWidget(QWidget* parent)
    : QWidget(parent)
{
    // The widgets come first, as the slots connected below use them.
    setupUI();
    connect(&browse, &ArchiveBrowseController::listingFinished, this, &ArchiveBrowseWidget::showListing);
    connect(&browse, &ArchiveBrowseController::memberReady, this, &ArchiveBrowseWidget::showMemberFile);
    connect(&browse, &ArchiveBrowseController::memberFailed, this, &ArchiveBrowseWidget::showMemberFailure);
    connect(&browse, &ArchiveBrowseController::memberRoomQuestion, this, &ArchiveBrowseWidget::askMemberRoom);
}

ArchiveBrowseWidget::~ArchiveBrowseWidget()
{
    disconnectDescendants(this);
    // The controller outlives this body by a moment, and a signal it sent while being destroyed
    // would reach a widget already half gone.
    disconnect(&browse, nullptr, this, nullptr);
    // The model reads the controller, which goes before the widget's children do.
    memberTree->setModel(nullptr);
}

void ArchiveBrowseWidget::setupUI()
{
    archivePathEdit = new QLineEdit(this);
    memberTree = new QTreeView(this);
    memberRows = new ArchiveMemberModel(browse, memberTree);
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
    // From here on `browse` names this button and hides the controller member, which the model
    // above was given.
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

    memberTree->setModel(memberRows);
    memberTree->setRootIsDecorated(false);
    memberTree->setUniformRowHeights(true);
    memberTree->header()->setStretchLastSection(true);
    // Works only once the model is set: before that the header has no sections to size.
    memberTree->header()->setSectionResizeMode(ArchiveMemberModel::PathColumn, QHeaderView::Stretch);
    layout->addWidget(memberTree, 1);
    layout->addWidget(statusLabel);

    connect(browse, &QPushButton::clicked, this, &ArchiveBrowseWidget::onBrowse);
    connect(refresh, &QPushButton::clicked, this, &ArchiveBrowseWidget::onRefresh);
    connect(cancelButton, &QPushButton::clicked, this, &ArchiveBrowseWidget::onCancel);
    // Comes on Return and also when the field loses focus, so a typed path is listed without the
    // button.
    connect(archivePathEdit, &QLineEdit::editingFinished, this, &ArchiveBrowseWidget::onRefresh);
    // A double-click activates the row too.
    connect(memberTree, &QTreeView::activated, this, &ArchiveBrowseWidget::onMemberActivated);
}

void ArchiveBrowseWidget::setArchive(const QString& path)
{
    // Setting the text from code does not emit editingFinished, so the load is called for here.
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
    // Only asks for the stop; Cancel stays enabled until a later reply or signal updates it.
    browse.requestCancel();
}

void ArchiveBrowseWidget::showReply(const QString& status)
{
    // An empty status keeps the text already shown, but the buttons are updated regardless, since
    // the call may have started a run.
    if (!status.isEmpty())
        statusLabel->setText(status);
    updateButtons();
}

void ArchiveBrowseWidget::loadArchive(const QString& path)
{
    showReply(browse.loadArchive(path));
}

void ArchiveBrowseWidget::showListing(bool ok, const QString& status)
{
    updateButtons();
    // A failed listing leaves the model untold and the tab title as it was, and emits no
    // comparisonFinished, so it is not recorded as a run.
    if (!ok) {
        statusLabel->setText(status);
        return;
    }
    memberRows->showListing();
    statusLabel->setText(status);
    emit tabTitleChanged(browse.titleText());
    emit comparisonFinished(browse.archive(), QString());
}

void ArchiveBrowseWidget::onMemberActivated(const QModelIndex& index)
{
    showReply(browse.openMember(memberRows->memberPath(index)));
}

void ArchiveBrowseWidget::showMemberFile(const QString& file, bool asText)
{
    updateButtons();
    statusLabel->clear();
    // The file goes out as both sides, so the compare tools serve as viewers.
    if (asText)
        emit openTextCompare(file, file);
    else
        emit openBinaryCompare(file, file);
}

void ArchiveBrowseWidget::askMemberRoom(const QString& question)
{
    // No is the default, so a stray Return does not extract. Either answer goes back to the
    // controller.
    const bool extract = QMessageBox::question(this, trText("Archive browse"), question,
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                         == QMessageBox::Yes;
    showReply(extract ? browse.openMemberDespiteRoom() : browse.declineMember());
}

void ArchiveBrowseWidget::showMemberFailure(const QString& error)
{
    updateButtons();
    statusLabel->setText(error);
}

void ArchiveBrowseWidget::updateButtons()
{
    cancelButton->setEnabled(isRunning());
}
