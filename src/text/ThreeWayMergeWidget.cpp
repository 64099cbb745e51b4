// Construction of the three-way merge tab, its drops, browsing and swapping of the branches.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "diff/MergeInput.h"
#include "kit/ClosingWidget.h"
#include "kit/CommandKeys.h"
#include "kit/ShortcutText.h"
#include "kit/ToolBarButtons.h"
#include "text/MergeConflictHighlighter.h"
#include "text/MergedTextEdit.h"
#include "textview/DiffRowsView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The tab's own keys, bound in createShortcuts and named beside the commands they run; numbered
// as the sections stand in a conflict block, left, base, right.
const QList<QKeySequence> kTakeLeftKeys{QKeySequence(Qt::CTRL | Qt::Key_1)};
const QList<QKeySequence> kTakeBaseKeys{QKeySequence(Qt::CTRL | Qt::Key_2)};
const QList<QKeySequence> kTakeRightKeys{QKeySequence(Qt::CTRL | Qt::Key_3)};

// A branch shown before any merge: its own lines, numbered, nothing marked.
void showInPane(DiffRowsView* pane, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    DiffRows rows(lines, lines);
    rows.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        rows.append(DiffLineKind::Equal, {i + 1, i + 1});
    pane->setRows(rows, Side::Right);
}

} // namespace

ThreeWayMergeWidget::ThreeWayMergeWidget(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setupUI();
    createShortcuts();
    merge.setLineSource([this](int first, int last) { return mergedEdit->linesBetween(first, last); });
    connect(&merge, &ThreeWayMergeController::mergeFinished, this, &ThreeWayMergeWidget::showMerge);
    connect(&merge, &ThreeWayMergeController::mergeFailed, this, &ThreeWayMergeWidget::showMergeFailure);
    updateConflictStatus();
}

ThreeWayMergeWidget::~ThreeWayMergeWidget()
{
    disconnectDescendants(this);
}

void ThreeWayMergeWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* files = new QHBoxLayout;
    QPushButton* browse = nullptr;
    files->addWidget(addFileColumn(trText("Base"), &basePathEdit, &browse), 1);
    connect(browse, &QPushButton::clicked, this, &ThreeWayMergeWidget::onBrowseBase);
    QLineEdit* pathField = nullptr;
    files->addWidget(addFileColumn(trText("Left branch"), &pathField, &browse), 1);
    frame.setPathEdit(Side::Left, pathField);
    frame.setBrowseButton(Side::Left, browse);
    files->addWidget(addFileColumn(trText("Right branch"), &pathField, &browse), 1);
    frame.setPathEdit(Side::Right, pathField);
    frame.setBrowseButton(Side::Right, browse);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &ThreeWayMergeWidget::browse);
    layout->addLayout(files);

    buildToolBar();
    layout->addWidget(frame.toolBar());

    const auto group = [this](const QString& title, QWidget* content) {
        auto* box = new QGroupBox(title, this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(4, 20, 4, 4);
        boxLayout->addWidget(content);
        return box;
    };
    // Made in the order they stand, which is the order Tab goes through them.
    const auto makeBranchPane = [this](Side side) {
        DiffRowsView* pane = branchPanes[side] = new DiffRowsView(this);
        pane->setObjectName(side == Side::Left ? QStringLiteral("leftPane") : QStringLiteral("rightPane"));
    };
    makeBranchPane(Side::Left);
    mergedEdit = new MergedTextEdit(this);
    mergedEdit->setObjectName(QStringLiteral("mergedEdit"));
    savedMerged.emplace(mergedEdit->document());
    // A paste that would make the merged text larger than an input the merge reads is refused as
    // such an input is.
    mergedEdit->setSizeLimit(TextSizeLimit(kMergeFileLimitBytes, mergeFileTooLargeText()));
    connect(mergedEdit, &PlainTextPane::pasteRefused, this,
            [this](const QString& message) { QMessageBox::critical(this, trText("Paste refused"), message); });
    mergedEdit->viewport()->setCursor(Qt::IBeamCursor);
    mergedEdit->setPlaceholderText(
        trText("Click Merge to start.\nConflict blocks use diff3 markers (left/base/right); edit in place "
               "or use the Left, Base and Right buttons above."));
    conflictHighlighter = new MergeConflictHighlighter(mergedEdit->document());
    makeBranchPane(Side::Right);
    // The merged text is read against the branches line by line, in their fixed-width font.
    mergedEdit->setFont(branchPanes[Side::Right]->font());

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(group(trText("Left branch (read-only)"), branchPanes[Side::Left]));
    splitter->addWidget(group(trText("Merged (editable)"), mergedEdit));
    splitter->addWidget(group(trText("Right branch (read-only)"), branchPanes[Side::Right]));
    splitter->setSizes({320, 560, 320});
    splitter->setHandleWidth(3);
    layout->addWidget(splitter, 1);

    frame.setStatusLabel(new QLabel(trText("Ready"), this));
    frame.statusLabel()->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(frame.statusLabel());

    // Every drop reaches the tab, which decides by the number of files and where they land.
    for (QWidget* child : std::initializer_list<QWidget*>{basePathEdit, frame.pathEdit(Side::Left),
                                                          frame.pathEdit(Side::Right), branchPanes[Side::Left],
                                                          mergedEdit, branchPanes[Side::Right]})
        child->setAcceptDrops(false);
    connect(mergedEdit, &MergedTextEdit::linesReplaced, this, [this](int first, int removed, const QStringList& added) {
        merge.replaceLines(first, removed, added);
        conflictHighlighter->forgetLines(first, first + int(added.size()) - 1);
    });
    // The merge's text all in is the text a later edit differs from.
    connect(mergedEdit, &MergedTextEdit::filled, this, [this] {
        savedMerged->mark();
        placeCursorOnFirstConflict();
    });
    // An undo back to the text as merged or saved may tell this after the change itself.
    connect(mergedEdit->document(), &QTextDocument::modificationChanged, this, [this] {
        if (!updating && !mergedEdit->isPuttingIn())
            merge.setModified(savedMerged->differs());
    });
    connect(mergedEdit, &QPlainTextEdit::textChanged, this, &ThreeWayMergeWidget::onMergedTextChanged);
    connect(mergedEdit, &QPlainTextEdit::updateRequest, this, &ThreeWayMergeWidget::colourMergedView);
    connect(mergedEdit, &QPlainTextEdit::cursorPositionChanged, this, &ThreeWayMergeWidget::onMergedCursorChanged);
}

