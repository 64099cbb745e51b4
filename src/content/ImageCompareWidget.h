#pragma once

#include "kit/ThemeAware.h"

#include <QImage>
#include <QWidget>

class ImageLabel;
class PixelGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolBar;
class QToolButton;

// The tool of an "image" tab: two images side by side at one zoom, the map of their differing
// pixels under a per-channel tolerance, and two magnifiers with the values of the pixel under the
// mouse. The three views zoom and scroll together.
class ImageCompareWidget : public QWidget, public ThemeAware
{
    Q_OBJECT
public:
    explicit ImageCompareWidget(QWidget* parent = nullptr);
    ~ImageCompareWidget() override;

    // The main window writes both images, then calls onCompare; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

    void refreshTheme() override;

    // The per-channel difference the slider allows at most.
    static constexpr int kMaxTolerance = 50;
    // How far one zoom in or out goes.
    static constexpr double kZoomStep = 1.2;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();

private slots:
    void onBrowseLeft();
    void onBrowseRight();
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
    void setupUI();
    // A chosen file replaces the edit's path; no compare starts.
    void browseInto(QLineEdit* edit, const QString& caption);
    void connectViews();
    QWidget* makeDetailPanel();
    void computeImageDiffMap();
    void updateInfoLabels();
    void showSizeStatus();
    void setCellMode(int mode);

    ImageLabel* leftView = nullptr;
    ImageLabel* rightView = nullptr;
    ImageLabel* diffView = nullptr;
    QScrollArea* leftScroll = nullptr;
    QScrollArea* rightScroll = nullptr;
    QScrollArea* diffScroll = nullptr;
    QLabel* statusLabel = nullptr;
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
    int tolerance = 0;
    bool syncingScroll = false;
    QToolBar* toolBar = nullptr;
    QToolButton* compareButton = nullptr;
    QToolButton* zoomInButton = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QToolButton* fitButton = nullptr;
    QToolButton* swapButton = nullptr;
    QToolButton* browseLeftButton = nullptr;
    QToolButton* browseRightButton = nullptr;
};
