#pragma once

#include "core/BackgroundRun.h"
#include "core/ByteSizeText.h"
#include "foldertools/engine/FolderMergeCompare.h"
#include "foldertools/FolderMergeTree.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct MergedFolderOutcome;

// The tool of a "foldermerge" tab: a base folder and two changed copies of it merged three ways.
// A compare hashes the three trees in the background and lists every path with what became of it
// on each side; a file changed on both sides opens in a three-way text merge, and "Merge to..."
// writes the merged tree into a new folder. Hashing and writing can be cancelled.
class FolderMergeWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit FolderMergeWidget(QWidget* parent = nullptr);
    ~FolderMergeWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Public so that tests fill them as a user does; the window fills and reads them only through
    // ToolTab (restoreSession, captureSession).
    QLineEdit* basePathEdit = nullptr;
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;
    // The left and right paths above with their browse buttons; the base is this tool's own.
    TwoSidedFrame frame;
    QComboBox* filterCombo = nullptr;
    QTreeWidget* resultTree = nullptr;
    QLabel* summaryLabel = nullptr;

    bool isBusy() const { return compareRun.isRunning() || mergeRun.isRunning(); }

    // "-" for an absent file (a negative size), bytes below 1 KiB, whole KiB above.
    static QString mergeSizeText(qint64 size) { return formatByteSize(size, ByteSizeForm::WholeKB); }
    // The fixed text of a FolderMergeStatus.
    static QString mergeStatusText(int status);

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString basePath, QString leftPath, QString rightPath);
    void openThreeWayMerge(QString basePath, QString leftPath, QString rightPath);

public slots:
    void onBrowseBase();
    void onCompare();
    void onMerge();
    void onFilterChanged(int index);
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    void onCancel();

private:
    void setupUI();
    void browseInto(QLineEdit* field, const QString& title);
    void onCompared(const FolderMergeRoots& roots, FolderMergeResult result);
    // Asks what the merge needs before it writes anything: consent to skip the conflicts, the
    // output folder, consent to write into one that holds files. Empty when the user stops.
    QString chooseMergeOutput();
    void onMerged(const MergedFolderOutcome& outcome);
    void setRunning(bool comparing, bool merging);

    QPushButton* compareButton = nullptr;
    QPushButton* mergeButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QList<FolderMergeEntry> entries;
    int conflictCount = 0;
    // The folders `entries` were found in: the merge and the three-way merges read those, whatever
    // the fields say since.
    FolderMergeRoots comparedRoots;
    FolderMergeTree shownTree;
    // Cancel was clicked during the current compare: a result that was already on its way when
    // the run saw the flag is dropped as well.
    bool compareCancelled = false;
    // Last, so that they are destroyed first: they stop their runs and wait for them.
    BackgroundRun mergeRun;
    BackgroundRun compareRun;
};
