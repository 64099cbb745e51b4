#pragma once

#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"
#include "system/engine/RegistryCompareController.h"
#include "system/RegistrySnapshotExport.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tool of a "registry" tab: two registry keys compared, each side a live key or a hive
// snapshot file, shown as a tree of keys and values with a status per row, filtered, detailed and
// exported as text; live keys can be saved as snapshots. Its controller reads and compares both
// sides on a worker thread and holds the result. It records no history, so it has no finish
// signal.
class RegistryCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit RegistryCompareWidget(QWidget* parent = nullptr);
    ~RegistryCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;

    bool isComparing() const { return controller.isComparing(); }
    void refreshTheme() override;

signals:
    void tabTitleChanged(QString title);

public slots:
    void onCompare();
    void onCancel();
    void onFilterChanged(int index);
    void onItemClicked(QTreeWidgetItem* item, int column);
    void onExport();
    void onSnapshotFromLeft();
    void onSnapshotFromRight();
    void onSnapshotCustom();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class RegistryCompareProbe;

    void setupUI();
    void setBusy(bool busy);
    void snapshotFromSide(QLineEdit* edit, const QString& alreadySnapshot, const QString& notValid);
    QString chooseFile(const QString& title, const QString& proposed, const QString& filter);
    void browse(Side side);

    // A run's outcome, as the controller tells it.
    void showOutcome(bool ok, const QString& status, const QString& notice);
    // The tree (RegistryCompareTree.cpp): one item per listed key, built at each rebuild; small
    // results are shown whole and expanded, big ones fill a key's rows when it is first opened.
    QTreeWidgetItem* makeKeyItem(int node);
    void fillKeyItem(QTreeWidgetItem* item);
    void paintStatus(QTreeWidgetItem* item, RegistryDiffStatus status) const;
    PerSide<QString> sideTexts() const;

    // Both sides' shared parts: the paths with their browse buttons and the status line.
    TwoSidedFrame frame;
    // Asks for the file an export or a snapshot is written to: the standard save dialog unless a
    // test puts its own; empty when none was chosen.
    SaveFileChooser chooseSaveFile;

    // The listed tree the items were made from; a key's rows are filled from it when opened.
    RegistryListedTree shownTree;

    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QComboBox* filterCombo = nullptr;
    QToolButton* exportSnapshotButton = nullptr;
    QPushButton* exportButton = nullptr;
    QTreeWidget* resultTree = nullptr;
    QProgressBar* busyIndicator = nullptr;
    QLabel* detailLabel = nullptr;

    WaitCursor waitCursor;
    // Last, so that it is destroyed first: it stops a running compare before the view goes.
    RegistryCompareController controller;
};
