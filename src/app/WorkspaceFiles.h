#pragma once

#include "core/BackgroundRun.h"

#include <QObject>
#include <QString>

class PallatornCompare;
class QJsonArray;
class QTabWidget;
class QWidget;
struct JsonFileReadout;
struct SessionTabEntry;

// Workspace files: the whole session history and the open tool tabs of the window, saved and
// restored together. The window keeps the history and the tabs; this reads and writes them.
class WorkspaceFiles : public QObject
{
    Q_OBJECT

public:
    // `homePage` is the tab that is never saved.
    WorkspaceFiles(PallatornCompare* window, QTabWidget* tabs, QWidget* homePage);

    // Reads a workspace file and brings back its history and open tabs, asking first as the menu
    // command does; false, having said why, when it cannot.
    bool openFile(const QString& path);
    // As openFile, the file read and parsed on a thread of its own while the window goes on.
    void openFileInBackground(const QString& path);
    // Brings back the history and tabs of a workspace file already read; as openFile.
    bool openReadFile(const QString& path, const JsonFileReadout& readout);

public slots:
    // The menu commands: each asks for the file.
    void save();
    void open();

private:
    // Brings the saved tabs back; false when the user stopped it, having said how far it came.
    bool restoreTabs(const QJsonArray& openTabs, int activeTabIndex);
    // One saved tab of a workspace: its session reopened, or the tab of its tool as the user
    // left it; null, with the reason in `why`, when it cannot come back.
    QWidget* openTab(const SessionTabEntry& record, QString* why);

    PallatornCompare* window;
    QTabWidget* tabs;
    QWidget* homePage;
    // Reads workspace files opened from the menu; closing the window drops a read still going.
    BackgroundRun fileRun{BackgroundRun::kNoStopWait};
};
