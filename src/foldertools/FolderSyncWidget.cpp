/*
 * Plans and runs the synchronisation of two folders. onAnalyze compares both trees in the
 * background; onAnalyzeFinished turns the result into `plan`, which the tree shows through the
 * name filter and the context menu edits. onSyncNow hands a copy of the plan, with the indices of
 * the rows to run, to a second background run, whose steps, progress and outcome come back to the
 * window; onSyncFinished then starts a new analysis. Tree rows and step results refer to plan
 * items by index, so `syncing` blocks whatever would replace or edit the plan during a run.
 */
#include "foldertools/FolderSyncWidget.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/FolderEngine.h"
#include "folder/FolderListing.h"
#include "foldertools/DropLineEdit.h"
#include "foldertools/engine/FolderSyncRun.h"
#include "kit/ClosingWidget.h"
#include "kit/Theme.h"
#include "kit/FieldText.h"
#include "kit/ToolBarButtons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The header labels in setupUI follow this order, and ColumnCount has to stay last because it
// serves as the number of columns.
enum Column { NameColumn, ActionColumn, LeftSizeColumn, LeftTimeColumn, RightSizeColumn, RightTimeColumn, ColumnCount };

// The texts are kept untranslated, only marked for the translation tools, and go through trText at
// each use, because the table that holds them is built just once.
struct ActionLook {
    const char* label;
    const char* menuEntry;
    ThemeColour colour;
};

// Each colour's dark variant keeps its hue and reads at 4.5:1 or better on the dark theme's rows.
const ActionLook& actionLook(int action)
{
    // Indexed by the value of the action, so the entries have to stand in the order of SyncAction
    // from Skip to DeleteLeft. A value outside that range gets the Skip entry instead of a read
    // past the array.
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
    return looks[action >= Skip && action <= DeleteLeft ? action : Skip];
}

// A row whose folder could not be listed: its contents are unknown, so it never runs.
const ThemeColour kErrorColour{QColor(200, 60, 60), QColor(255, 125, 125)};

// A plan row takes its colour when it is painted, so that a theme switch recolours it.
class PlanRow : public QTreeWidgetItem
{
public:
    // The type marks these rows, so that paintRow can tell them from plain items before its
    // static_cast.
    PlanRow() : QTreeWidgetItem(UserType) {}

    QVariant data(int column, int role) const override
    {
        if (role == Qt::ForegroundRole && colour)
            return QBrush(colour->current());
        return QTreeWidgetItem::data(column, role);
    }

    // Not owned: it points to kErrorColour or into the static table of actionLook, which both last
    // for the whole program. While it is null, the base class decides the text colour.
    const ThemeColour* colour = nullptr;
};

QString sizeText(qint64 size)
{
    return size > 0 ? QString::number(size) : QString();
}

QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QString();
}

// Rows that never run: a folder that could not be read, or what lies behind a link.
bool isLocked(const SyncPlanItem& item)
{
    return !item.error.isEmpty() || !item.insideLink.isEmpty();
}

void paintRow(QTreeWidgetItem* row, const SyncPlanItem& item)
{
    // An error outranks a link, and a row behind a link keeps the colour of its action. Tool tips
    // are set but never cleared here; that holds because only locked rows have one, and
    // applyActionToSelection leaves those alone.
    const bool unreadable = !item.error.isEmpty();
    if (unreadable) {
        row->setText(ActionColumn, trText("⚠ Cannot be read"));
        row->setToolTip(ActionColumn, item.error);
    } else if (!item.insideLink.isEmpty()) {
        row->setText(ActionColumn, trText("— Behind a link"));
        row->setToolTip(ActionColumn, trText("The link %1 is copied or deleted as one entry; nothing is written or "
                                             "deleted in the folder it leads to.")
                                          .arg(readableFileSystemName(item.insideLink)));
    } else {
        row->setText(ActionColumn, trText(actionLook(item.action).label));
    }
    if (row->type() == QTreeWidgetItem::UserType)
        static_cast<PlanRow*>(row)->colour = unreadable ? &kErrorColour : &actionLook(item.action).colour;
}

