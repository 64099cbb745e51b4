#include "content/ImageCompareWidget.h"

#include "content/ImageDiffSummary.h"
#include "content/ImageLabel.h"
#include "content/PixelGrid.h"
#include "core/Translate.h"
#include "imagediff/ImageFileCompare.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/SideFileDrops.h"
#include "kit/ToolBarButtons.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The per-channel difference the slider allows at most.
constexpr int kMaxTolerance = 50;
// How far one zoom in or out goes.
constexpr double kZoomStep = 1.2;

// The readout before any pixel is hovered, aligned like the filled one.
const char* const kNoPixelText = "X:  Y:   RGB:  A:";

QString imageInfoText(const QImage& image, const QString& path)
{
    if (image.isNull())
        return trText("(not loaded)");
    return QStringLiteral("%1x%2  %3")
        .arg(image.width())
        .arg(image.height())
        .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
}

QString pixelInfoText(const QImage& image, int x, int y)
{
    if (image.isNull() || !image.valid(x, y))
        return QStringLiteral("-");
    const QColor colour = image.pixelColor(x, y);
    return QStringLiteral("X:%1 Y:%2  RGB:%3,%4,%5  A:%6")
        .arg(x)
        .arg(y)
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QScrollArea* scrollAround(ImageLabel* view, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(view);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignCenter);
    return scroll;
}

QGroupBox* boxAround(const QString& title, QWidget* content, int margin, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    return box;
}

} // namespace

ImageCompareWidget::ImageCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
    connectViews();
    setAcceptDrops(true);
    frame.pathEdit(Side::Left)->setAcceptDrops(false);
    frame.pathEdit(Side::Right)->setAcceptDrops(false);
}

ImageCompareWidget::~ImageCompareWidget()
{
    disconnectDescendants(this);
}

void ImageCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    QToolBar* toolBar = frame.toolBar = new QToolBar(this);
    auto addButton = [this, toolBar](const QString& text, void (ImageCompareWidget::*slot)()) {
        QToolButton* button = makeUnderIconButton(text, false);
        toolBar->addWidget(button);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    compareButton = addButton(trText("Compare"), &ImageCompareWidget::onCompare);
    keepUnderIconButtonWidthFor(compareButton, {trText("Compare"), trText("Cancel")});
    toolBar->addSeparator();
    zoomInButton = addButton(trText("Zoom in"), &ImageCompareWidget::onZoomIn);
    zoomOutButton = addButton(trText("Zoom out"), &ImageCompareWidget::onZoomOut);
    fitButton = addButton(trText("Fit"), &ImageCompareWidget::onZoomFit);
    toolBar->addSeparator();
    QToolButton* swapButton = makeUnderIconButton(trText("Swap"), false);
    toolBar->addWidget(swapButton);
    frame.setSwapButton(swapButton);
    connect(&frame, &TwoSidedFrame::swapRequested, this, &ImageCompareWidget::onSwapSides);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    frame.pathEdits[Side::Left] = new QLineEdit(this);
    frame.pathEdit(Side::Left)->setPlaceholderText(trText("Left image path..."));
    QToolButton* browseLeftButton = frame.makeBrowseButton(Side::Left, this);
    frame.pathEdits[Side::Right] = new QLineEdit(this);
    frame.pathEdit(Side::Right)->setPlaceholderText(trText("Right image path..."));
    QToolButton* browseRightButton = frame.makeBrowseButton(Side::Right, this);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &ImageCompareWidget::browse);
    paths->addWidget(frame.pathEdit(Side::Left), 1);
    paths->addWidget(browseLeftButton);
    paths->addSpacing(16);
    paths->addWidget(frame.pathEdit(Side::Right), 1);
    paths->addWidget(browseRightButton);
    layout->addLayout(paths);

    auto* infos = new QHBoxLayout;
    leftInfoLabel = new QLabel(this);
    leftInfoLabel->setObjectName(QStringLiteral("leftInfoLabel"));
    rightInfoLabel = new QLabel(this);
    rightInfoLabel->setObjectName(QStringLiteral("rightInfoLabel"));
    infos->addWidget(leftInfoLabel, 1);
    infos->addWidget(rightInfoLabel, 1);
    layout->addLayout(infos);

    leftView = new ImageLabel;
    leftView->setObjectName(QStringLiteral("leftView"));
    rightView = new ImageLabel;
    rightView->setObjectName(QStringLiteral("rightView"));
    diffView = new ImageLabel;
    diffView->setObjectName(QStringLiteral("diffView"));
    // A changed pixel stays red however far the map is reduced, and the changed area is outlined.
    diffView->setKeptColour(kDiffDifferent);
    leftScroll = scrollAround(leftView, this);
    rightScroll = scrollAround(rightView, this);
    diffScroll = scrollAround(diffView, this);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    grid->addWidget(boxAround(trText("Left original"), leftScroll, 2, this), 0, 0);
    grid->addWidget(boxAround(trText("Right original"), rightScroll, 2, this), 0, 1);
    grid->addWidget(makeDetailPanel(), 1, 0);
    grid->addWidget(boxAround(trText("Diff map (red = different)"), diffScroll, 2, this), 1, 1);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);

    frame.statusLabel = statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(statusLabel);

    refreshTheme();
    setupUnderIconToolBar(frame.toolBar);
}

