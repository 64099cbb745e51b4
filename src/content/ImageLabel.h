#pragma once

#include "core/BackgroundRun.h"

#include <QImage>
#include <QLabel>

#include <optional>
#include <utility>

// One image of the image compare at a zoom from 0.01 to 10, sized to the zoomed image (never below
// 120 x 80, a smaller image sits centred) so that a scroll area around it scrolls over the whole
// picture. It reports which image pixel the mouse is over. Only the part on screen is painted,
// scaled from the image at paint time: a whole zoomed copy of a large picture would not fit in
// memory (8000 x 8000 at zoom 10 is 25 GB). Below zoom 0.5 it paints from a copy reduced by a
// power of two, so that the smooth filter never shrinks by more than half and the view keeps the
// look of an averaged reduction: down to zoom 0.25 the part painted is reduced as it is painted;
// below, a reduced copy of the whole picture is made, on a thread of its own for a large picture:
// until it is there, the view shows the copy it had (at another zoom) or nothing, and the window
// never waits for it.
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    ImageLabel();
    ~ImageLabel() override;

    // The full-resolution image shown; the owner sets it and then calls rescale.
    const QImage& image() const { return shownImage; }
    void setImage(const QImage& picture) { shownImage = picture; }
    double zoom() const { return zoomFactor; }
    // A colour that reductions keep where any pixel of its block has it (the difference map's
    // red), and the area outlined when the view shows the picture reduced; both unset by default.
    void setKeptColour(QRgb colour) { colourKept = colour; }
    QRect markedArea() const { return areaMarked; }
    void setMarkedArea(const QRect& area) { areaMarked = area; }

    // Clamps to the zoom range; a factor within 1e-6 of the current zoom changes nothing, which
    // also ends the chain when views pass the zoom on to each other.
    void setZoom(double factor);
    // Sizes the label for the current image and zoom and repaints it; the owner calls it after
    // assigning an image, which also ends a stand-in (below).
    void rescale();
    // Lets go of the image while the view keeps painting what it showed: the reduced copy of the
    // whole picture it paints from, or else the part on screen. Until the owner assigns the next
    // image, zooming keeps the layout and parts never shown stay blank. For a large picture being
    // redone (the difference map after a tolerance change): it must not be held twice meanwhile,
    // and the view must not go blank.
    void releaseImageKeepingView();
    // Where the zoomed image lies in the label: centred when the label is larger.
    QRect shownRect() const;
    // Whether a reduced copy is being made on its thread.
    bool isReducing() const { return reduceRun.isRunning(); }

signals:
    void zoomChanged(double factor);
    // A reduced copy made on its thread is there and painted.
    void reductionReady();
    // The image pixel under the mouse, or -1, -1 when it is over no pixel or has left.
    void hoveredImagePixel(int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Pictures up to this many pixels are reduced at paint time: faster than a thread's round trip.
    static constexpr qint64 kReduceInPlacePixels = qint64(4) << 20;
    // From a reduction by 4 on, a view keeps a reduced copy of the whole picture: a sixteenth of it
    // or less. One reduced by 2 would be a quarter, for each of the three views beside the pictures
    // and the map, so at that zoom only the part painted is reduced, as it is painted (at most 16
    // times the pixels painted).
    static constexpr int kWholeReductionLevel = 2;

    // Low enough that the largest picture the loader takes in fits a view of a small window.
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 10.0;

    // The size of the picture shown: the image's, or the released one's during a stand-in.
    QSize pictureSize() const;
    void relayout();
    // The power of two the picture is reduced by at the current zoom.
    int reductionLevel() const;
    // The image's pixels under `onLabel` (and a block more on each side) reduced by 2^level, and
    // the area of the image they cover.
    std::pair<QImage, QRect> reducedPart(const QRect& onLabel, int level) const;
    // Where an area of the picture, reduced by 2^level (whole blocks of it), lies on the label.
    QRectF onScreen(const QRect& area, int level) const;
    // The image, or from kWholeReductionLevel on its reduced copy. While that copy is made on its
    // thread: the copy of another level, or null (nothing to paint yet).
    const QImage* paintSource();
    void startReduction(int level);
    void paintMarkedArea(QPainter& painter, const QRect& shown);

    QImage shownImage;
    double zoomFactor = 1.0;
    std::optional<QRgb> colourKept;
    QRect areaMarked;
    QSize shownSize;
    QImage reduced;
    int reducedLevel = 0;
    qint64 reducedFrom = 0;
    int pendingLevel = 0;
    BackgroundRun reduceRun;
    // What stays on screen after releaseImageKeepingView: part of the released picture, the area
    // of that picture it covers and the power of two it is reduced by, and the picture's size.
    QImage standIn;
    QRect standInArea;
    int standInLevel = 0;
    QSize standInPictureSize;
};
