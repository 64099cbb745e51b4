/*
 * Builds the tool's widgets and wires them to the controller. Input flows one way: onCompare
 * gathers the fields and combos into a job and hands it to the controller. Everything shown comes
 * back through the controller's signals, which update the button, the key list and the grids. Both
 * models get the same result and the same list of shown rows, and this keeps row n of one grid
 * facing row n of the other. setupUI has to run first in the constructor, since the two connect
 * methods use the grids and the status label it creates.
 */
#include "content/TableCompareWidget.h"

#include "content/PairedScrolling.h"
#include "content/TableGridModel.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"
#include "table/TableCompareJob.h"
#include "textview/EncodingCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The position of the tab entry in delimiterCombo as setupUI fills it; an entry inserted before it
// would shift this index.
constexpr int kTabDelimiterIndex = 1;
constexpr int kRowHeight = 24;

// Returns the dropped files in the order given. toLocalFile() is empty for a URL that is not a
// local file, so web links are skipped; null data gives an empty list.
QStringList droppedLocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            files << path;
    }
    return files;
}

} // namespace

TableCompareWidget::TableCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
    connectScrolling();
    connectController();
    setAcceptDrops(true);
    // A line edit accepts drops itself and would insert the dropped URL as text. With its drops
    // off, the event goes to this widget, whose dropEvent assigns files to sides.
    for (const Side side : kBothSides) {
        for (QWidget* child : std::initializer_list<QWidget*>{frame.pathEdit(side), grids[side]})
            child->setAcceptDrops(false);
    }
}

TableCompareWidget::~TableCompareWidget()
{
    // The members still exist while this body runs, but the child widgets are deleted later, by
    // the base class. A signal sent by a dying child must not reach a slot that uses members
    // already gone.
    disconnectDescendants(this);
}

void TableCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);

    QToolBar* toolBar = new QToolBar(this);
    frame.setToolBar(toolBar);
    auto addButton = [this, toolBar](const QString& text, bool checkable, void (TableCompareWidget::*slot)(),
                                     const QString& toolTip = QString()) {
        QToolButton* button = addUnderIconButton(toolBar, text, checkable, QIcon(), toolTip);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    compareButton = addButton(trText("Table compare"), false, &TableCompareWidget::onCompareButton);
    // Both captions are named because setRunning switches the button between them.
    keepUnderIconButtonWidthFor(compareButton, {trText("Table compare"), trText("Cancel")});
    toolBar->addSeparator();
    prevButton = addButton(trText("Previous"), false, &TableCompareWidget::onPrevDiff, trText("Previous difference"));
    nextButton = addButton(trText("Next"), false, &TableCompareWidget::onNextDiff, trText("Next difference"));
    toolBar->addSeparator();
    // These three are independent checkable buttons without a button group; showFilter sets their
    // checked states from the controller's filter.
    showAllButton = addButton(trText("All"), true, &TableCompareWidget::onShowAll);
    showAllButton->setChecked(true);
    showDiffButton = addButton(trText("Diff"), true, &TableCompareWidget::onShowDifferences);
    showSameButton = addButton(trText("Same"), true, &TableCompareWidget::onShowIdentical);
    toolBar->addSeparator();
    frame.setSwapButton(addUnderIconButton(toolBar, trText("Swap"), false, QIcon(), trText("Swap left and right")));
    connect(&frame, &TwoSidedFrame::swapRequested, this, &TableCompareWidget::swapSides);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(trText("Delimiter:"), toolBar));
    delimiterCombo = new QComboBox(toolBar);
    delimiterCombo->setMinimumWidth(100);
    // Each entry carries its character as item data, which onCompare reads back with toChar(); the
    // visible text is free to change.
    delimiterCombo->addItem(trText("Comma (,)"), QChar(u','));
    // The escape is shown as it is typed; it needs no translation.
    delimiterCombo->addItem(QStringLiteral("Tab (\\t)"), QChar(u'\t'));
    delimiterCombo->addItem(trText("Semicolon (;)"), QChar(u';'));
    delimiterCombo->addItem(trText("Pipe (|)"), QChar(u'|'));
    toolBar->addWidget(delimiterCombo);
    toolBar->addSeparator();
    headerCheck = new QCheckBox(trText("First row is header"), toolBar);
    headerCheck->setChecked(true);
    toolBar->addWidget(headerCheck);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(trText("Key column:"), toolBar));
    keyColumnCombo = new QComboBox(toolBar);
    keyColumnCombo->setMinimumWidth(120);
    // The data is the column number counted from 0, and -1 stands for no key. rebuildKeyList adds
    // the same entry again after each clearing.
    keyColumnCombo->addItem(trText("None (match by row order)"), -1);
    toolBar->addWidget(keyColumnCombo);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    frame.setPathEdit(Side::Left, new QLineEdit(this));
    frame.pathEdit(Side::Left)->setPlaceholderText(trText("Left CSV/TSV file path..."));
    QToolButton* browseLeftButton = frame.makeBrowseButton(Side::Left, this);
    frame.setPathEdit(Side::Right, new QLineEdit(this));
    frame.pathEdit(Side::Right)->setPlaceholderText(trText("Right CSV/TSV file path..."));
    QToolButton* browseRightButton = frame.makeBrowseButton(Side::Right, this);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &TableCompareWidget::browse);
    for (const Side side : kBothSides) {
        QComboBox* combo = encodingCombos[side] = new QComboBox(this);
        combo->setToolTip(trText("Encoding"));
        fillEncodingCombo(combo);
        // Chosen before the signal is connected, so that filling the combo starts no compare.
        combo->setCurrentIndex(combo->findData(QStringLiteral("auto")));
        // Another encoding reads the file again at once, as the text compare does.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            // Until both paths are given, a new encoding is only remembered in the combo, and the
            // next compare reads it there.
            if (!fieldText(frame.pathEdit(Side::Left)).isEmpty()
                && !fieldText(frame.pathEdit(Side::Right)).isEmpty())
                onCompare();
        });
    }
    paths->addWidget(frame.pathEdit(Side::Left), 1);
    paths->addWidget(encodingCombos[Side::Left]);
    paths->addWidget(browseLeftButton);
    paths->addSpacing(20);
    paths->addWidget(frame.pathEdit(Side::Right), 1);
    paths->addWidget(encodingCombos[Side::Right]);
    paths->addWidget(browseRightButton);
    layout->addLayout(paths);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    for (const Side side : kBothSides) {
        // The model comes first because makeGrid attaches it to the view. Its side tells it which
        // file's text to show.
        models[side] = new TableGridModel(side, this);
        grids[side] = makeGrid(models[side]);
        splitter->addWidget(grids[side]);
    }
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    frame.setStatusLabel(new QLabel(this));
    layout->addWidget(frame.statusLabel());

    // Sets the icons of the buttons, so it can run only after all of them exist.
    refreshTheme();
    setupUnderIconToolBar(frame.toolBar());
    keepUnderIconToolBarFitted(frame.toolBar(), this);
}

QTableView* TableCompareWidget::makeGrid(TableGridModel* model)
{
    auto* grid = new QTableView(this);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows, to match goToDiff, which selects the visited difference as a row.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Fixed heights let the view place a million rows without measuring any of them.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    return grid;
}

// A moved scroll bar moves the same bar of the other grid; the guard keeps the echo from coming
// back.
void TableCompareWidget::connectScrolling()
{
    // Copying the bare value is enough vertically: both grids hold the same number of rows at the
    // same fixed height, so equal values show facing rows.
    pairScrollBars(this, &syncingScroll, grids[Side::Left], grids[Side::Right]);
}

