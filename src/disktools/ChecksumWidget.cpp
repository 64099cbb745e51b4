/*
 * Builds the checksum form and keeps its labels in step with the controller, which holds the
 * digests. Choosing a file, finishing an edit, pressing the compute button or switching the
 * algorithm with a left path set leads to onCompute, which reads the fields and hands them to the
 * controller. Its signals come back to showRunStatus and showSides, which copy its state into the
 * labels. The widget keeps no digest itself, so the copy buttons and the verdict ask the
 * controller each time. Emptying a path or switching the algorithm abandons the run before the
 * affected sides are cleared.
 */
#include "disktools/ChecksumWidget.h"

#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/DropLineEdit.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/Theme.h"
#include "kit/ToolBarButtons.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ChecksumWidget::ChecksumWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* grid = new QGridLayout;
    algorithmCombo = new QComboBox(this);
    algorithmCombo->addItems(ChecksumController::algorithmNames());
    // The combo's index doubles as the ChecksumAlgorithm value, and onCompute casts it back, so
    // the names have to be listed in the enum's order.
    algorithmCombo->setCurrentIndex(int(kDefaultChecksumAlgorithm));
    grid->addWidget(new QLabel(trText("Algorithm:"), this), 0, 0);
    grid->addWidget(algorithmCombo, 0, 1, 1, 2);
    frame.setPathEdit(Side::Left, new DropLineEdit(this));
    frame.pathEdit(Side::Left)->setPlaceholderText(trText("Drop or browse file…"));
    grid->addWidget(new QLabel(trText("Left file:"), this), 1, 0);
    grid->addWidget(frame.pathEdit(Side::Left), 1, 1);
    grid->addWidget(frame.makeBrowseButton(Side::Left, this), 1, 2);
    frame.setPathEdit(Side::Right, new DropLineEdit(this));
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
    // The captions and result labels of both sides must exist by now, because clearSide goes
    // through showSides, which writes to all four. matchLabel is still null here, and showSides
    // leaves the verdict out for that reason.
    clearSide(Side::Left);
    clearSide(Side::Right);
    matchLabel = new QLabel(this);
    matchLabel->setWordWrap(true);
    layout->addWidget(matchLabel);
    frame.setStatusLabel(new QLabel(this));
    layout->addWidget(frame.statusLabel());
    layout->addStretch();

    connect(&controller, &ChecksumController::statusChanged, this, &ChecksumWidget::showRunStatus);
    connect(&controller, &ChecksumController::sidesChanged, this, &ChecksumWidget::showSides);
    connect(&controller, &ChecksumController::computed, this,
            [this](const QString& title, const QString& left, const QString& right) {
                emit tabTitleChanged(title);
                // A run on one file alone changes the tab title but announces no comparison.
                if (!left.isEmpty() && !right.isEmpty())
                    emit comparisonFinished(left, right);
            });
    connect(&frame, &TwoSidedFrame::browseRequested, this, &ChecksumWidget::browse);
    connect(computeButton, &QPushButton::clicked, this, &ChecksumWidget::onCompute);
    connect(cancelButton, &QPushButton::clicked, this, &ChecksumWidget::onCancel);
    connect(copyLeftButton, &QPushButton::clicked, this, &ChecksumWidget::onCopyLeft);
    connect(copyRightButton, &QPushButton::clicked, this, &ChecksumWidget::onCopyRight);
    connect(algorithmCombo, &QComboBox::currentIndexChanged, this, &ChecksumWidget::onAlgorithmChanged);
    // The signal comes on Return and when the field loses focus, so a typed path is computed
    // without a press of the button.
    for (const Side side : kBothSides)
        connect(frame.pathEdit(side), &QLineEdit::editingFinished, this, &ChecksumWidget::onCompute);
    // A digest belongs to its path: once the path is gone, so is the digest and any verdict on it.
    for (const Side side : kBothSides) {
        // textChanged also fires when code sets the text, not just on typing. A field holding only
        // spaces counts as empty. The run is dropped for both sides, but only the emptied side
        // loses its digest.
        connect(frame.pathEdit(side), &QLineEdit::textChanged, this, [this, side](const QString& text) {
            if (text.trimmed().isEmpty()) {
                abandonRun();
                clearSide(side);
            }
        });
    }
    // Comes last because it updates the verdict, which uses matchLabel without a null check.
    refreshTheme();
}

