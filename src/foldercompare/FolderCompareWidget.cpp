/*
 * Builds the folder compare tab and keeps its views in step with the controller. The constructor
 * connects the controller, has setupUI make the tool bar, filter bar, panes, centre column and
 * log, and only then applies the stored defaults, which need those widgets. The helpers for the
 * trees, the file commands and the drops come late in setupUI because they are handed finished
 * widgets. After that signals drive the tab: busy changes switch the buttons and the wait cursor,
 * row changes rewrite the status line, and steps of the work go to the log.
 */
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareSidePane.h"
#include "foldercompare/FolderDropRouter.h"
#include "foldercompare/FolderFileCommands.h"
#include "foldercompare/FolderFilterBar.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/LegendDialog.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/PresetMenus.h"
#include "kit/Theme.h"
#include "kit/ToolBarButtons.h"
#include "platform/FileAttributes.h"
#include "session/FolderSettingsStore.h"
#include "session/OptionsJson.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QStyleFactory>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// The log's lines are quieter than the tree's text, and still read at 4.5:1 on either theme's base.
const ThemeColour kLogLineColour{QColor(0x66, 0x66, 0x66), QColor(0xa8, 0xa8, 0xa8)};

// The account the program runs under, asked of the system: an environment variable can be
// missing or say anything.
QString accountName()
{
#ifdef Q_OS_UNIX
    // The entry lies in storage of the C library that a later call may overwrite, so the name is
    // copied out at once.
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    // An id without an entry in the user database gives an empty name.
    return QString();
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// Selects every named item not selected and deselects the others, in folders not open too.
void invertNamedSelection(QTreeWidget* tree)
{
    // QTreeWidgetItemIterator walks collapsed folders too.
    std::function<void(QTreeWidgetItem*)> flip = [&flip](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            // An item without a relative name keeps its state, but its children are still visited
            // below.
            if (!child->data(0, FolderRole::RelativeName).toString().isEmpty())
                child->setSelected(!child->isSelected());
            flip(child);
        }
    };
    // The invisible root is only the starting point and is never flipped itself. The lambda calls
    // itself through a reference, which holds because it runs only inside this function.
    flip(tree->invisibleRootItem());
}

// A key of one tree and what it does, while the focus is in that tree.
void addTreeShortcut(QTreeWidget* tree, const QKeySequence& key, QObject* context, std::function<void()> handler)
{
    auto* shortcut = new QShortcut(key, tree);
    // Both trees get the same keys. This context ties each shortcut to the focus in its own tree;
    // with a window-wide one the two would be ambiguous and neither would send activated.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, context, std::move(handler));
}

} // namespace

FolderCompareWidget::FolderCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    if (systemAttributeExists())
        compareController.setSystemFileProbe(hasSystemAttribute);
    // The handlers connected here use widgets that setupUI has yet to make, without checking them,
    // so no run may start before setupUI has returned.
    connect(&compareController, &FolderCompareController::busyChanged, this, [this](bool busy) {
        compareContentsAction->setEnabled(!busy);
        // A run and a file operation can each need the Cancel button. If the run ends while files
        // are still being copied, the button stays enabled until the workingChanged handler in
        // setupUI finds both at rest.
        cancelButton->setEnabled(busy || compareController.fileOperationRunning());
        updateTreeDecorations();
        if (busy)
            waitCursor.show();
        else
            waitCursor.hide();
    });
    connect(&compareController, &FolderCompareController::runFinished, this, &FolderCompareWidget::showRunResult);
    connect(&compareController, &FolderCompareController::runCounted, this, [this](const RunCounts::Figures& figures) {
        // The text is built from runStatus each time, so new figures replace the previous ones
        // instead of being added behind them.
        statusLabel->setText(runStatus + QLatin1Char(' ') + runFiguresText(figures));
    });
    setupUI();
    FolderSessionSettings defaults;
    loadFolderDefaults(&defaults);
    compareController.setSettings(defaults);
    // Storing the settings and taking over their compare method are two steps, in this order here
    // and in applyPreset.
    compareController.useSettingsMethod();
    applySessionSettingsToView();
}

