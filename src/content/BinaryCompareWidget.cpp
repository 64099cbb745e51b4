#include "content/BinaryCompareWidget.h"

#include "kit/ClosingWidget.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"
#include "core/RegularFile.h"
#include "core/Translate.h"
#include "content/BinaryHexView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The largest file the tool compares; anything bigger belongs to the folder compare or the
// checksum tool.
constexpr qint64 kMaxFileSize = 128LL * 1024 * 1024 * 1024;

} // namespace

BinaryCompareWidget::BinaryCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
    // Every drop lands in dropEvent here, wherever on the tool it is let go.
    setAcceptDrops(true);
    for (QWidget* refusing : {static_cast<QWidget*>(leftView), static_cast<QWidget*>(rightView),
                              leftView->viewport(), rightView->viewport(),
                              static_cast<QWidget*>(frame.pathEdit(Side::Left)),
                              static_cast<QWidget*>(frame.pathEdit(Side::Right))})
        refusing->setAcceptDrops(false);
}

BinaryCompareWidget::~BinaryCompareWidget()
{
    disconnectDescendants(this);
}

void BinaryCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    QToolBar* toolBar = frame.toolBar = new QToolBar(this);
    compareButton = addUnderIconButton(toolBar, trText("Binary compare"), false, QIcon(), QString());
    keepUnderIconButtonWidthFor(compareButton, {trText("Binary compare"), trText("Cancel")});
    connect(compareButton, &QToolButton::clicked, this, &BinaryCompareWidget::onCompare);
    toolBar->addSeparator();
    prevButton = addUnderIconButton(toolBar, trText("Previous"), false, QIcon(), trText("Previous difference"));
    connect(prevButton, &QToolButton::clicked, this, &BinaryCompareWidget::onPrevDiff);
    nextButton = addUnderIconButton(toolBar, trText("Next"), false, QIcon(), trText("Next difference"));
    connect(nextButton, &QToolButton::clicked, this, &BinaryCompareWidget::onNextDiff);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    QLineEdit* leftPathEdit = frame.pathEdits[Side::Left] = new QLineEdit(this);
    leftPathEdit->setPlaceholderText(trText("Left file path (drop a file here)..."));
    QToolButton* browseLeftButton = frame.makeBrowseButton(Side::Left, this);
    QLineEdit* rightPathEdit = frame.pathEdits[Side::Right] = new QLineEdit(this);
    rightPathEdit->setPlaceholderText(trText("Right file path (drop a file here)..."));
    QToolButton* browseRightButton = frame.makeBrowseButton(Side::Right, this);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &BinaryCompareWidget::browse);
    paths->addWidget(leftPathEdit, 1);
    paths->addWidget(browseLeftButton);
    paths->addSpacing(20);
    paths->addWidget(rightPathEdit, 1);
    paths->addWidget(browseRightButton);
    layout->addLayout(paths);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    leftView = new BinaryHexView;
    rightView = new BinaryHexView;
    splitter->addWidget(leftView);
    splitter->addWidget(rightView);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    // The views scroll together; the guard keeps a change from bouncing back.
    auto pair = [this](BinaryHexView* from, BinaryHexView* to) {
        connect(from, &BinaryHexView::topRowChanged, this, [this, to](qint64 row) {
            if (syncingScroll)
                return;
            syncingScroll = true;
            to->setTopRow(row);
            syncingScroll = false;
        });
    };
    pair(leftView, rightView);
    pair(rightView, leftView);

    frame.statusLabel = new QLabel(trText("Ready"), this);
    layout->addWidget(frame.statusLabel);

    refreshTheme();
    setupUnderIconToolBar(frame.toolBar);
}

void BinaryCompareWidget::refreshTheme()
{
    compareButton->setIcon(themedIcon(QStringLiteral("compare.png")));
    prevButton->setIcon(themedIcon(QStringLiteral("prev_diff.png")));
    nextButton->setIcon(themedIcon(QStringLiteral("next_diff.png")));
    frame.refreshIcons();
}

void BinaryCompareWidget::setStatus(const QString& text)
{
    frame.statusLabel->setText(text);
}

void BinaryCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this,
                     side == Side::Left ? trText("Select left file") : trText("Select right file"));
}

void BinaryCompareWidget::onCompare()
{
    if (compareRun.isRunning())
        cancelCompare();
    else
        startCompare();
}

