#include "content/ImageLabel.h"

#include "imagediff/ImageReduce.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr double kZoomEpsilon = 0.000001;
constexpr double kWheelZoomIn = 1.1;
constexpr double kWheelZoomOut = 0.9;
// The outline of the marked area is never drawn smaller than this, so that a change of a few
// pixels stays findable in an overview of a large picture.
constexpr int kMinMarkedSide = 14;
// Yellow stands out on the map's black and greys and on its red.
const QColor kMarkedAreaColour(255, 212, 0);

// The columns (or rows) [begin, end) of a picture `extent` long that hold [from, to), widened by
// one block of 2^level on each side for the filter and out to whole blocks, the last block taking
// the remainder as a reduction of the whole picture does: a part reduced on its own then matches
// that reduction.
std::pair<int, int> blockSpan(double from, double to, int extent, int level)
{
    const int blocks = std::max(1, extent >> level);
    const int first = std::clamp(int(std::floor(from)) / (1 << level) - 1, 0, blocks - 1);
    const int last = std::min(blocks, (int(std::ceil(to)) - 1) / (1 << level) + 2);
    return {first << level, last >= blocks ? extent : last << level};
}

// The pixels of `area` of the image as an image, without a copy where the rows can be pointed at:
// valid only while the image keeps its memory.
QImage windowOf(const QImage& image, const QRect& area)
{
    if (image.depth() % 8 != 0)
        return image.copy(area);
    QImage window(image.constScanLine(area.top()) + qsizetype(area.left()) * image.depth() / 8, area.width(),
                  area.height(), image.bytesPerLine(), image.format());
    window.setColorTable(image.colorTable());
    return window;
}

// Paints `source`, which fills `target` on screen, where it meets `clip`.
void paintScaled(QPainter& painter, const QImage& source, const QRectF& target, const QRect& clip)
{
    const QRectF painted = QRectF(clip) & target;
    if (painted.isEmpty())
        return;
    const double sx = double(source.width()) / target.width();
    const double sy = double(source.height()) / target.height();
    const QRectF wanted((painted.left() - target.left()) * sx, (painted.top() - target.top()) * sy,
                        painted.width() * sx, painted.height() * sy);
    // The painter is handed only the source pixels under the painted area, one more on each side
    // for the filter: its fixed-point arithmetic would overflow on coordinates of a huge target.
    const auto [left, right] = blockSpan(wanted.left(), wanted.right(), source.width(), 0);
    const auto [top, bottom] = blockSpan(wanted.top(), wanted.bottom(), source.height(), 0);
    const QRect window(QPoint(left, top), QPoint(right - 1, bottom - 1));
    painter.drawImage(painted, windowOf(source, window), wanted.translated(-left, -top));
}

} // namespace

ImageLabel::ImageLabel()
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    setMinimumSize(120, 80);
}

ImageLabel::~ImageLabel() = default;

void ImageLabel::setZoom(double factor)
{
    const double clamped = std::clamp(factor, kMinZoom, kMaxZoom);
    if (std::abs(clamped - zoomFactor) < kZoomEpsilon)
        return;
    zoomFactor = clamped;
    relayout();
    emit zoomChanged(zoomFactor);
}

void ImageLabel::rescale()
{
    standIn = QImage();
    standInArea = QRect();
    standInPictureSize = QSize();
    relayout();
}

QSize ImageLabel::pictureSize() const
{
    return shownImage.isNull() ? standInPictureSize : shownImage.size();
}

void ImageLabel::relayout()
{
    const QSize picture = pictureSize();
    if (picture.isEmpty()) {
        clear();
        shownSize = QSize();
        reduced = QImage();
        reduceRun.cancel();
        resize(0, 0); // held at the minimum size
    } else {
        shownSize = QSize(std::max(1, int(picture.width() * zoomFactor)),
                          std::max(1, int(picture.height() * zoomFactor)));
        if (reducedFrom != shownImage.cacheKey()) {
            reduced = QImage(); // of an earlier image
            reduceRun.cancel();
        }
        resize(shownSize);
    }
    update();
}

void ImageLabel::releaseImageKeepingView()
{
    if (shownImage.isNull())
        return;
    const int level = reductionLevel();
    const bool ofThisImage = !reduced.isNull() && reducedFrom == shownImage.cacheKey();
    const QRect visible = visibleRegion().boundingRect() & shownRect();
    standIn = QImage();
    standInArea = shownImage.rect();
    standInLevel = 0;
    if (level >= kWholeReductionLevel) {
        // Whatever reduced copy of this image is there, at this zoom's level or not yet.
        if (ofThisImage)
            standIn = reduced;
    } else if (!visible.isEmpty()) {
        std::tie(standIn, standInArea) = reducedPart(visible, level);
        standInLevel = level;
        // At full size the part would still point into the image let go of.
        if (level == 0)
            standIn = standIn.copy();
    }
    standInPictureSize = shownImage.size();
    shownImage = QImage();
    reduced = QImage();
    reduceRun.cancel();
    update();
}

QRect ImageLabel::shownRect() const
{
    if (shownSize.isEmpty())
        return QRect();
    const int x = std::max(0, (width() - shownSize.width()) / 2);
    const int y = std::max(0, (height() - shownSize.height()) / 2);
    return QRect(QPoint(x, y), shownSize);
}

int ImageLabel::reductionLevel() const
{
    int level = 0;
    while (level < 16 && zoomFactor <= std::ldexp(1.0, -(level + 1)))
        ++level;
    return level;
}

