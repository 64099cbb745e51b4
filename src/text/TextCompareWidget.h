#pragma once

#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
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
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextBlock;
class QTimer;
class QToolBar;
class QToolButton;
class SyntaxHighlighter;

// The tool of a "text" tab: two text files read and compared on a worker thread, shown side by
// side in two aligned diff panes with the overview strip at the far left. Both panes can be
// unlocked for editing; edits are re-compared live, blocks can be copied across and either side
// can be saved back to its file. A result of very many rows is shown read-only in two row views
// instead, until the user asks to edit it.
//
// The code is split by role: construction and theme (TextCompareWidget.cpp), the compare run and
// its result (TextCompareRun.cpp), navigation, filters, block copy and swap
// (TextCompareNavigation.cpp), live editing and the format bars (TextCompareEditing.cpp), options
// pushed into the tab (TextCompareOptions.cpp) and saving with the questions that protect unsaved
// edits (TextCompareSaving.cpp).
class TextCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
    friend class TextCompareWidgetTest;

public:
    explicit TextCompareWidget(QWidget* parent = nullptr);
    ~TextCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool writeReportWhenDone(QObject* context, const QString& path, const ReportDone& done) override;
    bool offersEditMenu() const override { return true; }
    bool isEditingOn() const override { return isEditing(); }
    void switchEditing(bool on) override;
    bool canRunEditCommand(EditCommand command) const override;
    void runEditCommand(EditCommand command) override;

    // Re-fetches the themed icons of the tool bar and repaints both panes for the new theme.
    void refreshThemeIcons();
    void refreshTheme() override { refreshThemeIcons(); }

    // What the main window's Edit menu reads.
    bool isEditing() const { return editMode; }
    bool isComparing() const { return compareRun.isRunning(); }
    const TextSessionSettings& sessionSettings() const { return settings; }

    // The HTML report of the current result (TextCompareReport.cpp). Writes nothing while there
    // is no result; false, with the reason in `error`, when the file could not be written.
    bool writeHtmlReport(const QString& path, QString* error = nullptr) const;
    QString buildHtmlReport() const;
    // Asks for the file a report (or a side saved under another name) is written to; empty when
    // none was chosen. The standard save
    // dialog unless a test puts its own.
    using SaveFileChooser =
        std::function<QString(const QString& title, const QString& proposed, const QString& filter)>;
    SaveFileChooser chooseSaveFile;
    // The options of a reopened session (its JSON form); an empty object changes nothing.
    void applySessionJson(const QJsonObject& options);

    // What the main window asks before the tab closes.
    bool hasUnsavedChanges() const override { return leftDirty || rightDirty; }
    bool saveUnsavedChanges() override;

    // The main window writes both path fields before it calls onCompare; the Edit menu drives the
    // panes and the Edit button.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;
    // Both sides' shared parts: the paths above with their browse buttons, the swap button, the
    // tool bar and the status line.
    TwoSidedFrame frame;
    DiffTextEdit* leftPane = nullptr;
    DiffTextEdit* rightPane = nullptr;
    // What shows a result above the row limit instead of the panes.
    DiffRowsView* leftRowsView = nullptr;
    DiffRowsView* rightRowsView = nullptr;
    QToolButton* editButton = nullptr;

    // A result of more rows than this is shown read-only in two row views instead of the
    // editable panes, whose documents would hold about 200 bytes per row per pane besides a copy
    // of the text: a million-line pair would take ten times its size. Edit fills the panes.
    static constexpr int kReadOnlyRowLimit = 250000;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);
    // The user chose to see a pair that looks binary in the hex compare.
    void openBinaryCompare(QString leftPath, QString rightPath);