// The controller is a member and is destroyed before QWidget's destructor deletes the child
// widgets. A late signal from a field would therefore reach slots that use a controller already
// gone, and one from the controller would reach a widget half taken down.
ChecksumWidget::~ChecksumWidget()
{
    disconnectDescendants(this);
    disconnect(&controller, nullptr, this, nullptr);
}

// The verdict's colour is written into a style sheet when it is set, so it has to be chosen again
// for the new theme.
void ChecksumWidget::refreshTheme()
{
    frame.refreshIcons();
    updateChecksumMatch();
}

void ChecksumWidget::clearSide(Side side)
{
    // The controller forgets the digest first; showSides then reads everything back from it, the
    // verdict included.
    controller.clearSide(side);
    showSides();
}

void ChecksumWidget::showSides()
{
    for (Side side : kBothSides) {
        captions[side]->setText(controller.caption(side));
        resultLabels[side]->setText(controller.resultText(side));
    }
    if (matchLabel)
        updateChecksumMatch();
}

// Digests of another algorithm can never be compared with the new ones.
void ChecksumWidget::onAlgorithmChanged()
{
    abandonRun();
    clearSide(Side::Left);
    clearSide(Side::Right);
    // Only the left path decides: with a right path alone, a new algorithm clears the digests and
    // waits for the next compute.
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
    PerSide<QString> paths;
    for (Side side : kBothSides)
        paths[side] = fieldText(frame.pathEdit(side));
    // The index is -1 when nothing is selected. Anything outside 0 to Crc32 falls back to the
    // default, so the cast below yields a real enumerator.
    int algorithm = algorithmCombo->currentIndex();
    if (algorithm < 0 || algorithm > int(ChecksumAlgorithm::Crc32))
        algorithm = int(kDefaultChecksumAlgorithm);
    // startCompute runs before showRunStatus is entered, so isComputing() there already tells of
    // the new run and sets Cancel to match.
    showRunStatus(controller.startCompute(paths, ChecksumAlgorithm(algorithm)));
}

void ChecksumWidget::showRunStatus(const QString& text)
{
    cancelButton->setEnabled(controller.isComputing());
    frame.statusLabel()->setText(text);
}

void ChecksumWidget::onCancel()
{
    // Only the text changes here. The Cancel button keeps its state until the next showRunStatus,
    // and an empty answer leaves the shown status alone.
    const QString status = controller.requestCancel();
    if (!status.isEmpty())
        frame.statusLabel()->setText(status);
}

void ChecksumWidget::abandonRun()
{
    // The message appears only if the controller reports true; otherwise the earlier status stays.
    if (controller.abandonRun())
        showRunStatus(trText("Checksum cancelled"));
}

void ChecksumWidget::onCopyLeft()
{
    // Without a digest the clipboard keeps what it holds, rather than being emptied.
    if (!controller.digest(Side::Left).isEmpty())
        QGuiApplication::clipboard()->setText(controller.digest(Side::Left));
}

void ChecksumWidget::onCopyRight()
{
    if (!controller.digest(Side::Right).isEmpty())
        QGuiApplication::clipboard()->setText(controller.digest(Side::Right));
}

void ChecksumWidget::updateChecksumMatch()
{
    const DigestMatch verdict = controller.match();
    // The style goes with the text, so no colour of an earlier verdict is left on the label.
    if (verdict == DigestMatch::Unknown) {
        matchLabel->clear();
        matchLabel->setStyleSheet(QString());
        return;
    }
    // The dark theme gets lighter shades of the same green and red, which stay readable on it.
    const bool match = verdict == DigestMatch::Match;
    const bool dark = isDarkTheme();
    // Equal digests on a dark theme give #5fd35f, for instance, and different ones on a light
    // theme #c03030.
    const char* colour = match ? (dark ? "#5fd35f" : "#0a7a0a") : (dark ? "#ff7070" : "#c03030");
    matchLabel->setText(match ? trText("Checksums match") : trText("Checksums differ"));
    matchLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(QLatin1String(colour)));
}