const QImage* ImageLabel::paintSource()
{
    const int level = reductionLevel();
    if (level < kWholeReductionLevel) {
        reduced = QImage();
        reduceRun.cancel();
        return &shownImage;
    }
    const bool ofThisImage = !reduced.isNull() && reducedFrom == shownImage.cacheKey();
    if (ofThisImage && reducedLevel == level)
        return &reduced;
    if (qint64(shownImage.width()) * shownImage.height() <= kReduceInPlacePixels) {
        reduced = reducedByPowerOfTwo(shownImage, level, colourKept);
        reducedLevel = level;
        reducedFrom = shownImage.cacheKey();
        return &reduced;
    }
    if (!reduceRun.isRunning() || pendingLevel != level)
        startReduction(level);
    return ofThisImage ? &reduced : nullptr;
}

std::pair<QImage, QRect> ImageLabel::reducedPart(const QRect& onLabel, int level) const
{
    const QRect shown = shownRect();
    const double sx = double(shown.width()) / shownImage.width();
    const double sy = double(shown.height()) / shownImage.height();
    const auto [left, right] = blockSpan((onLabel.left() - shown.left()) / sx,
                                         (onLabel.right() + 1 - shown.left()) / sx, shownImage.width(), level);
    const auto [top, bottom] = blockSpan((onLabel.top() - shown.top()) / sy,
                                         (onLabel.bottom() + 1 - shown.top()) / sy, shownImage.height(), level);
    const QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
    const QImage window = windowOf(shownImage, area);
    return {level == 0 ? window : reducedByPowerOfTwo(window, level, colourKept), area};
}

QRectF ImageLabel::onScreen(const QRect& area, int level) const
{
    // The blocks of the reduction spread evenly over the picture shown, the last one's remainder
    // with them, as a reduced copy of the whole picture is painted: parts reduced and painted on
    // their own then meet without a seam.
    const auto span = [level](int from, int to, int extent, int shownFrom, int shownExtent) {
        const int blocks = std::max(1, extent >> level);
        const double step = double(shownExtent) / blocks;
        const int first = from >> level;
        const int last = to >= extent ? blocks : to >> level;
        return std::pair<double, double>(shownFrom + first * step, (last - first) * step);
    };
    const QRect shown = shownRect();
    const QSize picture = pictureSize();
    const auto [x, width] = span(area.left(), area.right() + 1, picture.width(), shown.left(), shown.width());
    const auto [y, height] = span(area.top(), area.bottom() + 1, picture.height(), shown.top(), shown.height());
    return QRectF(x, y, width, height);
}

void ImageLabel::startReduction(int level)
{
    pendingLevel = level;
    const qint64 key = shownImage.cacheKey();
    reduceRun.start(
        this, [source = shownImage, level, mark = colourKept](const CancelFlag& cancel) {
            return reducedByPowerOfTwo(source, level, mark, &cancel);
        },
        [this, level, key](const QImage& result) {
            if (key != shownImage.cacheKey())
                return;
            reduced = result;
            reducedLevel = level;
            reducedFrom = key;
            update();
            emit reductionReady();
        });
}

void ImageLabel::paintEvent(QPaintEvent* event)
{
    // The label has neither text nor pixmap, so the base class would draw nothing.
    const QRect shown = shownRect();
    const QRect painted = event->rect() & shown;
    if (painted.isEmpty())
        return;
    QImage part;
    QRect area;
    int partLevel = 0;
    if (shownImage.isNull()) {
        part = standIn;
        area = standInArea;
        partLevel = standInLevel;
    } else if (const int level = reductionLevel(); level > 0 && level < kWholeReductionLevel) {
        reduced = QImage();
        reduceRun.cancel();
        std::tie(part, area) = reducedPart(painted, level);
        partLevel = level;
    } else if (const QImage* source = paintSource()) {
        part = *source;
        area = shownImage.rect();
    }
    if (part.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintScaled(painter, part, onScreen(area, partLevel), painted);
    paintMarkedArea(painter, shown);
}

void ImageLabel::paintMarkedArea(QPainter& painter, const QRect& shown)
{
    if (areaMarked.isNull() || zoomFactor >= 1.0)
        return;
    QRectF area(shown.left() + areaMarked.left() * zoomFactor, shown.top() + areaMarked.top() * zoomFactor,
                areaMarked.width() * zoomFactor, areaMarked.height() * zoomFactor);
    const QPointF centre = area.center();
    area.setWidth(std::max(area.width(), double(kMinMarkedSide)));
    area.setHeight(std::max(area.height(), double(kMinMarkedSide)));
    area.moveCenter(centre);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kMarkedAreaColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(-1, -1, 1, 1));
}

void ImageLabel::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QLabel::wheelEvent(event);
        return;
    }
    setZoom(zoomFactor * (event->angleDelta().y() > 0 ? kWheelZoomIn : kWheelZoomOut));
    event->accept();
}

void ImageLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!shownImage.isNull() && zoomFactor > 0) {
        // Measured from the image's corner, so that a small image centred in the label maps too.
        const QPointF at = (event->position() - shownRect().topLeft()) / zoomFactor;
        const bool inside =
            at.x() >= 0 && at.y() >= 0 && at.x() < shownImage.width() && at.y() < shownImage.height();
        if (inside)
            emit hoveredImagePixel(int(at.x()), int(at.y()));
        else
            emit hoveredImagePixel(-1, -1);
    }
    QLabel::mouseMoveEvent(event);
}

void ImageLabel::leaveEvent(QEvent* event)
{
    emit hoveredImagePixel(-1, -1);
    QLabel::leaveEvent(event);
}
