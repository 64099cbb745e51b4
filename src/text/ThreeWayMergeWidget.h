#pragma once

#include "core/BackgroundRun.h"
#include "diff/ConflictMarkerIndex.h"
#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"
#include "diff/ThreeWayMergeJob.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "text/MergeSaveQuestions.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTextCursor>
#include <QWidget>

class DiffTextEdit;
class MergeConflictHighlighter;
class MergedTextEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolButton;

// The tool of a "merge" tab: a base file and two branches merged three ways. Each branch is shown
// aligned against the base in a read-only pane; the merged text sits editable between them, its
// conflict blocks coloured, counted, navigated and resolved by taking a side. The merged text is
// the user's work from then on: nothing replaces or drops it without asking, and it is saved in
// the inputs' own encoding and line breaks.
class ThreeWayMergeWidget : public QWidget, public ToolTab
{
    Q_OBJECT
    friend class ThreeWayMergeWidgetTest;

public:
    explicit ThreeWayMergeWidget(QWidget* parent = nullptr);
    ~ThreeWayMergeWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Public so that tests fill them as a user does; the window fills and reads them only through
    // ToolTab (restoreSession, captureSession).
    QLineEdit* basePathEdit = nullptr;
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;
    // The left and right paths above with their browse buttons, the swap button, the tool bar and
    // the status line; the base is this tool's own.
    TwoSidedFrame frame;

    // True while the files are read and merged, before the result is shown.
    bool isMerging() const { return mergeRun.isRunning() || !pendingMergedLines.isEmpty(); }

    bool hasUnsavedChanges() const override;
    bool saveUnsavedChanges() override;

signals:
    void statusMessage(QString message);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString basePath, QString leftPath, QString rightPath);

public slots:
    void onBrowseBase();
    void onMerge();
    void onSave();
    void onSaveAs();
    void onSwapLR();
    void onTakeLeft();
    void onTakeBase();
    void onTakeRight();
    void onTakeLeftAll();
    void onTakeRightAll();
    void onPrevConflict();
    void onNextConflict();
    void onMergedTextChanged();
    void onMergedCursorChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class SaveOutcome { Saved, NotSaved };

    void setupUI();
    void buildToolBar();
    QWidget* addFileColumn(const QString& title, QLineEdit** edit, QPushButton** browse);
    void browse(Side side);
    void showInPane(DiffTextEdit* pane, const QString& text);
    void showMerge(const QString& base, const QString& left, const QString& right, ThreeWayMergeOutcome outcome);

    // The merged pane and the conflict list (conflicts).
    void replaceMergedText(QStringList lines);
    void queueMergedSlice();
    void appendMergedLines(int count);
    // The branch panes take the rest of their rows once the merged text is all in.
    void letBranchPanesFill();
    void finishMergedFill();
    QStringList mergedLinesBetween(int first, int last) const;
    void onMergedContentsChange(int position, int removed, int added);
    void refreshConflicts();
    void colourMergedView();
    void updateConflictStatus();
    void keepCounterWidth(int count);
    int conflictIndexAtCursor() const;
    void markCurrentConflict();
    int madeConflictOf(int index) const;
    void goToConflict(int index);
    // A new result makes its first conflict current, so that a take acts on it at once; done
    // once the pane holds the whole text (a take puts in what is still to come first).
    void placeCursorOnFirstConflict();
    static QTextCursor selectConflictLines(QPlainTextEdit* edit, int first, int last);
    void takeSide(int side);
    QTextCursor replaceConflict(const ConflictBlock& block, int side);
    void takeAll(int side);
    void showConflictInBranches(int index);

    // Saving.
    bool confirmDiscardMerged();
    SaveOutcome saveTo(const QString& path);
    bool confirmMarkersWritten(bool forcedSave);
    bool writeMergedFile(const QString& path, const QString& text, QString* error);

    QToolButton* mergeButton = nullptr;
    QToolButton* saveButton = nullptr;
    QToolButton* saveAsButton = nullptr;
    DiffTextEdit* leftPane = nullptr;
    MergedTextEdit* mergedEdit = nullptr;
    DiffTextEdit* rightPane = nullptr;
    MergeConflictHighlighter* conflictHighlighter = nullptr;
    QLabel* statusLabel = nullptr; // the frame's
    QLabel* conflictLabel = nullptr;
    QSplitter* splitter = nullptr;
    MergeSaveQuestions questions{this};
    QString saveDir;
    QString saveName;
    QList<ConflictBlock> conflicts;
    bool updating = false;

    // Why the markers of the merged text do not parse; empty while they do.
    QString parseError;
    // The inputs of the last merge, whose form the merged text is saved in, and the bytes that
    // did not decode in them.
    MergeInputFile baseInput;
    MergeInputFile leftInput;
    MergeInputFile rightInput;
    MergedFileFormat format;
    // The three files the last merge read, absolute: a save over one of them is confirmed first.
    QStringList inputPaths;
    // Set by the user's edits and by takes, cleared by a merge and by a save.
    bool mergedModified = false;
    // Save asks for the target until the user has chosen or confirmed one.
    bool saveTargetConfirmed = false;
    // The marker lines of the merged text, kept in step with every change of it.
    ConflictMarkerIndex markerIndex;
    // The merged pane's line count before the change being handled.
    int knownBlockCount = 1;
    // The merged lines while they are still going into the pane, slice by slice; empty once
    // all are in.
    QStringList pendingMergedLines;
    int filledMergedLines = 0;
    quint64 mergedFillGeneration = 0;
    bool fillingMergedPane = false;
    bool colouringMergedView = false;
    // The blocks of the last merge as it made them, each with its place in the base.
    QList<ConflictBlock> madeConflicts;
    // The conflict whose sections the branch panes last showed, and its first line; -1 for none.
    int shownConflict = -1;
    int shownConflictStart = -1;
    // The cursor is still to go to the first conflict of the result being put into the pane.
    bool firstConflictToPlace = false;
    // Reading and merging the files; the last member, so that it stops before the rest goes.
    BackgroundRun mergeRun;
};
