#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;
class QSpinBox;

// The tool of an "sftp" tab: a local folder tree against a folder on a remote host over SSH. Not
// built yet: it shows the connection and folder fields and says that it is not available.
class SftpCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit SftpCompareWidget(QWidget* parent = nullptr);

    // A session reads the local folder and the remote "user@host:folder" back from here; the
    // port is not recorded.
    QLineEdit* hostEdit = nullptr;
    QSpinBox* portSpin = nullptr;
    QLineEdit* userEdit = nullptr;
    QLineEdit* remoteDirEdit = nullptr;
    QLineEdit* localDirEdit = nullptr;

    // Writes the local folder and what `remoteSpec` ("user@host:folder" or "user@host") names;
    // the port stays, and nothing is compared.
    void setPaths(const QString& localPath, const QString& remoteSpec);

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString localPath, QString remoteSpec);

private slots:
    void onCompare();
};
