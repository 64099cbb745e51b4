#pragma once

#include "core/BackgroundRun.h"
#include "folder/KeptTempFile.h"
#include "sources/engine/SftpRemote.h"

#include <QList>
#include <QObject>
#include <QString>

// Where an SFTP compare looks: a folder on a remote host, reached as a user through a port, and
// the local folder it is compared with.
struct SftpTarget {
    static constexpr int kDefaultPort = 22;

    QString host;
    int port = kDefaultPort;
    QString user;
    QString remoteDir;
    QString localDir;
};

// What an SFTP tab holds and runs, without its widgets: the compare of a local folder tree with a
// remote one, listed over ssh, and the fetch of a listed file's remote copy with scp, both in the
// background; the rows found and where they were found, and the status line. The view fills its
// tree from the rows and forwards a double-click by the row's place.
class SftpCompareController : public QObject
{
    Q_OBJECT
public:
    explicit SftpCompareController(QObject* parent = nullptr);
    ~SftpCompareController() override;

    // Writes the user, the host and the folder, where it is given, that `remoteSpec`
    // ("user@host:folder" or "user@host") names into `target`; false, leaving it alone, when it
    // names no user.
    static bool readRemoteSpec(const QString& remoteSpec, SftpTarget* target);
    // "user@host:folder", as a session and the history keep the remote side.
    static QString remoteSpec(const SftpTarget& target);

    // Lists both trees and compares them in the background, once the target is complete and its
    // local folder is one; a compare still going is dropped.
    void startCompare(const SftpTarget& target);
    // Opens the row's two sides in a text compare: a link on both sides by the targets listed,
    // else the local file beside the remote copy, fetched from where the rows were listed.
    void openRow(int row);
    // Asks the running ssh or scp to stop; its outcome, which says so, still comes.
    void cancel();
    void showStatus(const QString& text);

    bool isBusy() const { return listRun.isRunning() || fetchRun.isRunning(); }
    // What the last successful compare listed, and where.
    const QList<SftpCompareRow>& rows() const { return shownRows; }
    const SftpTarget& listedTarget() const { return listed; }
    QString statusText() const { return status; }

signals:
    void statusChanged(const QString& text);
    void busyChanged();
    void rowsChanged();
    void openTextCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString localPath, QString remoteSpec);

private:
    // The end of a run: a cancel or failure said. True when the run succeeded and its outcome is
    // to be shown.
    bool endRun(bool cancelled, bool ok, const QString& error);

    // A double-click fetches from here, whatever the fields hold since.
    SftpTarget listed;
    QList<SftpCompareRow> shownRows;
    QString status;
    // Last, so that they are destroyed first: they stop their ssh or scp and wait for it.
    // The temporary files handed to the text compare, removed with the tab; declared before
    // the runs, which end first.
    KeptTempFiles keptFiles;
    BackgroundRun listRun;
    BackgroundRun fetchRun;
};
