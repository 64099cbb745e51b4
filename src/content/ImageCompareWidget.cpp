/*
 * Builds the page that compares two pictures and shows what a controller reports about them. The
 * path fields feed the controller's run, and its signals come back to the page: changed pictures
 * refill the views, the pixel grids and the info labels, a changed map only the map view. Zoom,
 * scroll position and hovered pixel are kept in step across both pictures and the map, so an
 * action on one view reaches the others. The widgets must exist before any signal is connected,
 * and the controller owns the images that the grids point to.
 */
#include "content/ImageCompareWidget.h"

#include "content/ImageLabel.h"
#include "content/PixelGrid.h"
#include "core/Translate.h"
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

namespace {

// The per-channel difference the slider allows at most.
constexpr int kMaxTolerance = 50;
// How far one zoom in or out goes.
constexpr double kZoomStep = 1.2;

// The readout before any pixel is hovered, aligned like the filled one.
const char* const kNoPixelText = "X:  Y:   RGB:  A:";

// A picture of 640 by 480 with 3 frames reads "640x480  name.gif  (3 frames)"; a single frame is
// not mentioned.
QString imageInfoText(const QImage& image, const QString& path, int frames)
{
    if (image.isNull())
        return trText("(not loaded)");
    QString text = QStringLiteral("%1x%2  %3")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
    // The count is filled in before the text is appended, so a file name that contains "%1" is
    // left as it is.
    if (frames > 1)
        text += trText("  (%1 frames)").arg(frames);
    return text;
}

// The values as the picture holds them: 0 to 65535 for one of 16 bits a channel, so that a
// difference the map marks there shows in the readout too.
QString pixelInfoText(const QImage& image, int x, int y)
{
    // The two pictures may differ in size, so a pixel hovered in one can lie outside the other,
    // which then shows "-".
    if (image.isNull() || !image.valid(x, y))
        return QStringLiteral("-");
    const QColor colour = image.pixelColor(x, y);
    // Only the first two places are filled here; %3 to %6 stay open for whichever channel depth
    // applies below.
    const QString text = QStringLiteral("X:%1 Y:%2  RGB:%3,%4,%5  A:%6").arg(x).arg(y);
    // depth() counts the bits of a whole pixel: four channels of 8 bits make 32, four of 16 bits
    // make 64.
    if (image.depth() > 32) {
        const QRgba64 deep = colour.rgba64();
        return text.arg(deep.red()).arg(deep.green()).arg(deep.blue()).arg(deep.alpha());
    }
    return text.arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

// setWidget takes ownership of the view, which is why setupUI creates the views without a parent.
// The view is not resizable by the area: it keeps the size its zoom gives it, and the bars appear
// once that exceeds the viewport.
QScrollArea* scrollAround(ImageLabel* view, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(view);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignCenter);
    return scroll;
}

// Adding content to the box's layout makes it a child of the box, whatever parent it was created
// with.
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
    // The order matters: connectViews uses the widgets that setupUI creates, and connectController
    // passes statusLabel as a receiver.
    setupUI();
    connectViews();
    connectController();
    setAcceptDrops(true);
    // An edit that accepted drops would take them itself; refused there, they go on to this
    // widget's dragEnterEvent and dropEvent.
    for (const Side side : kBothSides)
        frame.pathEdit(side)->setAcceptDrops(false);
}

ImageCompareWidget::~ImageCompareWidget()
{
    // Done here while the members still exist. The child widgets are deleted later, by the QWidget
    // base, and a signal sent then would run handlers on members already destroyed.
    disconnectDescendants(this);
}

void ImageCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    QToolBar* toolBar = new QToolBar(this);
    frame.setToolBar(toolBar);
    // For buttons whose click goes straight to a method of this class; the slots take no argument,
    // so the checked flag of clicked is dropped.
    auto addButton = [this, toolBar](const QString& text, void (ImageCompareWidget::*slot)()) {
        QToolButton* button = makeUnderIconButton(text, false);
        toolBar->addWidget(button);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    compareButton = addButton(trText("Compare"), &ImageCompareWidget::onCompare);
    // setRunning switches the caption between these two texts, so a new caption there belongs in
    // this list too.
    keepUnderIconButtonWidthFor(compareButton, {trText("Compare"), trText("Cancel")});
    toolBar->addSeparator();
    zoomInButton = addButton(trText("Zoom in"), &ImageCompareWidget::onZoomIn);
    zoomOutButton = addButton(trText("Zoom out"), &ImageCompareWidget::onZoomOut);
    fitButton = addButton(trText("Fit"), &ImageCompareWidget::onZoomFit);
    toolBar->addSeparator();
    // Not made with addButton: the swap request arrives through the frame's swapRequested signal,
    // so a direct connection as well would swap twice.
    QToolButton* swapButton = makeUnderIconButton(trText("Swap"), false);
    toolBar->addWidget(swapButton);
    frame.setSwapButton(swapButton);
    connect(&frame, &TwoSidedFrame::swapRequested, this, &ImageCompareWidget::onSwapSides);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    frame.setPathEdit(Side::Left, new QLineEdit(this));
    frame.pathEdit(Side::Left)->setPlaceholderText(trText("Left image path..."));
    QToolButton* browseLeftButton = frame.makeBrowseButton(Side::Left, this);
    frame.setPathEdit(Side::Right, new QLineEdit(this));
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
    for (const Side side : kBothSides) {
        infoLabels[side] = new QLabel(this);
        infoLabels[side]->setObjectName(side == Side::Left ? QStringLiteral("leftInfoLabel")
                                                           : QStringLiteral("rightInfoLabel"));
        infos->addWidget(infoLabels[side], 1);
    }
    layout->addLayout(infos);

    for (const Side side : kBothSides) {
        views[side] = new ImageLabel;
        views[side]->setObjectName(side == Side::Left ? QStringLiteral("leftView") : QStringLiteral("rightView"));
        scrolls[side] = scrollAround(views[side], this);
    }
    diffView = new ImageLabel;
    diffView->setObjectName(QStringLiteral("diffView"));
    // A changed pixel stays red however far the map is reduced, and the changed area is outlined.
    diffView->setKeptColour(kDiffDifferent);
    diffScroll = scrollAround(diffView, this);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    grid->addWidget(boxAround(trText("Left original"), scrolls[Side::Left], 2, this), 0, 0);
    grid->addWidget(boxAround(trText("Right original"), scrolls[Side::Right], 2, this), 0, 1);
    grid->addWidget(makeDetailPanel(), 1, 0);
    grid->addWidget(boxAround(trText("Diff map (red = different)"), diffScroll, 2, this), 1, 1);
    // With 3 to 2 the pictures get the larger share of the height and the map the smaller one,
    // which the scroll coupling and onZoomFit take into account.
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);

    statusLabel = new QLabel(this);
    frame.setStatusLabel(statusLabel);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(statusLabel);

    // Sets icons on the compare, zoom and fit buttons, so it can't run before they are created.
    refreshTheme();
    setupUnderIconToolBar(frame.toolBar());
    keepUnderIconToolBarFitted(frame.toolBar(), this);
}