FolderCompareWidget::~FolderCompareWidget()
{
    // The child widgets are deleted by the QWidget destructor, when this class's own members are
    // already gone. A signal sent that late would run a handler on destroyed members, so the
    // children are disconnected first.
    disconnectDescendants(this);
    compareController.stopAll();
    // The items read the controller's rows, and the controller goes before the widget's children
    // do: a window closed by its deletion would have its trees lay their items out again.
    trees->clear();
}

// The order matters: the panes come before the frame's path edits, the side trees before the
// centre bar, the status label and the centre bar before the tree pair, and the pair before the
// file commands. What is connected earlier to a later widget goes through a lambda that reads the
// member when the signal comes.
void FolderCompareWidget::setupUI()
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    buildToolBar();
    mainLayout->addWidget(frame.toolBar());
    filterBar = new FolderFilterBar(compareController);
    // statusLabel is still null here, so its slot cannot be connected directly as it is for
    // fileCommands further down; the same holds for trees in the filtersChanged handler.
    connect(filterBar, &FolderFilterBar::statusShown, this, [this](const QString& text) { statusLabel->setText(text); });
    connect(filterBar, &FolderFilterBar::logged, this, &FolderCompareWidget::appendLog);
    connect(filterBar, &FolderFilterBar::filtersChanged, this, [this] { trees->applyViewFilter(); });
    // Asks for page 3 of the session settings, while the Rules button passes -1 and so asks for no
    // page.
    connect(filterBar, &FolderFilterBar::sessionFiltersRequested, this, [this] { onSessionSettings(3); });
    mainLayout->addWidget(filterBar);

    panes[Side::Left] = new FolderCompareSidePane(Side::Left, trText("Left folder path..."));
    panes[Side::Right] = new FolderCompareSidePane(Side::Right, trText("Right folder path..."));
    frame.setPathEdit(Side::Left, panes[Side::Left]->pathEdit());
    frame.setPathEdit(Side::Right, panes[Side::Right]->pathEdit());
    for (const Side side : kBothSides)
        sideTrees[side] = panes[side]->tree();
    panes[Side::Left]->browseButton()->setToolTip(trText("Browse left folder"));
    panes[Side::Right]->browseButton()->setToolTip(trText("Browse right folder"));
    frame.setBrowseButton(Side::Left, panes[Side::Left]->browseButton());
    frame.setBrowseButton(Side::Right, panes[Side::Right]->browseButton());
    connect(&frame, &TwoSidedFrame::browseRequested, this, &FolderCompareWidget::browseSide);
    // pathEdit() reads the frame, so the edits must have been handed to it above. editingFinished
    // comes on Enter and again when the focus leaves; applyPathsAndLoad turns down the pair
    // already shown, so the second signal starts no second listing.
    connect(pathEdit(Side::Left), &QLineEdit::editingFinished, this, [this] { applyPathsAndLoad(); });
    connect(pathEdit(Side::Right), &QLineEdit::editingFinished, this, [this] { applyPathsAndLoad(); });

    updateTreeDecorations();

    centerColumn = new QWidget;
    centerColumn->setObjectName(QStringLiteral("folderSideCenter"));
    centerColumn->setFixedWidth(30);
    centerColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    centerColumn->setAcceptDrops(false);
    auto* centerLayout = new QVBoxLayout(centerColumn);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    statusBar = new FolderStatusBar(sideTrees[Side::Left]);
    statusBar->setFixedWidth(30);
    statusBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    centerLayout->addWidget(statusBar);

    auto* panesRow = new QWidget;
    auto* panesLayout = new QHBoxLayout(panesRow);
    panesLayout->setContentsMargins(0, 0, 0, 0);
    panesLayout->setSpacing(0);
    panes[Side::Left]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    panes[Side::Right]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    panesLayout->addWidget(panes[Side::Left], 1);
    panesLayout->addWidget(centerColumn, 0);
    panesLayout->addWidget(panes[Side::Right], 1);

    // Makes a handler that copies a column's new width to the other tree's header; each header
    // gets one aimed at its counterpart.
    const auto mirrorHeader = [this](QHeaderView* other) {
        return [this, other](int section, int, int newSize) {
            // Resizing the other header makes it send sectionResized too, which would come
            // straight back. When the left Name column is dragged to 300, the flag is set, the
            // right one is resized to 300, its signal returns here at once, and the flag is
            // cleared. This relies on the signals being delivered directly, not queued.
            if (syncingHeaders)
                return;
            syncingHeaders = true;
            other->resizeSection(section, newSize);
            syncingHeaders = false;
        };
    };
    connect(sideTrees[Side::Left]->header(), &QHeaderView::sectionResized, this, mirrorHeader(sideTrees[Side::Right]->header()));
    connect(sideTrees[Side::Right]->header(), &QHeaderView::sectionResized, this, mirrorHeader(sideTrees[Side::Left]->header()));

    auto* splitter = new QSplitter(Qt::Vertical);
    logPanel = new QTextEdit;
    logPanel->setReadOnly(true);
    logPanel->setMaximumHeight(120);
    QFont logFont(QStringLiteral("Consolas"), 9);
    // Where Consolas is not installed, the hint makes Qt look for another fixed-width font.
    logFont.setStyleHint(QFont::Monospace);
    logPanel->setFont(logFont);
    splitter->addWidget(panesRow);
    splitter->addWidget(logPanel);
    // Added height is shared 4 to 1 between the panes and the log until the log reaches its
    // maximum of 120 pixels; from there on the panes take it all.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    mainLayout->addWidget(splitter, 1);

    statusLabel = new QLabel;
    frame.setStatusLabel(statusLabel);
    statusLabel->setObjectName(QStringLiteral("chromeHint"));
    mainLayout->addWidget(statusLabel);

    trees = new FolderTreePair(compareController, sideTrees, statusBar, waitCursor, this);
    connect(trees, &FolderTreePair::rowsChanged, this, &FolderCompareWidget::updateSideSummary);
    connect(trees, &FolderTreePair::subtreeExpanded, this, &FolderCompareWidget::updateSideSummary);
    connect(trees, &FolderTreePair::logged, this, &FolderCompareWidget::appendLog);
    connect(trees, &FolderTreePair::levelListed, this, [this](const QString& relative, int count) {
        updateSideSummary();
        // The top level has an empty relative path and is logged as a dot, so 12 items listed
        // there read as "expand: . (12 items)".
        appendLog(QStringLiteral("%1 expand: %2 (%3 items)")
                      .arg(folderLogTime(), relative.isEmpty() ? QStringLiteral(".") : relative)
                      .arg(count));
    });
    fileCommands = new FolderFileCommands(compareController, *trees, this);
    connect(fileCommands, &FolderFileCommands::logged, this, &FolderCompareWidget::appendLog);
    connect(fileCommands, &FolderFileCommands::statusShown, statusLabel, &QLabel::setText);
    connect(fileCommands, &FolderFileCommands::workingChanged, this, [this](bool working) {
        // The counterpart of the busyChanged handler: a finished file operation leaves Cancel
        // enabled while a run is still going.
        cancelButton->setEnabled(working || compareController.isBusy());
        if (working)
            waitCursor.show();
        else
            waitCursor.hide();
    });
    connect(fileCommands, &FolderFileCommands::listingNeeded, this, &FolderCompareWidget::loadCurrentLevel);
    connect(fileCommands, &FolderFileCommands::pairFound, trees, &FolderTreePair::markPairSynced);
    for (TreeLineTreeWidget* tree : sideTrees) {
        connect(tree, &QTreeWidget::itemDoubleClicked, this, &FolderCompareWidget::onItemDoubleClicked);
        // The trees send customContextMenuRequested only under this policy.
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QTreeWidget::customContextMenuRequested, this, &FolderCompareWidget::onTreeContextMenu);
    }

    appendLog(QStringLiteral("%1 user: %2").arg(folderLogTime(), accountName()));

    for (TreeLineTreeWidget* tree : sideTrees) {
        // Without roots there is nothing to list, so F5 then does nothing.
        addTreeShortcut(tree, QKeySequence(Qt::Key_F5), this, [this] {
            if (compareController.hasRoots())
                loadCurrentLevel();
        });
        // Switches between differences and all rows and does not remember an earlier mode: from
        // the identical rows the first press shows the differences and the second shows all.
        addTreeShortcut(tree, QKeySequence(QStringLiteral("Ctrl+D")), this, [this] {
            showViewMode(showDiffButton->isChecked() ? ShowMode::All
                                                     : ShowMode::Differences);
        });
        // The lambda holds a copy of the tree pointer, as the loop variable is gone by the time
        // the key is pressed.
        addTreeShortcut(tree, QKeySequence::SelectAll, this, [tree] { tree->selectAll(); });
        addTreeShortcut(tree, QKeySequence(QStringLiteral("Ctrl+Shift+A")), this,
                        [tree] { invertNamedSelection(tree); });
        takeMenuKeysOnTree(tree);
    }

    PerSide<QWidget*> dropPanes;
    PerSide<QLineEdit*> pathEdits;
    for (const Side side : kBothSides) {
        dropPanes[side] = panes[side];
        pathEdits[side] = panes[side]->pathEdit();
    }
    // The callback hands the router the result of applyPathsAndLoad, which is false when no
    // listing was started.
    drops = new FolderDropRouter(this, dropPanes, pathEdits, [this] { return applyPathsAndLoad(); });
    connect(drops, &FolderDropRouter::logged, this, &FolderCompareWidget::logFolderDrop);
    drops->routeChildren();
    applyThemePalette();
    logFolderDrop(QStringLiteral("setupUI done (folder drop debug enabled)"));
}

