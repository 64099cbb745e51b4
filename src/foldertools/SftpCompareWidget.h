#pragma once

#include "core/BackgroundRun.h"
#include "foldertools/engine/SftpRemote.h"
#include "kit/ToolTab.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
struct SftpListingOutcome;
struct SftpFetchOutcome;

// The tool of an "sftp" tab: a local folder tree against a folder on a remote host by file size,
// listed over ssh; a double-click fetches the remote copy of a file with scp and opens it beside
// the local one in a text compare. Both run in the background, and Cancel stops them.
class SftpCompareWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit SftpCompareWidget(QWidget* parent = nullptr);
    ~SftpCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // Writes the local folder and what `remoteSpec` ("user@host:folder" or "user@host") names;
    // the port stays, and nothing is compared.
    void setPaths(const QString& localPath, const QString& remoteSpec);

    bool isBusy() const { return listRun.isRunning() || fetchRun.isRunning(); }

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString localPath, QString remoteSpec);

private slots:
    void onBrowseLocal();
    void onCompare();
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    void onCancel();

private:
    friend class SftpCompareProbe;

    void onListed(const SftpListingOutcome& outcome);
    void onFetched(const SftpFetchOutcome& outcome);
    // The end of a run: the buttons back to idle, and a cancel or failure said. True when the
    // run succeeded and its outcome is to be shown.
    bool endRun(bool cancelled, bool ok, const QString& error);
    void updateBusy();

    // A session records the local folder and the remote "user@host:folder"; the port is not
    // recorded.
    QLineEdit* hostEdit = nullptr;
    QSpinBox* portSpin = nullptr;
    QLineEdit* userEdit = nullptr;
    QLineEdit* remoteDirEdit = nullptr;
    QLineEdit* localDirEdit = nullptr;
    QTreeWidget* resultTree = nullptr;
    QLabel* statusLabel = nullptr;
    // What the last successful compare listed: a double-click fetches from there, whatever the
    // fields hold since.
    QString lastHost;
    int lastPort = 22;
    QString lastUser;
    QString lastRemoteDir;
    QString lastLocalDir;
    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;
    // Last, so that they are destroyed first: they stop their ssh or scp and wait for it.
    BackgroundRun listRun;
    BackgroundRun fetchRun;
};

// Shows the rows: status, relative path (also as user data), local and remote size.
void fillSftpCompare(QTreeWidget* tree, const QList<SftpCompareRow>& rows);
