/*
 * Shows a two-folder sync plan, lets the user change its steps, and starts the run. The controller
 * owns the plan; each tree row keeps only the index of its plan item, so the rows are built again
 * whenever the plan changes. Analyze sends the field texts to the controller, whose signals then
 * refresh the tree, log, counts and buttons. Sync now asks the controller what would run, has the
 * user confirm it, and hands that same question back to start. A finished sync leads straight into
 * a new analysis.
 */
#include "foldersync/FolderSyncWidget.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/DropLineEdit.h"
#include "kit/FieldText.h"
#include "kit/Theme.h"
#include "kit/ToolBarButtons.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// NameColumn also carries the plan index in its UserRole data. It has to stay first and
// ColumnCount last: setupUI sizes the columns from ActionColumn up to ColumnCount to their
// contents and stretches only the name.
enum Column { NameColumn, ActionColumn, LeftSizeColumn, LeftTimeColumn, RightSizeColumn, RightTimeColumn, ColumnCount };

// `label` is the Action column's text, with its symbol, and `menuEntry` the plain wording for the
// context menu. Both hold untranslated source texts and go through trText where they are shown.
struct ActionLook {
    const char* label;
    const char* menuEntry;
    ThemeColour colour;
};

// Each colour's dark variant keeps its hue and reads at 4.5:1 or better on the dark theme's rows.
const ActionLook& actionLook(SyncAction action)
{
    // Indexed by the SyncAction value, so the entries must stand in the enum's order, starting
    // with Skip at 0. The table is static because rows keep pointers to its colours.
    static const ActionLook looks[] = {
        {QT_TRANSLATE_NOOP("Ombrelayne", "— Skip"), QT_TRANSLATE_NOOP("Ombrelayne", "Skip"),
         {QColor(150, 150, 150), QColor(175, 175, 175)}},
        {QT_TRANSLATE_NOOP("Ombrelayne", "→ Copy to right"), QT_TRANSLATE_NOOP("Ombrelayne", "Copy to right"),
         {QColor(0, 120, 215), QColor(110, 175, 255)}},
        {QT_TRANSLATE_NOOP("Ombrelayne", "← Copy to left"), QT_TRANSLATE_NOOP("Ombrelayne", "Copy to left"),
         {QColor(60, 150, 60), QColor(110, 205, 110)}},
        {QT_TRANSLATE_NOOP("Ombrelayne", "× Delete right"), QT_TRANSLATE_NOOP("Ombrelayne", "Delete right"),
         {QColor(200, 60, 60), QColor(255, 125, 125)}},
        {QT_TRANSLATE_NOOP("Ombrelayne", "× Delete left"), QT_TRANSLATE_NOOP("Ombrelayne", "Delete left"),
         {QColor(200, 60, 60), QColor(255, 125, 125)}},
    };
    // A value outside Skip to DeleteLeft is shown as Skip instead of reading past the table.
    return looks[int(action >= SyncAction::Skip && action <= SyncAction::DeleteLeft ? action : SyncAction::Skip)];
}

// A row whose folder could not be listed: its contents are unknown, so it never runs.
const ThemeColour kErrorColour{QColor(200, 60, 60), QColor(255, 125, 125)};

// A plan row takes its colour when it is painted, so that a theme switch recolours it.
class PlanRow : public QTreeWidgetItem
{
public:
    // UserType marks the row as a PlanRow; paintRow checks it before casting.
    PlanRow() : QTreeWidgetItem(UserType) {}

    QVariant data(int column, int role) const override
    {
        // Answers for every column, so the whole row takes the colour. current() is asked on each
        // request, which is why no brush is stored in the item.
        if (role == Qt::ForegroundRole && colour)
            return QBrush(colour->current());
        return QTreeWidgetItem::data(column, role);
    }

    // Not owned: paintRow points it at kErrorColour or into actionLook's static table, both of
    // which outlive the rows. While it is null the row keeps the default text colour.
    const ThemeColour* colour = nullptr;
};

// Empty for a side without the entry, and for a folder.
QString sizeText(const SyncPlanItem& item, Side side)
{
    // Absence is read from the modified time, not from the size, so a file of 0 bytes still shows
    // its size.
    return item.isDir || item.modifiedMs[side] == kNoModifiedTime ? QString() : fileSizeText(item.size[side]);
}

QString timeText(const QDateTime& time)
{
    // A side without a valid time gets an empty cell; otherwise the form is fixed in every
    // language, such as 2024/03/05 14:07.
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QString();
}

