#pragma once

#include "disktools/engine/DuplicateFinderController.h"
#include "kit/ToolTab.h"

#include <QWidget>

class DuplicateGroupsModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The tool of a "duplicate" tab: groups of files with equal content in one folder tree, whose
// extra copies the user checks and deletes. Its controller holds the folder, the groups with their
// marks and the runs; this widget shows them through a model and asks the user what a deletion
// needs.
class DuplicateFinderWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit DuplicateFinderWidget(QWidget* parent = nullptr);
    ~DuplicateFinderWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    bool isBusy() const { return finder.isBusy(); }
    DuplicateFinderController& controller() { return finder; }

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString directory, QString unused);

public slots:
    void onBrowse();
    void onScan();
    void onCancel();
    void onDeleteExtras();

private:
    friend class DuplicateFinderProbe;

    void setupUI();
    void updateButtons();
    // Shows the groups of these rows open, their copies below them.
    void openGroups(int first, int last);

    QLineEdit* folderEdit = nullptr;
    QTreeView* duplicateTree = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* scanButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* deleteButton = nullptr;
    DuplicateGroupsModel* groupsModel = nullptr;
    // Last, so that it is destroyed first: it stops its runs and waits for them.
    DuplicateFinderController finder;
};
