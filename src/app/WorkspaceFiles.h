#pragma once

#include <QObject>
#include <QString>

class PallatornCompare;
class QJsonArray;
class QTabWidget;
class QWidget;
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
};
