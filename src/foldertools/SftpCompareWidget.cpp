/*
 * Compares a local folder with a remote one over ssh, using two kinds of background run: one lists
 * both sides and fills the tree, the other fetches the remote file of a double-clicked row. Each
 * worker uses values copied beforehand, touches no widget, and returns an outcome struct that
 * passes through endRun before it is used. A successful listing stores its connection and folders
 * in the last* members. A double-click reads those and not the edit fields, so rows keep their
 * meaning after the fields are changed.
 */
#include "foldertools/SftpCompareWidget.h"

#include "core/Concurrently.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "foldertools/engine/KeptTempFile.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#endif

namespace {

constexpr int kDefaultSshPort = 22;
constexpr int kMaxPort = 65535;
constexpr int kPortFieldWidth = 72;
// The order must match the header labels and the column list built in fillSftpCompare.
// StatusColumn and PathColumn also carry the hidden item data that a double-click reads.
enum Column { StatusColumn, PathColumn, LocalSizeColumn, RemoteSizeColumn };

// A negative size shows as a dash, while 0 is a real size and prints as 0.
QString sizeText(qint64 size)
{
    return size < 0 ? QStringLiteral("—") : QString::number(size);
}

QString statusText(SftpCompareRow::Status status)
{
    switch (status) {
    case SftpCompareRow::Status::RemoteOnly:
        return trText("Remote only");
    case SftpCompareRow::Status::LocalOnly:
        return trText("Local only");
    case SftpCompareRow::Status::Same:
        return trText("Same");
    case SftpCompareRow::Status::DifferentType:
        return trText("File on one side, link on the other");
    case SftpCompareRow::Status::DifferentTarget:
        return trText("Links to different targets");
    // Leaves the switch for the shared return below. With no default label, a compiler that checks
    // enum switches can point out a status added later.
    case SftpCompareRow::Status::DifferentSize:
        break;
    }
    return trText("Different size");
}

// The local regular file of a listed path, or empty when there is none or the path, joined to
// the folder, would lead out of it (a name that injected a line, a link to elsewhere on the way).
// Asked through the names' bytes.
QString containedLocalFile(const QString& localDir, const QString& relativePath)
{
    // The text of the path is judged first, before it is joined to the folder and looked up on
    // disk.
    if (!isContainedRelativePath(relativePath))
        return QString();
    const QString file = QDir(localDir).filePath(relativePath);
#ifdef Q_OS_UNIX
    char resolved[PATH_MAX];
    // Both realpath calls write into the same buffer, so each result is copied into its own
    // QByteArray at once. A failed call leaves an empty array, which the test below refuses.
    const QByteArray folder = ::realpath(fileSystemBytes(localDir).constData(), resolved) ? QByteArray(resolved) : QByteArray();
    const QByteArray canonical =
        ::realpath(fileSystemBytes(file).constData(), resolved) ? QByteArray(resolved) : QByteArray();
    struct stat info;
    // The added slash keeps a sibling folder out: with the folder /data/a, the file /data/ab/x
    // does not match "/data/a/". lstat looks at the last name itself, so a symbolic link is
    // refused even when its target lies inside the folder.
    if (folder.isEmpty() || !canonical.startsWith(folder + '/') || ::lstat(fileSystemBytes(file).constData(), &info) != 0
        || !S_ISREG(info.st_mode))
        return QString();
#else
    const QString folder = QFileInfo(localDir).canonicalFilePath();
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (folder.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/')) || !QFileInfo(file).isFile())
        return QString();
#endif
    // The joined path is returned, not the resolved one, which served only for the check.
    return file;
}

// A link's target text in a kept temporary file, for the text compare.
QString linkTargetFile(const QByteArray& target, const QString& side)
{
    const QString file = reserveKeptTempFile(QStringLiteral("ombrelayne-link-") + side);
    if (file.isEmpty() || !writeFileSafely(file, target)) {
        // A reserved file is not removed automatically, so a failed write has to delete it here.
        QFile::remove(file);
        return QString();
    }
    return file;
}

} // namespace

// What a compare found, handed from its worker to the tool.
struct SftpListingOutcome
{
    // The first five fields are the inputs of the compare. They travel with the result so that
    // onListed can record what the rows were made from, whatever the edit fields say by then.
    QString host;
    int port = kDefaultSshPort;
    QString user;
    QString remoteDir;
    QString localDir;
    bool ok = false;
    bool cancelled = false;
    QString error;
    // The counts, the incomplete mark and the rows are filled only when ok is true.
    qsizetype localCount = 0;
    qsizetype remoteCount = 0;
    bool incomplete = false;
    QList<SftpCompareRow> rows;
};

// What a fetch hands back: the two files for the text compare and how the run ended. ok needs both
// files, not just a successful transfer.
struct SftpFetchOutcome
{
    QString localFile;
    QString fetchedFile;
    bool ok = false;
    bool cancelled = false;
    QString error;
};

SftpCompareWidget::SftpCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* grid = new QGridLayout;
    hostEdit = new QLineEdit(this);
    hostEdit->setPlaceholderText(QStringLiteral("example.com"));
    portSpin = new QSpinBox(this);
    portSpin->setRange(1, kMaxPort);
    portSpin->setValue(kDefaultSshPort);
    portSpin->setFixedWidth(kPortFieldWidth);
    userEdit = new QLineEdit(this);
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
    // Nothing runs yet; updateBusy switches the button from here on.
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

