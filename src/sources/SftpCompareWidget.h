#pragma once

#include "kit/ToolTab.h"
#include "sources/engine/SftpCompareController.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The tool of an "sftp" tab: a local folder tree against a folder on a remote host by file size,
// listed over ssh; a double-click fetches the remote copy of a file with scp and opens it beside
// the local one in a text compare. Its controller runs both and holds what they found; this
// widget shows it and forwards what the user does.
class SftpCompareWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit SftpCompareWidget(QWidget* parent = nullptr);
    ~SftpCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // Writes the local folder and what `remoteSpec` ("user@host:folder" or "user@host") names;
    // the port stays, and nothing is compared.
    void setPaths(const QString& localPath, const QString& remoteSpec);

    bool isBusy() const { return sftp.isBusy(); }
    SftpCompareController& controller() { return sftp; }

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

    // What the fields name.
    SftpTarget typedTarget() const;

    // A session records the local folder and the remote "user@host:folder"; the port is not
    // recorded.
    QLineEdit* hostEdit = nullptr;
    QSpinBox* portSpin = nullptr;
    QLineEdit* userEdit = nullptr;
    QLineEdit* remoteDirEdit = nullptr;
    QLineEdit* localDirEdit = nullptr;
    QTreeWidget* resultTree = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;
    // Last, so that it is destroyed first: it stops its ssh or scp and waits for it.
    SftpCompareController sftp;
};

// Shows the rows: status, relative path (also as user data), local and remote size.
void fillSftpCompare(QTreeWidget* tree, const QList<SftpCompareRow>& rows);