// The name filter's patterns: none for an empty filter, "*" or "*.*".
QList<QRegularExpression> filterPatterns(const QString& filter)
{
    QList<QRegularExpression> patterns;
    if (filter.isEmpty() || filter == QLatin1String("*") || filter == QLatin1String("*.*"))
        return patterns;
    // "*.cpp; *.h;" gives two patterns, since blanks are trimmed and empty parts dropped. The
    // converted wildcard is anchored at both ends: "*.h" takes "a.h" but not "a.hpp". A filter of
    // semicolons alone gives no pattern and so hides nothing.
    for (const QString& part : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                               QRegularExpression::CaseInsensitiveOption));
    }
    return patterns;
}

QString lastComponent(const QString& name)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole name; "src/a.cpp" gives
    // mid(4), which is "a.cpp".
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

FolderSyncWidget::FolderSyncWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
}

FolderSyncWidget::~FolderSyncWidget()
{
    // The child widgets are deleted by ~QWidget, after this class's own members are gone; a signal
    // sent at that point must not reach a slot here.
    disconnectDescendants(this);
}

void FolderSyncWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar* toolBar = frame.toolBar = new QToolBar(this);
    analyzeButton = makeUnderIconButton(trText("Analyze"), false);
    analyzeButton->setToolTip(trText("Scan folders and build a sync plan"));
    cancelButton = makeUnderIconButton(trText("Cancel"), false);
    cancelButton->setEnabled(false);
    syncButton = makeUnderIconButton(trText("Sync now"), false);
    syncButton->setToolTip(trText("Run sync actions"));
    syncButton->setEnabled(false);
    toolBar->addWidget(analyzeButton);
    toolBar->addWidget(cancelButton);
    toolBar->addWidget(syncButton);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(trText(" Direction: "), toolBar));
    directionCombo = new QComboBox(toolBar);
    // onAnalyze casts the index to SyncDirection, so the entries have to keep the order of that
    // enum.
    directionCombo->addItems({trText("Left → Right"), trText("Right → Left"), trText("Mirror sync"), trText("Update newer")});
    directionCombo->setMinimumWidth(120);
    toolBar->addWidget(directionCombo);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(trText(" Filter: "), toolBar));
    filterCombo = new QComboBox(toolBar);
    filterCombo->setEditable(true);
    // The first entry becomes the current text, and "*.*" means the same as the empty pattern list
    // the widget starts with.
    filterCombo->addItems({QStringLiteral("*.*"), QStringLiteral("*.cpp;*.h"), QStringLiteral("*.txt")});
    filterCombo->setMinimumWidth(140);
    filterCombo->setToolTip(trText("File name filter pattern"));
    toolBar->addWidget(filterCombo);
    setupUnderIconToolBar(toolBar);
    layout->addWidget(toolBar);

    auto* paths = new QHBoxLayout;
    paths->setContentsMargins(4, 4, 4, 4);
    paths->setSpacing(4);
    frame.pathEdits[Side::Left] = leftPathEdit = new DropLineEdit(DropLineEdit::Takes::Folder, this);
    leftPathEdit->setPlaceholderText(trText("Left folder path…"));
    frame.pathEdits[Side::Right] = rightPathEdit = new DropLineEdit(DropLineEdit::Takes::Folder, this);
    rightPathEdit->setPlaceholderText(trText("Right folder path…"));
    auto* browseLeft = new QPushButton(QStringLiteral("..."), this);
    browseLeft->setFixedWidth(30);
    frame.setBrowseButton(Side::Left, browseLeft);
    auto* browseRight = new QPushButton(QStringLiteral("..."), this);
    browseRight->setFixedWidth(30);
    frame.setBrowseButton(Side::Right, browseRight);
    paths->addWidget(new QLabel(trText("Left:"), this));
    paths->addWidget(leftPathEdit, 1);
    paths->addWidget(browseLeft);
    paths->addSpacing(12);
    paths->addWidget(new QLabel(trText("Right:"), this));
    paths->addWidget(rightPathEdit, 1);
    paths->addWidget(browseRight);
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
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 2, 4, 4);
    progressBar = new QProgressBar(this);
    progressBar->setVisible(false);
    progressBar->setTextVisible(true);
    progressBar->setFixedHeight(18);
    QLabel* statusLabel = frame.statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("syncStatus"));
    statusLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 11px; }"));
    bottom->addWidget(progressBar);
    bottom->addWidget(statusLabel, 1);
    layout->addLayout(bottom);

    // Connected last, so that filling the combo boxes above does not call the slots on a
    // half-built widget.
    connect(analyzeButton, &QToolButton::clicked, this, &FolderSyncWidget::onAnalyze);
    connect(cancelButton, &QToolButton::clicked, this, &FolderSyncWidget::onCancelAnalyze);
    connect(syncButton, &QToolButton::clicked, this, &FolderSyncWidget::onSyncNow);
    connect(directionCombo, &QComboBox::currentIndexChanged, this, &FolderSyncWidget::onDirectionChanged);
    connect(filterCombo, &QComboBox::currentTextChanged, this, &FolderSyncWidget::onNameFilterChanged);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &FolderSyncWidget::browse);
    connect(planTree, &QTreeWidget::customContextMenuRequested, this, &FolderSyncWidget::onItemContextMenu);
}

void FolderSyncWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar);
}

void FolderSyncWidget::browse(Side side)
{
    // The dialog starts from the text now in the field. When it is cancelled it returns an empty
    // string, and the field keeps what it had.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, side == Side::Left ? trText("Select left folder") : trText("Select right folder"),
        frame.pathText(side));
    if (!chosen.isEmpty())
        frame.pathEdit(side)->setText(chosen);
}

void FolderSyncWidget::appendLog(const QString& message)
{
    appendLogLines({message});
}

void FolderSyncWidget::appendLogLines(const QStringList& messages)
{
    if (messages.isEmpty())
        return;
    // Taken once, so all lines of one call carry the same time.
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
    // The state of the controls follows from three things: whether an analysis runs, `syncing` and
    // `plan`. Nothing watches them, so this method has to be called again after each of them
    // changes.
    const bool analysing = analysisRun.isRunning();
    analyzeButton->setEnabled(!analysing && !syncing);
    directionCombo->setEnabled(!analysing && !syncing);
    cancelButton->setEnabled(analysing || syncing);
    // A plan is carried out only when it is the one on screen: never while a new one is coming.
    syncButton->setEnabled(!analysing && !syncing && !plan.isEmpty());
    if (analysing || syncing)
        waitCursor.show();
    else
        waitCursor.hide();
}

void FolderSyncWidget::onAnalyze()
{
    if (syncing)
        return;
    const QString left = fieldText(leftPathEdit);
    const QString right = fieldText(rightPathEdit);
    if (left.isEmpty() || right.isEmpty()) {
        appendLog(trText("Enter folder paths on both sides."));
        return;
    }
    if (!QFileInfo(left).isDir()) {
        appendLog(trText("Left folder does not exist: %1").arg(left));
        return;
    }
    if (!QFileInfo(right).isDir()) {
        appendLog(trText("Right folder does not exist: %1").arg(right));
        return;
    }
    leftRoot = left;
    rightRoot = right;
    direction = SyncDirection(directionCombo->currentIndex());
    appendLog(trText("Scanning folders…"));
    const QString leftDir = absoluteFolderPath(left);
    const QString rightDir = absoluteFolderPath(right);
    // The first function works in the background on copies of the paths and touches no widget;
    // what it returns goes to onAnalyzeFinished.
    analysisRun.start(
        this,
        [leftDir, rightDir](const CancelFlag& cancel) {
            Analysis analysis;
            // An unreadable root would list as empty, and every entry of the other side would
            // then be planned as one-sided: a copy over it or a delete of all of it.
            for (const Side side : kBothSides) {
                const QString& root = side == Side::Left ? leftDir : rightDir;
                // The names are thrown away: the call is there to learn whether the root can be
                // read and to fill analysis.roots[side], which onSyncNow later passes on with the
                // run's checks.
                QList<ListedEntry> entries;
                if (!listFolder(root, &entries, &analysis.roots[side])) {
                    analysis.error = trText("The folder cannot be read: %1 (%2)").arg(root, folderListingError(root));
                    return analysis;
                }
            }
            analysis.rows = compareFolderTree(leftDir, rightDir, QString(), Rules, &cancel, 0, {});
            // Read after the compare, so that a walk broken off midway is marked as cancelled and
            // its partial rows never become a plan.
            analysis.cancelled = isCancelled(&cancel);
            return analysis;
        },
        [this](const Analysis& analysis) { onAnalyzeFinished(analysis); });
    updateButtons();
}