    statusLabel = new QLabel(trText("Lists remote files via OpenSSH (ssh/scp) and compares with local. Requires ssh "
                                    "and scp on PATH and key-based or agent login."),
                             this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(statusLabel);

    connect(browseButton, &QToolButton::clicked, this, &SftpCompareWidget::onBrowseLocal);
    connect(compareButton, &QPushButton::clicked, this, &SftpCompareWidget::onCompare);
    connect(cancelButton, &QPushButton::clicked, this, &SftpCompareWidget::onCancel);
    connect(resultTree, &QTreeWidget::itemDoubleClicked, this, &SftpCompareWidget::onItemDoubleClicked);
}

SftpCompareWidget::~SftpCompareWidget()
{
    // The QWidget base deletes the child widgets after this class's own members are gone, and a
    // signal sent by a child at that stage must not reach a slot here.
    disconnectDescendants(this);
}

// Fills the fields and starts nothing. The spec is split at the first "@" and at the first colon
// after it: "me@box:/srv/a" gives user me, host box and folder /srv/a, while "me@box" leaves the
// remote folder field as it was. The port is not part of the spec and keeps its value.
void SftpCompareWidget::setPaths(const QString& localPath, const QString& remoteSpec)
{
    localDirEdit->setText(localPath);
    // An "@" in first place leaves no user, so such a spec names nothing.
    const int at = remoteSpec.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return;
    userEdit->setText(remoteSpec.left(at));
    const QString rest = remoteSpec.mid(at + 1);
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        hostEdit->setText(rest.left(colon));
        remoteDirEdit->setText(rest.mid(colon + 1));
    } else {
        hostEdit->setText(rest);
    }
}

void SftpCompareWidget::onBrowseLocal()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(this, trText("Local folder"), QString(), QFileDialog::ShowDirsOnly);
    // A dismissed dialog returns an empty string, which must not wipe the folder already entered.
    if (!chosen.isEmpty())
        localDirEdit->setText(chosen);
}

void SftpCompareWidget::onCompare()
{
    // The fields are read here, on the widget's thread, because widgets must not be used from a
    // worker.
    SftpListingOutcome inputs;
    inputs.host = hostEdit->text().trimmed();
    inputs.user = userEdit->text().trimmed();
    inputs.remoteDir = fieldText(remoteDirEdit);
    inputs.localDir = fieldText(localDirEdit);
    inputs.port = portSpin->value();
    // An empty remote folder is let through; only the host, the user and the local folder are
    // required.
    if (inputs.host.isEmpty() || inputs.user.isEmpty() || inputs.localDir.isEmpty()) {
        statusLabel->setText(trText("Enter host, user, and local folder"));
        return;
    }
    if (!QFileInfo(inputs.localDir).isDir()) {
        statusLabel->setText(trText("Local path is not a folder"));
        return;
    }
    statusLabel->setText(trText("Scanning local and remote…"));
    listRun.start(
        this,
        [inputs](const CancelFlag& cancel) {
            // The captured inputs are const inside the lambda, so the outcome starts as a copy of
            // them and the results are added to it.
            SftpListingOutcome outcome = inputs;
            // The first task writes only local, the second only remote and outcome, so the two
            // need no lock between them.
            FileSizeMap local;
            RemoteListing remote;
            // The local tree is walked while the remote one is listed.
            runConcurrently(
                true, [&local, &inputs]() { local = listLocalFiles(inputs.localDir); },
                [&]() {
                    outcome.ok = listRemoteFiles(inputs.host, inputs.port, inputs.user, inputs.remoteDir, &remote,
                                                 &outcome.error, &cancel);
                });
            // Kept apart from ok because a cancel can arrive when the listing has already
            // succeeded; endRun then lets the cancel win.
            outcome.cancelled = isCancelled(&cancel);
            // After a failed listing the remote map may be empty or partial, and comparing against
            // it would make local files look absent from the remote side.
            if (outcome.ok) {
                outcome.localCount = local.size();
                outcome.remoteCount = remote.files.size();
                outcome.incomplete = remote.incomplete;
                outcome.rows = sftpCompareRows(local, remote.files);
            }
            return outcome;
        },
        [this](const SftpListingOutcome& outcome) { onListed(outcome); });
    // Comes after the start, so that isBusy can see the new run and Cancel becomes available.
    updateBusy();
}

