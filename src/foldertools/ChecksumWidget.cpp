#include "foldertools/ChecksumWidget.h"

#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/Theme.h"
#include "kit/ToolBarButtons.h"
#include "core/RegularFile.h"
#include "core/Translate.h"
#include "folder/FileDigest.h"
#include "foldertools/DropLineEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The algorithms in the order of the combo box; their names are shown untranslated.
const char* const kAlgorithmNames[] = {"MD5", "SHA-1", "SHA-256", "CRC-32"};
constexpr int kCrc32Index = 3;
constexpr int kDefaultAlgorithmIndex = 2;

// Empty, with the error text, unless the whole file was read: a digest of the bytes before a read
// error is not the file's, and shown as one it could match a shorter file's. Empty without an
// error text when cancelled. A device or a pipe is refused before it is opened: it might never end.
QByteArray digestOfFile(const QString& path, int algorithmIndex, QString* error, const CancelFlag* cancel,
                        RunProgress* progress)
{
    *error = nonRegularFileRefusal(path);
    if (!error->isEmpty())
        return {};
    bool readFailed = false;
    QByteArray digest;
    if (algorithmIndex == kCrc32Index) {
        digest = crc32OfFile(path, cancel, &readFailed, progress);
        if (digest.isEmpty() && !isCancelled(cancel))
            *error = trText("Cannot open: %1").arg(path);
    } else {
        static const QCryptographicHash::Algorithm kHashes[] = {QCryptographicHash::Md5, QCryptographicHash::Sha1,
                                                                QCryptographicHash::Sha256};
        digest = hashOfFile(path, kHashes[algorithmIndex], error, &readFailed, cancel, progress);
    }
    if (!readFailed)
        return digest;
    *error = trText("Cannot read: %1").arg(path);
    return {};
}

// The size a side adds to the progress scale; nothing for what will not be read.
qint64 sizeToRead(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() ? info.size() : 0;
}

} // namespace

// One side of a computation: a digest, as upper-case hex, or else the error text.
struct SideDigest
{
    QString path; // empty: the side was not asked for
    QString digest;
    QString error;
};

// What one computation ends with. The right side is not computed once the left one has failed.
struct ChecksumOutcome
{
    SideDigest left;
    SideDigest right;
    int algorithm = kDefaultAlgorithmIndex;
    bool cancelled = false;
};

namespace {

// The body of one computation, on its worker thread: the left file, then the right one, with one
// progress scale for both.
ChecksumOutcome computeDigests(const QString& left, const QString& right, int algorithm, const CancelFlag* cancel,
                               RunProgress* progress)
{
    ChecksumOutcome outcome;
    outcome.algorithm = algorithm;
    const qint64 leftSize = sizeToRead(left);
    const qint64 total = leftSize + sizeToRead(right);
    auto compute = [&](const QString& path, qint64 doneBefore) {
        SideDigest side;
        side.path = path;
        if (path.isEmpty())
            return side;
        progress->setStep(doneBefore, total);
        const QByteArray digest = digestOfFile(path, algorithm, &side.error, cancel, progress);
        side.digest = QString::fromLatin1(digest.toHex().toUpper());
        return side;
    };
    outcome.left = compute(left, 0);
    if (outcome.left.error.isEmpty())
        outcome.right = compute(right, leftSize);
    outcome.cancelled = isCancelled(cancel);
    return outcome;
}

} // namespace

