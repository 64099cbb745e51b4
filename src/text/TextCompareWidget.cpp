#include "text/TextCompareWidget.h"

#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/CommandKeys.h"
#include "kit/ElidedLabel.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/PresetMenus.h"
#include "kit/ShortcutText.h"
#include "kit/ToolBarButtons.h"
#include "session/TextOptionsStore.h"
#include "text/TextCompareBlocks.h"
#include "text/TextCompareDrops.h"
#include "text/TextCompareFindBar.h"
#include "text/TextCompareFormats.h"
#include "text/TextCompareLiveEdit.h"
#include "text/TextComparePanes.h"
#include "text/engine/IgnoredKinds.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"
#include "textview/EncodingCombo.h"
#include "textview/SyntaxHighlighter.h"
#include "textview/SyntaxNames.h"

#include <QAction>
#include <QMessageBox>
#include <QFileDialog>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tab's own keys, bound in createShortcuts and named beside the commands they run; the keys
// it shares with the merge tab are in CommandKeys. Many Linux desktops (GNOME, openbox) take
// Ctrl+Alt+Left and Right to switch workspaces before a program sees them: the block copies
// answer Alt+Left and Alt+Right too.
const QList<QKeySequence> kCopyToRightKeys{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right),
                                           QKeySequence(Qt::ALT | Qt::Key_Right)};
const QList<QKeySequence> kCopyToLeftKeys{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left),
                                          QKeySequence(Qt::ALT | Qt::Key_Left)};
const QList<QKeySequence> kGoToLineKeys{QKeySequence(Qt::CTRL | Qt::Key_G)};
const QList<QKeySequence> kFindKeys{QKeySequence(Qt::CTRL | Qt::Key_F)};

// A tool-bar button whose icon follows the theme.
QToolButton* addThemedButton(QToolBar* bar, const QString& text, bool checkable, const QString& iconName,
                             const QString& toolTip)
{
    QToolButton* button = addUnderIconButton(bar, text, checkable, QIcon(), toolTip);
    setThemedIcon(button, iconName);
    return button;
}

QMenu* attachMenu(QToolButton* button, QWidget* owner)
{
    auto* menu = new QMenu(owner);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

} // namespace

TextCompareWidget::TextCompareWidget(QWidget* parent) : QWidget(parent)
{
    loadTextDefaults(&compare.settings());
    compare.settings().deriveIgnoreFlags();

    setupUI();
    connectParts();

    // Every drop reaches the tab itself, never a text field or a pane as inserted text.
    drops = new TextCompareDrops(this);
    connect(drops, &TextCompareDrops::refused, statusLabel, &QLabel::setText);
    // A paste that would make a side larger than a file the tab opens is refused as that file is.
    for (const Side side : kBothSides)
        connect(panes->pane(side), &PlainTextPane::pasteRefused, statusLabel, &QLabel::setText);
    connect(drops, &TextCompareDrops::filesDropped, this, [this](const QStringList& files, Side side) {
        if (files.size() >= 2) {
            pathEdit(Side::Left)->setText(files.at(0));
            pathEdit(Side::Right)->setText(files.at(1));
            onCompare();
            return;
        }
        frame.pathEdit(side)->setText(files.first());
        if (!frame.pathEdit(otherSide(side))->text().isEmpty())
            onCompare();
    });
    for (QWidget* refusing :
         {static_cast<QWidget*>(panes->pane(Side::Left)), static_cast<QWidget*>(panes->pane(Side::Right)),
          static_cast<QWidget*>(pathEdit(Side::Left)), static_cast<QWidget*>(pathEdit(Side::Right)),
          static_cast<QWidget*>(findBar->edit())})
        refusing->setAcceptDrops(false);
}

// The controller cancels its runs without waiting for them; the wait cursor goes with its member.
TextCompareWidget::~TextCompareWidget()
{
    disconnectDescendants(this);
}