QWidget* ImageCompareWidget::makeDetailPanel()
{
    auto* box = new QGroupBox(trText("Pixel detail"), this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(trText("Tolerance:"), box));
    toleranceSlider = new QSlider(Qt::Horizontal, box);
    toleranceSlider->setObjectName(QStringLiteral("toleranceSlider"));
    toleranceSlider->setRange(0, kMaxTolerance);
    toleranceSlider->setValue(0);
    toleranceSlider->setToolTip(trText("The largest difference allowed in each colour channel. 6 to 8 evens out "
                                       "the colour drift of a JPEG saved again."));
    controls->addWidget(toleranceSlider, 1);
    toleranceValueLabel = new QLabel(QStringLiteral(" 0"), box);
    toleranceValueLabel->setObjectName(QStringLiteral("toleranceValueLabel"));
    toleranceValueLabel->setMinimumWidth(28);
    controls->addWidget(toleranceValueLabel);
    controls->addSpacing(8);
    oneToOneButton = new QPushButton(QStringLiteral("1:1"), box);
    oneToOneButton->setToolTip(trText("Fixed 16×16 px per grid cell"));
    fitGridButton = new QPushButton(trText("Fit"), box);
    fitGridButton->setToolTip(trText("Fit pixel grid to panel"));
    controls->addWidget(oneToOneButton);
    controls->addWidget(fitGridButton);
    layout->addLayout(controls);

    auto* grids = new QHBoxLayout;
    grids->setSpacing(4);
    leftGrid = new PixelGrid(trText("L"), box);
    leftGrid->setObjectName(QStringLiteral("leftGrid"));
    rightGrid = new PixelGrid(trText("R"), box);
    rightGrid->setObjectName(QStringLiteral("rightGrid"));
    grids->addWidget(leftGrid, 1);
    grids->addWidget(rightGrid, 1);
    layout->addLayout(grids, 1);

    auto* readouts = new QHBoxLayout;
    readouts->setSpacing(4);
    leftPixelLabel = new QLabel(QString::fromLatin1(kNoPixelText), box);
    leftPixelLabel->setObjectName(QStringLiteral("leftPixelLabel"));
    rightPixelLabel = new QLabel(QString::fromLatin1(kNoPixelText), box);
    rightPixelLabel->setObjectName(QStringLiteral("rightPixelLabel"));
    for (QLabel* readout : {leftPixelLabel, rightPixelLabel}) {
        readout->setStyleSheet(
            QStringLiteral("QLabel{font-family:Consolas,Courier New,monospace; padding:3px 4px;}"));
        readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readouts->addWidget(readout, 1);
    }
    layout->addLayout(readouts);
    return box;
}

void ImageCompareWidget::connectViews()
{
    connect(toleranceSlider, &QSlider::valueChanged, this, &ImageCompareWidget::onToleranceChanged);
    connect(oneToOneButton, &QPushButton::clicked, this, &ImageCompareWidget::onMagOneToOne);
    connect(fitGridButton, &QPushButton::clicked, this, &ImageCompareWidget::onMagFit);

    // A moved scroll bar moves the same bar of the other two views; the guard keeps the others'
    // changes from echoing back. The map's view is smaller than the pictures', so its bars run
    // longer: each bar goes to the same share of its own run, and all three views reach the
    // picture's edges together.
    const QList<QScrollArea*> areas{leftScroll, rightScroll, diffScroll};
    for (QScrollArea* from : areas) {
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            auto barOf = [orientation](QScrollArea* area) {
                return orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
            };
            connect(barOf(from), &QScrollBar::valueChanged, this, [this, areas, from, barOf](int value) {
                if (syncingScroll)
                    return;
                syncingScroll = true;
                const QScrollBar* moved = barOf(from);
                const int run = moved->maximum() - moved->minimum();
                const double share = run > 0 ? double(value - moved->minimum()) / run : 0.0;
                for (QScrollArea* to : areas) {
                    if (to == from)
                        continue;
                    QScrollBar* bar = barOf(to);
                    bar->setValue(bar->minimum() + int(std::lround(share * (bar->maximum() - bar->minimum()))));
                }
                syncingScroll = false;
            });
        }
    }

    const QList<ImageLabel*> views{leftView, rightView, diffView};
    for (ImageLabel* from : views) {
        connect(from, &ImageLabel::zoomChanged, this, [views, from](double factor) {
            for (ImageLabel* to : views) {
                if (to != from)
                    to->setZoom(factor);
            }
        });
        connect(from, &ImageLabel::hoveredImagePixel, this, &ImageCompareWidget::onPixelHovered);
    }
}

