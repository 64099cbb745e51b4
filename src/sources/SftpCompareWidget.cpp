/*
 * Builds the SFTP compare tab around its controller. The controller learns nothing while the user
 * types: onCompare reads all fields into one SftpTarget and hands that over. The rows found come
 * back through rowsChanged, and fillSftpCompare puts them into the tree in the same order, which
 * matters because a double-click names its row to the controller by position alone. setPaths fills
 * the fields for a start or a restored session and leaves connecting to the Compare button.
 */
#include "sources/SftpCompareWidget.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPort = 65535;
constexpr int kPortFieldWidth = 72;
// Serves as index into both the header labels and the `columns` list of fillSftpCompare, so all
// three keep one order.
enum Column { StatusColumn, PathColumn, LocalSizeColumn, RemoteSizeColumn };

// Zero is a real size and is formatted as one; only a negative number, which no file can have,
// becomes a dash.
QString sizeText(qint64 size)
{
    return size < 0 ? QStringLiteral("—") : fileSizeText(size);
}

QString statusText(const SftpCompareRow& row)
{
    // There is no default, so a compiler that checks enum switches can point out a status added
    // without a text. DifferentSize leaves by its break and gets the text after the switch.
    switch (row.status) {
    case SftpCompareRow::Status::RemoteOnly:
        return trText("Remote only");
    case SftpCompareRow::Status::LocalOnly:
        return trText("Local only");
    case SftpCompareRow::Status::Same:
        // A link is compared by its target text; of a file only the sizes were compared.
        return row.isLink ? trText("Same") : trText("Same size");
    case SftpCompareRow::Status::DifferentTime:
        return trText("Same size, different time");
    case SftpCompareRow::Status::DifferentType:
        return trText("File on one side, link on the other");
    case SftpCompareRow::Status::DifferentTarget:
        return trText("Links to different targets");
    case SftpCompareRow::Status::DifferentSize:
        break;
    }
    return trText("Different size");
}

} // namespace