QWidget* ThreeWayMergeWidget::addFileColumn(const QString& title, QLineEdit** edit, QPushButton** browse)
{
    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(title, column));
    row->addStretch(1);
    *browse = new QPushButton(QStringLiteral("..."), column);
    (*browse)->setFixedWidth(70);
    row->addWidget(*browse);
    columnLayout->addLayout(row);
    *edit = new QLineEdit(column);
    (*edit)->setPlaceholderText(trText("Drop or browse file..."));
    columnLayout->addWidget(*edit);
    return column;
}

void ThreeWayMergeWidget::buildToolBar()
{
    QToolBar* toolBar = new QToolBar(this);
    frame.setToolBar(toolBar);
    const auto add = [this, toolBar](const QString& text, const char* icon, const QString& toolTip,
                                     void (ThreeWayMergeWidget::*slot)()) {
        QToolButton* button = makeUnderIconButton(text, false);
        // Resource images used as they are: these icons have no theme variants.
        if (icon)
            button->setIcon(QIcon(QString::fromLatin1(icon)));
        if (!toolTip.isEmpty())
            button->setToolTip(toolTip);
        if (slot)
            connect(button, &QToolButton::clicked, this, slot);
        toolBar->addWidget(button);
        return button;
    };
    mergeButton = add(trText("Merge"), ":/icons/play.png", trText("Three-way merge"), &ThreeWayMergeWidget::onMerge);
    frame.setSwapButton(add(trText("Swap L/R"), nullptr, QString(), nullptr));
    connect(&frame, &TwoSidedFrame::swapRequested, this, &ThreeWayMergeWidget::onSwapLR);
    toolBar->addSeparator();
    conflictLabel = new QLabel(toolBar);
    conflictLabel->setObjectName(QStringLiteral("conflictLabel"));
    conflictLabel->setAlignment(Qt::AlignCenter);
    toolBar->addWidget(conflictLabel);
    toolBar->addSeparator();
    add(trText("Prev"), ":/icons/prev_diff.png", withShortcuts(trText("Previous conflict"), kPreviousStepKeys),
        &ThreeWayMergeWidget::onPrevConflict);
    add(trText("Next"), ":/icons/next_diff.png", withShortcuts(trText("Next conflict"), kNextStepKeys),
        &ThreeWayMergeWidget::onNextConflict);
    toolBar->addSeparator();
    add(trText("Left"), ":/icons/arrow_left.png", withShortcuts(trText("Take left"), kTakeLeftKeys),
        &ThreeWayMergeWidget::onTakeLeft);
    add(trText("Base"), nullptr, withShortcuts(trText("Take base"), kTakeBaseKeys), &ThreeWayMergeWidget::onTakeBase);
    add(trText("Right"), ":/icons/arrow_right.png", withShortcuts(trText("Take right"), kTakeRightKeys),
        &ThreeWayMergeWidget::onTakeRight);
    toolBar->addSeparator();
    add(trText("All L"), nullptr, trText("Take all left"), &ThreeWayMergeWidget::onTakeLeftAll);
    add(trText("All R"), nullptr, trText("Take all right"), &ThreeWayMergeWidget::onTakeRightAll);
    auto* spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    add(trText("Save"), nullptr, withShortcuts(trText("Save merge"), kSaveKeys), &ThreeWayMergeWidget::onSave);
    add(trText("Save as"), nullptr, QString(), &ThreeWayMergeWidget::onSaveAs);
    setupUnderIconToolBar(toolBar);
    keepUnderIconToolBarFitted(toolBar, this);
}

