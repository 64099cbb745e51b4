#pragma once

#include "core/BackgroundRun.h"
#include "foldertools/engine/DuplicateSearch.h"
#include "kit/ToolTab.h"

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct DeletionOutcome;

// The tool of a "duplicate" tab: groups of files with equal content in one folder tree, whose
// extra copies the user checks and deletes. Search and deletion run in the background.
class DuplicateFinderWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit DuplicateFinderWidget(QWidget* parent = nullptr);
    ~DuplicateFinderWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    bool isBusy() const { return searchRun.isRunning() || deleteRun.isRunning(); }

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString directory, QString unused);

public slots:
    void onBrowse();
    void onScan();
    void onCancel();
    void onDeleteExtras();
    void onScanFinished(QList<DuplicateFinderGroup> groups, int fileCount, bool cancelled);

private:
    friend class DuplicateFinderProbe;

    // A search still going when a new one starts or the tool closes is waited for this long.
    static constexpr int kSearchStopWaitMs = 30000;

    void setupUI();
    void showProgress(int percent);
    void onDeleted(const DeletionOutcome& outcome);
    // Shows a final status, after the summary of the deletion that led to it, if any.
    void showStatus(const QString& text);
    QIcon iconFor(const QString& path);

    QLineEdit* folderEdit = nullptr;
    QTreeWidget* duplicateTree = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* scanButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* deleteButton = nullptr;

    QFileIconProvider iconProvider;
    // Icons by file suffix: the provider may look into a file to tell its type.
    QHash<QString, QIcon> iconsBySuffix;
    // The folder of the running search, which the title and the history name whatever the field
    // says by then.
    QString searchedFolder;
    QStringList unreadableFolders;
    QString deleteSummary;
    // Last, so that they are destroyed first: they stop their runs and wait for them.
    BackgroundRun deleteRun{kSearchStopWaitMs};
    BackgroundRun searchRun{kSearchStopWaitMs};
};