// Creates the slider, buttons and grids without connecting them; connectViews does that
// afterwards, so setting the start values here does not reach the controller.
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
    // The steps are 8-bit ones. 65535 is 255 times 257, so a tolerance of 6 stands for 1542 in a
    // picture of 16 bits a channel.
    toleranceSlider->setRange(0, kMaxTolerance);
    toleranceSlider->setValue(0);
    toleranceSlider->setToolTip(trText("The largest difference allowed in each colour channel, in 8-bit steps (0 to "
                                       "255). Images of 16 bits a channel are compared at that depth, one step "
                                       "being 257 of theirs, so at 0 any difference counts. 6 to 8 evens out the "
                                       "colour drift of a JPEG saved again."));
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

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(4);
    grids[Side::Left] = new PixelGrid(trText("L"), box);
    grids[Side::Left]->setObjectName(QStringLiteral("leftGrid"));
    grids[Side::Right] = new PixelGrid(trText("R"), box);
    grids[Side::Right]->setObjectName(QStringLiteral("rightGrid"));
    for (PixelGrid* grid : grids)
        gridRow->addWidget(grid, 1);
    layout->addLayout(gridRow, 1);

    auto* readouts = new QHBoxLayout;
    readouts->setSpacing(4);
    for (const Side side : kBothSides) {
        // The label is kept in pixelLabels as well, because onPixelHovered rewrites its text with
        // each hovered pixel.
        QLabel* readout = pixelLabels[side] = new QLabel(QString::fromLatin1(kNoPixelText), box);
        readout->setObjectName(side == Side::Left ? QStringLiteral("leftPixelLabel")
                                                  : QStringLiteral("rightPixelLabel"));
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
    const QList<QScrollArea*> areas{scrolls[Side::Left], scrolls[Side::Right], diffScroll};
    for (QScrollArea* from : areas) {
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            auto barOf = [orientation](QScrollArea* area) {
                return orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
            };
            // areas, from and barOf are captured by value: the handler runs long after this
            // method's locals are gone.
            connect(barOf(from), &QScrollBar::valueChanged, this, [this, areas, from, barOf](int value) {
                if (syncingScroll)
                    return;
                syncingScroll = true;
                const QScrollBar* moved = barOf(from);
                const int run = moved->maximum() - moved->minimum();
                // A bar at 50 of a run of 200 gives 0.25, which puts a bar with a run of 400 at
                // 100. A picture that fits has a run of 0, and its share is taken as 0 instead of
                // dividing by it.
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

    // Zooming any one view is enough to zoom all three, which the zoom methods below rely on.
    // There is no guard flag as for the bars, so this depends on setZoom not emitting zoomChanged
    // again for a factor already set.
    const QList<ImageLabel*> zoomed{views[Side::Left], views[Side::Right], diffView};
    for (ImageLabel* from : zoomed) {
        connect(from, &ImageLabel::zoomChanged, this, [zoomed, from](double factor) {
            for (ImageLabel* to : zoomed) {
                if (to != from)
                    to->setZoom(factor);
            }
        });
        // The map is connected as well, so hovering a red pixel there shows the original values of
        // both sides.
        connect(from, &ImageLabel::hoveredImagePixel, this, &ImageCompareWidget::onPixelHovered);
    }
}

void ImageCompareWidget::refreshTheme()
{
    // The icon depends on the run state as well as on the theme, so setRunning calls this method
    // too.
    compareButton->setIcon(themedIcon(controller.isRunning() ? QStringLiteral("cancel.png")
                                                             : QStringLiteral("compare.png")));
    zoomInButton->setIcon(themedIcon(QStringLiteral("zoomin.png")));
    zoomOutButton->setIcon(themedIcon(QStringLiteral("zoomout.png")));
    fitButton->setIcon(themedIcon(QStringLiteral("fit.png")));
    frame.refreshIcons();
}

// Serves both browse buttons; side decides which field is filled and which title the dialog has.
void ImageCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this,
                     side == Side::Left ? trText("Select left image") : trText("Select right image"),
                     trText("Images (*.png *.jpg *.jpeg *.bmp *.gif *.tiff *.webp);;All files (*)"));
}

void ImageCompareWidget::connectController()
{
    connect(&controller, &ImageCompareController::statusChanged, statusLabel, &QLabel::setText);
    // The button's look follows the controller's signals, not the click, so it also changes back
    // when a run ends by itself.
    connect(&controller, &ImageCompareController::runStarted, this, [this]() { setRunning(true); });
    connect(&controller, &ImageCompareController::runEnded, this, [this]() { setRunning(false); });
    connect(&controller, &ImageCompareController::picturesChanged, this, &ImageCompareWidget::showPictures);
    // The pictures are the same as before, so only the labels are renewed and the views are not
    // given their images again.
    connect(&controller, &ImageCompareController::picturesKept, this, &ImageCompareWidget::updateInfoLabels);
    connect(&controller, &ImageCompareController::pairLoaded, this, &ImageCompareWidget::onZoomFit);
    // The map view gives up its image as soon as the controller announces this; it gets one again
    // through showDiff.
    connect(&controller, &ImageCompareController::diffReleasing, this,
            [this]() { diffView->releaseImageKeepingView(); });
    connect(&controller, &ImageCompareController::diffChanged, this, &ImageCompareWidget::showDiff);
    // Repeats the last hover, so that grids and readouts are renewed without a mouse move. Either
    // grid would do, as onPixelHovered gives both the same pixel.
    connect(&controller, &ImageCompareController::remapped, this, [this]() {
        const QPoint hovered = grids[Side::Left]->hoveredPixel();
        onPixelHovered(hovered.x(), hovered.y());
    });
    connect(&controller, &ImageCompareController::titleChanged, this, &ImageCompareWidget::tabTitleChanged);
    connect(&controller, &ImageCompareController::comparisonFinished, this,
            &ImageCompareWidget::comparisonFinished);
}

PerSide<QString> ImageCompareWidget::paths() const
{
    return {{fieldText(frame.pathEdit(Side::Left)), fieldText(frame.pathEdit(Side::Right))}};
}

void ImageCompareWidget::onCompare()
{
    // One button starts and cancels, so the effect of a call depends on whether a run is in
    // progress.
    if (controller.isRunning())
        controller.requestCancel();
    else
        controller.run(paths());
}

void ImageCompareWidget::setRunning(bool running)
{
    compareButton->setText(running ? trText("Cancel") : trText("Compare"));
    styleUnderIconButton(compareButton);
    // refreshTheme asks the controller for the icon instead of using running, so isRunning() must
    // already have its new value when runStarted or runEnded is emitted.
    refreshTheme();
    setupUnderIconToolBar(frame.toolBar());
}

void ImageCompareWidget::showPictures()
{
    for (const Side side : kBothSides) {
        views[side]->setImage(controller.image(side));
        views[side]->rescale();
    }
    showDiff();
    // The grids receive the address of the controller's own image, not a copy, so that image has
    // to outlive their use of it. The address is handed over again whenever the pictures change.
    for (const Side side : kBothSides)
        grids[side]->setImage(&controller.image(side));
    updateInfoLabels();
}

// Called for a new map alone and, from showPictures, together with new pictures. Image and marked
// area are both set before rescale, so the view is scaled with the two belonging together.
void ImageCompareWidget::showDiff()
{
    diffView->setImage(controller.diffImage());
    diffView->setMarkedArea(controller.shownDiff().changedArea);
    diffView->rescale();
}

// Size and frame count come from the controller, the file name from the path field.
void ImageCompareWidget::updateInfoLabels()
{
    auto info = [this](Side side) {
        return imageInfoText(controller.image(side), frame.pathEdit(side)->text(), controller.facts().images[side]);
    };
    infoLabels[Side::Left]->setText(trText("Left: %1").arg(info(Side::Left)));
    infoLabels[Side::Right]->setText(trText("Right: %1").arg(info(Side::Right)));
}

void ImageCompareWidget::onSwapSides()
{
    // The fields are swapped first: paths() reads them for the controller, and updateInfoLabels
    // takes the file names from them.
    frame.swapPaths();
    controller.swapSides(paths());
}

void ImageCompareWidget::onZoomIn()
{
    // Only the left view is set; its zoomChanged signal carries the factor to the right view and
    // the map. Steps multiply, so two of them lead from 1.0 to 1.44, and zooming out divides by
    // the same amount.
    views[Side::Left]->setZoom(views[Side::Left]->zoom() * kZoomStep);
}

void ImageCompareWidget::onZoomOut()
{
    views[Side::Left]->setZoom(views[Side::Left]->zoom() / kZoomStep);
}

void ImageCompareWidget::onZoomFit()
{
    const QImage& left = controller.image(Side::Left);
    if (left.isNull())
        return;
    // The whole picture in every view, the smaller map's included, so that none of them scrolls.
    QSize available = scrolls[Side::Left]->viewport()->size();
    // boundedTo keeps the smaller width and the smaller height separately, so the result fits into
    // each of the three viewports.
    for (const QScrollArea* area : {scrolls[Side::Right], diffScroll})
        available = available.boundedTo(area->viewport()->size());
    available -= QSize(4, 4);
    // The larger width and the larger height of the pair, which may come from different pictures.
    // A right picture that is not loaded has size 0 by 0 and leaves the left one to decide.
    const QSize picture = left.size().expandedTo(controller.image(Side::Right).size());
    // With 400 by 300 available and pictures of 800 by 400 and 600 by 1000, the size to fit is 800
    // by 1000; the ratios are 0.5 and 0.3, and the smaller one lets both directions fit.
    const double factor = std::min(double(available.width()) / std::max(1, picture.width()),
                                   double(available.height()) / std::max(1, picture.height()));
    // A viewport of 4 pixels or less leaves nothing, or less than nothing, after the margin; the
    // zoom then stays as it was.
    if (factor > 0)
        views[Side::Left]->setZoom(factor);
}

// Sliders track by default, so this runs at each new value during a drag and not just on release.
void ImageCompareWidget::onToleranceChanged(int value)
{
    toleranceValueLabel->setText(QStringLiteral("%1 ").arg(value));
    controller.setTolerance(value);
}

// Negative coordinates mean that no pixel is hovered and bring back the empty readout. The grids
// get the coordinates in either case, so they follow the pointer out of the picture too.
void ImageCompareWidget::onPixelHovered(int x, int y)
{
    for (const Side side : kBothSides) {
        grids[side]->setHoveredPixel(x, y);
        pixelLabels[side]->setText(x >= 0 && y >= 0 ? pixelInfoText(controller.image(side), x, y)
                                                    : QString::fromLatin1(kNoPixelText));
    }
}

// Both grids change together, so that their cells stay comparable side by side.
void ImageCompareWidget::setCellMode(PixelGrid::CellMode mode)
{
    for (PixelGrid* grid : grids)
        grid->setCellMode(mode);
}

void ImageCompareWidget::onMagOneToOne()
{
    setCellMode(PixelGrid::CellMode::Fixed);
}

void ImageCompareWidget::onMagFit()
{
    setCellMode(PixelGrid::CellMode::Fit);
}

// Qt delivers a drop only after the drag was accepted, so a drag without an existing regular file
// never reaches dropEvent.
void ImageCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImageCompareWidget::dropEvent(QDropEvent* event)
{
    dropFilesOnSides(event, this, frame.pathEdit(Side::Left), frame.pathEdit(Side::Right));
}

// This repeats on every show, and setRunning repeats it as well, so setting up the tool bar must
// tolerate being done more than once.
void ImageCompareWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar());
}
