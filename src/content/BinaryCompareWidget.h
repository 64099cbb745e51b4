#pragma once

#include "core/BackgroundRun.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"
#include "content/engine/BinaryCompareWorker.h"
#include "content/engine/BinaryFileSource.h"

#include <QList>
#include <QWidget>

class BinaryHexView;
class QLabel;
class QLineEdit;
class QToolButton;

// The hex compare tool: two files of up to 128 GiB compared byte for byte in rows of 16 and shown
// as hex dumps side by side, with navigation from one differing row to the next. The compare runs
// on a worker thread; the tool keeps both files open afterwards, since its views read from them.
class BinaryCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit BinaryCompareWidget(QWidget* parent = nullptr);
    ~BinaryCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Outcomes of a run, delivered on the GUI thread. One of another generation is dropped.
    void onCompareFinished(const BinaryCompareResultPtr& result);
    void onCompareFailed(const QString& text, int runGeneration);

    bool isComparing() const { return compareRun.isRunning(); }
    int currentDiff() const { return currentDiffIndex; }
    const BinaryHexView* leftHexView() const { return leftView; }
    const BinaryHexView* rightHexView() const { return rightView; }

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
    void startCompare();
    void cancelCompare();
    // Back to idle after a run: the button starts again and the wait cursor goes.
    void endRun();
    void setCompareButtonText(const QString& text);
    // The percent of bytes scanned so far by the running compare.
    void showProgress(int percent);
    void showDiff();
    void setStatus(const QString& text);
    void browse(Side side);

    // Both sides' shared parts: the paths with their browse buttons, the tool bar and the status
    // line.
    TwoSidedFrame frame;
    BinaryHexView* leftView = nullptr;
    BinaryHexView* rightView = nullptr;
    QToolButton* compareButton = nullptr;
    QToolButton* prevButton = nullptr;
    QToolButton* nextButton = nullptr;
    bool syncingScroll = false;
    WaitCursor waitCursor;
    QList<qint64> diffRows;
    int currentDiffIndex = -1;
    int generation = 0;
    bool cancelRequested = false;
    // The files of the last finished compare, which the views read.
    BinaryFileSource leftSource;
    BinaryFileSource rightSource;
    // Last, so that it is destroyed first: it cancels a running compare and waits for it.
    BackgroundRun compareRun;
};