void ImageCompareWidget::refreshTheme()
{
    compareButton->setIcon(themedIcon(compareRun.isRunning() ? QStringLiteral("cancel.png")
                                                             : QStringLiteral("compare.png")));
    zoomInButton->setIcon(themedIcon(QStringLiteral("zoomin.png")));
    zoomOutButton->setIcon(themedIcon(QStringLiteral("zoomout.png")));
    fitButton->setIcon(themedIcon(QStringLiteral("fit.png")));
    frame.refreshIcons();
}

void ImageCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this,
                     side == Side::Left ? trText("Select left image") : trText("Select right image"),
                     trText("Images (*.png *.jpg *.jpeg *.bmp *.gif *.tiff *.webp);;All files (*)"));
}

void ImageCompareWidget::onCompare()
{
    if (compareRun.isRunning())
        cancelCompare();
    else
        startCompare();
}

void ImageCompareWidget::startCompare()
{
    const QString left = fieldText(frame.pathEdit(Side::Left));
    const QString right = fieldText(frame.pathEdit(Side::Right));
    if (left.isEmpty() || right.isEmpty())
        return;
    mapRun.cancel();
    // The views and the map let go of the earlier pictures first, so that a large pair is never
    // held twice while the next one decodes.
    leftImage = rightImage = diffImage = QImage();
    shownDiff = ImageDiff();
    showPictures();
    cancelRequested = false;
    setRunning(true);
    statusLabel->setText(trText("Comparing images..."));
    compareRun.startWithProgress(
        this,
        [left, right, tolerance = tolerance](const CancelFlag& cancel, RunProgress& progress) {
            return compareImageFiles(left, right, tolerance, &cancel, &progress);
        },
        [this, left, right](ImageFileComparison comparison) { showComparison(left, right, std::move(comparison)); },
        [this](int percent) {
            if (!cancelRequested)
                statusLabel->setText(trText("Comparing images... %1%").arg(percent));
        });
}

// Loading sees the flag at its next read and the map at its next row; the run then ends through
// its own outcome.
void ImageCompareWidget::cancelCompare()
{
    compareRun.requestCancel();
    cancelRequested = true;
    statusLabel->setText(trText("Cancelling..."));
}

void ImageCompareWidget::setRunning(bool running)
{
    compareButton->setText(running ? trText("Cancel") : trText("Compare"));
    styleUnderIconButton(compareButton);
    refreshTheme();
    setupUnderIconToolBar(frame.toolBar);
}

void ImageCompareWidget::showComparison(const QString& left, const QString& right, ImageFileComparison comparison)
{
    setRunning(false);
    if (comparison.cancelled) {
        updateInfoLabels();
        statusLabel->setText(trText("Compare cancelled"));
        return;
    }
    leftImage = comparison.left;
    rightImage = comparison.right;
    showPictures();
    if (leftImage.isNull() || rightImage.isNull()) {
        statusLabel->setText(trText("Cannot load image"));
        return;
    }
    onZoomFit();
    // The slider may have moved while the pair loaded.
    if (comparison.tolerance == tolerance) {
        showDiff(std::move(comparison.diff));
    } else {
        // The run's map is of no use but its memory is: the map for the slider's value goes there.
        diffImage = std::move(comparison.diff.map);
        remap();
    }
    emit tabTitleChanged(QStringLiteral("%1 <-> %2").arg(QFileInfo(left).fileName(), QFileInfo(right).fileName()));
    emit comparisonFinished(left, right);
}