// Bound to the tab's window as the text compare binds its keys: a tab that is not shown does not
// take them, so the same keys serve every tab without clashing.
void ThreeWayMergeWidget::createShortcuts()
{
    const auto bindAll = [this](const QList<QKeySequence>& keys, auto&& action) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, action);
        }
    };
    bindAll(kNextStepKeys, &ThreeWayMergeWidget::onNextConflict);
    bindAll(kPreviousStepKeys, &ThreeWayMergeWidget::onPrevConflict);
    bindAll(kTakeLeftKeys, &ThreeWayMergeWidget::onTakeLeft);
    bindAll(kTakeBaseKeys, &ThreeWayMergeWidget::onTakeBase);
    bindAll(kTakeRightKeys, &ThreeWayMergeWidget::onTakeRight);
    // A key that has nothing to do says so, where a click on Save would open a dialog for nothing.
    bindAll(kSaveKeys, [this]() {
        if (merge.hasSomethingToSave())
            onSave();
        else
            frame.statusLabel()->setText(trText("Nothing to save: the merged text has no unsaved changes"));
    });
    for (QLineEdit* path : {basePathEdit, frame.pathEdit(Side::Left), frame.pathEdit(Side::Right)})
        connect(path, &QLineEdit::returnPressed, this, &ThreeWayMergeWidget::onMerge);
}

void ThreeWayMergeWidget::onBrowseBase()
{
    const QString path = QFileDialog::getOpenFileName(this, trText("Select base file"));
    if (!path.isEmpty())
        basePathEdit->setText(path);
}

void ThreeWayMergeWidget::browse(Side side)
{
    frame.chooseFile(side, this, side == Side::Left ? trText("Select left branch file")
                                                             : trText("Select right branch file"));
}

void ThreeWayMergeWidget::onSwapLR()
{
    frame.swapPaths();
    const DiffRows leftRows = branchPanes[Side::Left]->rows();
    branchPanes[Side::Left]->setRows(branchPanes[Side::Right]->rows(), Side::Right);
    branchPanes[Side::Right]->setRows(leftRows, Side::Right);
    // The merged text stays as it is, so the form it is saved in stays with it.
}

void ThreeWayMergeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ThreeWayMergeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ThreeWayMergeWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    }
    if (files.isEmpty())
        return;

    // A dropped branch fills its path and shows in its pane at once.
    const auto putBranch = [this](Side side, const QString& path) {
        frame.pathEdit(side)->setText(path);
        QString text;
        QString error;
        if (readMergeFileText(path, &text, &error))
            showInPane(branchPanes[side], text);
    };
    if (files.size() >= 3) {
        // The merge that follows shows the branches: read here first, two large files would hold
        // the window for as long as their reading takes.
        basePathEdit->setText(files.at(0));
        frame.pathEdit(Side::Left)->setText(files.at(1));
        frame.pathEdit(Side::Right)->setText(files.at(2));
    } else if (files.size() == 2) {
        putBranch(Side::Left, files.at(0));
        putBranch(Side::Right, files.at(1));
    } else {
        const int w = qMax(1, width());
        const int x = qRound(event->position().x());
        const QString& file = files.first();
        if (x < w / 3) {
            putBranch(Side::Left, file);
        } else if (x < 2 * w / 3) {
            // The preview takes the merged pane's place: edits there are the user's to keep.
            if (!confirmDiscardMerged())
                return;
            basePathEdit->setText(file);
            QString text;
            QString error;
            if (readMergeFileText(file, &text, &error)) {
                merge.forgetMadeConflicts();
                replaceMergedText(QStringList{trText("[Base file preview: %1]").arg(QFileInfo(file).fileName()),
                                              QString()}
                                  + text.split(QLatin1Char('\n')));
                merge.setModified(false);
            }
        } else {
            putBranch(Side::Right, file);
        }
    }
    if (typedPaths().isComplete())
        onMerge();
    else
        frame.statusLabel()->setText(
            trText("Dropped %1 file(s); need base, left, and right to merge.").arg(files.size()));
    // The user kept the merged text rather than merge: the branches dropped show as a drop of
    // them alone shows them.
    if (files.size() >= 3 && !merge.isRunning()) {
        putBranch(Side::Left, files.at(1));
        putBranch(Side::Right, files.at(2));
    }
    event->acceptProposedAction();
}