// Index of the plan step a row shows.
int planIndex(const QTreeWidgetItem* row)
{
    // Counts in the whole plan, not in the visible rows: if the filter hides item 1 of items 0, 1
    // and 2, the second row returns 2.
    return row->data(NameColumn, Qt::UserRole).toInt();
}

// Fills the Action cell and the colour, both for a new row and again after its action changed. The
// first state that applies wins: unreadable, in conflict itself, inside a conflicting folder,
// behind a link, and only then the planned action.
void paintRow(QTreeWidgetItem* row, const SyncPlanItem& item)
{
    const bool unreadable = !item.error.isEmpty();
    // Cleared first, because a row painted again may have left the state its old tooltip
    // explained.
    row->setToolTip(ActionColumn, QString());
    if (unreadable) {
        row->setText(ActionColumn, trText("⚠ Cannot be read"));
        row->setToolTip(ActionColumn, item.error);
    } else if (FolderSyncController::isConflict(item)) {
        row->setText(ActionColumn, trText("⚠ Conflict"));
        row->setToolTip(ActionColumn, item.conflict);
    } else if (!item.insideConflict.isEmpty()) {
        row->setText(ActionColumn, trText("— In a conflict"));
        row->setToolTip(ActionColumn, trText("The folder %1 is in conflict: nothing in it is written or deleted.")
                                          .arg(readableFileSystemName(item.insideConflict)));
    } else if (!item.insideLink.isEmpty()) {
        row->setText(ActionColumn, trText("— Behind a link"));
        row->setToolTip(ActionColumn, trText("The link %1 is copied or deleted as one entry; nothing is written or "
                                             "deleted in the folder it leads to.")
                                          .arg(readableFileSystemName(item.insideLink)));
    } else {
        row->setText(ActionColumn, trText(actionLook(item.action).label));
    }
    // The type check makes the cast valid. Only unreadable and conflicting rows take the error
    // colour; rows inside a conflict or behind a link keep the colour of their action.
    if (row->type() == QTreeWidgetItem::UserType)
        static_cast<PlanRow*>(row)->colour = unreadable || FolderSyncController::isConflict(item)
                                                 ? &kErrorColour
                                                 : &actionLook(item.action).colour;
}

} // namespace

FolderSyncWidget::FolderSyncWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
    connectController();
}

FolderSyncWidget::~FolderSyncWidget()
{
    // The child widgets are deleted by QWidget's destructor, after this class's members are gone.
    // Their slots here use the controller, the frame and logFollows, so this has to run while
    // those still exist.
    disconnectDescendants(this);
}

void FolderSyncWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar* toolBar = new QToolBar(this);
    frame.setToolBar(toolBar);
    analyzeButton = makeUnderIconButton(trText("Analyze"), false);
    analyzeButton->setToolTip(trText("Scan folders and build a sync plan"));
    cancelButton = makeUnderIconButton(trText("Cancel"), false);
    cancelButton->setEnabled(false);
    syncButton = makeUnderIconButton(trText("Sync now"), false);
    syncButton->setToolTip(trText("Run sync actions"));
    // Stays off until updateButtons finds a plan in an idle controller.
    syncButton->setEnabled(false);
    toolBar->addWidget(analyzeButton);
    toolBar->addWidget(cancelButton);
    toolBar->addWidget(syncButton);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(trText(" Direction: "), toolBar));
    directionCombo = new QComboBox(toolBar);
    directionCombo->addItem(trText("Left → Right"), int(SyncDirection::LeftToRight));
    directionCombo->addItem(trText("Right → Left"), int(SyncDirection::RightToLeft));
    directionCombo->addItem(trText("Mirror sync"), int(SyncDirection::MirrorSync));
    directionCombo->addItem(trText("Update newer"), int(SyncDirection::UpdateNewer));
    directionCombo->setMinimumWidth(120);
    toolBar->addWidget(directionCombo);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(trText(" Filter: "), toolBar));
    filterCombo = new QComboBox(toolBar);
    // Editable, so that a pattern of the user's own can be typed beside the three offered.
    filterCombo->setEditable(true);
    filterCombo->addItems({QStringLiteral("*.*"), QStringLiteral("*.cpp;*.h"), QStringLiteral("*.txt")});
    filterCombo->setMinimumWidth(140);
    filterCombo->setToolTip(trText("File name filter pattern"));
    toolBar->addWidget(filterCombo);
    setupUnderIconToolBar(toolBar);
    keepUnderIconToolBarFitted(toolBar, this);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    paths->setContentsMargins(4, 4, 4, 4);
    paths->setSpacing(4);
    // Made in this order, the fields come before the browse buttons in the tab order.
    for (const Side side : kBothSides) {
        auto* edit = new DropLineEdit(DropLineEdit::Takes::Folder, this);
        edit->setPlaceholderText(side == Side::Left ? trText("Left folder path…") : trText("Right folder path…"));
        frame.setPathEdit(side, edit);
    }
    for (const Side side : kBothSides) {
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        browse->setFixedWidth(30);
        frame.setBrowseButton(side, browse);
    }
    // A separate pass places the widgets as they are seen, label, field and button for each side,
    // without changing the order they were made in.
    for (const Side side : kBothSides) {
        if (side == Side::Right)
            paths->addSpacing(12);
        paths->addWidget(new QLabel(side == Side::Left ? trText("Left:") : trText("Right:"), this));
        paths->addWidget(frame.pathEdit(side), 1);
        paths->addWidget(frame.browseButton(side));
    }
    layout->addLayout(paths);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    planTree = new QTreeWidget(splitter);
    planTree->setObjectName(QStringLiteral("syncPlanTree"));
    planTree->setRootIsDecorated(false);
    planTree->setAlternatingRowColors(true);
    planTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    planTree->setContextMenuPolicy(Qt::CustomContextMenu);
    planTree->setColumnCount(ColumnCount);
    planTree->setHeaderLabels({trText("File name"), trText("Action"), trText("Left size"), trText("Left time"),
                               trText("Right size"), trText("Right time")});
    planTree->header()->setStretchLastSection(false);
    planTree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column = ActionColumn; column < ColumnCount; ++column)
        planTree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    logView = new QTextEdit(splitter);
    logView->setObjectName(QStringLiteral("syncLog"));
    logView->setReadOnly(true);
    logView->setMaximumHeight(160);
    // The log follows its last line unless the user scrolled up to read: its end moves whenever
    // the text is laid out, which for a long log, or one that came while the tab was hidden,
    // is long after the lines were appended.
    QScrollBar* logBar = logView->verticalScrollBar();
    // Follows the log only while the bar is at its end. With a maximum of 500, scrolling up to 300
    // turns it off, and growth to 620 then leaves the view at 300; scrolling back to the end turns
    // it on again.
    connect(logBar, &QScrollBar::valueChanged, this, [this, logBar](int value) { logFollows = value >= logBar->maximum(); });
    // A growing range does not by itself emit valueChanged, so logFollows still tells whether the
    // bar was at the old end.
    connect(logBar, &QScrollBar::rangeChanged, this, [this, logBar](int, int maximum) {
        if (logFollows)
            logBar->setValue(maximum);
    });
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 2, 4, 4);
    progressBar = new QProgressBar(this);
    progressBar->setVisible(false);
    progressBar->setTextVisible(true);
    progressBar->setFixedHeight(18);
    QLabel* statusLabel = new QLabel(this);
    frame.setStatusLabel(statusLabel);
    statusLabel->setObjectName(QStringLiteral("syncStatus"));
    statusLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 11px; }"));
    bottom->addWidget(progressBar);
    bottom->addWidget(statusLabel, 1);
    layout->addLayout(bottom);

    connect(analyzeButton, &QToolButton::clicked, this, &FolderSyncWidget::onAnalyze);
    connect(cancelButton, &QToolButton::clicked, &controller, &FolderSyncController::requestCancel);
    connect(syncButton, &QToolButton::clicked, this, &FolderSyncWidget::onSyncNow);
    // Connected after both boxes were filled, so that adding their items calls neither
    // onDirectionChanged nor onNameFilterChanged.
    connect(directionCombo, &QComboBox::currentIndexChanged, this, &FolderSyncWidget::onDirectionChanged);
    connect(filterCombo, &QComboBox::currentTextChanged, this, &FolderSyncWidget::onNameFilterChanged);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &FolderSyncWidget::browse);
    connect(planTree, &QTreeWidget::customContextMenuRequested, this, &FolderSyncWidget::onItemContextMenu);
}