void FolderSyncWidget::onCancelAnalyze()
{
    // This only asks the run to stop; its finish handler reports the outcome. The two cases
    // exclude each other, since onAnalyze refuses to start during a sync and onSyncNow during an
    // analysis.
    if (analysisRun.isRunning()) {
        analysisRun.requestCancel();
        appendLog(trText("Cancelling analysis…"));
    } else if (syncing) {
        syncRun.requestCancel();
        appendLog(trText("Cancelling sync…"));
    }
}

void FolderSyncWidget::onAnalyzeFinished(const Analysis& analysis)
{
    // Called before the early returns, so that the buttons also come back after a cancelled or
    // failed analysis, and again further down because the sync button depends on the new plan.
    updateButtons();
    if (analysis.cancelled) {
        appendLog(trText("Analysis cancelled."));
        return;
    }
    if (!analysis.error.isEmpty()) {
        appendLog(analysis.error);
        return;
    }
    plan = buildSyncPlan(analysis.rows, direction);
    analysedRoots = analysis.roots;
    refreshPlanTree();
    updateButtons();
    emit tabTitleChanged(trText("Sync %1 <-> %2").arg(QDir(leftRoot).dirName(), QDir(rightRoot).dirName()));
    emit comparisonFinished(leftRoot, rightRoot);
    appendLog(trText("Scan complete. %1 item(s) to sync.").arg(plan.size()));
}

void FolderSyncWidget::onDirectionChanged(int)
{
    // The direction enters the plan when buildSyncPlan makes it, so a change needs a new analysis,
    // whose plan also replaces actions picked by hand. Without a plan nothing runs: the next
    // analysis reads the box itself.
    if (!plan.isEmpty())
        onAnalyze();
}

void FolderSyncWidget::onNameFilterChanged()
{
    // Runs at every edit of the text. During a sync only the patterns change, and the analysis
    // that follows it rebuilds the tree. Actions are kept in `plan`, not in the rows, so a rebuild
    // loses no choice made by hand.
    nameFilter = filterCombo->currentText().trimmed();
    patterns = filterPatterns(nameFilter);
    if (!plan.isEmpty() && !syncing)
        refreshPlanTree();
}

bool FolderSyncWidget::isShown(const SyncPlanItem& item) const
{
    // Folders pass every filter; a file is judged by its last name part, so "*.cpp" shows
    // "src/a.cpp". onSyncNow uses the same test, so a file hidden by the filter gets no step of
    // its own.
    if (patterns.isEmpty() || item.isDir)
        return true;
    const QString fileName = lastComponent(item.name);
    for (const QRegularExpression& pattern : patterns) {
        if (pattern.match(fileName).hasMatch())
            return true;
    }
    return false;
}

