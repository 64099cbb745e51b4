#pragma once

#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "kit/WaitCursor.h"
#include "table/TableCompareController.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;
class TableGridModel;

// The tool of a "table" tab: two CSV or TSV files compared as tables, by a key column or by row
// order, shown in two paired grids coloured by status, with a row filter and navigation from
// difference to difference. Reading, parsing and comparing run off the GUI thread, with progress
// in the status line; a newer compare replaces one still running, and the compare button cancels
// one. The run, its result, the filter and the position are held by a TableCompareController;
// this is its view.
class TableCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit TableCompareWidget(QWidget* parent = nullptr);
    ~TableCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Writes both paths, picks the tab delimiter when either is a ".tsv" file, then compares.
    void setPathsAndCompare(const QString& left, const QString& right);

    void refreshTheme() override;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    // Starts a compare, replacing one still running.
    void onCompare();

private slots:
    // Compares, or cancels the compare that runs.
    void onCompareButton();
    void onNextDiff();
    void onPrevDiff();
    void onShowAll();
    void onShowDifferences();
    void onShowIdentical();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TableCompareProbe;

    void setupUI();
    QTableView* makeGrid(TableGridModel* model);
    void connectScrolling();
    void browse(Side side);
    // Swaps the paths, then compares again when both are given.
    void swapSides();
    void rebuildKeyList(const QStringList& titles);
    void connectController();
    void showFilter();
    void goToDiff(int resultRow);
    void setRunning(bool running);

    // Both sides' shared parts: the paths with their browse buttons, the swap button, the tool bar
    // and the status line.
    TwoSidedFrame frame;
    PerSide<QTableView*> grids{};
    PerSide<TableGridModel*> models{};
    QComboBox* delimiterCombo = nullptr;
    // Each side's encoding, beside its path: detected unless the user chooses one.
    PerSide<QComboBox*> encodingCombos{};
    QComboBox* keyColumnCombo = nullptr;
    QCheckBox* headerCheck = nullptr;
    QToolButton* compareButton = nullptr;
    QToolButton* prevButton = nullptr;
    QToolButton* nextButton = nullptr;
    QToolButton* showAllButton = nullptr;
    QToolButton* showDiffButton = nullptr;
    QToolButton* showSameButton = nullptr;
    bool syncingScroll = false;
    WaitCursor waitCursor;
    // Last, so that it is destroyed first: it cancels a running compare and waits for it.
    TableCompareController controller;
};