void TableCompareWidget::connectController()
{
    connect(&controller, &TableCompareController::statusChanged, frame.statusLabel(), &QLabel::setText);
    connect(&controller, &TableCompareController::runStarted, this, [this]() {
        waitCursor.show();
        setRunning(true);
    });
    connect(&controller, &TableCompareController::runEnded, this, [this]() {
        waitCursor.hide();
        setRunning(false);
    });
    // Delivers a new result. The key list is refilled from its titles, then both models get the
    // result together with one list of shown rows, fetched once so that the two cannot differ.
    connect(&controller, &TableCompareController::resultChanged, this, [this]() {
        rebuildKeyList(controller.keyTitles());
        const QList<int> shown = controller.shownRows();
        for (TableGridModel* model : models)
            model->setResult(controller.result(), shown);
    });
    connect(&controller, &TableCompareController::filterChanged, this, &TableCompareWidget::showFilter);
    connect(&controller, &TableCompareController::diffVisited, this, &TableCompareWidget::goToDiff);
    connect(&controller, &TableCompareController::titleChanged, this, &TableCompareWidget::tabTitleChanged);
    connect(&controller, &TableCompareController::comparisonFinished, this,
            &TableCompareWidget::comparisonFinished);
}

void TableCompareWidget::refreshTheme()
{
    // The icon follows the controller's state, whereas setRunning takes the caption from its
    // argument. For the two to agree, the controller must already report the new state when it
    // emits runStarted or runEnded.
    compareButton->setIcon(themedIcon(controller.isRunning() ? QStringLiteral("cancel.png") : QStringLiteral("play.png")));
    prevButton->setIcon(themedIcon(QStringLiteral("prev_diff.png")));
    nextButton->setIcon(themedIcon(QStringLiteral("next_diff.png")));
    showAllButton->setIcon(themedIcon(QStringLiteral("all.png")));
    showDiffButton->setIcon(themedIcon(QStringLiteral("diff.png")));
    showSameButton->setIcon(themedIcon(QStringLiteral("same.png")));
    frame.refreshIcons();
}

void TableCompareWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    frame.pathEdit(Side::Left)->setText(left);
    frame.pathEdit(Side::Right)->setText(right);
    const QString tsv = QStringLiteral(".tsv");
    // One delimiter serves both files, so a single ".tsv" name is enough, in any letter case:
    // "a.TSV" with "b.csv" selects tab. Other names leave the choice as it stands. This must come
    // before onCompare, which reads the combo.
    if (left.endsWith(tsv, Qt::CaseInsensitive) || right.endsWith(tsv, Qt::CaseInsensitive))
        delimiterCombo->setCurrentIndex(kTabDelimiterIndex);
    onCompare();
}

void TableCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this,
                     side == Side::Left ? trText("Select left file") : trText("Select right file"),
                     QStringLiteral("CSV/TSV (*.csv *.tsv *.txt);;All Files (*)"));
}

void TableCompareWidget::onCompareButton()
{
    // Cancelling is only a request: the caption and icon change back when runEnded arrives.
    if (controller.isRunning())
        controller.requestCancel();
    else
        onCompare();
}

void TableCompareWidget::onCompare()
{
    // Everything the run needs is copied out of the widgets here, so later edits to the fields do
    // not affect this job. Empty paths are not filtered out; callers that should not start with
    // one test the fields first.
    TableCompareJob job;
    for (const Side side : kBothSides) {
        job.paths[side] = fieldText(frame.pathEdit(side));
        job.encodings[side] = encodingCombos[side]->currentData().toString();
    }
    job.delimiter = delimiterCombo->currentData().toChar();
    job.keyColumn = keyColumnCombo->currentData().toInt();
    job.hasHeader = headerCheck->isChecked();
    controller.run(job);
}

void TableCompareWidget::setRunning(bool running)
{
    // Runs from both runStarted and runEnded, so the caption returns to the compare text however
    // the run ended.
    compareButton->setText(running ? trText("Cancel") : trText("Table compare"));
    styleUnderIconButton(compareButton);
    refreshTheme();
    setupUnderIconToolBar(frame.toolBar());
}

// The titles of the first record become the key choices; the column chosen before stays chosen
// while the new titles still have it.
void TableCompareWidget::rebuildKeyList(const QStringList& titles)
{
    // Has to be read before clear(): an empty combo's data converts to 0, which would select the
    // first column.
    const int remembered = keyColumnCombo->currentData().toInt();
    keyColumnCombo->clear();
    keyColumnCombo->addItem(trText("None (match by row order)"), -1);
    for (int i = 0; i < titles.size(); ++i)
        keyColumnCombo->addItem(titles.at(i), i);
    // The match is by column number, not by title. With three titles, a remembered 2 is found at
    // index 3, after the "None" entry; a remembered 4 is not found and falls back to index 0,
    // "None". This class connects nothing to the combo's change signal, so refilling it starts no
    // new compare.
    const int index = keyColumnCombo->findData(remembered);
    keyColumnCombo->setCurrentIndex(index < 0 ? 0 : index);
}