void FolderSyncWidget::refreshPlanTree()
{
    planTree->clear();
    QList<QTreeWidgetItem*> rows;
    for (int index = 0; index < plan.size(); ++index) {
        const SyncPlanItem& item = plan.at(index);
        if (!isShown(item))
            continue;
        auto* row = new PlanRow;
        row->setText(NameColumn, oneLineFileSystemName(item.name));
        // The place in the tree differs from the place in the plan once rows are filtered out: if
        // items 0 and 2 pass, the second row carries 2. The context menu and the edits find their
        // item through this number.
        row->setData(NameColumn, Qt::UserRole, index);
        row->setText(LeftSizeColumn, sizeText(item.leftSize));
        row->setText(LeftTimeColumn, timeText(item.leftModified));
        row->setText(RightSizeColumn, sizeText(item.rightSize));
        row->setText(RightTimeColumn, timeText(item.rightModified));
        paintRow(row, item);
        rows << row;
    }
    planTree->addTopLevelItems(rows);
    refreshCounts(false);
}

void FolderSyncWidget::refreshCounts(bool wholePlan)
{
    // One slot for each action from Skip to DeleteLeft; any other value is counted as Skip, just
    // as actionLook shows it.
    int counts[DeleteLeft + 1] = {};
    for (const SyncPlanItem& item : std::as_const(plan)) {
        if (wholePlan || isShown(item))
            ++counts[item.action >= Skip && item.action <= DeleteLeft ? item.action : Skip];
    }
    frame.statusLabel->setText(trText("Copy right: %1 | Copy left: %2 | Delete: %3 | Skip: %4 | Total: %5")
                             .arg(counts[CopyToRight])
                             .arg(counts[CopyToLeft])
                             .arg(counts[DeleteRight] + counts[DeleteLeft])
                             .arg(counts[Skip])
                             .arg(plan.size()));
}

void FolderSyncWidget::onItemContextMenu(const QPoint& pos)
{
    // The run works on its own copy of the plan, while stepLines reads the action from `plan`: an
    // edit now would make the log describe steps that did not take place.
    if (syncing)
        return;
    QTreeWidgetItem* row = planTree->itemAt(pos);
    if (!row)
        return;
    const int index = row->data(NameColumn, Qt::UserRole).toInt();
    if (index < 0 || index >= plan.size())
        return;
    QMenu menu(this);
    const auto add = [&menu](int action) {
        menu.addAction(trText(actionLook(action).menuEntry))->setData(action);
    };
    add(Skip);
    add(CopyToRight);
    add(CopyToLeft);
    menu.addSeparator();
    add(DeleteRight);
    add(DeleteLeft);
    // exec() returns null when the menu is dismissed. The chosen action goes to all selected rows,
    // not just to the one under the pointer.
    if (QAction* chosen = menu.exec(planTree->viewport()->mapToGlobal(pos)))
        applyActionToSelection(SyncAction(chosen->data().toInt()));
}

void FolderSyncWidget::applyActionToSelection(SyncAction action)
{
    for (QTreeWidgetItem* row : planTree->selectedItems()) {
        const int index = row->data(NameColumn, Qt::UserRole).toInt();
        if (index < 0 || index >= plan.size())
            continue;
        SyncPlanItem& item = plan[index];
        // What lies below a folder that could not be read is unknown, and what lies behind a link
        // goes with the link: nothing runs there.
        if (isLocked(item))
            continue;
        item.action = action;
        paintRow(row, item);
    }
    refreshCounts(true);
}

