#pragma once

#include "core/Side.h"

#include <QColor>
#include <QRect>

class QPainter;
struct FoldRegion;

// What every diff view paints over its rows the same way, in viewport coordinates.

// A row where this side has no line: parallel lines rising at 45 degrees, 6 pixels apart, over
// the whole width.
void paintFillerRow(QPainter& painter, int top, int height, int width);
// The frame around the diff block the user is at, drawn with a pen this wide: a frame edge this
// far outside the viewport cannot show.
constexpr int kBlockFramePenWidth = 2;
void paintBlockFrame(QPainter& painter, int top, int bottom, int width);
// The dotted frame of the current row.
void paintCurrentRowFrame(QPainter& painter, int top, int height, int width);
// The box in the gutter of a region's first row that folds or unfolds it, centred on `centreX`
// (the views' fold column has its centre at kFoldMarkerCentre): a minus, or a plus while the region
// is folded.
constexpr int kFoldMarkerCentre = 9;
void paintFoldMarker(QPainter& painter, const FoldRegion& region, int centreX, int top, int height, bool hovered);
// The gutter's column of copy arrows, from kCopyArrowColumnStart up to and with
// kCopyArrowColumnEnd, right of the fold markers: the same place in every view, editable or not.
constexpr int kCopyArrowColumnStart = 18;
constexpr int kCopyArrowColumnEnd = 43;
constexpr int kCopyArrowCentre = 31;
inline bool inCopyArrowColumn(int x)
{
    return x >= kCopyArrowColumnStart && x <= kCopyArrowColumnEnd;
}
// The arrow that copies a diff block of `side` to the other side, pointing there, on a row at
// `top` of `height` pixels: the theme's arrow icon, or a drawn triangle without it.
void paintCopyArrow(QPainter& painter, Side side, int top, int height, bool hovered);
// The label of a folded region, which stands kFoldLabelGap after its first row's text where it can
// be read whole (the gutter is too narrow for it).
constexpr int kFoldLabelGap = 16;
void paintFoldLabel(QPainter& painter, const QRect& rect, const QString& text);

// The gutter's ground and its line numbers, in the theme in force: the numbers read at better
// than 5:1 on the dark gutter, which is a grey a step off the text's base rather than black.
QColor gutterColour();
QColor gutterLineColour();
QColor lineNumberColour();