ChecksumWidget::ChecksumWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* grid = new QGridLayout;
    algorithmCombo = new QComboBox(this);
    for (const char* name : kAlgorithmNames)
        algorithmCombo->addItem(QString::fromLatin1(name));
    algorithmCombo->setCurrentIndex(kDefaultAlgorithmIndex);
    grid->addWidget(new QLabel(trText("Algorithm:"), this), 0, 0);
    grid->addWidget(algorithmCombo, 0, 1, 1, 2);
    frame.pathEdits[Side::Left] = new DropLineEdit(this);
    frame.pathEdit(Side::Left)->setPlaceholderText(trText("Drop or browse file…"));
    grid->addWidget(new QLabel(trText("Left file:"), this), 1, 0);
    grid->addWidget(frame.pathEdit(Side::Left), 1, 1);
    grid->addWidget(frame.makeBrowseButton(Side::Left, this), 1, 2);
    frame.pathEdits[Side::Right] = new DropLineEdit(this);
    frame.pathEdit(Side::Right)->setPlaceholderText(trText("Optional: compare checksum…"));
    grid->addWidget(new QLabel(trText("Right file:"), this), 2, 0);
    grid->addWidget(frame.pathEdit(Side::Right), 2, 1);
    grid->addWidget(frame.makeBrowseButton(Side::Right, this), 2, 2);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    computeButton = new QPushButton(trText("Compute/compare"), this);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setEnabled(false);
    auto* copyLeftButton = new QPushButton(trText("Copy left"), this);
    auto* copyRightButton = new QPushButton(trText("Copy right"), this);
    for (QPushButton* button : {computeButton, cancelButton, copyLeftButton, copyRightButton}) {
        giveTextRoom(button);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // The digests sit in one column, in a fixed-width font, behind captions of one width, so the
    // two can be compared digit by digit.
    auto* results = new QGridLayout;
    const QFont digestFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const Side side : kBothSides) {
        QLabel* caption = captions[side] = new QLabel(this);
        QLabel* result = resultLabels[side] = new QLabel(this);
        result->setFont(digestFont);
        result->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int row = int(sideIndex(side));
        results->addWidget(caption, row, 0);
        results->addWidget(result, row, 1);
    }
    results->setColumnStretch(1, 1);
    layout->addLayout(results);
    clearSide(Side::Left);
    clearSide(Side::Right);
    matchLabel = new QLabel(this);
    matchLabel->setWordWrap(true);
    layout->addWidget(matchLabel);
    frame.statusLabel = new QLabel(this);
    layout->addWidget(frame.statusLabel);
    layout->addStretch();

    connect(&frame, &TwoSidedFrame::browseRequested, this, &ChecksumWidget::browse);
    connect(computeButton, &QPushButton::clicked, this, &ChecksumWidget::onCompute);
    connect(cancelButton, &QPushButton::clicked, this, &ChecksumWidget::onCancel);
    connect(copyLeftButton, &QPushButton::clicked, this, &ChecksumWidget::onCopyLeft);
    connect(copyRightButton, &QPushButton::clicked, this, &ChecksumWidget::onCopyRight);
    connect(algorithmCombo, &QComboBox::currentIndexChanged, this, &ChecksumWidget::onAlgorithmChanged);
    for (const Side side : kBothSides)
        connect(frame.pathEdit(side), &QLineEdit::editingFinished, this, &ChecksumWidget::onCompute);
    // A digest belongs to its path: once the path is gone, so is the digest and any verdict on it.
    for (const Side side : kBothSides) {
        connect(frame.pathEdit(side), &QLineEdit::textChanged, this, [this, side](const QString& text) {
            if (text.trimmed().isEmpty()) {
                abandonRun();
                clearSide(side);
            }
        });
    }
    refreshTheme();
}

ChecksumWidget::~ChecksumWidget()
{
    disconnectDescendants(this);
}

void ChecksumWidget::refreshTheme()
{
    frame.refreshIcons();
    updateChecksumMatch();
}

void ChecksumWidget::clearSide(Side side)
{
    digests[side].clear();
    captions[side]->setText(side == Side::Left ? trText("Left:") : trText("Right:"));
    resultLabels[side]->setText(QStringLiteral("—"));
    if (matchLabel)
        updateChecksumMatch();
}

// Digests of another algorithm can never be compared with the new ones.
void ChecksumWidget::onAlgorithmChanged()
{
    abandonRun();
    clearSide(Side::Left);
    clearSide(Side::Right);
    if (!fieldText(frame.pathEdit(Side::Left)).isEmpty())
        onCompute();
}

void ChecksumWidget::browse(Side side)
{
    if (frame.chooseFile(side, this, trText("Select file")))
        onCompute();
}

