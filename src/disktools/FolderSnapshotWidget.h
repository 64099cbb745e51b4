#pragma once

#include "core/BackgroundRun.h"
#include "disktools/engine/FolderSnapshot.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

// The tool of a "snapshot" tab: saves a folder's state as a ".sqsnapshot" file and compares two
// sides file by file, each side a live folder or a snapshot file. Scanning, hashing and reading
// run in the background; a new run replaces one still going, and closing the tab stops it.
class FolderSnapshotWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit FolderSnapshotWidget(QWidget* parent = nullptr);
    ~FolderSnapshotWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Fills the tree with one row per path of either side and gives the counts (each may be null).
    static void fillSnapshotCompare(const FolderSnapshot& left, const FolderSnapshot& right, QTreeWidget* tree,
                                    int* rightOnly, int* leftOnly, int* changed);

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();

private slots:
    void onCreateSnapshot();

private:
    friend class FolderSnapshotProbe;

    void browse(Side side);
    void showCompare(const SnapshotPairCompare& compare, const QString& left, const QString& right);

    // Both sides' shared parts: the paths with their browse buttons and the status line.
    TwoSidedFrame frame;
    QTreeWidget* resultTree = nullptr;
    QLabel* statusLabel = nullptr;
    QCheckBox* sha256Check = nullptr;
    BackgroundRun run;
};