void ImageCompareWidget::showPictures()
{
    leftView->setImage(leftImage);
    leftView->rescale();
    rightView->setImage(rightImage);
    rightView->rescale();
    diffView->setImage(diffImage);
    diffView->setMarkedArea(shownDiff.changedArea);
    diffView->rescale();
    leftGrid->setImage(&leftImage);
    rightGrid->setImage(&rightImage);
    updateInfoLabels();
}

void ImageCompareWidget::remap()
{
    if (leftImage.isNull() || rightImage.isNull())
        return;
    // The new map is written over the memory of the one shown, which the view lets go of while it
    // keeps painting what it showed: two maps of a large pair at once would pass twice what the
    // pictures hold. The holder lets the run hand that memory on without another reference to it.
    diffView->releaseImageKeepingView();
    auto reuse = std::make_shared<QImage>(std::move(diffImage));
    mapRun.start(
        this,
        [left = leftImage, right = rightImage, tolerance = tolerance, reuse](const CancelFlag& cancel) {
            return computeImageDiff(left, right, tolerance, std::move(*reuse), &cancel);
        },
        [this](const ImageDiff& diff) {
            showDiff(diff);
            const QPoint hovered = leftGrid->hoveredPixel();
            onPixelHovered(hovered.x(), hovered.y());
        });
}

void ImageCompareWidget::showDiff(ImageDiff diff)
{
    diffImage = std::move(diff.map);
    diffView->setImage(diffImage);
    diffView->setMarkedArea(diff.changedArea);
    diffView->rescale();
    shownDiff = std::move(diff);
    statusLabel->setText(imageDiffSummary(shownDiff, leftImage.size(), rightImage.size(), tolerance));
}

void ImageCompareWidget::updateInfoLabels()
{
    leftInfoLabel->setText(trText("Left: %1").arg(imageInfoText(leftImage, frame.pathEdit(Side::Left)->text())));
    rightInfoLabel->setText(trText("Right: %1").arg(imageInfoText(rightImage, frame.pathEdit(Side::Right)->text())));
}

void ImageCompareWidget::onSwapSides()
{
    frame.swapPaths();
    if (compareRun.isRunning()) {
        // The run loads the paths as they were; it starts over with them swapped.
        startCompare();
        return;
    }
    std::swap(leftImage, rightImage);
    showPictures();
    remap();
}

void ImageCompareWidget::onZoomIn()
{
    leftView->setZoom(leftView->zoom() * kZoomStep);
}

void ImageCompareWidget::onZoomOut()
{
    leftView->setZoom(leftView->zoom() / kZoomStep);
}

void ImageCompareWidget::onZoomFit()
{
    if (leftImage.isNull())
        return;
    // The whole picture in every view, the smaller map's included, so that none of them scrolls.
    QSize available = leftScroll->viewport()->size();
    for (const QScrollArea* area : {rightScroll, diffScroll})
        available = available.boundedTo(area->viewport()->size());
    available -= QSize(4, 4);
    const QSize picture = leftImage.size().expandedTo(rightImage.size());
    const double factor = std::min(double(available.width()) / std::max(1, picture.width()),
                                   double(available.height()) / std::max(1, picture.height()));
    if (factor > 0)
        leftView->setZoom(factor);
}

void ImageCompareWidget::onToleranceChanged(int value)
{
    tolerance = value;
    toleranceValueLabel->setText(QStringLiteral("%1 ").arg(value));
    if (!compareRun.isRunning())
        remap();
}

void ImageCompareWidget::onPixelHovered(int x, int y)
{
    for (PixelGrid* grid : {leftGrid, rightGrid})
        grid->setHoveredPixel(x, y);
    if (x >= 0 && y >= 0) {
        leftPixelLabel->setText(pixelInfoText(leftImage, x, y));
        rightPixelLabel->setText(pixelInfoText(rightImage, x, y));
    } else {
        leftPixelLabel->setText(QString::fromLatin1(kNoPixelText));
        rightPixelLabel->setText(QString::fromLatin1(kNoPixelText));
    }
}

void ImageCompareWidget::setCellMode(int mode)
{
    for (PixelGrid* grid : {leftGrid, rightGrid})
        grid->setCellMode(mode);
}

void ImageCompareWidget::onMagOneToOne()
{
    setCellMode(1);
}

void ImageCompareWidget::onMagFit()
{
    setCellMode(0);
}

void ImageCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImageCompareWidget::dropEvent(QDropEvent* event)
{
    dropFilesOnSides(event, this, frame.pathEdit(Side::Left), frame.pathEdit(Side::Right));
}

void ImageCompareWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar);
}
