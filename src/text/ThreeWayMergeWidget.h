#pragma once

#include "core/Side.h"
#include "diff/ThreeWayMerge.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "text/engine/ThreeWayMergeController.h"
#include "textview/SavedTextMark.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DiffRowsView;
class MergeConflictHighlighter;
class MergedTextEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The tool of a "merge" tab: a base file and two branches merged three ways. Each branch is shown
// aligned against the base in a read-only pane; the merged text sits editable between them, its
// conflict blocks coloured, counted, navigated and resolved by taking a side. The merge, its
// conflicts and saving are the controller's (ThreeWayMergeController); this view lays out the
// parts, shows what the controller holds and hands it what the user did. The merged text is the
// user's work: nothing replaces or drops it without asking.
class ThreeWayMergeWidget : public QWidget, public ToolTab
{
    Q_OBJECT
    // The tests' hands on the inner controls, as a user has them.
    friend class ThreeWayMergeProbe;

public:
    explicit ThreeWayMergeWidget(QWidget* parent = nullptr);
    ~ThreeWayMergeWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // True while the files are read and merged, before the result is all shown.
    bool isMerging() const;

    bool hasUnsavedChanges() const override;
    bool saveUnsavedChanges() override;

signals:
    void statusMessage(QString message);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString basePath, QString leftPath, QString rightPath);

public slots:
    void onMerge();
    void onSave();
    void onSaveAs();
    void onTakeLeft();
    void onTakeBase();
    void onTakeRight();
    void onTakeLeftAll();
    void onTakeRightAll();
    void onPrevConflict();
    void onNextConflict();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUI();
    void buildToolBar();
    void createShortcuts();
    QWidget* addFileColumn(const QString& title, QLineEdit** edit, QPushButton** browse);
    void onBrowseBase();
    void browse(Side side);
    void onSwapLR();
    ThreeWayMergePaths typedPaths() const;
    void showMerge(const ThreeWayMergePaths& paths, const ThreeWayMergeOutcome& outcome);
    void showMergeFailure(const QString& message);

    // The merged pane and its conflict blocks (conflicts).
    void replaceMergedText(QStringList lines);
    void onMergedTextChanged();
    void onMergedCursorChanged();
    void refreshConflicts();
    void colourMergedView();
    void updateConflictStatus();
    void keepCounterWidth();
    void markCurrentConflict();
    void goToConflict(int index);
    // A new result makes its first conflict current, so that a take acts on it at once; done
    // once the pane holds the whole text.
    void placeCursorOnFirstConflict();
    void takeSide(ConflictSide side);
    void takeAll(ConflictSide side);
    // What the status line says while the merged text has a line too long to edit.
    static QString longLinesStatus();
    // Whether a take is refused because the merged text is shown cut (and says so).
    bool refuseTakeOnCutText();
    void showConflictInBranches(int index);

    // Saving: the controller's questions asked in turn, the bytes written.
    bool confirmDiscardMerged();
    bool saveTo(const QString& path);

    // The left and right paths with their browse buttons, the swap button, the tool bar and the
    // status line; the base is this tool's own.
    TwoSidedFrame frame;
    QLineEdit* basePathEdit = nullptr;
    QToolButton* mergeButton = nullptr;
    // Read-only row views: painted from the rows, they cost next to nothing besides them, where
    // an editable document of a million lines holds hundreds of MiB and seconds to fill.
    PerSide<DiffRowsView*> branchPanes{};
    MergedTextEdit* mergedEdit = nullptr;
    // The merged text as the merge gave it or as last saved: unsaved is whatever differs from it.
    std::optional<SavedTextMark> savedMerged;
    MergeConflictHighlighter* conflictHighlighter = nullptr;
    QLabel* conflictLabel = nullptr;
    // The counter's badge style and the texts its width was measured for.
    const char* counterStyle = nullptr;
    QStringList measuredCounterTexts;

    // The tab's takes in the merged text, which are handled as one change each.
    bool updating = false;
    bool colouringMergedView = false;
    // The merge, its conflicts and saving; the last member, so that its run stops before the rest
    // goes.
    ThreeWayMergeController merge;
};
