#pragma once

#include "core/BackgroundRun.h"
#include "disktools/engine/FolderInfo.h"

#include <QObject>
#include <QString>

#include <memory>

// What a disk usage tab holds and runs, without its widgets: the scan of a folder tree in the
// background, and the result shown with whether it lists files. The tab's tree reads its rows
// from the result and computes nothing of its own.
class DiskUsageController : public QObject
{
    Q_OBJECT
public:
    explicit DiskUsageController(QObject* parent = nullptr);
    ~DiskUsageController() override;

    // Scans `path` down to `maxDepth` levels in the background; a scan still going is cancelled
    // and its result dropped, so that only this one's outcome is taken. The result shown so far is
    // let go at once.
    void startScan(const QString& path, int maxDepth);
    // Asks the running scan to stop; its outcome, which says it was cancelled, still comes.
    void cancelScan();
    bool isScanning() const { return scanRun.isRunning(); }

    // Whether files are listed beside the folders. A result keeps the choice in force when it came.
    void setShowFiles(bool show) { showFiles = show; }

    // Takes a scan's outcome: a finished one becomes the result shown, a cancelled one changes
    // nothing; then scanFinished.
    void takeOutcome(FolderInfo root, const QString& rootPath, qint64 elapsedMs, bool cancelled);

    // The result shown: null before the first scan, and from the start of a scan to its end.
    const FolderInfo* root() const { return shownRoot.get(); }
    QString rootPath() const { return shownRootPath; }
    bool showsFiles() const { return shownWithFiles; }
    // `size` as a percentage of the result's whole; 0 without a result or when it is empty.
    double shareOfWhole(qint64 size) const;
    // The result as CSV, every row as the tree would show it fully expanded; empty without one.
    QString csvText() const;

signals:
    void scanFinished(qint64 elapsedMs, bool cancelled);

private:
    // A scan still going when a new one starts or the tab closes is waited for this long.
    static constexpr int kScanStopWaitMs = 60000;

    // The tree's rows point into it for as long as it is shown.
    std::shared_ptr<const FolderInfo> shownRoot;
    QString shownRootPath;
    bool shownWithFiles = false;
    bool showFiles = false;
    // Last, so that it is destroyed first: it stops a running scan and waits for it.
    BackgroundRun scanRun{kScanStopWaitMs};
};
