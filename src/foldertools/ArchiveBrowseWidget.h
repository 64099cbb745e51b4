#pragma once

#include "core/BackgroundRun.h"
#include "foldertools/engine/ArchiveListing.h"
#include "kit/ToolTab.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTemporaryDir;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct ArchiveListingOutcome;
struct MemberFileOutcome;

// The tool of an "archivebrowse" tab: the file and link members of one archive with their sizes,
// listed without extracting it. A double-click extracts one member into a temporary file named
// as the member is and asks for it to be opened, as text or as hex; the tab's temporary files go
// with the tab. Listing and extracting run in the background and can be cancelled.
class ArchiveBrowseWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit ArchiveBrowseWidget(QWidget* parent = nullptr);
    ~ArchiveBrowseWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // Writes the path into the archive field, then lists the archive.
    void setArchive(const QString& path);
    // Lists the archive; an unsupported name or a failed listing keeps the list shown.
    void loadArchive(const QString& path);
    bool isRunning() const { return listRun.isRunning() || memberRun.isRunning(); }

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openBinaryCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString archivePath, QString unused);

public slots:
    void onBrowse();
    void onRefresh();
    void onCancel();
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);

private:
    friend class ArchiveBrowseProbe;

    void setupUI();
    void showListing(const ArchiveListingOutcome& outcome);
    void showMemberFile(const MemberFileOutcome& outcome);
    void updateButtons();

    QLineEdit* archivePathEdit = nullptr;
    QTreeWidget* memberTree = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    // The archive of the last successful listing and its members: double-clicks extract from it.
    QString currentArchive;
    ArchiveMembers currentMembers;
    // Where opened members are extracted, each in a folder of its own; made at the first.
    std::unique_ptr<QTemporaryDir> memberFolder;
    // Last, so that they are destroyed first.
    BackgroundRun memberRun;
    BackgroundRun listRun;
};
