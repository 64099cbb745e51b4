#include "foldertools/ChecksumWidget.h"

#include "kit/Icons.h"
#include "kit/Theme.h"
#include "core/Translate.h"
#include "folder/FileDigest.h"
#include "foldertools/DropLineEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QFileInfo>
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
// error is not the file's, and shown as one it could match a shorter file's.
QByteArray digestOfFile(const QString& path, int algorithmIndex, QString* error)
{
    bool readFailed = false;
    QByteArray digest;
    if (algorithmIndex == kCrc32Index) {
        digest = crc32OfFile(path, nullptr, &readFailed);
        if (digest.isEmpty())
            *error = trText("Cannot open: %1").arg(path);
    } else {
        static const QCryptographicHash::Algorithm kHashes[] = {QCryptographicHash::Md5, QCryptographicHash::Sha1,
                                                                QCryptographicHash::Sha256};
        digest = hashOfFile(path, kHashes[algorithmIndex], error, &readFailed);
    }
    if (!readFailed)
        return digest;
    *error = trText("Cannot read: %1").arg(path);
    return {};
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
    leftPathEdit = new DropLineEdit(this);
    leftPathEdit->setPlaceholderText(trText("Drop or browse file…"));
    browseLeftButton = new QToolButton(this);
    grid->addWidget(new QLabel(trText("Left file:"), this), 1, 0);
    grid->addWidget(leftPathEdit, 1, 1);
    grid->addWidget(browseLeftButton, 1, 2);
    rightPathEdit = new DropLineEdit(this);
    rightPathEdit->setPlaceholderText(trText("Optional: compare checksum…"));
    browseRightButton = new QToolButton(this);
    grid->addWidget(new QLabel(trText("Right file:"), this), 2, 0);
    grid->addWidget(rightPathEdit, 2, 1);
    grid->addWidget(browseRightButton, 2, 2);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* computeButton = new QPushButton(trText("Compute/compare"), this);
    auto* copyLeftButton = new QPushButton(trText("Copy left"), this);
    auto* copyRightButton = new QPushButton(trText("Copy right"), this);
    buttons->addWidget(computeButton);
    buttons->addWidget(copyLeftButton);
    buttons->addWidget(copyRightButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    leftResultLabel = new QLabel(this);
    rightResultLabel = new QLabel(this);
    for (QLabel* label : {leftResultLabel, rightResultLabel}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    clearSide(Side::Left);
    clearSide(Side::Right);
    matchLabel = new QLabel(this);
    matchLabel->setWordWrap(true);
    layout->addWidget(matchLabel);
    statusLabel = new QLabel(this);
    layout->addWidget(statusLabel);
    layout->addStretch();

    connect(browseLeftButton, &QToolButton::clicked, this, &ChecksumWidget::onBrowseLeft);
    connect(browseRightButton, &QToolButton::clicked, this, &ChecksumWidget::onBrowseRight);
    connect(computeButton, &QPushButton::clicked, this, &ChecksumWidget::onCompute);
    connect(copyLeftButton, &QPushButton::clicked, this, &ChecksumWidget::onCopyLeft);
    connect(copyRightButton, &QPushButton::clicked, this, &ChecksumWidget::onCopyRight);
    connect(algorithmCombo, &QComboBox::currentIndexChanged, this, &ChecksumWidget::onAlgorithmChanged);
    connect(leftPathEdit, &QLineEdit::editingFinished, this, &ChecksumWidget::onCompute);
    connect(rightPathEdit, &QLineEdit::editingFinished, this, &ChecksumWidget::onCompute);
    // A digest belongs to its path: once the path is gone, so is the digest and any verdict on it.
    connect(leftPathEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            clearSide(Side::Left);
    });
    connect(rightPathEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            clearSide(Side::Right);
    });
    refreshTheme();
}

void ChecksumWidget::refreshTheme()
{
    browseLeftButton->setIcon(themedIcon(QStringLiteral("open.png")));
    browseRightButton->setIcon(themedIcon(QStringLiteral("open.png")));
    updateChecksumMatch();
}

QString& ChecksumWidget::digestOf(Side side)
{
    return side == Side::Left ? leftDigest : rightDigest;
}