void TableCompareWidget::showFilter()
{
    const TableRowFilter filter = controller.filter();
    // setChecked() does not emit clicked(), so updating the buttons does not call the filter slots
    // again.
    showAllButton->setChecked(filter == TableRowFilter::All);
    showDiffButton->setChecked(filter == TableRowFilter::Differences);
    showSameButton->setChecked(filter == TableRowFilter::Same);
    const QList<int> shown = controller.shownRows();
    // Only the list of rows is replaced; the models keep the result they have.
    for (TableGridModel* model : models)
        model->setShownRows(shown);
}

void TableCompareWidget::onShowAll()
{
    // The slot changes nothing in the view itself. The controller answers with filterChanged, and
    // showFilter then updates the buttons and grids; the other two filter slots work the same way.
    controller.setFilter(TableRowFilter::All);
}

void TableCompareWidget::onShowDifferences()
{
    controller.setFilter(TableRowFilter::Differences);
}

void TableCompareWidget::onShowIdentical()
{
    controller.setFilter(TableRowFilter::Same);
}

void TableCompareWidget::onNextDiff()
{
    // The controller keeps the position and reports the row to visit through diffVisited, which
    // leads to goToDiff.
    controller.nextDiff();
}

void TableCompareWidget::onPrevDiff()
{
    controller.prevDiff();
}

// A difference the filter hides is only counted.
void TableCompareWidget::goToDiff(int resultRow)
{
    // Converts a row of the result to a row of the grid: with result rows 2, 5 and 9 shown, 5
    // becomes 1 and 6 gives -1. Asking the left model is enough, since both hold the same list.
    const int row = models[Side::Left]->viewRowOf(resultRow);
    if (row < 0)
        return;
    // Only scrolling is paired between the grids, not selection, so each one has to be selected
    // here.
    for (QTableView* grid : grids) {
        const QModelIndex index = grid->model()->index(row, 0);
        grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
        grid->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Moves the current cell too, so that the arrow keys go on from this row; NoUpdate leaves
        // the selection just made untouched.
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
}

void TableCompareWidget::swapSides()
{
    frame.swapPaths();
    // The result on display still has the old sides, so the files are compared again; with one
    // field empty there is nothing to compare.
    if (!frame.pathEdit(Side::Left)->text().isEmpty() && !frame.pathEdit(Side::Right)->text().isEmpty())
        onCompare();
}

void TableCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Without accepting here Qt would deliver no drop. Whether the URLs are local files is checked
    // only in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TableCompareWidget::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    if (files.isEmpty())
        return;
    // The first empty field, left before right, takes the first file. A second file goes to the
    // right only if the first went to the left, and further files are ignored. With "a.csv" on the
    // left and the right empty, dropping "b.csv" and "c.csv" puts "b.csv" on the right and drops
    // the other.
    if (frame.pathEdit(Side::Left)->text().isEmpty()) {
        frame.pathEdit(Side::Left)->setText(files.at(0));
        if (files.size() > 1)
            frame.pathEdit(Side::Right)->setText(files.at(1));
    } else if (frame.pathEdit(Side::Right)->text().isEmpty()) {
        frame.pathEdit(Side::Right)->setText(files.at(0));
    } else {
        // With both fields filled, one file replaces the left path and keeps the right; two
        // replace both.
        frame.pathEdit(Side::Left)->setText(files.at(0));
        if (files.size() > 1)
            frame.pathEdit(Side::Right)->setText(files.at(1));
    }
    event->acceptProposedAction();
}

void TableCompareWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs on each show, not just the first, as well as after each change of running state, so the
    // call has to bear repetition.
    setupUnderIconToolBar(frame.toolBar());
}
