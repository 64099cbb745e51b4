#pragma once

#include "disktools/engine/DiskUsageController.h"
#include "disktools/engine/FolderInfo.h"
#include "kit/ToolTab.h"

#include <QWidget>

class DiskUsageModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeView;

// The tool of a "diskusage" tab: a folder tree measured down to a chosen depth, shown with the
// size, counts and share of the whole of every folder (and, on request, file), and exported as
// CSV. The scan runs in the background and can be cancelled.
class DiskUsageWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit DiskUsageWidget(QWidget* parent = nullptr);
    ~DiskUsageWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Writes the path into the folder field, then scans.
    void setPath(const QString& path);

    bool isScanning() const { return controller.isScanning(); }

signals:
    void tabTitleChanged(QString title);
    void analysisFinished(QString path);

public slots:
    void onBrowse();
    void onScan();
    void onCancel();
    void onExport();
    void onScanFinished(FolderInfo root, QString rootPath, qlonglong elapsedMs, bool cancelled);

protected:
    // A folder dropped anywhere on the tool is scanned.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class DiskUsageProbe;

    void setupUI();
    // Fills the tree from the controller's result, or says why there is none.
    void showScanResult(qint64 elapsedMs, bool cancelled);

    QLineEdit* folderEdit = nullptr;
    QTreeView* usageTree = nullptr;
    DiskUsageModel* usageModel = nullptr;
    QSpinBox* maxDepthSpin = nullptr;
    QCheckBox* showFilesCheck = nullptr;
    QLabel* statusLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* scanButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Last, so that it is destroyed first: it stops a running scan and waits for it. The tree's
    // rows point into its result.
    DiskUsageController controller;
};