SftpCompareWidget::SftpCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* grid = new QGridLayout;
    hostEdit = new QLineEdit(this);
    hostEdit->setPlaceholderText(QStringLiteral("example.com"));
    portSpin = new QSpinBox(this);
    // Starts at 1 because port 0 cannot be connected to; the upper end is the largest 16-bit port
    // number.
    portSpin->setRange(1, kMaxPort);
    portSpin->setValue(SftpTarget::kDefaultPort);
    portSpin->setFixedWidth(kPortFieldWidth);
    userEdit = new QLineEdit(this);
    // The root folder stands here until a folder is typed or a remote spec names one.
    remoteDirEdit = new QLineEdit(QStringLiteral("/"), this);
    localDirEdit = new QLineEdit(this);
    auto* browseButton = new QToolButton(this);
    browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    browseButton->setToolTip(trText("Browse local folder"));
    grid->addWidget(new QLabel(trText("Host:"), this), 0, 0);
    grid->addWidget(hostEdit, 0, 1);
    grid->addWidget(new QLabel(trText("Port:"), this), 0, 2);
    grid->addWidget(portSpin, 0, 3);
    grid->addWidget(new QLabel(trText("User:"), this), 1, 0);
    grid->addWidget(userEdit, 1, 1);
    grid->addWidget(new QLabel(trText("Remote folder:"), this), 2, 0);
    grid->addWidget(remoteDirEdit, 2, 1, 1, 3);
    grid->addWidget(new QLabel(trText("Local folder:"), this), 3, 0);
    grid->addWidget(localDirEdit, 3, 1, 1, 2);
    grid->addWidget(browseButton, 3, 3);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    compareButton = new QPushButton(QIcon(QStringLiteral(":/icons/compare.png")), trText("Compare"), this);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    buttons->addWidget(compareButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    resultTree = new QTreeWidget(this);
    resultTree->setObjectName(QStringLiteral("resultTree"));
    resultTree->setHeaderLabels({trText("Status"), trText("Relative path"), trText("Local size"), trText("Remote size")});
    resultTree->header()->setStretchLastSection(true);
    resultTree->header()->setSectionResizeMode(PathColumn, QHeaderView::Stretch);
    layout->addWidget(resultTree, 1);

    // statusChanged tells only of later changes, so the first text is fetched here.
    statusLabel = new QLabel(sftp.statusText(), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(statusLabel);

    connect(browseButton, &QToolButton::clicked, this, &SftpCompareWidget::onBrowseLocal);
    connect(compareButton, &QPushButton::clicked, this, &SftpCompareWidget::onCompare);
    connect(cancelButton, &QPushButton::clicked, this, &SftpCompareWidget::onCancel);
    connect(resultTree, &QTreeWidget::itemDoubleClicked, this, &SftpCompareWidget::onItemDoubleClicked);
    connect(&sftp, &SftpCompareController::statusChanged, statusLabel, &QLabel::setText);
    // The signals for busy and rows carry no values; each handler asks the controller for its
    // present state.
    connect(&sftp, &SftpCompareController::busyChanged, this, [this]() { cancelButton->setEnabled(sftp.isBusy()); });
    connect(&sftp, &SftpCompareController::rowsChanged, this, [this]() { fillSftpCompare(resultTree, sftp.rows()); });
    connect(&sftp, &SftpCompareController::openTextCompare, this, &SftpCompareWidget::openTextCompare);
    connect(&sftp, &SftpCompareController::tabTitleChanged, this, &SftpCompareWidget::tabTitleChanged);
    connect(&sftp, &SftpCompareController::comparisonFinished, this, &SftpCompareWidget::comparisonFinished);
}

SftpCompareWidget::~SftpCompareWidget()
{
    // The controller is destroyed after this body but before the child widgets, which the QWidget
    // base deletes. Cutting the children's connections has to happen while both still exist.
    disconnectDescendants(this);
}

void SftpCompareWidget::setPaths(const QString& localPath, const QString& remoteSpec)
{
    // Written before the remote spec is read, so the local folder changes even when the spec turns
    // out unreadable.
    localDirEdit->setText(localPath);
    SftpTarget named;
    // Gives the folder a value before the spec is read: with "/srv" in the field, a spec of just
    // "user@host" names no folder, and "/srv" is what gets written back below.
    named.remoteDir = remoteDirEdit->text();
    // An unreadable spec leaves user, host and remote folder as they were.
    if (!SftpCompareController::readRemoteSpec(remoteSpec, &named))
        return;
    userEdit->setText(named.user);
    hostEdit->setText(named.host);
    remoteDirEdit->setText(named.remoteDir);
}

void SftpCompareWidget::onBrowseLocal()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(this, trText("Local folder"), QString(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty path and must not clear the field. A chosen folder is
    // only written down; nothing is compared yet.
    if (!chosen.isEmpty())
        localDirEdit->setText(chosen);
}

SftpTarget SftpCompareWidget::typedTarget() const
{
    SftpTarget typed;
    typed.host = hostEdit->text().trimmed();
    typed.port = portSpin->value();
    typed.user = userEdit->text().trimmed();
    // Both folders are read with fieldText, as captureSession reads them, so a session records the
    // same folders that a compare uses. Host and user are trimmed, since a space pasted along with
    // them is not part of either.
    typed.remoteDir = fieldText(remoteDirEdit);
    typed.localDir = fieldText(localDirEdit);
    return typed;
}

void SftpCompareWidget::onCompare()
{
    // The fields are read once, at the click; edits made afterwards count from the next compare
    // on.
    sftp.startCompare(typedTarget());
}

// Replaces all rows and leaves them unsorted, in the order given, which onItemDoubleClicked
// depends on.
void fillSftpCompare(QTreeWidget* tree, const QList<SftpCompareRow>& rows)
{
    tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const SftpCompareRow& row : rows) {
        // The two empty texts hold the places of the size columns; without them the assignments by
        // index below would run past the end of the list.
        QStringList columns{statusText(row), oneLineFileSystemName(row.relativePath), QString(), QString()};
        // A side that lacks the path keeps a blank cell, which differs from the dash for a
        // negative size: a local-only row with local size 0 shows a zero size on the left and
        // nothing on the right.
        if (row.status != SftpCompareRow::Status::RemoteOnly)
            columns[LocalSizeColumn] = sizeText(row.localSize);
        if (row.status != SftpCompareRow::Status::LocalOnly)
            columns[RemoteSizeColumn] = sizeText(row.remoteSize);
        auto* item = new QTreeWidgetItem(columns);
        // Keeps the path itself, as the shown text is a one-line form of it.
        item->setData(PathColumn, Qt::UserRole, row.relativePath);
        items.append(item);
    }
    // One batch: a hundred thousand rows added one by one would each relayout the view.
    tree->addTopLevelItems(items);
}

// Sorting the tree, or adding rows of another kind to its top level, would make the index name a
// different row and open the wrong file.
void SftpCompareWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    // The rows stand in the tree in the order the controller holds them.
    if (item)
        sftp.openRow(resultTree->indexOfTopLevelItem(item));
}

void SftpCompareWidget::onCancel()
{
    // Only passes the request on; the button is switched off by busyChanged and not here.
    sftp.cancel();
}