void FolderSyncWidget::connectController()
{
    // Slots run in the order they were connected: on busyChanged the buttons are updated first,
    // then the lambda further down restores the plan's counts.
    connect(&controller, &FolderSyncController::busyChanged, this, &FolderSyncWidget::updateButtons);
    connect(&controller, &FolderSyncController::logged, this, &FolderSyncWidget::appendLogLines);
    connect(&controller, &FolderSyncController::planChanged, this, &FolderSyncWidget::refreshPlanTree);
    connect(&controller, &FolderSyncController::analysed, this, [this](const QString& left, const QString& right) {
        emit tabTitleChanged(trText("Sync %1 <-> %2").arg(QDir(left).dirName(), QDir(right).dirName()));
        emit comparisonFinished(left, right);
    });
    // The values go to the bar unscaled, on the range of 0 to 100 that onSyncNow sets.
    connect(&controller, &FolderSyncController::syncProgress, progressBar, &QProgressBar::setValue);
    connect(&controller, &FolderSyncController::runCounted, this, [this](const RunCounts::Figures& figures) {
        // The same signal serves scans and syncs; the controller's state at that moment picks the
        // wording.
        const QString doing = controller.isSyncing() ? trText("Syncing…") : trText("Scanning folders…");
        frame.statusLabel()->setText(doing + QLatin1Char(' ') + runFiguresText(figures));
    });
    // The figures of a run that ended give way to the counts of the plan shown.
    connect(&controller, &FolderSyncController::busyChanged, this, [this] {
        if (!controller.isAnalysing() && !controller.isSyncing())
            refreshCounts(false);
    });
    connect(&controller, &FolderSyncController::syncFinished, this, [this] {
        progressBar->setVisible(false);
        // The plan is made again from what the run left on disk.
        onAnalyze();
    });
}

void FolderSyncWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar());
}

void FolderSyncWidget::browse(Side side)
{
    // The dialog opens at the folder now in the field; cancelling it leaves the field as it is.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, side == Side::Left ? trText("Select left folder") : trText("Select right folder"),
        frame.pathText(side));
    if (!chosen.isEmpty())
        frame.pathEdit(side)->setText(chosen);
}

void FolderSyncWidget::appendLogLines(const QStringList& messages)
{
    // Appending an empty text would still add a blank line to the log.
    if (messages.isEmpty())
        return;
    // Taken once, so all messages of a batch carry the same time.
    const QString stamp = QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
                          + QLatin1String("] ");
    QStringList lines;
    lines.reserve(messages.size());
    for (const QString& message : messages)
        lines << stamp + message;
    // One append for a whole run's lines: thousands of separate appends would hold the window.
    logView->append(lines.join(QLatin1Char('\n')));
}

void FolderSyncWidget::updateButtons()
{
    // The filter box is not locked here, so onNameFilterChanged has to cope with a run in
    // progress.
    const bool analysing = controller.isAnalysing();
    const bool syncing = controller.isSyncing();
    analyzeButton->setEnabled(!analysing && !syncing);
    directionCombo->setEnabled(!analysing && !syncing);
    cancelButton->setEnabled(analysing || syncing);
    // A plan is carried out only when it is the one on screen: never while a new one is coming.
    syncButton->setEnabled(!analysing && !syncing && controller.hasPlan());
    if (analysing || syncing)
        waitCursor.show();
    else
        waitCursor.hide();
}

// Reads the fields afresh on each call, so an analysis that follows a sync or a change of
// direction uses the paths as they stand now, not those of the last plan.
void FolderSyncWidget::onAnalyze()
{
    PerSide<QString> paths;
    for (const Side side : kBothSides)
        paths[side] = fieldText(frame.pathEdit(side));
    controller.analyse(paths);
}

void FolderSyncWidget::onDirectionChanged(int index)
{
    // The plan's actions depend on the direction, so an existing plan is made again. Without one
    // the direction is only stored for the next analysis.
    controller.setDirection(SyncDirection(directionCombo->itemData(index).toInt()));
    if (controller.hasPlan())
        onAnalyze();
}

void FolderSyncWidget::onNameFilterChanged()
{
    // The filter only chooses which plan items are shown, so no new scan is needed. During a sync
    // the controller gets the pattern, but the rows are left alone.
    controller.setNameFilter(filterCombo->currentText());
    if (controller.hasPlan() && !controller.isSyncing())
        refreshPlanTree();
}

void FolderSyncWidget::refreshPlanTree()
{
    // Deletes the old rows, and the selection with them; their indices may not fit the new plan.
    planTree->clear();
    const QList<SyncPlanItem>& plan = controller.plan();
    QList<QTreeWidgetItem*> rows;
    for (int index = 0; index < plan.size(); ++index) {
        const SyncPlanItem& item = plan.at(index);
        // A hidden item gets no row but still uses up its index, so the numbers stored in the rows
        // can have gaps.
        if (!controller.isShown(item))
            continue;
        auto* row = new PlanRow;
        row->setText(NameColumn, oneLineFileSystemName(item.name));
        row->setData(NameColumn, Qt::UserRole, index);
        row->setText(LeftSizeColumn, sizeText(item, Side::Left));
        row->setText(LeftTimeColumn, timeText(item.modified(Side::Left)));
        row->setText(RightSizeColumn, sizeText(item, Side::Right));
        row->setText(RightTimeColumn, timeText(item.modified(Side::Right)));
        paintRow(row, item);
        rows << row;
    }
    // Added in one call, so the view takes in one insertion instead of one per row; the tree owns
    // the rows from here on.
    planTree->addTopLevelItems(rows);
    refreshCounts(false);
}