// The common end of both kinds of run; the caller may use the outcome only when this returns true.
// Cancelled is tested first, so a run that was stopped shows "Cancelled" and not the error the
// stop may have caused.
bool SftpCompareWidget::endRun(bool cancelled, bool ok, const QString& error)
{
    updateBusy();
    if (cancelled)
        statusLabel->setText(trText("Cancelled"));
    else if (!ok)
        statusLabel->setText(error);
    return ok && !cancelled;
}

void SftpCompareWidget::onListed(const SftpListingOutcome& outcome)
{
    // A failed or cancelled compare leaves the earlier rows and the last* members untouched, so
    // the two still belong together.
    if (!endRun(outcome.cancelled, outcome.ok, outcome.error))
        return;
    fillSftpCompare(resultTree, outcome.rows);
    lastHost = outcome.host;
    lastPort = outcome.port;
    lastUser = outcome.user;
    lastRemoteDir = outcome.remoteDir;
    lastLocalDir = outcome.localDir;
    QString status = trText("Compare finished — %1 local file(s), %2 remote file(s). Double-click a \"Different "
                            "size\" row to fetch remote file and compare content.")
                         .arg(outcome.localCount)
                         .arg(outcome.remoteCount);
    // An incomplete listing still counts as a success, so the user is told that a file missing
    // from the remote side may only have been unreadable.
    if (outcome.incomplete)
        status += QLatin1Char('\n')
                  + trText("Some remote folders could not be read; the files in them are not listed.");
    statusLabel->setText(status);
    emit tabTitleChanged(trText("SFTP %1").arg(outcome.host));
    // The remote side is written in the form setPaths splits, such as "me@box:/srv/a", so it can
    // be fed back there. The port is not included.
    emit comparisonFinished(outcome.localDir,
                            QStringLiteral("%1@%2:%3").arg(outcome.user, outcome.host, outcome.remoteDir));
}

void fillSftpCompare(QTreeWidget* tree, const QList<SftpCompareRow>& rows)
{
    tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const SftpCompareRow& row : rows) {
        QStringList columns{statusText(row.status), readableFileSystemName(row.relativePath), QString(), QString()};
        // A size cell stays blank when the path does not exist on that side, which sets it apart
        // from the dash sizeText gives for a negative size.
        if (row.status != SftpCompareRow::Status::RemoteOnly)
            columns[LocalSizeColumn] = sizeText(row.localSize);
        if (row.status != SftpCompareRow::Status::LocalOnly)
            columns[RemoteSizeColumn] = sizeText(row.remoteSize);
        // Created without a parent; the tree takes ownership when the whole batch is added.
        auto* item = new QTreeWidgetItem(columns);
        // The path as listed, since the visible column holds a readable form that may differ from
        // the name needed to reach the file.
        item->setData(PathColumn, Qt::UserRole, row.relativePath);
        // isLink alone is not enough: a link on one side only, or a link facing a file, has no
        // pair of targets to compare.
        const bool linkOnBothSides = row.isLink
                                     && (row.status == SftpCompareRow::Status::Same
                                         || row.status == SftpCompareRow::Status::DifferentTarget);
        // Always two entries, local first and remote second; onItemDoubleClicked recognises such a
        // row by that size and relies on the order.
        if (linkOnBothSides)
            item->setData(StatusColumn, Qt::UserRole, QStringList{fileSystemString(row.localLinkTarget),
                                                                  fileSystemString(row.remoteLinkTarget)});
        items.append(item);
    }
    // One batch: a hundred thousand rows added one by one would each relayout the view.
    tree->addTopLevelItems(items);
}

