#pragma once

#include "core/Side.h"
#include "folder/SyncPlan.h"
#include "foldersync/engine/FolderSyncController.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QTextEdit;
class QToolButton;
class QTreeWidget;

// The view of a "sync" tab: the two folders, the direction and the name filter, the plan its
// controller makes shown as an editable, filterable list, and the log of what the runs did. The
// controller analyses and carries out the plan; this asks the user to confirm a run.
class FolderSyncWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit FolderSyncWidget(QWidget* parent = nullptr);
    ~FolderSyncWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // The path field of a side, which a user types or drops a folder into.
    QLineEdit* pathEdit(Side side) const { return frame.pathEdit(side); }

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class FolderSyncProbe;

    void setupUI();
    void connectController();
    void browse(Side side);
    void onAnalyze();
    void onSyncNow();
    void onDirectionChanged(int index);
    void onItemContextMenu(const QPoint& pos);
    void onNameFilterChanged();
    void refreshPlanTree();
    void refreshCounts(bool wholePlan);
    void applyActionToSelection(SyncAction action);
    void appendLogLines(const QStringList& messages);
    void updateButtons();

    // Both sides' paths with their browse buttons, the tool bar and the status line.
    TwoSidedFrame frame;
    QComboBox* directionCombo = nullptr;
    QComboBox* filterCombo = nullptr;
    QTreeWidget* planTree = nullptr;
    QTextEdit* logView = nullptr;
    bool logFollows = true; // the log shows its last line and keeps to it as lines come
    QToolButton* analyzeButton = nullptr;
    QToolButton* cancelButton = nullptr;
    QToolButton* syncButton = nullptr;
    QProgressBar* progressBar = nullptr;
    WaitCursor waitCursor;
    // Declared last, so that closing the tool stops both workers before anything else goes.
    FolderSyncController controller;
};
