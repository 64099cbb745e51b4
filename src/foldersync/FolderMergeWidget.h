#pragma once

#include "core/ByteSizeText.h"
#include "core/Side.h"
#include "foldersync/FolderMergeTree.h"
#include "foldersync/engine/FolderMergeController.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The view of a "foldermerge" tab: a base folder and two changed copies of it merged three ways.
// Its controller hashes the three trees in the background and lists every path with what became
// of it on each side, which this shows; a file changed on both sides opens in a three-way text
// merge, and "Merge to..." writes the merged tree into a new folder once the user has answered
// what the merge asks. Hashing and writing can be cancelled.
class FolderMergeWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit FolderMergeWidget(QWidget* parent = nullptr);
    ~FolderMergeWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // The path fields a user types or drops a folder into: the left and right copies, and the
    // base.
    QLineEdit* pathEdit(Side side) const { return frame.pathEdit(side); }
    QLineEdit* basePathEdit() const { return baseField; }

    // "-" for an absent file (a negative size), bytes below 1 KiB, whole KiB above.
    static QString mergeSizeText(qint64 size) { return size < 0 ? QStringLiteral("-") : fileSizeText(size); }
    // The fixed text of a FolderMergeStatus.
    static QString mergeStatusText(FolderMergeStatus status);

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString basePath, QString leftPath, QString rightPath);
    void openThreeWayMerge(QString basePath, QString leftPath, QString rightPath);

private:
    friend class FolderMergeProbe;

    void setupUI();
    void connectController();
    void browseInto(QLineEdit* field, const QString& title);
    void onCompare();
    void onMerge();
    void onFilterChanged();
    void onItemDoubleClicked(QTreeWidgetItem* item);
    void onCompared(const FolderMergeRoots& roots);
    // Asks what the merge needs before it writes anything: consent to skip the conflicts, the
    // output folder, consent to write into one that holds files. Empty when the user stops.
    QString chooseMergeOutput();
    void onMerged(const MergedFolderOutcome& outcome);
    void updateButtons();

    QLineEdit* baseField = nullptr;
    // The left and right paths with their browse buttons; the base is this tool's own.
    TwoSidedFrame frame;
    QComboBox* filterCombo = nullptr;
    QTreeWidget* resultTree = nullptr;
    QLabel* summaryLabel = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* mergeButton = nullptr;
    QPushButton* cancelButton = nullptr;
    FolderMergeTree shownTree;
    // Last, so that it goes first: it stops its runs and waits for them.
    FolderMergeController controller;
};
