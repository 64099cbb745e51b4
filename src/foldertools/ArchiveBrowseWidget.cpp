#include "foldertools/ArchiveBrowseWidget.h"

#include "core/Translate.h"
#include "foldertools/ArchiveBackend.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

struct ArchiveListingOutcome
{
    QString archive;
    QHash<QString, qint64> members;
    QStringList paths; // sorted as the rows show them
    QString error;
    bool ok = false;
};

struct MemberFileOutcome
{
    QString member;
    QString file;
    QString error;
    bool ok = false;
};

namespace {

enum Column { PathColumn, SizeColumn };

} // namespace

ArchiveBrowseWidget::ArchiveBrowseWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

ArchiveBrowseWidget::~ArchiveBrowseWidget() = default;

void ArchiveBrowseWidget::setupUI()
{
    archivePathEdit = new QLineEdit(this);
    memberTree = new QTreeWidget(this);
    statusLabel = new QLabel(trText("Lists archive contents without extracting the whole package. Double-click a "
                                    "file to extract to a temp folder and open it."),
                             this);
    statusLabel->setWordWrap(true);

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
    connect(archivePathEdit, &QLineEdit::editingFinished, this, &ArchiveBrowseWidget::onRefresh);
    connect(memberTree, &QTreeWidget::itemDoubleClicked, this, &ArchiveBrowseWidget::onItemDoubleClicked);
}

void ArchiveBrowseWidget::setArchive(const QString& path)
{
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
    loadArchive(archivePathEdit->text().trimmed());
}

void ArchiveBrowseWidget::onCancel()
{
    listRun.requestCancel();
    memberRun.requestCancel();
}

void ArchiveBrowseWidget::loadArchive(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!isSupportedArchive(path)) {
        statusLabel->setText(trText("Select a supported archive format"));
        return;
    }
    statusLabel->setText(trText("Reading file list…"));
    listRun.start(
        this,
        [path](const CancelFlag& cancel) {
            ArchiveListingOutcome outcome;
            outcome.archive = path;
            ArchiveRunControl control;
            control.cancel = &cancel;
            outcome.ok = listArchive(path, &outcome.members, &outcome.error, control);
            outcome.paths = sortedMemberPaths(outcome.members);
            return outcome;
        },
        [this](ArchiveListingOutcome outcome) { showListing(outcome); });
    updateButtons();
}

void ArchiveBrowseWidget::showListing(const ArchiveListingOutcome& outcome)
{
    updateButtons();
    if (!outcome.ok) {
        statusLabel->setText(outcome.error);
        return;
    }
    const QStringList& paths = outcome.paths;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(paths.size());
    for (const QString& path : paths) {
        auto* item = new QTreeWidgetItem;
        item->setText(PathColumn, path);
        item->setData(PathColumn, Qt::UserRole, path);
        item->setText(SizeColumn, formatFileSize(outcome.members.value(path)));
        rows << item;
    }
    memberTree->clear();
    memberTree->addTopLevelItems(rows);
    currentArchive = outcome.archive;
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
    statusLabel->setText(trText("Extracting %1…").arg(member));
    const QString archive = currentArchive;
    memberRun.start(
        this,
        [archive, member](const CancelFlag& cancel) {
            MemberFileOutcome outcome;
            outcome.member = member;
            ArchiveRunControl control;
            control.cancel = &cancel;
            outcome.file =
                extractMemberToTempFile(archive, member, QStringLiteral("ombrelayne-member"), &outcome.error, control);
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
    if (isTextLikeSuffix(outcome.member))
        emit openTextCompare(outcome.file, outcome.file);
    else
        emit openBinaryCompare(outcome.file, outcome.file);
}

void ArchiveBrowseWidget::updateButtons()
{
    cancelButton->setEnabled(isRunning());
}
