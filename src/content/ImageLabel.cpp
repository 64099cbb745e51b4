#include "content/ImageLabel.h"

#include "imagediff/ImageReduce.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZoomEpsilon = 0.000001;
constexpr double kWheelZoomIn = 1.1;
constexpr double kWheelZoomOut = 0.9;
// The outline of the marked area is never drawn smaller than this, so that a change of a few
// pixels stays findable in an overview of a large picture.
constexpr int kMinMarkedSide = 14;
// Yellow stands out on the map's black and greys and on its red.
const QColor kMarkedAreaColour(255, 212, 0);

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
    if (std::abs(clamped - zoom) < kZoomEpsilon)
        return;
    zoom = clamped;
    relayout();
    emit zoomChanged(zoom);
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
    return image.isNull() ? standInPictureSize : image.size();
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
        shownSize = QSize(std::max(1, int(picture.width() * zoom)), std::max(1, int(picture.height() * zoom)));
        if (reducedFrom != image.cacheKey()) {
            reduced = QImage(); // of an earlier image
            reduceRun.cancel();
        }
        resize(shownSize);
    }
    update();
}

void ImageLabel::releaseImageKeepingView()
{
    if (image.isNull())
        return;
    standInPictureSize = image.size();
    standInArea = image.rect();
    if (reductionLevel() > 0) {
        // Whatever reduced copy of this image is there, at this zoom's level or not yet.
        const bool ofThisImage = !reduced.isNull() && reducedFrom == image.cacheKey();
        standIn = ofThisImage ? reduced : QImage();
    } else {
        const QRect shown = shownRect();
        const QRect visible = visibleRegion().boundingRect() & shown;
        // The pixels under the visible part, and one more on each side for the filter.
        const QPoint from(int(std::floor((visible.left() - shown.left()) / zoom)) - 1,
                          int(std::floor((visible.top() - shown.top()) / zoom)) - 1);
        const QPoint to(int(std::ceil((visible.right() + 1 - shown.left()) / zoom)),
                        int(std::ceil((visible.bottom() + 1 - shown.top()) / zoom)));
        standInArea = QRect(from, to) & image.rect();
        standIn = visible.isEmpty() ? QImage() : image.copy(standInArea);
    }
    image = QImage();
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
    while (level < 16 && zoom <= std::ldexp(1.0, -(level + 1)))
        ++level;
    return level;
}

const QImage* ImageLabel::paintSource()
{
    const int level = reductionLevel();
    if (level == 0) {
        reduced = QImage();
        reduceRun.cancel();
        return &image;
    }
    const bool ofThisImage = !reduced.isNull() && reducedFrom == image.cacheKey();
    if (ofThisImage && reducedLevel == level)
        return &reduced;
    if (qint64(image.width()) * image.height() <= kReduceInPlacePixels) {
        reduced = reducedByPowerOfTwo(image, level, keptColour);
        reducedLevel = level;
        reducedFrom = image.cacheKey();
        return &reduced;
    }
    if (!reduceRun.isRunning() || pendingLevel != level)
        startReduction(level);
    return ofThisImage ? &reduced : nullptr;
}

void ImageLabel::startReduction(int level)
{
    pendingLevel = level;
    const qint64 key = image.cacheKey();
    reduceRun.start(
        this, [source = image, level, mark = keptColour](const CancelFlag& cancel) {
            return reducedByPowerOfTwo(source, level, mark, &cancel);
        },
        [this, level, key](const QImage& result) {
            if (key != image.cacheKey())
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
    if (shown.isEmpty() || !event->rect().intersects(shown))
        return;
    const QImage* source = image.isNull() ? (standIn.isNull() ? nullptr : &standIn) : paintSource();
    if (!source)
        return;
    const QSize picture = pictureSize();
    const QRect area = image.isNull() ? standInArea : image.rect();
    const double sx = double(shown.width()) / picture.width();
    const double sy = double(shown.height()) / picture.height();
    const QRectF target(shown.left() + area.left() * sx, shown.top() + area.top() * sy, area.width() * sx,
                        area.height() * sy);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintScaled(painter, *source, target, event->rect());
    paintMarkedArea(painter, shown);
}

void ImageLabel::paintScaled(QPainter& painter, const QImage& source, const QRectF& target, const QRect& clip)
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
    int left = std::max(0, int(std::floor(wanted.left())) - 1);
    int right = std::min(source.width(), int(std::ceil(wanted.right())) + 1);
    if (source.depth() % 8 != 0) {
        left = 0;
        right = source.width();
    }
    const int top = std::max(0, int(std::floor(wanted.top())) - 1);
    const int bottom = std::min(source.height(), int(std::ceil(wanted.bottom())) + 1);
    QImage window(source.constScanLine(top) + qsizetype(left) * source.depth() / 8, right - left, bottom - top,
                  source.bytesPerLine(), source.format());
    window.setColorTable(source.colorTable());
    painter.drawImage(painted, window, wanted.translated(-left, -top));
}

void ImageLabel::paintMarkedArea(QPainter& painter, const QRect& shown)
{
    if (markedArea.isNull() || zoom >= 1.0)
        return;
    QRectF area(shown.left() + markedArea.left() * zoom, shown.top() + markedArea.top() * zoom,
                markedArea.width() * zoom, markedArea.height() * zoom);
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
    setZoom(zoom * (event->angleDelta().y() > 0 ? kWheelZoomIn : kWheelZoomOut));
    event->accept();
}

void ImageLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!image.isNull() && zoom > 0) {
        // Measured from the image's corner, so that a small image centred in the label maps too.
        const QPointF at = (event->position() - shownRect().topLeft()) / zoom;
        const bool inside = at.x() >= 0 && at.y() >= 0 && at.x() < image.width() && at.y() < image.height();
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
