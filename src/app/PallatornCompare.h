#pragma once

#include "app/ReportAnswer.h"
#include "app/TabSession.h"
#include "kit/Theme.h"
#include "kit/ToolTab.h"
#include "session/SessionTabEntry.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class BackgroundRun;
class StartFileQueue;
class DropRouter;
class InstanceServer;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QWidget;
class RecentSessionRow;
struct ToolKind;
class SessionHistoryPanel;
struct SessionFileReadout;
class WorkspaceFiles;

// The program's one main window: the tab area (tab 0 is the Home page), the session panel and
// the status bar. Tools talk to it only through their signals.
class PallatornCompare : public QMainWindow
{
    Q_OBJECT

public:
    PallatornCompare();
    ~PallatornCompare() override;

    // Acts on a full raw argument list, the program path first. A report it asks for is told to
    // `answer`, the start that asked for it, when it was written or why it was not; null when no
    // one waits for it.
    void handleArguments(const QStringList& arguments, const ReportAnswerPtr& answer = nullptr);
    // A tool tab of that kind on the two paths, started; where the kind has no mode of its own for
    // two paths (or none is given), the tool the paths call for.
    void openCompare(const ToolKind* kind, const QString& left, const QString& right);
    // The file manager's two-step pairing: a left side is remembered until a right side comes.
    void setPendingLeft(const QString& path);
    void setPendingRight(const QString& path);
    // Asks for a file and writes the record there; true when written.
    bool saveSessionRecordToFile(const SessionTabEntry& record);
    // Reads one session file and reopens its tool; false, having said why, when it cannot.
    bool openSessionFile(const QString& path);
    // As openSessionFile, the file read and parsed on a thread of its own while the window goes
    // on; its tool is reopened (or the user told why not) when the read ends.
    void openSessionFileInBackground(const QString& path);
    // The workspace files of this window's history and tabs.
    WorkspaceFiles& workspaceFiles() { return *workspaces; }
    // Applies the theme and stores it; false, with the reason in `error`, when the store could not
    // be written.
    bool switchTheme(ThemeMode mode, QString* error = nullptr);
    // What the start found that the user must read (a damaged store kept aside, a running window
    // that did not answer), in a message that stays until it is closed.
    void showStartNotices(const QStringList& notices);

    // Records a session in the history, kept in the shell store at once. `widget`, the tool that
    // produced it (or null), is tagged with the session even when the entry repeats the newest one
    // and is not added again.
    void addSessionHistory(const QString& type, const QString& name, const QString& left, const QString& right,
                           const QString& base, QWidget* widget);
    // Oldest first.
    const QList<SessionTabEntry>& sessionHistoryEntries() const;
    // The history and the session panel's tree that shows it.
    SessionHistoryPanel& sessionHistory() { return *history; }

    // Tags a tool tab just added with its session type and, for the tools that report finished
    // runs, records each of them in the history.
    void registerTab(QWidget* widget, const QString& type);
    // The sessions its tool tabs are tagged with.
    TabSessions& tabSessions() { return tabTags; }
    // The title a tool asks for goes to its tab, wherever the user has moved it.
    void retitleTab(QWidget* tool, const QString& title);
    // Reopens a recorded session in a new tab and starts it; a record that names no tool or
    // lacks the path its tool needs opens nothing.
    void openSessionRecord(const SessionTabEntry& entry);
    // The same for a record read from a file: a tool whose start would run an outside program or
    // read the live system is filled but waits for the user's Compare. The tab, or null.
    QWidget* openSessionRecordFromFile(const SessionTabEntry& entry);

    // The New command of a tool: an empty tool tab, numbered by the one counter they share, or
    // given its title, as a workspace's empty tab is.
    QWidget* openNewTool(const char* keyword, const QString& title = QString());
    // Brings the Home tab to the front: the New tab command.
    void showHomeTab();
    // A new tool of that kind in a new current tab, wired like every tab of its kind; not tagged.
    QWidget* openToolTab(const char* keyword, const QString& title);

public slots:
    // Further tabs that tools ask for.
    void onOpenTextCompare(const QString& leftPath, const QString& rightPath);
    // The same for a pair of files of a tool whose runs are recorded whole: the text compare is
    // not recorded on its own.
    void onOpenTextCompareInRun(const QString& leftPath, const QString& rightPath);
    void onOpenBinaryCompare(const QString& leftPath, const QString& rightPath);
    void onOpenFolderCompare(const QString& leftPath, const QString& rightPath);
    void onOpenFolderSync(const QString& leftPath, const QString& rightPath);
    // A folder merge asks for the three-way merge of one file.
    void onOpenThreeWayMerge(const QString& basePath, const QString& leftPath, const QString& rightPath);
    // A tool comparing two folders is recorded when its run starts, named "left <--> right" after
    // the two folder names; its tab takes that name.
    void onFolderPairRunStarted(QString leftPath, QString rightPath);

    void onCloseTab(int index);
    void onCloseCurrentTab();

    // Session files.
    void onSaveSessionFile();
    void onOpenSessionFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onInstanceMessage(const QStringList& arguments, const ReportAnswerPtr& answer);

private:
    // Says that the report asked for on a command line was not written, and why, in the status bar
    // and to the start that waits for it.
    void reportNotWritten(const QString& target, const QString& reason, const ReportAnswerPtr& answer);
    // Applies the theme to the window and every widget in it, without storing it.
    void showTheme(ThemeMode mode);
    // The menu bar (PallatornCompareMenus.cpp).
    void createMenus();
    void buildHomePage();
    QWidget* openRecordTab(const SessionTabEntry& entry, bool fromFile);
    // Reopens the tool of a session file already read; false, having said why, when it cannot.
    bool openReadSessionFile(const QString& path, SessionFileReadout readout);
    void startInstanceServer();
    // The channel closes the moment the window begins to quit.
    void stopTakingStarts();
    // Tool tabs (PallatornCompareTabs.cpp, the requests in PallatornCompareOpenRequests.cpp).
    void openTextCompareTab(const QString& leftPath, const QString& rightPath, bool recorded);
    // Whether the tool may go: its unsaved edits are saved or given up, or the user keeps it.
    bool mayCloseTool(QWidget* tool);

    QTreeWidget* sessionTree = nullptr;
    QTabWidget* tabWidget = nullptr;
    DropRouter* drops = nullptr;
    WorkspaceFiles* workspaces = nullptr;
    SessionHistoryPanel* history = nullptr;
    InstanceServer* instanceServer = nullptr; // null when the channel could not be opened
    QWidget* sessionPanel = nullptr;
    QLabel* sessionHeader = nullptr;
    RecentSessionRow* recentSessionRow = nullptr;
    QString baseWindowTitle;
    ThemeMode themeMode = ThemeMode::Light;
    // The number of the latest tab made by a New command; tabs opened any other way leave it.
    int tabCounter = 0;
    QWidget* homePage = nullptr;
    TabSessions tabTags;
    // Reads session files opened from the menu.
    std::unique_ptr<BackgroundRun> sessionFileRun;
    // Reads the session and workspace files starts name.
    std::unique_ptr<StartFileQueue> startFiles;
    int homeTabIndex = -1;
    // The report the command line being dispatched asked for; spent on the compare it came with.
    QString reportPath;
    // The start that waits for that report's outcome.
    ReportAnswerPtr reportAnswer;
    QString pendingLeftPath;
    bool pendingLeftIsDir = false;
};