void FolderSyncWidget::refreshCounts(bool wholePlan)
{
    // `wholePlan` affects only the first four figures. Total is the size of the whole plan in
    // either case, items hidden by the name filter included.
    const FolderSyncController::ActionCounts counts = controller.counts(wholePlan);
    frame.statusLabel()->setText(trText("Copy right: %1 | Copy left: %2 | Delete: %3 | Skip: %4 | Total: %5")
                                   .arg(counts.copyToRight)
                                   .arg(counts.copyToLeft)
                                   .arg(counts.deletions)
                                   .arg(counts.skipped)
                                   .arg(controller.plan().size()));
}

void FolderSyncWidget::onItemContextMenu(const QPoint& pos)
{
    // The steps must not change while they are being carried out.
    if (controller.isSyncing())
        return;
    QTreeWidgetItem* row = planTree->itemAt(pos);
    // A click below the last row has no item.
    if (!row)
        return;
    const int index = planIndex(row);
    if (index < 0 || index >= controller.plan().size())
        return;
    QMenu menu(this);
    // The action travels as the entry's data, so the order and the separator of the menu can
    // change without touching the code that reads the choice.
    const auto add = [&menu](SyncAction action) {
        menu.addAction(trText(actionLook(action).menuEntry))->setData(int(action));
    };
    add(SyncAction::Skip);
    add(SyncAction::CopyToRight);
    add(SyncAction::CopyToLeft);
    menu.addSeparator();
    add(SyncAction::DeleteRight);
    add(SyncAction::DeleteLeft);
    // exec returns null when the menu is dismissed. The choice applies to the whole selection, not
    // just to the row under the pointer.
    if (QAction* chosen = menu.exec(planTree->viewport()->mapToGlobal(pos)))
        applyActionToSelection(SyncAction(chosen->data().toInt()));
}

void FolderSyncWidget::applyActionToSelection(SyncAction action)
{
    const QList<QTreeWidgetItem*> selected = planTree->selectedItems();
    QList<int> indices;
    for (const QTreeWidgetItem* row : selected)
        indices << planIndex(row);
    // When the controller refuses the change, the rows and counts stay as they are.
    if (!controller.setAction(indices, action))
        return;
    const QList<SyncPlanItem>& plan = controller.plan();
    // Only the selected rows are painted again, which keeps the selection and scroll position.
    // setAction must not lead to refreshPlanTree before this loop ends: its clear() would delete
    // the rows `selected` points to.
    for (QTreeWidgetItem* row : selected) {
        const int index = planIndex(row);
        if (index >= 0 && index < plan.size())
            paintRow(row, plan.at(index));
    }
    refreshCounts(true);
}

void FolderSyncWidget::onSyncNow()
{
    if (controller.isSyncing() || controller.isAnalysing())
        return;
    const FolderSyncController::RunQuestion question = controller.runQuestion();
    // With nothing to run there is no box to confirm; the log says so and names the conflicts, if
    // there are some, as they may be why.
    if (question.steps.isEmpty()) {
        QStringList lines{trText("No sync actions to run.")};
        if (question.actions.conflicts > 0)
            lines << question.conflictsText();
        appendLogLines(lines);
        return;
    }
    QMessageBox box(QMessageBox::Question, trText("Confirm sync"),
                    trText("About to run %1 sync action(s). Continue?").arg(question.steps.size()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(question.hiddenByFilter > 0 ? question.countsText() + QLatin1Char('\n') + question.hiddenText()
                                                       : question.countsText());
    box.setDefaultButton(static_cast<QPushButton*>(nullptr));
    // Closing the box counts as No.
    if (box.exec() != QMessageBox::Yes)
        return;
    // Reset before startSync, so that an early progress value is not overwritten and the bar does
    // not open with the last run's figure.
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setVisible(true);
    // Receives the question the user has just confirmed, not a new one, so the run is tied to the
    // steps that were counted in the box.
    controller.startSync(question);
}
