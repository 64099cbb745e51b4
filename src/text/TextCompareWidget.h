#pragma once

#include "core/Side.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"
#include "diff/DiffLine.h"
#include "diff/DiffRows.h"
#include "diff/TextCompareWorker.h"
#include "diff/TextLines.h"
#include "diff/TextSessionSettings.h"
#include "text/PaneRecompare.h"
#include "text/TextCompareExport.h"
#include "text/TextCompareQuestions.h"
#include "text/engine/TextCompareController.h"
#include "textview/DiffTextEdit.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <QWidget>

#include <functional>

class DiffMapWidget;
class DiffRowsView;
class DiffTextEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class TextCompareBlocks;
class TextCompareDrops;
class TextCompareFindBar;
class TextCompareLiveEdit;
class TextCompareFormats;
class TextComparePanes;

// The tool of a "text" tab: two text files read and compared on a worker thread, shown side by
// side with the overview strip at the far left. While Edit is off the rows are shown read-only in
// two row views, which need no text documents and so show a result of any size at once; Edit puts
// them into two editable panes, where edits are re-compared live, blocks can be copied across and
// either side can be saved back to its file. A result of very many rows stays in the row views,
// with a notice, until the user asks to edit it.
//
// The tab is a view of its TextCompareController (src/text/engine), which runs the compares and
// holds the options, each side's state and the result; the widget paints it and turns what the
// user does into its commands, asking the questions that protect unsaved edits on the way.
//
// The views are objects of their own, each for one part of the tab: the paired panes and row
// views (TextComparePanes), the current diff block and its copy (TextCompareBlocks), the format
// bars and Format menu (TextCompareFormats), the find bar (TextCompareFindBar), the re-compare
// after typing (TextCompareLiveEdit), the modal questions (TextCompareQuestions), dropped
// files (TextCompareDrops) and the Export button's report (TextCompareExport). This class builds and connects them, and holds the commands that
// need more than one of them; its code is split by role:
// construction and theme (TextCompareWidget.cpp), the compare run and its result
// (TextCompareRun.cpp), swap, Go to line and the edit lock (TextCompareResultCommands.cpp), the
// encoding bar (TextCompareEncodingPick.cpp), options pushed into the tab (TextCompareOptions.cpp)
// and saving (TextCompareSaving.cpp).
class TextCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
    friend class TextCompareWidgetTest;

public:
    // A result of more rows than this stays in the read-only row views, with a notice, even while
    // Edit is on: the editable panes' documents would hold about 200 bytes per row per pane besides
    // a copy of the text, so a million-line pair would take ten times its size. The notice's Edit
    // fills the panes.
    static constexpr int kReadOnlyRowLimit = 250000;

    explicit TextCompareWidget(QWidget* parent = nullptr);
    ~TextCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool writeReportWhenDone(QObject* context, const QString& path, const ReportDone& done) override;
    bool offersEditMenu() const override { return true; }
    bool isEditingOn() const override { return isEditing(); }
    void switchEditing(bool on) override;
    bool canRunEditCommand(EditCommand command) const override;
    void runEditCommand(EditCommand command) override;
    void followEditState(QObject* context, const std::function<void()>& changed) override;

    // Re-fetches the themed icons of the tool bar and repaints both panes for the new theme.
    void refreshTheme() override;

    // What the main window's Edit menu reads.
    bool isEditing() const { return editMode; }
    bool isComparing() const { return compare.isRunning(); }
    const TextSessionSettings& sessionSettings() const { return compare.settings(); }
    // What the tab shows and runs: its state and commands without the widgets.
    TextCompareController& controller() { return compare; }

    // The options of a reopened session (its JSON form); an empty object changes nothing.
    void applySessionJson(const QJsonObject& options);

    // What the main window asks before the tab closes.
    bool hasUnsavedChanges() const override { return compare.hasUnsavedChanges(); }
    bool saveUnsavedChanges() override;

    // The main window writes both path fields before it calls onCompare.
    QLineEdit* pathEdit(Side side) const { return frame.pathEdit(side); }

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);
    // The user chose to see a pair that looks binary in the hex compare.
    void openBinaryCompare(QString leftPath, QString rightPath);
    // A compare asked for did not start: refused (a side missing, too large, not a file), or
    // waiting for the user to choose how to show a pair that looks binary. `reason` is what the
    // status line says.
    void compareNotStarted(const QString& reason);
    // What the Edit menu's commands can do here may have changed.
    void editStateChanged();

public slots:
    void onCompare();
    void onSwapSides();
    void onSave(Side side);
    void onReloadLeft();
    void onGotoLine();
    // The outcome of compare run `generation`, as its worker hands it over; that of any other
    // run than the latest is ignored.
    void onTextCompareFinished(quint64 generation, TextCompareOutcome outcome);
    // The session settings dialog on page `initialTabIndex`; an accepted one re-compares.
    void onSessionSettings(int initialTabIndex);
    // The find bar (TextCompareFindBar).
    void onFind();
    void onFindNext();

