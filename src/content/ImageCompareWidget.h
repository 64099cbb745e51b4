#pragma once

#include "core/BackgroundRun.h"
#include "imagediff/ImageDiffMap.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QImage>
#include <QWidget>

class ImageLabel;
struct ImageFileComparison;
class PixelGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

// The tool of an "image" tab: two images side by side at one zoom, the map of their differing
// pixels under a per-channel tolerance, and two magnifiers with the values of the pixel under the
// mouse. The three views zoom and scroll together. Loading, the map and the views' reductions run
// on threads of their own: Compare turns into Cancel while a compare runs, and the status line
// tells how far it has come.
class ImageCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit ImageCompareWidget(QWidget* parent = nullptr);
    ~ImageCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    void refreshTheme() override;

    // A compare, or a map redone for another tolerance or after a swap, is running.
    bool isComparing() const { return compareRun.isRunning() || mapRun.isRunning(); }

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    // Starts a compare of the two paths; while one runs, asks it to stop.
    void onCompare();

private slots:
    void onSwapSides();
    void onZoomIn();
    void onZoomOut();
    void onZoomFit();
    void onToleranceChanged(int value);
    void onPixelHovered(int x, int y);
    void onMagOneToOne();
    void onMagFit();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class ImageCompareProbe;

    void setupUI();
    // A chosen file replaces the edit's path; no compare starts.
    void browse(Side side);
    void connectViews();
    QWidget* makeDetailPanel();
    void startCompare();
    void cancelCompare();
    void setRunning(bool running);
    void showComparison(const QString& left, const QString& right, ImageFileComparison comparison);
    void showPictures();
    // Maps the images shown again, on its thread, for the current tolerance.
    void remap();
    void showDiff(ImageDiff diff);
    void updateInfoLabels();
    void setCellMode(int mode);

    // Both sides' shared parts: the paths with their browse buttons, the swap button, the tool bar
    // and the status line.
    TwoSidedFrame frame;
    ImageLabel* leftView = nullptr;
    ImageLabel* rightView = nullptr;
    ImageLabel* diffView = nullptr;
    QScrollArea* leftScroll = nullptr;
    QScrollArea* rightScroll = nullptr;
    QScrollArea* diffScroll = nullptr;
    QLabel* statusLabel = nullptr; // the frame's
    QLabel* leftInfoLabel = nullptr;
    QLabel* rightInfoLabel = nullptr;
    QSlider* toleranceSlider = nullptr;
    QLabel* toleranceValueLabel = nullptr;
    QPushButton* oneToOneButton = nullptr;
    QPushButton* fitGridButton = nullptr;
    PixelGrid* leftGrid = nullptr;
    PixelGrid* rightGrid = nullptr;
    QLabel* leftPixelLabel = nullptr;
    QLabel* rightPixelLabel = nullptr;
    QImage leftImage;
    QImage rightImage;
    QImage diffImage;
    // The figures of the map shown, for the status line.
    ImageDiff shownDiff;
    int tolerance = 0;
    bool cancelRequested = false;
    BackgroundRun compareRun;
    BackgroundRun mapRun;
    bool syncingScroll = false;
    QToolButton* compareButton = nullptr;
    QToolButton* zoomInButton = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QToolButton* fitButton = nullptr;
};