// Runs first in setupUI, when the trees, the file commands and the status label are still null.
// Handlers may therefore use them only inside lambdas that run on a click, and nothing here may
// call a method that needs them.
void FolderCompareWidget::buildToolBar()
{
    QToolBar* toolBar = new QToolBar;
    frame.setToolBar(toolBar);
    toolBar->setObjectName(QStringLiteral("underIconToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    const auto add = [toolBar](const QString& text, bool checkable, const QString& toolTip) {
        QToolButton* button = makeUnderIconButton(text, checkable);
        if (!toolTip.isEmpty())
            button->setToolTip(toolTip);
        toolBar->addWidget(button);
        return button;
    };

    QToolButton* copyRight = add(trText("Right"), false, trText("Copy selected items from left to right"));
    copyRight->setIcon(themedIcon(QStringLiteral("arrow_right.png")));
    QToolButton* copyLeft = add(trText("Left"), false, trText("Copy selected items from right to left"));
    copyLeft->setIcon(themedIcon(QStringLiteral("arrow_left.png")));
    // The side named is the target: the Right button copies from left to right.
    connect(copyRight, &QToolButton::clicked, this, [this] { fileCommands->copySelectedToSide(Side::Right); });
    connect(copyLeft, &QToolButton::clicked, this, [this] { fileCommands->copySelectedToSide(Side::Left); });

    toolBar->addSeparator();
    showAllButton = add(trText("All"), true, QString());
    // Checked by hand, because showViewMode ends in the tree pair, which does not exist yet.
    showAllButton->setChecked(true);
    showDiffButton = add(trText("Diff"), true, QString());
    showSameButton = add(trText("Same"), true, QString());
    showNotComparedButton = add(trText("Not compared"), true, trText("Files of equal size whose contents were not compared yet"));
    // The view buttons use clicked, which setChecked does not send. With toggled, the setChecked
    // calls in showViewMode would call it again from within itself.
    connect(showAllButton, &QToolButton::clicked, this, [this] { showViewMode(ShowMode::All); });
    connect(showDiffButton, &QToolButton::clicked, this,
            [this] { showViewMode(ShowMode::Differences); });
    connect(showSameButton, &QToolButton::clicked, this,
            [this] { showViewMode(ShowMode::Identical); });
    connect(showNotComparedButton, &QToolButton::clicked, this,
            [this] { showViewMode(ShowMode::NotCompared); });

    toolBar->addSeparator();
    refreshButton = add(trText("Refresh"), false, trText("Reload folder listing"));
    // The frame owns the meaning of this button: the click comes back as its swapRequested signal,
    // connected below.
    frame.setSwapButton(add(trText("Swap"), false, trText("Swap left and right sides")));
    cancelButton = add(trText("Cancel"), false, trText("Cancel the current comparison"));
    cancelButton->setObjectName(QStringLiteral("pathActionBtn"));
    // Nothing runs yet; the busyChanged and workingChanged handlers enable it.
    cancelButton->setEnabled(false);
    connect(refreshButton, &QToolButton::clicked, this, &FolderCompareWidget::onRefresh);
    connect(&frame, &TwoSidedFrame::swapRequested, this, &FolderCompareWidget::onSwapSides);
    connect(cancelButton, &QToolButton::clicked, this, &FolderCompareWidget::onCancelCompare);

    toolBar->addSeparator();
    actionsButton = add(trText("Actions"), false, trText("Compare actions"));
    auto* actionsMenu = new QMenu(actionsButton);
    compareContentsAction = actionsMenu->addAction(trText("Compare contents"));
    connect(compareContentsAction, &QAction::triggered, this, &FolderCompareWidget::onCompare);
    actionsMenu->addSeparator();
    QMenu* presetSubmenu = actionsMenu->addMenu(trText("Comparison preset"));
    fillFolderPresetMenu(presetSubmenu, [this](const QString& id) { applyPreset(id); });
    actionsButton->setMenu(actionsMenu);
    // The menu opens on the press itself, so the button needs no clicked handler; the Preset
    // button works the same way.
    actionsButton->setPopupMode(QToolButton::InstantPopup);

    rulesButton = add(trText("Rules"), false, trText("Session settings: rules, filters, handling"));
    // -1 is no page, so the dialog is not told where to open.
    connect(rulesButton, &QToolButton::clicked, this, [this] { onSessionSettings(-1); });
    QToolButton* presetButton = add(trText("Preset"), false, trText("Built-in comparison presets"));
    auto* presetMenu = new QMenu(presetButton);
    fillFolderPresetMenu(presetMenu, [this](const QString& id) { applyPreset(id); });
    presetButton->setMenu(presetMenu);
    presetButton->setPopupMode(QToolButton::InstantPopup);

    toolBar->addSeparator();
    legendButton = add(trText("Legend"), false, trText("Color and symbol legend"));
    connect(legendButton, &QToolButton::clicked, this, [this] {
        LegendDialog dialog(this);
        dialog.exec();
    });

    toolBar->addSeparator();
    expandAllButton = add(trText("Expand"), false, trText("Expand all subfolders"));
    collapseAllButton = add(trText("Collapse"), false, trText("Collapse all subfolders"));
    connect(expandAllButton, &QToolButton::clicked, this, &FolderCompareWidget::onExpandAll);
    connect(collapseAllButton, &QToolButton::clicked, this, [this] { trees->onCollapseAll(); });

    toolBar->addSeparator();
    exportButton = add(trText("Export"), false, trText("Export diff report as HTML"));
    connect(exportButton, &QToolButton::clicked, this, &FolderCompareWidget::onExportHtml);

    refreshThemeIcons();
    setupUnderIconToolBar(toolBar);
    keepUnderIconToolBarFitted(toolBar, this);
}

// Applies a built-in preset to the options but keeps the tab's two paths. If the preset changes
// the compare method and a pair is shown with no run going, the user is asked whether to compare
// contents at once.
void FolderCompareWidget::applyPreset(const QString& id)
{
    FolderSessionSettings settings = compareController.settings();
    // The paths come from the edits, not from the stored settings, since the user may have typed
    // something that is not applied yet.
    settings.path[Side::Left] = QDir::toNativeSeparators(fieldText(pathEdit(Side::Left)));
    settings.path[Side::Right] = QDir::toNativeSeparators(fieldText(pathEdit(Side::Right)));
    const QString left = settings.path[Side::Left];
    const QString right = settings.path[Side::Right];
    // For an id that names no preset only the paths are stored; the method and the view stay as
    // they were.
    if (!applyFolderPresetByName(id, &settings)) {
        compareController.setSettings(settings);
        return;
    }
    // The preset was given the whole settings object to fill, so the paths saved above are put
    // back over whatever it left there.
    settings.path[Side::Left] = left;
    settings.path[Side::Right] = right;
    compareController.setSettings(settings);
    // Read before useSettingsMethod, which is the step that can change it; read later it would
    // equal the new method and the question would never come.
    const CompareMethod before = compareController.contentMethod();
    compareController.useSettingsMethod();
    applySessionSettingsToView();
    // A new compare method shows nothing until contents are compared with it: the preset says so
    // and offers to do it now.
    const CompareMethod after = compareController.contentMethod();
    // There is nothing to offer when the method is the same, no folders are set or a run is
    // already going.
    if (after == before || !compareController.hasRoots() || compareController.isBusy())
        return;
    const QString method = folderMethodName(after);
    // Enter means Yes. Escape counts as No and, like that button, leaves a hint in the status line
    // on how to start the compare later.
    if (QMessageBox::question(this, trText("Comparison preset"),
                              trText("This preset compares contents by %1. Compare contents now?").arg(method),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        startContentCompare(after);
    else
        statusLabel->setText(
            trText("The preset compares contents by %1: Actions > Compare contents runs it.").arg(method));
}

// The colour is written into the line's HTML as it is added and does not follow a later theme
// switch by itself. One arg call fills both places, so a percent sign and digit within a path are
// not taken for a place to fill.
void FolderCompareWidget::appendLog(const QString& line)
{
    // The panel is made late in setupUI; a line that arrives before it is dropped.
    if (!logPanel)
        return;
    // The line holds paths as the file system gives them: a line end or a byte that is not UTF-8
    // in a name is shown escaped, so one step stays one line.
    logPanel->append(QStringLiteral("<span style='color:%1;'>%2</span>")
                         .arg(kLogLineColour.current().name(), oneLineFileSystemName(line).toHtmlEscaped()));
}

// Writes the whole status line anew: files and size of each side, then the parts that apply. It
// replaces whatever stood there, a run's text included.
void FolderCompareWidget::updateSideSummary()
{
    const PerSide<FootprintTotal> totals = compareController.sideTotals();
    const auto sideText = [this](const FootprintTotal& total) {
        // countText fills in the number and chooses the singular or plural; the arg after it fills
        // in the size. One file of 1500 bytes gives "1 file, 2 KB", as sizes are rounded up.
        return countText(total.files(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 file, %2"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 files, %2")).arg(formatSizeKB(total.bytes()));
    };
    const QString gap(10, QLatin1Char(' '));
    QString text = sideText(totals[Side::Left]) + gap + sideText(totals[Side::Right]);
    const FolderCompareController::RowTally tally = compareController.rowTally();
    // After a content compare the line says what it found; a listing has not looked inside.
    if (statusBar->contentCompared()) {
        const QString entries = countText(tally.entries, QT_TRANSLATE_NOOP("Ombrelayne", "%1 entry"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 entries"));
        // The verb follows the number that differ and the noun the number of entries: 1 of 12
        // gives "1 of 12 entries differs", 3 of 12 gives "3 of 12 entries differ".
        text += gap + (tally.differ == 1 ? trText("%1 of %2 differs") : trText("%1 of %2 differ")).arg(tally.differ).arg(entries);
    }
    // This count and the next are left out at zero, so a compare that could read and decide
    // everything shows neither.
    if (tally.notCompared > 0)
        text += gap + trText("%1 not compared").arg(tally.notCompared);
    if (tally.cannotRead > 0)
        text += gap + trText("%1 cannot be read").arg(tally.cannotRead);
    statusLabel->setText(text);
}

void FolderCompareWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupUnderIconToolBar(frame.toolBar());
    // A tab is shown again each time the user returns to it; the flag keeps the greeting to the
    // first time.
    if (!readyLogged) {
        readyLogged = true;
#if defined(Q_OS_WIN)
        // The macro marks the text for translation but leaves it in English, so that the one
        // literal serves both arguments below: translated for the tab, as it stands for the
        // diagnostic file.
        const char* ready = QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare ready: drag folders from Explorer to the left/right pane.");
#else
        const char* ready =
            QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare ready: drag folders from the file manager to the left/right pane.");
#endif
        logFolderLine(trText(ready), QString::fromLatin1(ready));
    }
}

void FolderCompareWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is null until setupUI has made it.
    if (statusBar)
        statusBar->update();
}
