#pragma once

#include "imagediff/ImageCompareController.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "content/PixelGrid.h"

#include <QWidget>

class ImageLabel;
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
// tells how far it has come. The runs, the pictures, their map and the tolerance are held by an
// ImageCompareController; this is its view.
class ImageCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit ImageCompareWidget(QWidget* parent = nullptr);
    ~ImageCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    void refreshTheme() override;

    // A compare, or a map redone for another tolerance or after a swap, is running.
    bool isComparing() const { return controller.isComparing(); }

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
    void connectController();
    QWidget* makeDetailPanel();
    PerSide<QString> paths() const;
    void setRunning(bool running);
    void showPictures();
    void showDiff();
    void updateInfoLabels();
    void setCellMode(PixelGrid::CellMode mode);

    // Both sides' shared parts: the paths with their browse buttons, the swap button, the tool bar
    // and the status line.
    TwoSidedFrame frame;
    // Each side's picture, and the map of their differences.
    PerSide<ImageLabel*> views{};
    ImageLabel* diffView = nullptr;
    PerSide<QScrollArea*> scrolls{};
    QScrollArea* diffScroll = nullptr;
    QLabel* statusLabel = nullptr; // the frame's
    PerSide<QLabel*> infoLabels{};
    QSlider* toleranceSlider = nullptr;
    QLabel* toleranceValueLabel = nullptr;
    QPushButton* oneToOneButton = nullptr;
    QPushButton* fitGridButton = nullptr;
    PerSide<PixelGrid*> grids{};
    PerSide<QLabel*> pixelLabels{};
    bool syncingScroll = false;
    QToolButton* compareButton = nullptr;
    QToolButton* zoomInButton = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QToolButton* fitButton = nullptr;
    // Last, so that it is destroyed first: it cancels the runs and waits for them.
    ImageCompareController controller;
};