void BinaryCompareWidget::startCompare()
{
    const QString left = frame.pathText(Side::Left);
    const QString right = frame.pathText(Side::Right);
    if (left.isEmpty() || right.isEmpty()) {
        setStatus(trText("Select two files to compare"));
        return;
    }
    const QString refusal = firstNonRegularFileRefusal({left, right});
    if (!refusal.isEmpty()) {
        setStatus(refusal);
        return;
    }
    // A missing file counts as empty here; the run then reports that it cannot open it.
    if (QFileInfo(left).size() > kMaxFileSize || QFileInfo(right).size() > kMaxFileSize) {
        setStatus(trText("File too large (limit %1 GB). Use folder compare or checksum first")
                      .arg(kMaxFileSize / (1024 * 1024 * 1024)));
        return;
    }
    const int runGeneration = ++generation;
    setCompareButtonText(trText("Cancel"));
    waitCursor.show();
    setStatus(trText("Comparing..."));
    cancelRequested = false;
    compareRun.startWithProgress(
        this,
        [left, right, runGeneration](const CancelFlag& cancel, RunProgress& progress) {
            return binaryCompareWorker(left, right, &cancel, runGeneration, &progress);
        },
        [this](const BinaryCompareOutcome& outcome) {
            if (outcome.result)
                onCompareFinished(outcome.result);
            else
                onCompareFailed(outcome.failure, outcome.generation);
        },
        [this](int percent) { showProgress(percent); });
}

void BinaryCompareWidget::showProgress(int percent)
{
    // "Cancelling..." stays until the run ends.
    if (!cancelRequested)
        setStatus(trText("Comparing... %1%").arg(percent));
}

// The scan sees the flag within a few thousand rows; the run then ends through its own outcome,
// "Compare cancelled", and the earlier result stays on screen.
void BinaryCompareWidget::cancelCompare()
{
    compareRun.requestCancel();
    cancelRequested = true;
    setStatus(trText("Cancelling..."));
}

void BinaryCompareWidget::endRun()
{
    setCompareButtonText(trText("Binary compare"));
    waitCursor.hide();
}

void BinaryCompareWidget::setCompareButtonText(const QString& text)
{
    compareButton->setText(text);
    styleUnderIconButton(compareButton);
    setupUnderIconToolBar(frame.toolBar);
}

void BinaryCompareWidget::onCompareFailed(const QString& text, int runGeneration)
{
    if (runGeneration != generation)
        return;
    endRun();
    setStatus(text);
}

void BinaryCompareWidget::onCompareFinished(const BinaryCompareResultPtr& result)
{
    if (!result)
        return;
    if (result->generation != generation) {
        result->left.reset();
        result->right.reset();
        return;
    }
    endRun();
    if (result->cancelled) {
        result->left.reset();
        result->right.reset();
        setStatus(trText("Compare cancelled"));
        return;
    }
    leftSource = std::move(result->left);
    rightSource = std::move(result->right);
    diffRows = result->diffRows;
    currentDiffIndex = -1;
    leftView->setData(&leftSource, &rightSource, result->rowCount, diffRows);
    rightView->setData(&rightSource, &leftSource, result->rowCount, diffRows);
    setStatus(result->summary);
    emit tabTitleChanged(QStringLiteral("%1 <-> %2")
                             .arg(QFileInfo(result->leftPath).fileName(), QFileInfo(result->rightPath).fileName()));
    emit comparisonFinished(result->leftPath, result->rightPath);
}

void BinaryCompareWidget::onNextDiff()
{
    if (diffRows.isEmpty())
        return;
    currentDiffIndex = qMin(currentDiffIndex + 1, int(diffRows.size()) - 1);
    showDiff();
}

void BinaryCompareWidget::onPrevDiff()
{
    if (diffRows.isEmpty())
        return;
    currentDiffIndex = qMax(currentDiffIndex - 1, 0);
    showDiff();
}

void BinaryCompareWidget::showDiff()
{
    const qint64 row = diffRows.at(currentDiffIndex);
    leftView->scrollToRow(row);
    rightView->scrollToRow(row);
    setStatus(trText("Diff %1/%2").arg(currentDiffIndex + 1).arg(diffRows.size()));
}

void BinaryCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void BinaryCompareWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void BinaryCompareWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths << path;
    }
    if (paths.isEmpty())
        return;
    if (paths.size() == 1) {
        QLineEdit* edit = frame.pathEdit(event->position().x() <= width() / 2 ? Side::Left : Side::Right);
        edit->setText(paths.first());
    } else {
        frame.setPaths(paths.at(0), paths.at(1));
    }
    setStatus(trText("Paths loaded — click Binary compare to start"));
    event->acceptProposedAction();
}

void BinaryCompareWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar);
}