void FolderSyncWidget::onSyncNow()
{
    if (syncing || analysisRun.isRunning())
        return;
    QList<int> indices;
    int leftOut = 0;
    // Walking the plan from the top gives ascending indices, which is the plan order the run works
    // in. Rows with an action that the filter hides are only counted, so that the question can
    // name their number.
    for (int index = 0; index < plan.size(); ++index) {
        const SyncPlanItem& item = plan.at(index);
        if (item.action == Skip || isLocked(item))
            continue;
        if (isShown(item))
            indices << index;
        else
            ++leftOut;
    }
    if (indices.isEmpty()) {
        appendLog(trText("No sync actions to run."));
        return;
    }
    QMessageBox box(QMessageBox::Question, trText("Confirm sync"),
                    trText("About to run %1 sync action(s). Continue?").arg(indices.size()),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (leftOut > 0)
        box.setInformativeText(trText("%1 action(s) hidden by the name filter are left out.").arg(leftOut));
    box.setDefaultButton(static_cast<QPushButton*>(nullptr));
    if (box.exec() != QMessageBox::Yes)
        return;

    // Set before updateButtons, which reads it, and before the run starts, so that the first
    // batches of steps are not dropped by the test in showSteps.
    syncing = true;
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setVisible(true);
    updateButtons();
    appendLog(trText("Starting sync…"));
    if (leftOut > 0)
        appendLog(trText("%1 action(s) hidden by the name filter are left out.").arg(leftOut));
    // The steps are shown as they settle, in batches, through queued calls to the application
    // object like the progress and the result, so they arrive in order and before the result;
    // none arrives once the tool is gone.
    const QPointer<FolderSyncWidget> tool(this);
    SyncStepsSink showSteps = [tool](const QList<SyncStepOutcome>& steps) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [tool, steps] {
                // Tested when the call is delivered, not when it is posted. Once `syncing` is
                // false a new analysis may replace the plan, and the indices in late steps could
                // then point to other items.
                if (tool && tool->syncing)
                    tool->appendLogLines(tool->stepLines(steps));
            },
            Qt::QueuedConnection);
    };
    // The plan, the indices and both absolute roots are captured by value, so the worker does not
    // depend on members that the window may change. analysedRoots goes along as what the analysis
    // recorded of the two roots.
    syncRun.startWithProgress(
        this,
        [plan = plan, indices, left = absoluteFolderPath(leftRoot), right = absoluteFolderPath(rightRoot),
         checks = SyncRunChecks{analysedRoots[Side::Left], analysedRoots[Side::Right], {}},
         showSteps](const CancelFlag& cancel, RunProgress& progress) {
            return runSyncPlan(plan, indices, left, right, &cancel, &progress, showSteps, checks);
        },
        [this](const SyncRunOutcome& outcome) { onSyncFinished(outcome); },
        [this](int percent) { progressBar->setValue(percent); });
}

QStringList FolderSyncWidget::stepLines(const QList<SyncStepOutcome>& steps) const
{
    // A success takes one line and a failure two, the second with the reason: three successes and
    // one failure give five lines. `plan` still has to be the one that was run, since step.index
    // points into it.
    QStringList lines;
    lines.reserve(steps.size());
    for (const SyncStepOutcome& step : steps) {
        const SyncPlanItem& item = plan.at(step.index);
        const QString name = oneLineFileSystemName(item.name);
        const bool copy = item.action == CopyToRight || item.action == CopyToLeft;
        if (step.ok) {
            switch (item.action) {
            case CopyToRight:
                lines << QStringLiteral("  → %1").arg(name);
                break;
            case CopyToLeft:
                lines << QStringLiteral("  ← %1").arg(name);
                break;
            case DeleteRight:
                lines << trText("  × Deleted on right: %1").arg(name);
                break;
            // DeleteLeft is what remains here, since onSyncNow lets no Skip row through.
            default:
                lines << trText("  × Deleted on left: %1").arg(name);
                break;
            }
        } else {
            lines << (copy ? trText("  ✗ Copy failed: %1") : trText("  ✗ Delete failed: %1")).arg(name);
            lines << QStringLiteral("      %1").arg(oneLineFileSystemName(step.reason));
        }
    }
    return lines;
}

void FolderSyncWidget::onSyncFinished(const SyncRunOutcome& outcome)
{
    QStringList lines;
    if (outcome.cancelled)
        lines << trText("Sync cancelled.");
    lines << trText("Sync complete. Success: %1, failed: %2").arg(outcome.succeeded).arg(outcome.failed);
    appendLogLines(lines);
    // Cleared before the calls below: while it is set, updateButtons keeps the controls locked and
    // onAnalyze returns at once. The new analysis is needed because the plan on screen still
    // describes the folders as they were before the sync.
    syncing = false;
    progressBar->setVisible(false);
    updateButtons();
    onAnalyze();
}