void TextCompareWidget::setupUI()
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    formats = new TextCompareFormats(compare, this);
    diffMap = new DiffMapWidget;
    diffMap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    frame.setToolBar(buildToolBar());
    setupUnderIconToolBar(frame.toolBar());
    keepUnderIconToolBarFitted(frame.toolBar(), this);
    mainLayout->addWidget(frame.toolBar());

    auto* titleBar = new QWidget;
    titleBar->setObjectName(QStringLiteral("textSessionTitleBar"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(8, 3, 8, 3);
    titleLayout->setSpacing(8);
    auto* title = new QLabel(trText("Text compare"));
    title->setObjectName(QStringLiteral("textSessionTitle"));
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    contentLayout->addWidget(titleBar);

    contentLayout->addWidget(buildPathBar());

    contentLayout->addWidget(formats->buildBars());
    // The line above the views that says the result is shown read-only, with its Edit button.
    auto* notice = new QWidget;
    notice->setObjectName(QStringLiteral("readOnlyNotice"));
    auto* layout = new QHBoxLayout(notice);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(8);
    auto* text = new QLabel(trText("These files are large, so they are shown read-only to keep memory low."));
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto* edit = new QPushButton(trText("Edit"));
    edit->setToolTip(trText("Show the files in the editable panes; this takes much more memory"));
    connect(edit, &QPushButton::clicked, this, &TextCompareWidget::editLargeResult);
    layout->addWidget(edit);
    notice->hide();
    readOnlyNotice = notice;
    contentLayout->addWidget(readOnlyNotice);

    panes = new TextComparePanes;
    diffMap->setEditor(panes->pane(Side::Left));
    liveEdit = new TextCompareLiveEdit(compare, *panes, this);
    blocks = new TextCompareBlocks(
        compare, *panes, *diffMap, *liveEdit, [this] { return editMode; },
        [this](Side side) { return canEditSide(side); }, this);
    contentLayout->addWidget(panes, 1);

    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(6, 3, 6, 3);
    statusRow->setSpacing(8);
    // Cut when the row is short, all but the line counts at its end, which stay in sight; the
    // encodings beside it give way. The Chinese summary has no space before its bar.
    auto* status = new ElidedLabel(QStringLiteral("| "));
    status->setText(trText("Ready"));
    statusLabel = status;
    frame.setStatusLabel(statusLabel);
    statusLabel->setObjectName(QStringLiteral("chromeHint"));
    // The links of the offer made for a pair that looks binary.
    connect(statusLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        if (binaryOffer.first.isEmpty() && binaryOffer.second.isEmpty())
            return;
        if (link == QLatin1String(kHexCompareLink)) {
            emit openBinaryCompare(binaryOffer.first, binaryOffer.second);
        } else if (link == QLatin1String(kCompareAsTextLink)) {
            binaryAsText = binaryOffer;
            onCompare();
        }
    });
    headerLabel = new ElidedLabel;
    headerLabel->setObjectName(QStringLiteral("chromeHint"));
    statusRow->addWidget(statusLabel, 1);
    statusRow->addWidget(headerLabel);
    contentLayout->addLayout(statusRow);

    findBar = new TextCompareFindBar(compare, [this](Side side) { return panes->shown(side); });
    contentLayout->addWidget(findBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 4, 0);
    body->setSpacing(0);
    body->addWidget(diffMap);
    body->addWidget(content, 1);
    mainLayout->addLayout(body, 1);

    createShortcuts();
    applyEditLock();
}

