#pragma once

#include "core/BackgroundRun.h"
#include "foldertools/engine/ArchiveListing.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class DropLineEdit;
class FolderCompareWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class ExtractFolder;
class QTreeWidget;
class QTreeWidgetItem;
struct ArchiveListsOutcome;
struct ArchiveExtractOutcome;
struct MemberPairOutcome;

// The tool of an "archive" tab: two archives compared by their member lists (path and size), or
// extracted whole into two temporary folders that an embedded folder compare shows. Listing and
// extracting run in the background and can be cancelled; the folders live until the next full
// compare or the end of the tab.
class ArchiveCompareWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit ArchiveCompareWidget(QWidget* parent = nullptr);
    ~ArchiveCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // The extraction folders of the last full compare; empty before the first.
    QString leftExtractFolder() const;
    QString rightExtractFolder() const;
    bool isRunning() const { return compareRun.isRunning() || memberRun.isRunning(); }

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openFolderCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
    void onCancel();
    void onManifestItemDoubleClicked(QTreeWidgetItem* item, int column);

private:
    friend class ArchiveCompareProbe;

    void setupUI();
    void browse(Side side);
    void compareArchiveLists();
    void compareArchivesExtracted();
    void showLists(const ArchiveListsOutcome& outcome);
    void showExtracted(const ArchiveExtractOutcome& outcome);
    void showMemberPair(const MemberPairOutcome& outcome);
    void fillArchiveManifest(const ArchiveMembers& left, const ArchiveMembers& right, const QStringList& paths);
    QString titleText() const;
    void updateButtons();

    // A session restores the mode by its data ("manifest" or "full") and records it.
    QComboBox* modeCombo = nullptr;
    // Page 0 the member list, page 1 the folder compare.
    QStackedWidget* resultStack = nullptr;
    // Both sides' shared parts: the paths with their browse buttons and the status line.
    TwoSidedFrame frame;
    QLabel* statusLabel = nullptr;
    FolderCompareWidget* folderCompare = nullptr;
    QTreeWidget* manifestTree = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // The archives of the last accepted compare: a double-click extracts from these.
    QString leftArchivePath;
    QString rightArchivePath;
    // Their members as the last quick list found them.
    ArchiveMembers leftMembers;
    ArchiveMembers rightMembers;
    std::unique_ptr<ExtractFolder> leftTempDir;
    std::unique_ptr<ExtractFolder> rightTempDir;
    // Last, so that they are destroyed first: a run still going is cancelled and waited for
    // before its folders are removed.
    BackgroundRun memberRun;
    BackgroundRun compareRun;
};