void ChecksumWidget::onCompute()
{
    const QString left = fieldText(frame.pathEdit(Side::Left));
    const QString right = fieldText(frame.pathEdit(Side::Right));
    if (left.isEmpty() && right.isEmpty()) {
        frame.statusLabel->setText(trText("Select at least one file"));
        return;
    }
    int algorithm = algorithmCombo->currentIndex();
    if (algorithm < 0 || algorithm > kCrc32Index)
        algorithm = kDefaultAlgorithmIndex;
    runAlgorithmName = QString::fromLatin1(kAlgorithmNames[algorithm]);
    cancelRequested = false;
    computeRun.startWithProgress(
        this,
        [left, right, algorithm](const CancelFlag& cancel, RunProgress& progress) {
            return computeDigests(left, right, algorithm, &cancel, &progress);
        },
        [this](const ChecksumOutcome& outcome) { onComputed(outcome); },
        [this](int percent) { showProgress(percent); });
    cancelButton->setEnabled(true);
    frame.statusLabel->setText(trText("Computing %1...").arg(runAlgorithmName));
}

void ChecksumWidget::showProgress(int percent)
{
    // "Cancelling..." stays until the run ends.
    if (!cancelRequested)
        frame.statusLabel->setText(trText("Computing %1... %2%").arg(runAlgorithmName).arg(percent));
}

void ChecksumWidget::onCancel()
{
    if (!computeRun.isRunning())
        return;
    cancelRequested = true;
    computeRun.requestCancel();
    frame.statusLabel->setText(trText("Cancelling..."));
}

void ChecksumWidget::endRun()
{
    cancelButton->setEnabled(false);
    cancelRequested = false;
}

void ChecksumWidget::abandonRun()
{
    if (!computeRun.isRunning())
        return;
    computeRun.cancel();
    endRun();
    frame.statusLabel->setText(trText("Checksum cancelled"));
}

bool ChecksumWidget::showSide(Side side, const QString& digest, const QString& error, const QString& algorithmName)
{
    const bool left = side == Side::Left;
    if (digest.isEmpty()) {
        digests[side].clear();
        captions[side]->setText(left ? trText("Left:") : trText("Right:"));
        resultLabels[side]->setText(trText("error"));
        frame.statusLabel->setText(error);
        updateChecksumMatch();
        return false;
    }
    digests[side] = digest;
    captions[side]->setText((left ? trText("Left (%1):") : trText("Right (%1):")).arg(algorithmName));
    resultLabels[side]->setText(digest);
    return true;
}

void ChecksumWidget::onComputed(const ChecksumOutcome& outcome)
{
    // A cancel asked for after the worker's last look at its flag still counts.
    const bool cancelled = outcome.cancelled || cancelRequested;
    endRun();
    if (cancelled) {
        frame.statusLabel->setText(trText("Checksum cancelled"));
        return;
    }
    const QString algorithmName = QString::fromLatin1(kAlgorithmNames[outcome.algorithm]);
    const QString& left = outcome.left.path;
    const QString& right = outcome.right.path;
    if (!left.isEmpty() && !showSide(Side::Left, outcome.left.digest, outcome.left.error, algorithmName))
        return;
    if (!right.isEmpty() && !showSide(Side::Right, outcome.right.digest, outcome.right.error, algorithmName))
        return;
    updateChecksumMatch();
    if (!left.isEmpty() && !right.isEmpty()) {
        emit tabTitleChanged(QStringLiteral("%1 <-> %2").arg(QFileInfo(left).fileName(), QFileInfo(right).fileName()));
        emit comparisonFinished(left, right);
    } else {
        emit tabTitleChanged(QFileInfo(left.isEmpty() ? right : left).fileName());
    }
    frame.statusLabel->setText(trText("Computed %1").arg(algorithmName));
}

void ChecksumWidget::onCopyLeft()
{
    if (!digests[Side::Left].isEmpty())
        QGuiApplication::clipboard()->setText(digests[Side::Left]);
}

void ChecksumWidget::onCopyRight()
{
    if (!digests[Side::Right].isEmpty())
        QGuiApplication::clipboard()->setText(digests[Side::Right]);
}

void ChecksumWidget::updateChecksumMatch()
{
    if (digests[Side::Left].isEmpty() || digests[Side::Right].isEmpty()) {
        matchLabel->clear();
        matchLabel->setStyleSheet(QString());
        return;
    }
    // The dark theme gets lighter shades of the same green and red, which stay readable on it.
    const bool match = digests[Side::Left] == digests[Side::Right];
    const bool dark = isDarkTheme();
    const char* colour = match ? (dark ? "#5fd35f" : "#0a7a0a") : (dark ? "#ff7070" : "#c03030");
    matchLabel->setText(match ? trText("Checksums match") : trText("Checksums differ"));
    matchLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(QLatin1String(colour)));
}
