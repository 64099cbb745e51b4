#pragma once

#include "core/ByteSizeText.h"
#include "foldercompare/engine/FolderCompareController.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class FolderCompareSidePane;
class FolderDropRouter;
class FolderFileCommands;
class FolderFilterBar;
class FolderStatusBar;
class FolderTreePair;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TreeLineTreeWidget;

// The tool of a "folder" tab: two folder trees compared side by side, with a centre column of
// equal and not-equal marks. Its controller holds the roots, the options and the rows and runs the
// compares; this widget is the tab around its views (the tree pair, the filter bar, the status
// and log lines) and asks the user what the commands need.
class FolderCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit FolderCompareWidget(QWidget* parent = nullptr);
    ~FolderCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    bool writeReportWhenDone(QObject* context, const QString& path, const ReportDone& done) override;
    bool takesRoutedDrops() const override { return true; }
    void prepareRoutedDrops() override;
    void logRoutedDrop(const QString& message) override { logFolderDrop(message); }
    void takeRoutedDrop(const QMimeData* mime, QPoint position) override;

    // The main window writes both roots before applyPathsAndLoad; a session reads them back.
    QLineEdit* pathEdit(Side side) const { return frame.pathEdit(side); }
    // The tab's state and commands, which its views show.
    FolderCompareController& controller() { return compareController; }

    // What a session records besides the roots.
    const FolderSessionSettings& sessionSettings() const { return compareController.settings(); }
    const QSet<QString>& excludedNameSet() const { return compareController.excludedNames(); }
    const QSet<QString>& ignoredNameSet() const { return compareController.ignoredNames(); }

    // The options of a reopened session (its JSON form), names excluded from and ignored in the
    // view included; an empty object changes nothing. Starts nothing.
    void applySessionJson(const QJsonObject& options);

    // Makes the view follow the tab's options: paths, read-only path edits, panels, filters.
    void applySessionSettingsToView();

    // Takes both path edits as the new root pair and starts listing them; false when a run is
    // going, a path is empty or the pair is the one shown.
    bool applyPathsAndLoad();

    // Theme switch: the tool-bar icons, the trees' palette and lines, the items' colours.
    void refreshTheme() override;

    // "%1 KB" of the bytes rounded up.
    static QString formatSizeKB(qint64 bytes) { return formatByteSize(bytes, ByteSizeForm::RoundedUpKB); }

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openFolderCompare(QString leftPath, QString rightPath);
    void openFolderSync(QString leftPath, QString rightPath);
    void comparisonStarted(QString leftPath, QString rightPath);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
    // Shows the rows `mode` keeps and checks its button alone.
    void showViewMode(ShowMode mode);
    void onRefresh();
    void onSwapSides();
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    // Runs the session settings dialog on the tab's options, first on page `initialTab` when
    // that is a page; an accepted dialog's options apply here and go where its scope says.
    void onSessionSettings(int initialTab);
    // The tree's context menu for the item at `pos` (viewport coordinates of the sending tree).
    void onTreeContextMenu(QPoint pos);
    void onCancelCompare();
    void onExpandAll();

    // Pairs a one-sided item with a one-sided item of the other side at the same level, chosen by
    // the user, until the trees are rebuilt.
    void onManualAlign(QTreeWidgetItem* item);

    void onExportHtml();

public:
    // The HTML folder report of every row of the compare, at every depth, whatever the view shows
    // or has opened. Writing an empty result writes nothing and succeeds.
    bool writeHtmlReport(const QString& path, QString* error = nullptr) const;
    QString buildHtmlReport() const;

    void loadCurrentLevel();
    void startContentCompare(CompareMethod method);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class FolderCompareProbe;

    // Both sides' shared parts: the paths above with their browse buttons, and the swap button,
    // tool bar and status line where the tool has them.
    TwoSidedFrame frame;

    void setupUI();
    void buildToolBar();
    void refreshThemeIcons();
    void applyThemePalette();
    void browseSide(Side side);
    void applyPreset(const QString& id);
    void showRunResult(const FolderTreeIndex& layout, bool cancelled);
    // The context menu of `item` in `tree`, parented to the tree and not shown; null when the item
    // stands for no pair of the view.
    QMenu* buildTreeContextMenu(QTreeWidget* tree, QTreeWidgetItem* item);
    // The keys the context menu shows beside its entries work on the tree too, and Enter opens
    // the current row as a double-click does.
    void takeMenuKeysOnTree(QTreeWidget* tree);
    void updateTreeDecorations();
    void updateSideSummary();
    // Plain text: every line of the log is escaped before it reaches the HTML view.
    void appendLog(const QString& line);
    // Shows refused masks of outside options in the status line and the log.
    void reportRefusedMasks(const QStringList& refused);
    // A step of a drop, for the diagnostics: the log, the status line and the diagnostic file.
    void logFolderDrop(const QString& message) { logFolderLine(message, message); }
    // `shown` in the tab, in the interface language; `logged` in the diagnostic file, which is
    // written in English whatever the language, so that it reads the same to whoever gets it.
    void logFolderLine(const QString& shown, const QString& logged);

    FolderCompareController compareController;
    // The save-file chooser; the standard dialog when empty.
    std::function<QString(const QString& caption, const QString& proposed, const QString& filter)> chooseSaveFile;
    WaitCursor waitCursor;
    bool syncingHeaders = false;
    bool readyLogged = false;

    // Widgets, null before construction ends.
    PerSide<FolderCompareSidePane*> panes{};
    QWidget* centerColumn = nullptr;
    PerSide<TreeLineTreeWidget*> sideTrees{}; // the panes' trees
    QTextEdit* logPanel = nullptr;
    QLabel* statusLabel = nullptr; // the frame's
    // What the status line says of the run going, before its figures.
    QString runStatus;
    QToolButton* showAllButton = nullptr;
    QToolButton* showDiffButton = nullptr;
    QToolButton* showSameButton = nullptr;
    QToolButton* showNotComparedButton = nullptr;
    QToolButton* expandAllButton = nullptr;
    QToolButton* collapseAllButton = nullptr;
    FolderStatusBar* statusBar = nullptr;
    QAction* compareContentsAction = nullptr;
    QToolButton* refreshButton = nullptr;
    QToolButton* actionsButton = nullptr;
    QToolButton* rulesButton = nullptr;
    QToolButton* legendButton = nullptr;
    QToolButton* cancelButton = nullptr;
    FolderFilterBar* filterBar = nullptr;
    QToolButton* exportButton = nullptr;

    // The views and helpers of the tab, children of it.
    FolderTreePair* trees = nullptr; // the two trees as one view of the controller's rows
    FolderFileCommands* fileCommands = nullptr;
    FolderDropRouter* drops = nullptr;
};
