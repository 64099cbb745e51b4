#pragma once

#include "core/BackgroundRun.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"
#include "system/engine/RegistryCompare.h"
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
// exported as text; live keys can be saved as snapshots. Both sides are read and compared on a
// worker thread. It records no history, so it has no finish signal.
class RegistryCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit RegistryCompareWidget(QWidget* parent = nullptr);
    ~RegistryCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;

    // A run's outcome, on the GUI thread.
    void onCompareFinished(RegistryCompareResult result);

    bool isComparing() const { return compareRun.isRunning(); }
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

    // The tree (RegistryCompareTree.cpp): one node per key item, built at each rebuild; small
    // results are shown whole and expanded, big ones fill a key's rows when it is first opened.
    struct TreeNode
    {
        QString name;
        QString path;
        int key = -1;            // index in `keys`; -1 for a key shown only as a parent
        QList<int> children;     // nodes of subkeys
    };
    int nodeFor(const QString& path, QHash<QString, int>* nodeOfPath);
    QTreeWidgetItem* makeKeyItem(int node);
    void fillKeyItem(QTreeWidgetItem* item);
    // The rows a node's item holds once filled: its listed values and its subkeys.
    int listedRows(int node) const;
    bool isValueListed(const RegistryValueDiff& value) const;
    bool isKeyListed(const RegistryKeyDiff& key) const;
    void paintStatus(QTreeWidgetItem* item, int status) const;

    // Both sides' shared parts: the paths with their browse buttons and the status line.
    TwoSidedFrame frame;
    // Asks for the file an export or a snapshot is written to: the standard save dialog unless a
    // test puts its own; empty when none was chosen.
    SaveFileChooser chooseSaveFile;

    QList<RegistryKeyDiff> keys;
    QList<RegistryValueDiff> values;
    HiveHandle leftHive;
    HiveHandle rightHive;
    int differentCount = 0;
    int sameCount = 0;
    int leftOnlyCount = 0;
    int rightOnlyCount = 0;
    QList<TreeNode> treeNodes;
    int listedFilter = 0;

    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QComboBox* filterCombo = nullptr;
    QToolButton* exportSnapshotButton = nullptr;
    QPushButton* exportButton = nullptr;
    QTreeWidget* resultTree = nullptr;
    QProgressBar* busyIndicator = nullptr;
    QLabel* detailLabel = nullptr;

    WaitCursor waitCursor;
    // Last, so that it is destroyed first: it cancels a running compare and waits for it for a
    // bounded time; a result that arrives later finds no tool and closes its hives where it ends.
    BackgroundRun compareRun;
};
