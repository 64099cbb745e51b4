#pragma once

#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"
#include "content/engine/BinaryCompareController.h"

#include <QWidget>

class BinaryHexView;
class QLabel;
class QLineEdit;
class QToolButton;

// The hex compare tool: two files of up to 128 GiB compared byte for byte in rows of 16 and shown
// as hex dumps side by side, with navigation from one differing row to the next. The compare runs
// on a worker thread; the tool keeps both files open afterwards, since its views read from them.
// The run, its result and the position in it are held by a BinaryCompareController; this is its
// view.
class BinaryCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit BinaryCompareWidget(QWidget* parent = nullptr);
    ~BinaryCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    bool isComparing() const;
    int currentDiff() const;
    const BinaryHexView* hexView(Side side) const { return views[side]; }

    void refreshTheme() override;

signals:
    void statusMessage(const QString& message);
    void tabTitleChanged(const QString& title);
    void comparisonFinished(const QString& leftPath, const QString& rightPath);

public slots:
    void onCompare();
    void onNextDiff();
    void onPrevDiff();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class BinaryCompareProbe;

    void setupUI();
    void connectController();
    void setCompareButtonText(const QString& text);
    void showResult();
    void setStatus(const QString& text);
    void browse(Side side);

    // Both sides' shared parts: the paths with their browse buttons, the tool bar and the status
    // line.
    TwoSidedFrame frame;
    PerSide<BinaryHexView*> views{};
    QToolButton* compareButton = nullptr;
    QToolButton* prevButton = nullptr;
    QToolButton* nextButton = nullptr;
    bool syncingScroll = false;
    WaitCursor waitCursor;
    // Last, so that it is destroyed first: it cancels a running compare and waits for it.
    BinaryCompareController controller;
};
