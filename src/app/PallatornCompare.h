#pragma once

#include "session/SessionTabEntry.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class InstanceServer;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The program's one main window: the tab area (tab 0 is the Home page), the session panel and
// the status bar. Tools talk to it only through their signals.
class PallatornCompare : public QMainWindow
{
    Q_OBJECT

public:
    PallatornCompare();
    ~PallatornCompare() override;

    // Acts on a full raw argument list, the program path first.
    void handleArguments(const QStringList& arguments);
    void switchTheme(int mode);
    void fitAndCenterOnScreen();

    // Records a session in the history, kept in the shell store at once. `widget`, the tool that
    // produced it (or null), is tagged with the session even when the entry repeats the newest one
    // and is not added again.
    void addSessionHistory(const QString& type, const QString& name, const QString& left, const QString& right,
                           const QString& base, QWidget* widget);
    // Oldest first.
    const QList<SessionTabEntry>& sessionHistoryEntries() const { return sessionHistory; }

public slots:
    // A folder compare is recorded when it starts, named "left <--> right" after the two folder
    // names; its tab takes that name.
    void onFolderCompareStarted(QString leftPath, QString rightPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onSessionItemClicked(QTreeWidgetItem* item, int column);
    void onSessionTreeContextMenu(const QPoint& position);
    void onCloseTab(int index);
    void onInstanceMessage(const QStringList& arguments);
    void updateEditMenuVisibility();

private:
    void createMenus();
    void buildHomePage();
    void loadSessionHistory();
    void saveSessionHistory();
    void rebuildSessionTree();
    void updateRecentSessionRow();
    void fitSessionTreeColumn();
    void logStartBanner();
    void startInstanceServer();
    bool routeFolderDrop(QObject* watched, QEvent* event);

    QTreeWidget* sessionTree = nullptr;
    QTabWidget* tabWidget = nullptr;
    InstanceServer* instanceServer = nullptr; // null when the channel could not be opened
    QWidget* sessionPanel = nullptr;
    QLabel* sessionHeader = nullptr;
    QString baseWindowTitle;
    int themeMode = 0;
    bool firstShowDone = false;
    int homeTabIndex = -1;
    QList<SessionTabEntry> sessionHistory;
};