private:
    enum class SaveResult { Saved, NotSaved, Reloaded };

    // Block-format property of a pane's text block that stands for a row where this side has no
    // line (a filler row).

    // Construction (TextCompareWidget.cpp).
    void setupUI();
    QToolBar* buildToolBar();
    QWidget* buildPathBar();
    // What the controller, the views and the format bars report to the tab.
    void connectParts();
    void createShortcuts();

    // The compare run and its result (TextCompareRun.cpp).
    static constexpr const char* kHexCompareLink = "hex";
    static constexpr const char* kCompareAsTextLink = "text";
    // What the compare reads: the files as they are now, or (the user keeps what the tab shows
    // of a file changed on disk) the text already shown; Cancel: no compare.
    enum class ExternalChangeAnswer { Reload, KeepShown, Cancel };
    ExternalChangeAnswer confirmExternalChanges(bool editsGivenUp);
    // Shows the controller's rows, new from a compare or a decoding, in the read-only row views
    // (in both panes while Edit is on, up to the row limit) and the map, and their summary in the
    // status.
    void showResult();
    // Puts the rows into the panes, or (readOnly) the row views; the others hold none.
    void placeRows(bool readOnly);
    // The user asked to edit a result shown read-only: its rows go into the panes, with progress.
    void editLargeResult();
    void reloadSide(Side side);
    // A compare that reads the files again without asking about changes on disk.
    void compareReloading();

    // Swap, Go to line and the edit lock (TextCompareResultCommands.cpp).
    // Saves each side that holds unsaved edits.
    void saveEditedSides();
    void applyEditLock();
    void syncMinorButton();
    // Changes what the compare ignores, as the "Minor" button and its menu do, and compares again
    // once both paths are given; nothing changes when the user keeps unsaved edits.
    void changeIgnoredKinds(const std::function<void(TextSessionSettings&)>& change);
    bool canEditSide(Side side) const;
    void onEditModeToggled(bool enabled);

    // An encoding picked on a format bar (TextCompareEncodingPick.cpp).
    void changeEncoding(Side side);

    // Options pushed into the tab (TextCompareOptions.cpp).
    void applySettingsToView();
    // Shows the options in force without comparing.
    void showSettings();

    // Saving and the questions that protect unsaved edits (TextCompareSaving.cpp).
    SaveResult saveSide(Side side);
    // Before a new compare (or a new decoding) replaces both panes: unsaved edits are saved,
    // given up, or the compare does not happen. Returns whether it may go on.
    bool confirmDiscardEdits();

    // Both sides' shared parts: the paths above with their browse buttons, the swap button, the
    // tool bar and the status line.
    TwoSidedFrame frame;
    QToolButton* editButton = nullptr;
    // Asks for the file a report (or a side saved under another name) is written to; empty when
    // none was chosen. The standard save dialog unless a test puts its own.
    using SaveFileChooser = TextCompareQuestions::SaveFileChooser;
    SaveFileChooser chooseSaveFile;
    // The runs, the options, the sides' state and the result. Its runs are cancelled when it
    // goes, without waiting: a worker still going ends on its own with nothing to report to, so
    // closing the tab never holds the window.
    TextCompareController compare;
    // The re-compare after typing.
    TextCompareLiveEdit* liveEdit = nullptr;
    // The current diff block: framed, stepped to by key and copied into a side.
    TextCompareBlocks* blocks = nullptr;
    DiffMapWidget* diffMap = nullptr;
    // The line above the views that says a result above the row limit is shown read-only, with its
    // Edit button.
    QWidget* readOnlyNotice = nullptr;
    // The views of both sides: the read-only row views while Edit is off or the result is larger
    // than readOnlyRowLimit, else the editable panes.
    TextComparePanes* panes = nullptr;
    int readOnlyRowLimit = kReadOnlyRowLimit;
    QLabel* statusLabel = nullptr; // the frame's
    QLabel* headerLabel = nullptr;
    // The show-mode buttons: all rows, differences, identical rows, in the order of ShowMode.
    std::array<QToolButton*, 3> showButtons{};
    QToolButton* minorButton = nullptr;
    PerSide<QPushButton*> saveButtons{};
    QToolButton* exportButton = nullptr;
    QToolButton* rulesButton = nullptr;
    // The format bars above the panes and the Format menu.
    TextCompareFormats* formats = nullptr;
    TextCompareFindBar* findBar = nullptr;
    // Files dragged onto the tab.
    TextCompareDrops* drops = nullptr;
    // The buttons that copy the current block into a side, by that side.
    PerSide<QToolButton*> copyButtons{};
    bool editMode = false;
    WaitCursor waitCursor;
    bool reloading = false;
    // The pair last offered to the hex compare, and the pair the user asked to see as text.
    QPair<QString, QString> binaryOffer;
    QPair<QString, QString> binaryAsText;
    // The modal questions and file dialogs of this tab.
    TextCompareQuestions questions{this};
    TextCompareExport exporter{this, compare, questions, chooseSaveFile};
};