QLabel* ChecksumWidget::resultLabelOf(Side side)
{
    return side == Side::Left ? leftResultLabel : rightResultLabel;
}

void ChecksumWidget::clearSide(Side side)
{
    digestOf(side).clear();
    resultLabelOf(side)->setText(side == Side::Left ? trText("Left : —") : trText("Right: —"));
    if (matchLabel)
        updateChecksumMatch();
}

// Digests of another algorithm can never be compared with the new ones.
void ChecksumWidget::onAlgorithmChanged()
{
    clearSide(Side::Left);
    clearSide(Side::Right);
    if (!leftPathEdit->text().trimmed().isEmpty())
        onCompute();
}

void ChecksumWidget::onBrowseLeft()
{
    browseInto(leftPathEdit);
}

void ChecksumWidget::onBrowseRight()
{
    browseInto(rightPathEdit);
}

void ChecksumWidget::browseInto(QLineEdit* pathEdit)
{
    const QString path = QFileDialog::getOpenFileName(this, trText("Select file"));
    if (path.isEmpty())
        return;
    pathEdit->setText(path);
    onCompute();
}

bool ChecksumWidget::computeSide(Side side, const QString& path, int algorithmIndex)
{
    QString error;
    const QByteArray digest = digestOfFile(path, algorithmIndex, &error);
    const bool left = side == Side::Left;
    if (digest.isEmpty()) {
        digestOf(side).clear();
        resultLabelOf(side)->setText(left ? trText("Left: error") : trText("Right: error"));
        statusLabel->setText(error);
        updateChecksumMatch();
        return false;
    }
    digestOf(side) = QString::fromLatin1(digest.toHex().toUpper());
    resultLabelOf(side)->setText((left ? trText("Left (%1): %2") : trText("Right (%1): %2"))
                                     .arg(QString::fromLatin1(kAlgorithmNames[algorithmIndex]), digestOf(side)));
    return true;
}

void ChecksumWidget::onCompute()
{
    const QString left = leftPathEdit->text().trimmed();
    const QString right = rightPathEdit->text().trimmed();
    if (left.isEmpty() && right.isEmpty()) {
        statusLabel->setText(trText("Select at least one file"));
        return;
    }
    int algorithm = algorithmCombo->currentIndex();
    if (algorithm < 0 || algorithm > kCrc32Index)
        algorithm = kDefaultAlgorithmIndex;
    if (!left.isEmpty() && !computeSide(Side::Left, left, algorithm))
        return;
    if (!right.isEmpty() && !computeSide(Side::Right, right, algorithm))
        return;
    updateChecksumMatch();
    if (!left.isEmpty() && !right.isEmpty()) {
        emit tabTitleChanged(QStringLiteral("%1 <-> %2").arg(QFileInfo(left).fileName(), QFileInfo(right).fileName()));
        emit comparisonFinished(left, right);
    } else {
        emit tabTitleChanged(QFileInfo(left.isEmpty() ? right : left).fileName());
    }
    statusLabel->setText(trText("Computed %1").arg(QLatin1String(kAlgorithmNames[algorithm])));
}

void ChecksumWidget::onCopyLeft()
{
    if (!leftDigest.isEmpty())
        QGuiApplication::clipboard()->setText(leftDigest);
}

void ChecksumWidget::onCopyRight()
{
    if (!rightDigest.isEmpty())
        QGuiApplication::clipboard()->setText(rightDigest);
}

void ChecksumWidget::updateChecksumMatch()
{
    if (leftDigest.isEmpty() || rightDigest.isEmpty()) {
        matchLabel->clear();
        matchLabel->setStyleSheet(QString());
        return;
    }
    // The dark theme gets lighter shades of the same green and red, which stay readable on it.
    const bool match = leftDigest == rightDigest;
    const bool dark = isDarkTheme();
    const char* colour = match ? (dark ? "#5fd35f" : "#0a7a0a") : (dark ? "#ff7070" : "#c03030");
    matchLabel->setText(match ? trText("Checksums match") : trText("Checksums differ"));
    matchLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(QLatin1String(colour)));
}
