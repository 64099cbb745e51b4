#pragma once

#include "archive/engine/ArchiveBrowseController.h"
#include "kit/ToolTab.h"

#include <QString>
#include <QWidget>

class ArchiveMemberModel;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

// The tool of an "archivebrowse" tab: the file and link members of one archive with their sizes,
// listed without extracting it. A double-click (or Enter) extracts one member into a temporary
// file named as the member is and asks for it to be opened, as text or as hex; the tab's
// temporary files go with the tab. Its controller lists and extracts in the background, cancelled on request; the
// widget shows the listing and forwards the user's actions.
class ArchiveBrowseWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit ArchiveBrowseWidget(QWidget* parent = nullptr);
    ~ArchiveBrowseWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // Writes the path into the archive field, then lists the archive.
    void setArchive(const QString& path);
    // Lists the archive; an unsupported name or a failed listing keeps the list shown.
    void loadArchive(const QString& path);
    bool isRunning() const { return browse.isRunning(); }
    const ArchiveBrowseController& controller() const { return browse; }

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openBinaryCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString archivePath, QString unused);

public slots:
    void onBrowse();
    void onRefresh();
    void onCancel();
    // Opens the member of a row, double-clicked or entered.
    void onMemberActivated(const QModelIndex& index);

private:
    friend class ArchiveBrowseProbe;

    void setupUI();
    void showListing(bool ok, const QString& status);
    void showMemberFile(const QString& file, bool asText);
    void showMemberFailure(const QString& error);
    void askMemberRoom(const QString& question);
    // Shows a status the controller returned for a command; none leaves the line as it is.
    void showReply(const QString& status);
    void updateButtons();

    QLineEdit* archivePathEdit = nullptr;
    QTreeView* memberTree = nullptr;
    ArchiveMemberModel* memberRows = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    // Last, so that it is destroyed first.
    ArchiveBrowseController browse;
};
