#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

class QWidget;

// Sizes a main window to its usual size, bounded by the screen's available area with the frame,
// and centres it there. A window manager tells the frame's extents only after the window shows,
// and no event follows when it does: until then the frame counts as nothing, so the window is
// fitted again once its frame is seen, lest the title bar lie above the screen's edge.
class WindowFit : public QObject
{
public:
    WindowFit(QWidget* window, QSize usual, QSize minimum);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SizeRequest { IfChanged, Resent };

    void fit(SizeRequest sizeRequest);
    void checkFrame();
    // The frame's margins the window manager gave; null before it gave any.
    QMargins frameMargins();

    QWidget* window;
    QSize usual;
    QSize minimum;
    // Where the last fit asked the frame to be, and whether it knew the frame's margins then.
    QRect fittedFrame;
    QMargins knownMargins;
    bool fittedWithFrame = false;
    QTimer frameWatch;
    QElapsedTimer sinceShown;
    QElapsedTimer sinceFitHeld; // invalid while the window stands elsewhere
    bool shown = false;
};