QToolBar* TextCompareWidget::buildToolBar()
{
    auto* bar = new QToolBar;

    editButton = addThemedButton(bar, trText("Edit"), true, QStringLiteral("edit.png"),
                                 trText("Enable editing left and right text"));
    connect(editButton, &QToolButton::toggled, this, &TextCompareWidget::onEditModeToggled);
    bar->addSeparator();

    QToolButton* previous =
        addThemedButton(bar, trText("Previous"), false, QStringLiteral("prev_diff.png"),
                        withShortcuts(trText("Previous difference"), kPreviousStepKeys));
    connect(previous, &QToolButton::clicked, &compare, &TextCompareController::onPrevDiff);
    QToolButton* next =
        addThemedButton(bar, trText("Next"), false, QStringLiteral("next_diff.png"),
                        withShortcuts(trText("Next difference"), kNextStepKeys));
    connect(next, &QToolButton::clicked, &compare, &TextCompareController::onNextDiff);
    bar->addSeparator();

    copyButtons[Side::Right] = addThemedButton(bar, trText("Copy right"), false, QStringLiteral("arrow_right.png"),
                                               withShortcuts(trText("Copy to right side"), kCopyToRightKeys));
    connect(copyButtons[Side::Right], &QToolButton::clicked, this, [this] { blocks->copyCurrentInto(Side::Right); });
    copyButtons[Side::Left] = addThemedButton(bar, trText("Copy left"), false, QStringLiteral("arrow_left.png"),
                                              withShortcuts(trText("Copy to left side"), kCopyToLeftKeys));
    connect(copyButtons[Side::Left], &QToolButton::clicked, this, [this] { blocks->copyCurrentInto(Side::Left); });
    bar->addSeparator();

    showButtons[0] = addThemedButton(bar, trText("All"), true, QStringLiteral("all.png"), QString());
    showButtons[0]->setChecked(true);
    connect(showButtons[0], &QToolButton::clicked, this, [this]() { compare.setShowMode(ShowMode::All); });
    showButtons[1] = addThemedButton(bar, trText("Diff"), true, QStringLiteral("diff.png"), QString());
    connect(showButtons[1], &QToolButton::clicked, this, [this]() { compare.setShowMode(ShowMode::Differences); });
    showButtons[2] = addThemedButton(bar, trText("Same"), true, QStringLiteral("same.png"), QString());
    connect(showButtons[2], &QToolButton::clicked, this, [this]() { compare.setShowMode(ShowMode::Identical); });
    bar->addSeparator();

    // Its tool tip names what the compare ignores now (syncMinorButton).
    minorButton = addThemedButton(bar, trText("Minor"), true, QStringLiteral("text/minor.png"), QString());
    syncMinorButton();
    connect(minorButton, &QToolButton::clicked, this, [this]() {
        const bool ignore = minorButton->isChecked();
        changeIgnoredKinds([ignore](TextSessionSettings& settings) {
            settings.ignoreWhitespace = settings.ignoreCase = ignore;
            settings.ignoreLineEndings = settings.ignoreBlankLines = ignore;
            settings.applyIgnoreFlags();
        });
    });
    // A press and a release leave all four kinds alike; the way back to a mix is on the button's
    // context menu, rather than only in the session settings. A menu of the button itself would
    // open on Space and keep the key from pressing it.
    auto* reset = new QAction(trText("Reset to the session's defaults"), minorButton);
    minorButton->addAction(reset);
    minorButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(reset, &QAction::triggered, this, [this]() {
        TextSessionSettings defaults;
        loadTextDefaults(&defaults);
        changeIgnoredKinds([&defaults](TextSessionSettings& settings) { takeDefaultImportance(&settings, defaults); });
    });
    QToolButton* swap =
        addThemedButton(bar, trText("Swap"), false, QStringLiteral("swap.png"),
                        trText("Swap left and right sides"));
    frame.setSwapButton(swap);
    connect(&frame, &TwoSidedFrame::swapRequested, this, &TextCompareWidget::onSwapSides);
    bar->addSeparator();

    QToolButton* reload =
        addThemedButton(bar, trText("Reload"), false, QStringLiteral("text/reload.png"),
                        trText("Reload files from disk (left/right/both)"));
    reload->setObjectName(QStringLiteral("textReloadMenuBtn"));
    QMenu* reloadMenu = attachMenu(reload, this);
    connect(reloadMenu->addAction(trText("Reload left")), &QAction::triggered, this,
            &TextCompareWidget::onReloadLeft);
    connect(reloadMenu->addAction(trText("Reload right")), &QAction::triggered, this,
            [this]() { reloadSide(Side::Right); });
    connect(reloadMenu->addAction(trText("Reload both")), &QAction::triggered, this, [this]() {
        if (compare.hasUnsavedChanges()
            && questions.ask(trText("Reload"), trText("There are unsaved changes. Reload both sides from disk?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
        compare.markClean(Side::Left);
        compare.markClean(Side::Right);
        compareReloading();
    });
    bar->addSeparator();

    exportButton =
        addThemedButton(bar, trText("Export"), false, QStringLiteral("text/export.png"),
                        trText("Export diff report as HTML"));
    connect(exportButton, &QToolButton::clicked, this, [this] { exporter.run(); });
    bar->addSeparator();

    QToolButton* actions =
        addThemedButton(bar, trText("Actions"), false, QStringLiteral("text/actions.png"),
                        trText("Actions menu"));
    actions->setObjectName(QStringLiteral("textActionsMenuBtn"));
    QMenu* actionsMenu = attachMenu(actions, this);
    connect(actionsMenu->addAction(trText("Session settings...")), &QAction::triggered, this,
            [this]() { onSessionSettings(0); });
    actionsMenu->addSeparator();
    connect(actionsMenu->addAction(menuTextNamingKeys(trText("Find..."), kFindKeys)), &QAction::triggered, this,
            &TextCompareWidget::onFind);
    connect(actionsMenu->addAction(menuTextNamingKeys(trText("Go to line..."), kGoToLineKeys)), &QAction::triggered, this,
            &TextCompareWidget::onGotoLine);
    connect(actionsMenu->addAction(menuTextNamingKeys(trText("Save edited sides"), kSaveKeys)), &QAction::triggered, this,
            &TextCompareWidget::saveEditedSides);
    actionsMenu->addSeparator();
    const auto onPresetChosen = [this](const QString& id) {
        TextSessionSettings& settings = compare.settings();
        settings.path[Side::Left] = fieldText(pathEdit(Side::Left));
        settings.path[Side::Right] = fieldText(pathEdit(Side::Right));
        if (applyTextPresetByName(id, &settings))
            applySettingsToView();
    };
    fillTextPresetMenu(actionsMenu->addMenu(trText("Comparison preset")), onPresetChosen);
    rulesButton = addThemedButton(
        bar, trText("Rules"), false, QStringLiteral("text/rules.png"),
        trText("Session settings: specs, format, importance, alignment, replacements"));
    connect(rulesButton, &QToolButton::clicked, this, [this]() { onSessionSettings(0); });
    QToolButton* preset =
        addThemedButton(bar, trText("Preset"), false, QStringLiteral("text/actions.png"),
                        trText("Built-in comparison presets"));
    fillTextPresetMenu(attachMenu(preset, this), onPresetChosen);

    bar->addWidget(formats->buildMenuButton());
    return bar;
}

QWidget* TextCompareWidget::buildPathBar()
{
    auto* pathBar = new QWidget;
    pathBar->setObjectName(QStringLiteral("pathBar"));
    auto* layout = new QHBoxLayout(pathBar);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);

    const auto addSide = [this, layout](QLineEdit** edit, QPushButton** save,
                                        const QString& placeholder, const QString& browseTip,
                                        const QString& saveTip) {
        *edit = new QLineEdit;
        (*edit)->setPlaceholderText(placeholder);
        layout->addWidget(*edit, 1);
        auto* browse = new QPushButton;
        setThemedIcon(browse, QStringLiteral("open.png"));
        browse->setObjectName(QStringLiteral("pathBrowseBtn"));
        browse->setFixedWidth(32);
        browse->setToolTip(browseTip);
        layout->addWidget(browse);
        *save = new QPushButton;
        setThemedIcon(*save, QStringLiteral("save.png"));
        (*save)->setObjectName(QStringLiteral("pathActionBtn"));
        (*save)->setFixedWidth(32);
        (*save)->setToolTip(saveTip);
        // A click leaves the focus in the pane being edited: the button is disabled by the save
        // it starts, and a disabled button would pass the focus on to the next path field.
        (*save)->setFocusPolicy(Qt::TabFocus);
        (*save)->setEnabled(false);
        layout->addWidget(*save);
        return browse;
    };
    // Ctrl+S saves every edited side, this one among them.
    QLineEdit* pathField = nullptr;
    QPushButton* browseLeft = addSide(&pathField, &saveButtons[Side::Left], trText("Left file path..."),
                                      trText("Browse left file"), withShortcuts(trText("Save left file"), kSaveKeys));
    frame.setPathEdit(Side::Left, pathField);
    layout->addSpacing(12);
    QPushButton* browseRight =
        addSide(&pathField, &saveButtons[Side::Right], trText("Right file path..."),
                trText("Browse right file"), withShortcuts(trText("Save right file"), kSaveKeys));
    frame.setPathEdit(Side::Right, pathField);

    frame.setBrowseButton(Side::Left, browseLeft);
    frame.setBrowseButton(Side::Right, browseRight);
    connect(&frame, &TwoSidedFrame::browseRequested, this,
            [this](Side side) {
                QString path;
                {
                    const auto asking = questions.holdOpen();
                    path = QFileDialog::getOpenFileName(this, side == Side::Left ? trText("Select left file")
                                                                                          : trText("Select right file"));
                }
                if (path.isEmpty())
                    return;
                frame.pathEdit(side)->setText(path);
                onCompare();
            });
    for (const Side side : kBothSides)
        connect(saveButtons[side], &QPushButton::clicked, this, [this, side] { onSave(side); });
    // editingFinished comes on Return and when a changed field loses the focus. returnPressed is
    // not connected besides it: both arrive for one Return, and the second would cancel the
    // compare that the first has just started.
    for (QLineEdit* edit : {pathEdit(Side::Left), pathEdit(Side::Right)}) {
        connect(edit, &QLineEdit::editingFinished, this, [this]() {
            if (!fieldText(pathEdit(Side::Left)).isEmpty()
                || !fieldText(pathEdit(Side::Right)).isEmpty())
                onCompare();
        });
    }
    return pathBar;
}

// The view follows what the controller does (a run starting and ending, a new result, a side
// made clean, a compare wanted again) and what its views report: edits, the copy arrows, a large
// result all in, a click on the map. Keeping both sides paired is the panes' own business.
void TextCompareWidget::connectParts()
{
    // A click on the map goes to its row, and marks the diff block there.
    connect(diffMap, &DiffMapWidget::comparisonLineActivated, this, [this](int row) {
        if (row >= 0 && row < compare.rows().size() && compare.rows().kind(row) != DiffLineKind::Equal)
            blocks->highlightRange(compare.selectBlockAt(row));
        panes->goToRow(row);
    });

    for (const Side side : kBothSides) {
        DiffTextEdit* pane = panes->pane(side);
        for (const auto signal : {&DiffTextEdit::undoAvailable, &DiffTextEdit::redoAvailable, &DiffTextEdit::copyAvailable})
            connect(pane, signal, this, &TextCompareWidget::editStateChanged);
        connect(pane, &DiffTextEdit::userEdited, this, [this, side]() {
            if (panes->isRestyling())
                return;
            liveEdit->noteEdit(side);
        });
        // The rows a large result adds in slices get their filler marks once all are in, and the
        // side may be edited from then on.
        connect(pane, &DiffTextEdit::allRowsShownChanged, this, [this, pane]() {
            pane->markFillerRows();
            applyEditLock();
        });
    }

    connect(panes, &TextComparePanes::arrowClicked, this,
            [this](Side side, int row) { blocks->copyByArrow(row, otherSide(side)); });
    connect(formats, &TextCompareFormats::languageChanged, panes, &TextComparePanes::setLanguage);
    connect(formats, &TextCompareFormats::encodingPicked, this, &TextCompareWidget::changeEncoding);
    connect(formats, &TextCompareFormats::settingsAsked, this,
            qOverload<int>(&TextCompareWidget::onSessionSettings));
    connect(liveEdit, &TextCompareLiveEdit::recompared, this, [this]() {
        diffMap->setLines(compare.rows());
        blocks->showCurrent();
        applyEditLock();
    });
    // A diff block the user stepped to is shown at the same row on both sides, marked.
    connect(&compare, &TextCompareController::blockVisited, this, [this](int row) {
        panes->goToRow(row);
        blocks->showCurrent();
    });
    connect(blocks, &TextCompareBlocks::statusChanged, statusLabel, &QLabel::setText);
    connect(blocks, &TextCompareBlocks::copied, this, &TextCompareWidget::applyEditLock);
    connect(&compare, &TextCompareController::showModeChanged, this, [this](ShowMode mode) {
        for (int button = 0; button < int(showButtons.size()); ++button)
            showButtons[button]->setChecked(button == int(mode));
        for (const Side side : kBothSides)
            panes->shown(side)->showRows(mode);
    });
    connect(&compare, &TextCompareController::runStarted, this, [this]() {
        waitCursor.show();
        applyEditLock();
        statusLabel->setText(trText("Comparing..."));
    });
    connect(&compare, &TextCompareController::cancelling, this,
            [this]() { statusLabel->setText(trText("Cancelling...")); });
    connect(&compare, &TextCompareController::runEnded, this, [this]() {
        waitCursor.hide();
        applyEditLock();
    });
    connect(&compare, &TextCompareController::compareFailed, statusLabel, &QLabel::setText);
    connect(&compare, &TextCompareController::rowsReplaced, this, &TextCompareWidget::showResult);
    // The controller has taken the result in: the header and the format bars show what each side
    // was read in.
    connect(&compare, &TextCompareController::compareFinished, this, [this](const QString& header) {
        headerLabel->setText(header);
        formats->showRead();

        const QString leftPath = compare.side(Side::Left).comparedPath;
        const QString rightPath = compare.side(Side::Right).comparedPath;
        emit tabTitleChanged(filePairName(leftPath, rightPath));
        emit comparisonFinished(leftPath, rightPath);
        statusLabel->setText(compare.summary());
    });
    connect(&compare, &TextCompareController::headerChanged, headerLabel, &QLabel::setText);
    connect(&compare, &TextCompareController::sideCleaned, this, [this](Side side) {
        if (QPushButton* save = saveButtons[side]) {
            // Reached from the keyboard, the button would pass the focus on along the tab chain
            // to the next path field, its text selected; the side's saved text takes it instead.
            if (save->hasFocus())
                panes->pane(side)->setFocus(Qt::OtherFocusReason);
            save->setEnabled(false);
        }
    });
    connect(&compare, &TextCompareController::rerunRequested, this, &TextCompareWidget::onCompare);
}

void TextCompareWidget::createShortcuts()
{
    const auto bind = [this](const QKeySequence& keys, auto&& action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    const auto bindAll = [&bind](const QList<QKeySequence>& keys, auto&& action) {
        for (const QKeySequence& key : keys)
            bind(key, action);
    };
    // A key that cannot act says why, where a click on a disabled button would say nothing.
    bindAll(kNextStepKeys, [this]() { blocks->stepByKey(true); });
    bindAll(kPreviousStepKeys, [this]() { blocks->stepByKey(false); });
    bindAll(kSaveKeys, [this]() {
        if (!compare.hasUnsavedChanges())
            statusLabel->setText(trText("Nothing to save: neither side has been edited"));
        else
            saveEditedSides();
    });
    bindAll(kGoToLineKeys, &TextCompareWidget::onGotoLine);
    bindAll(kCopyToRightKeys, [this]() { blocks->copyByKey(Side::Right); });
    bindAll(kCopyToLeftKeys, [this]() { blocks->copyByKey(Side::Left); });
    bind(QKeySequence(QStringLiteral("Ctrl+1")), [this]() { panes->shown(Side::Left)->paneWidget()->setFocus(); });
    bind(QKeySequence(QStringLiteral("Ctrl+2")), [this]() { panes->shown(Side::Right)->paneWidget()->setFocus(); });
    bindAll(kFindKeys, &TextCompareWidget::onFind);
    bind(QKeySequence(Qt::Key_F3), &TextCompareWidget::onFindNext);
    bind(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this]() { findBar->findPrevious(); });
    bind(QKeySequence(Qt::Key_Escape), [this]() {
        if (findBar->isVisible())
            findBar->close();
    });
}

void TextCompareWidget::refreshTheme()
{
    refreshThemedIcons(this);
    setupUnderIconToolBar(frame.toolBar());
    fitUnderIconToolBar(frame.toolBar(), width());
    panes->refreshTheme();
}

void TextCompareWidget::onFind()
{
    findBar->open();
}

void TextCompareWidget::onFindNext()
{
    findBar->findNext();
}