// Two links open at once from their stored targets, while a pair of files opens only after the
// remote one has been fetched in the background.
void SftpCompareWidget::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString relativePath = item->data(PathColumn, Qt::UserRole).toString();
    if (relativePath.isEmpty())
        return;
    // A link on both sides is compared by the target texts the listings gave; nothing is fetched
    // and no link is followed.
    const QStringList targets = item->data(StatusColumn, Qt::UserRole).toStringList();
    // A row without stored targets yields an empty list and goes on to the file path below.
    if (targets.size() == 2) {
        const QString left = linkTargetFile(fileSystemBytes(targets.at(0)), QStringLiteral("local"));
        const QString right = linkTargetFile(fileSystemBytes(targets.at(1)), QStringLiteral("remote"));
        if (left.isEmpty() || right.isEmpty()) {
            statusLabel->setText(trText("Cannot write temp file"));
            return;
        }
        emit openTextCompare(left, right);
        return;
    }
    // Checked before any transfer, so a remote-only row ends here without contacting the host. A
    // path that leads out of the folder or is not a regular file gets the same message.
    const QString localFile = containedLocalFile(lastLocalDir, relativePath);
    if (localFile.isEmpty()) {
        statusLabel->setText(trText("Local file missing; cannot run text compare"));
        return;
    }
    QString remotePath = remoteStartFolder(lastRemoteDir);
    // A start folder of "/" already ends in a slash and gets no second one; "/srv/a" with the row
    // "b/c.txt" becomes "/srv/a/b/c.txt".
    if (!remotePath.endsWith(QLatin1Char('/')))
        remotePath += QLatin1Char('/');
    remotePath += relativePath;
    // Reserved before the run starts, so a temporary folder that cannot be written to is reported
    // without a fetch.
    const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-scp"));
    if (target.isEmpty()) {
        statusLabel->setText(trText("Cannot write temp file"));
        return;
    }
    statusLabel->setText(trText("Fetching %1…").arg(readableFileSystemName(remotePath)));
    // Copied into locals for the worker, because a later compare may change the last* members
    // while the fetch is still running.
    const QString host = lastHost;
    const int port = lastPort;
    const QString user = lastUser;
    fetchRun.start(
        this,
        [host, port, user, remotePath, target, localFile](const CancelFlag& cancel) {
            SftpFetchOutcome outcome;
            // The compare opens it by a name it can hand to the system.
            outcome.localFile = openableFile(localFile, QStringLiteral("ombrelayne-local"));
            outcome.fetchedFile = target;
            outcome.ok = fetchRemoteFile(host, port, user, remotePath, target, &outcome.error, &cancel);
            // Applies only when the fetch itself worked, so the error of a failed fetch is not
            // overwritten.
            if (outcome.ok && outcome.localFile.isEmpty()) {
                outcome.ok = false;
                outcome.error = trText("Cannot write temp file");
            }
            outcome.cancelled = isCancelled(&cancel);
            return outcome;
        },
        [this](const SftpFetchOutcome& outcome) { onFetched(outcome); });
    updateBusy();
}

void SftpCompareWidget::onFetched(const SftpFetchOutcome& outcome)
{
    if (!endRun(outcome.cancelled, outcome.ok, outcome.error))
        return;
    // Removes the "Fetching" message that onItemDoubleClicked left in place.
    statusLabel->clear();
    emit openTextCompare(outcome.localFile, outcome.fetchedFile);
}

void SftpCompareWidget::onCancel()
{
    // These are only requests: the status text and the button change when the stopped run's
    // outcome reaches endRun.
    listRun.requestCancel();
    fetchRun.requestCancel();
}

void SftpCompareWidget::updateBusy()
{
    // Called after each start and again from endRun, so the button follows both kinds of run. The
    // Compare button is not touched.
    cancelButton->setEnabled(isBusy());
}