public slots:
    void onCompare();
    void onNextDiff();
    void onPrevDiff();
    void onCopyLeftToRight();
    void onCopyRightToLeft();
    void onArrowCopyLeftToRight(int lineIndex);
    void onArrowCopyRightToLeft(int lineIndex);
    void onShowAll();
    void onShowDifferences();
    void onShowIdentical();
    void onIgnoreMinor();
    void onSwapSides();
    void onSaveLeft();
    void onSaveRight();
    void onReloadLeft();
    void onReloadRight();
    void onReloadBoth();
    void onGotoLine();
    // The outcome of compare run `generation`; that of any other run than the latest is ignored.
    // `encodingLabel` is the header line "Left: … | Right: …"; the suffixes are those of the file
    // names as they are; `cancelled` says the flag was raised during the run. The files hold the
    // lines the rows' line numbers index; without them the rows' own texts stand for the lines.
    void onTextCompareFinished(quint64 generation, DiffRows diff, QString leftPath,
                               QString rightPath, QString encodingLabel, QString leftSuffix,
                               QString rightSuffix, bool cancelled, SourceBytesFacts leftBytes,
                               SourceBytesFacts rightBytes, DecodedFile leftFile = {},
                               DecodedFile rightFile = {});
    // The run ended without rows (cancelled before or after reading, or a file unreadable).
    void onTextCompareFailed(quint64 generation, const QString& message);
    void onEditModeToggled(bool enabled);
    void onLeftEncodingChanged(int index);
    void onRightEncodingChanged(int index);
    void onLeftTypeChanged(int index);
    void onRightTypeChanged(int index);
    // The session settings dialog on page `initialTabIndex`; an accepted one re-compares.
    void onSessionSettings(int initialTabIndex);
    void onSessionSettings() { onSessionSettings(0); }
    void onExportHtml();
    // The find bar (TextCompareFind.cpp).
    void onFind();
    void onFindNext();
    void onFindPrev();
    void onFindClose();
    void onFindTextChanged(const QString& text);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Side { Left, Right };
    enum class SaveResult { Saved, NotSaved, Reloaded };
    enum class ChangedFileAnswer { Overwrite, Reload, Cancel };

    // A side's file apart from what the pane shows and what the pipeline compares.
    struct SideFile {
        TextLines text;     // the user's lines, which this side's line numbers in diffRows index
        QString codecName;  // what the text was decoded with, and what a save encodes with
        LineEnding usualEnding = LineEnding::CrLf; // for lines with no neighbour to take one from
        bool finalBreak = false;   // the file ends with a line break, and keeps it
        bool endingChosen = false; // the user picked a line ending since: every line takes it
    };

    // Block-format property of a pane's text block that stands for a row where this side has no
    // line (a filler row).
    static constexpr int kNoLineHereProperty = DiffTextEdit::kFillerProperty;

    // Construction (TextCompareWidget.cpp).
    void setupUI();
    QToolBar* buildToolBar();
    QWidget* buildPathBar();
    QWidget* buildFormatBar(bool left, QComboBox** typeCombo, QComboBox** encodingCombo,
                            QComboBox** eolCombo);
    QWidget* buildFindBar();
    QWidget* buildReadOnlyNotice();
    void connectPanes();
    void connectRowsViews();
    // Every view of both sides takes the font size one of them was zoomed to.
    void matchFontSize(int pointSize);
    void alignPaneRows(DiffTextEdit* from, DiffTextEdit* to);
    void matchHorizontalScrollBars();
    void colourShownRows(Side side);
    void createShortcuts();
    void buildFormatMenu(QToolBar* toolBar);

    // The compare run and its result (TextCompareRun.cpp).
    // The path a side shows when it holds clipboard text rather than a file.
    static bool isClipboardPlaceholder(const QString& path);
    static bool isExistingFile(const QString& path);
    static constexpr const char* kHexCompareLink = "hex";
    static constexpr const char* kCompareAsTextLink = "text";
    // Says in the status which side looks binary and offers the hex compare or a text compare.
    void offerHexCompare(bool leftBinary, bool rightBinary, const QString& leftPath,
                         const QString& rightPath);
    void onStatusLinkActivated(const QString& link);
    void startRun(const QString& leftPath, const QString& rightPath, bool leftExists,
                  bool rightExists);
    // The user's cancel: the run ends through its own outcome, shown as "Compare cancelled".
    void requestCancel();
    void endRun();
    void queueRerunIfPending();
    // What the compare reads: the files as they are now, or (the user keeps what the tab shows
    // of a file changed on disk) the text already shown; Cancel: no compare.
    enum class ExternalChangeAnswer { Reload, KeepShown, Cancel };
    ExternalChangeAnswer confirmExternalChanges(bool editsGivenUp);
    void compareShownText();
    bool fileChangedOnDisk(Side side, const QString& path) const;
    void recordFileStamps(const QString& leftPath, const QString& rightPath);
    void recordFileStamp(Side side, const QString& path);
    void browseSide(Side side);
    // Shows diffRows, new from a compare or a decoding, in both panes (or, above the row limit,
    // the read-only row views) and the map.
    void showResult();
    // Puts diffRows into the views that show them (rowsReadOnly says which); the others hold none.
    void placeRows();
    // The user asked to edit a result shown read-only: its rows go into the panes.
    void editLargeResult();
    void updateCompareSummary();
    void selectComboData(QComboBox* combo, const QString& id);
    // With the combo's signals blocked, makes the item whose data is `id` current, else the one
    // whose data is `fallback`; false, with the combo unchanged, when it has neither.
    static bool selectComboItem(QComboBox* combo, const QString& id, const QString& fallback);
    void reloadSide(Side side);
    void adoptFiles(DecodedFile left, DecodedFile right);
    // The side's lines as the rows hold them, with the break each row's line had (`endings`, one
    // per row).
    void takeLinesFromRows(Side side, const QList<LineEnding>& endings);
    QList<LineEnding> rowEndings(Side side) const;
    // The rows of the sides' lines, on the GUI thread; see rulesLeftOut.
    DiffRows compareSides();
    // A compare that reads the files again without asking about changes on disk.
    void compareReloading();

    // Navigation, filters, block copy and the edit lock (TextCompareNavigation.cpp).
    void rebuildDiffBlockIndex(int preferred);
    QPair<int, int> blockRangeAt(int row) const;
    void highlightBlockRange(int first, int last);
    void selectBlockAt(int row);
    void goToBlock(int index);
    void setShowMode(int mode);
    void copyBlock(int row, Side target);
    void applyEditLock();
    void syncMinorButton();
    bool canEditSide(Side side) const;

    // Live editing, pane sync and the format bars (TextCompareEditing.cpp).
    void rediffEditedText();
    // Brings the rows up to the panes' text now, when typing has not been re-compared yet.
    void flushPendingRediff();
    PaneRecompareJob paneRecompareJob();
    void showRecompare(PaneRecompareResult result);
    TextLines sideLines(Side side) const;
    void changeEncoding(Side side);
    void noteEncodingChoices();
    void changeFileType(Side side);
    void refreshFormatMenu();
    void applyDetectedFormat();
    void applyChosenFormat(const QString& id);
    void setPaneLanguage(Side side, const QString& id);
    void selectTypeCombo(QComboBox* combo, const QString& id);
    void onMapRowActivated(int row);
    void onPaneArrowClicked(int row, Side source);

    // The find bar (TextCompareFind.cpp).
    void clearFindHighlights();
    void startSearch(const RowSearch& search, const QString& plainText);

    // Options pushed into the tab (TextCompareOptions.cpp).
    void applyPreset(const QString& id);
    void applySettingsToView();
    // Shows the options in force without comparing.
    void showSettings();
    void applyFormatOptions();

    // Saving and the questions that protect unsaved edits (TextCompareSaving.cpp).
    SaveResult saveSide(Side side);
    ChangedFileAnswer confirmOverwriteChanged(Side side, const QString& path);
    bool fileChangedSinceRead(Side side, const QString& path) const;
    QString savePathFor(Side side);
    // The file a side is saved to instead, starting from `proposed`; empty when none was chosen.
    QString chooseSavePath(Side side, const QString& proposed);
    bool confirmLossySave(Side side, const QStringList& reasons);
    void countHiddenLines();
    int rowLinesOf(Side side) const;
    bool confirmDiscardEdits();
    // A modal question of this tab; compares asked for while it is open are ignored. `names`
    // gives buttons texts of their own.
    QMessageBox::StandardButton
    askUser(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton preferred,
            const QList<QPair<QMessageBox::StandardButton, QString>>& names = {});
    void markClean(Side side);
    static LineEnding lineEndingOfCombo(const QComboBox* combo);

    // Per-side member access, so that one routine serves both sides.
    static Side otherSide(Side side) { return side == Side::Left ? Side::Right : Side::Left; }
    static QString& textOf(DiffLine& row, Side side)
    {
        return side == Side::Left ? row.leftText : row.rightText;
    }
    static const QString& textOf(const DiffLine& row, Side side)
    {
        return side == Side::Left ? row.leftText : row.rightText;
    }
    static int& lineOf(DiffLine& row, Side side)
    {
        return side == Side::Left ? row.leftLine : row.rightLine;
    }
    static int lineOf(const DiffLine& row, Side side)
    {
        return side == Side::Left ? row.leftLine : row.rightLine;
    }
    DiffTextEdit* paneOf(Side side) const { return side == Side::Left ? leftPane : rightPane; }
    DiffRowsView* rowsViewOf(Side side) const { return side == Side::Left ? leftRowsView : rightRowsView; }
    // The view that shows the side's rows now.
    DiffRowsPane* shownPane(Side side) const;
    QComboBox* encodingComboOf(Side side) const;
    bool& dirtyOf(Side side) { return side == Side::Left ? leftDirty : rightDirty; }
    bool readOnlyOf(Side side) const;
    SideFile& fileOf(Side side) { return side == Side::Left ? leftFile : rightFile; }
    const SideFile& fileOf(Side side) const { return side == Side::Left ? leftFile : rightFile; }
    SourceBytesFacts& bytesOf(Side side) { return side == Side::Left ? leftBytes : rightBytes; }

    QTimer* rediffTimer = nullptr;
    DiffMapWidget* diffMap = nullptr;
    // The line above the views that says the result is shown read-only, with its Edit button.
    QWidget* readOnlyNotice = nullptr;
    // The result shown is larger than readOnlyRowLimit and shown in the row views.
    bool rowsReadOnly = false;
    int readOnlyRowLimit = kReadOnlyRowLimit;
    SyntaxHighlighter* leftHighlighter = nullptr;
    SyntaxHighlighter* rightHighlighter = nullptr;
    QLabel* statusLabel = nullptr; // the frame's
    QLabel* headerLabel = nullptr;
    QToolButton* showAllButton = nullptr;
    QToolButton* showDiffButton = nullptr;
    QToolButton* showSameButton = nullptr;
    QToolButton* minorButton = nullptr;
    QPushButton* saveLeftButton = nullptr;
    QPushButton* saveRightButton = nullptr;
    QToolButton* exportButton = nullptr;
    QToolButton* rulesButton = nullptr;
    QToolButton* formatButton = nullptr;
    QMenu* formatMenu = nullptr;
    QAction* detectedFormatAction = nullptr;
    QActionGroup* fileTypeGroup = nullptr;
    bool formatAuto = true;
    QString syntaxId = QStringLiteral("txt");
    QWidget* findBar = nullptr;
    QLineEdit* findEdit = nullptr;
    QLabel* findCountLabel = nullptr;
    QCheckBox* regexCheck = nullptr;
    DiffRows diffRows;
    QList<int> blockStarts;
    int currentBlock = -1;
    bool syncingScroll = false;
    bool syncingFold = false;
    int showMode = 0;
    bool leftDirty = false;
    bool rightDirty = false;
    QString comparedLeftPath;
    QString comparedRightPath;
    QToolButton* copyToRightButton = nullptr;
    QToolButton* copyToLeftButton = nullptr;
    bool editMode = false;
    WaitCursor waitCursor;
    // Cancel was asked for during the current run: its result is not shown, even when the
    // worker had finished before it saw the flag.
    bool cancelRequested = false;
    bool rerunPending = false;
    QComboBox* leftTypeCombo = nullptr;
    QComboBox* leftEncodingCombo = nullptr;
    QComboBox* leftEolCombo = nullptr;
    QComboBox* rightTypeCombo = nullptr;
    QComboBox* rightEncodingCombo = nullptr;
    QComboBox* rightEolCombo = nullptr;
    // What is kept of the bytes each side was last read from; size 0 before any compare.
    SourceBytesFacts leftBytes;
    SourceBytesFacts rightBytes;
    QString leftSuffix;
    QString rightSuffix;
    TextSessionSettings settings;
    // Each side's file as it was when it was last read or saved.
    FileStamp leftStamp;
    FileStamp rightStamp;
    bool reloading = false;
    // The pair last offered to the hex compare, and the pair the user asked to see as text.
    QPair<QString, QString> binaryOffer;
    QPair<QString, QString> binaryAsText;
    // A modal question of this tab is open; compares asked for meanwhile (a path field losing
    // the focus to the question) are ignored, the question's own answer decides.
    bool askingUser = false;
    // A highlighter is recolouring a pane: its document reports a change that is no edit.
    bool restylingPanes = false;
    bool colouringRows = false;
    // The encoding combo entries in force, so that a change refused at the unsaved-edits
    // question can be put back.
    int leftEncodingChoice = 0;
    int rightEncodingChoice = 0;
    SideFile leftFile;
    SideFile rightFile;
    // The encodings the user picked, by file: the next compare decodes that file with its pick,
    // every other file with the encoding detected for it.
    QHash<QString, QString> chosenEncodings;
    // Lines of the file that the rows do not hold (blank lines, while they are ignored); a save
    // would leave them out.
    int leftHiddenLines = 0;
    int rightHiddenLines = 0;
    // The unimportant-text rules took too long in the last re-diff of the panes' text, which was
    // then done without them; the summary says so until the next compare.
    bool rulesLeftOut = false;
    // Pattern searches of the find bar run here, so a pattern that backtracks badly never holds
    // the window; a new search text makes the one still going stale. Closing does not wait for
    // one: it ends on its own.
    BackgroundRun findRun{BackgroundRun::kNoStopWait};
    // The re-compare after typing. Closing does not wait for it: it holds copies only and its
    // result is dropped.
    BackgroundRun liveRun{BackgroundRun::kNoStopWait};
    // Last, so that it is destroyed first: it cancels a running compare without waiting for it.
    // The pipeline sees the flag within moments; a worker still going then ends on its own, with
    // nothing left to report to, so closing the tab never holds the window.
    BackgroundRun compareRun{BackgroundRun::kNoStopWait};
};
