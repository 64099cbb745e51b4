#pragma once

#include "core/BackgroundRun.h"
#include "core/Side.h"
#include "folder/FolderDiffItem.h"
#include "folder/FolderListing.h"
#include "folder/SyncPlan.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"

#include <QList>
#include <QRegularExpression>
#include <QWidget>

class DropLineEdit;
class QComboBox;
class QLabel;
class QProgressBar;
class QTextEdit;
class QToolButton;
class QTreeWidget;
struct SyncRunOutcome;
struct SyncStepOutcome;

// The tool of a "sync" tab: two folders compared on a worker into a plan of copy and delete steps
// for the chosen direction, shown as an editable, filterable list, then carried out on another
// worker after the user confirms it.
class FolderSyncWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit FolderSyncWidget(QWidget* parent = nullptr);
    ~FolderSyncWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Public so that tests fill them as a user does; the window fills and reads them only through
    // ToolTab (restoreSession, captureSession).
    DropLineEdit* leftPathEdit = nullptr;
    DropLineEdit* rightPathEdit = nullptr;
    // Both sides' shared parts: the paths above with their browse buttons, and the swap button,
    // tool bar and status line where the tool has them.
    TwoSidedFrame frame;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onAnalyze();
    void onSyncNow();
    void onDirectionChanged(int index);
    void onItemContextMenu(const QPoint& pos);
    void onNameFilterChanged();
    void onCancelAnalyze();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What an analysis hands back: the rows, or why the roots could not be read.
    struct Analysis {
        PerSide<FolderIdentity> roots; // the folders listed, taken before the listing
        QList<FolderDiffItem> rows;
        QString error;
        bool cancelled = false;
    };

    void setupUI();
    void browse(Side side);
    void onAnalyzeFinished(const Analysis& analysis);
    void onSyncFinished(const SyncRunOutcome& outcome);
    QStringList stepLines(const QList<SyncStepOutcome>& steps) const;
    void refreshPlanTree();
    void refreshCounts(bool wholePlan);
    bool isShown(const SyncPlanItem& item) const;
    void applyActionToSelection(SyncAction action);
    void appendLog(const QString& message);
    void appendLogLines(const QStringList& messages);
    void updateButtons();

    QComboBox* directionCombo = nullptr;
    QComboBox* filterCombo = nullptr;
    QTreeWidget* planTree = nullptr;
    QTextEdit* logView = nullptr;
    QToolButton* analyzeButton = nullptr;
    QToolButton* syncButton = nullptr;
    QProgressBar* progressBar = nullptr;
    QList<SyncPlanItem> plan;
    QString leftRoot;
    QString rightRoot;
    // What the plan's roots were when they were analysed; a run works only in those folders.
    PerSide<FolderIdentity> analysedRoots;
    QString nameFilter;
    QList<QRegularExpression> patterns; // of nameFilter; none shows every row
    QToolButton* cancelButton = nullptr;
    SyncDirection direction = LeftToRight;
    // Set while a confirmed plan is being carried out: the list and the plan stay as confirmed.
    bool syncing = false;
    WaitCursor waitCursor;
    // Declared last, so that closing the tool stops both workers before anything else goes.
    BackgroundRun analysisRun;
    BackgroundRun syncRun;
};
