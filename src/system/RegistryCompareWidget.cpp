/*
 * Builds the tab of the registry compare and drives a run through it: the two path fields feed the
 * controller, and its compareFinished signal brings the outcome back to the tree, the status line
 * and the tab title. Between start and outcome the inputs are disabled and Cancel is shown. A
 * finished run and a new filter choice refill the tree in the same way, through onFilterChanged().
 * Saving a snapshot bypasses the controller: the path is split into a root and a subkey and handed
 * to the export function. The other methods use the widgets without testing them, so setupUI() has
 * to come first.
 */
#include "system/RegistryCompareWidget.h"

#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/Icons.h"
#include "kit/SideFileDrops.h"
#include "system/engine/RegistryPaths.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RegistryCompareWidget::RegistryCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUI();
    // The widget takes drops for its whole area. The path fields and the tree have theirs turned
    // off in setupUI(), so that a drop over them reaches dropEvent() here instead of being handled
    // by the child.
    setAcceptDrops(true);
    connect(&controller, &RegistryCompareController::compareFinished, this, &RegistryCompareWidget::showOutcome);
}

// The run is stopped by the controller's own destruction; the hives close with it.
RegistryCompareWidget::~RegistryCompareWidget()
{
    // QWidget's destructor deletes the child widgets only after this class's own members are gone.
    // A signal sent by a child in that time must not reach a slot that would use those members.
    disconnectDescendants(this);
}

void RegistryCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    // One grid row for a side: the caption in column 0, the field and its button sharing column 1.
    // The field is handed to the frame, and the rest of the class gets it back through
    // frame.pathEdit(side).
    auto sideRow = [this, grid](Side side, const QString& caption, const QString& placeholder) {
        const int row = int(sideIndex(side));
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* fields = new QHBoxLayout;
        QLineEdit* edit = new QLineEdit(this);
        frame.setPathEdit(side, edit);
        edit->setPlaceholderText(placeholder);
        edit->setAcceptDrops(false);
        QToolButton* browse = frame.makeBrowseButton(side, this);
        browse->setText(trText("Browse…"));
        browse->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        fields->addWidget(edit, 1);
        fields->addWidget(browse);
        grid->addLayout(fields, row, 1);
    };
    sideRow(Side::Left, trText("Left :"), trText("Registry path HKCU\\Software\\... or snapshot .hiv file"));
    sideRow(Side::Right, trText("Right:"),
            trText("Registry path HKLM\\SOFTWARE\\... or snapshot .hiv file"));
    layout->addLayout(grid);

    auto* actions = new QHBoxLayout;
    compareButton = new QPushButton(trText("Compare"), this);
    compareButton->setFixedWidth(80);
    cancelButton = new QPushButton(trText("Cancel"), this);
    cancelButton->setFixedWidth(80);
    cancelButton->hide();
    filterCombo = new QComboBox(this);
    // The order is fixed: onFilterChanged() casts the index straight to RegistryFilter, so "Same
    // only", at index 2, becomes RegistryFilter(2). Reordering or inserting an entry needs the
    // same change in that enum. Filling the box moves its index from -1 to 0, which goes unnoticed
    // because the signal is connected further down, when the tree exists.
    filterCombo->addItems({trText("All"), trText("Differences only"), trText("Same only"), trText("Left only"),
                           trText("Right only")});
    exportSnapshotButton = new QToolButton(this);
    exportSnapshotButton->setText(trText("Export snapshot ▾"));
    exportSnapshotButton->setPopupMode(QToolButton::InstantPopup);
    auto* snapshotMenu = new QMenu(exportSnapshotButton);
    QAction* fromLeft = snapshotMenu->addAction(trText("From left path…"));
    QAction* fromRight = snapshotMenu->addAction(trText("From right path…"));
    snapshotMenu->addSeparator();
    QAction* custom = snapshotMenu->addAction(trText("Custom path…"));
    exportSnapshotButton->setMenu(snapshotMenu);
    exportButton = new QPushButton(trText("Export"), this);
    exportButton->setFixedWidth(80);
    busyIndicator = new QProgressBar(this);
    // An empty range makes the bar run without a percentage, as no progress figure reaches this
    // widget.
    busyIndicator->setRange(0, 0);
    busyIndicator->setFixedWidth(160);
    busyIndicator->hide();
    QLabel* statusLabel = new QLabel(this);
    frame.setStatusLabel(statusLabel);
    statusLabel->setMinimumWidth(180);
    actions->addWidget(compareButton);
    actions->addWidget(cancelButton);
    actions->addWidget(new QLabel(trText("Filter:"), this));
    actions->addWidget(filterCombo);
    actions->addWidget(exportSnapshotButton);
    actions->addWidget(exportButton);
    actions->addStretch();
    actions->addWidget(busyIndicator);
    actions->addWidget(statusLabel, 1);
    layout->addLayout(actions);

    resultTree = new QTreeWidget(this);
    // The tree code counts on these six columns by number: name in 0, left type and data in 1 and
    // 2, right type and data in 3 and 4, status in 5. paintStatus() colours columns 0 to 5, so a
    // new column has to be added there too.
    resultTree->setColumnCount(6);
    resultTree->setHeaderLabels({trText("Name"), trText("Left type"), trText("Left data"), trText("Right type"),
                                 trText("Right data"), trText("Status")});
    resultTree->setAlternatingRowColors(true);
    resultTree->setRootIsDecorated(true);
    resultTree->setAcceptDrops(false);
    resultTree->viewport()->setAcceptDrops(false);
    resultTree->header()->setStretchLastSection(false);
    // The name and the two data columns share the spare width. The last section's own stretching
    // is off, so that the status column takes none of it.
    for (int section : {0, 2, 4})
        resultTree->header()->setSectionResizeMode(section, QHeaderView::Stretch);
    layout->addWidget(resultTree, 1);

    detailLabel = new QLabel(this);
    detailLabel->setWordWrap(true);
    detailLabel->setMinimumHeight(60);
    detailLabel->setText(trText("Select an item to view details. Live registry paths and .hiv snapshot files can "
                                "be compared together."));
    layout->addWidget(detailLabel);

    // Named, so that tests and style sheets find them.
    compareButton->setObjectName(QStringLiteral("compareButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    filterCombo->setObjectName(QStringLiteral("filterCombo"));
    exportSnapshotButton->setObjectName(QStringLiteral("exportSnapshotButton"));
    exportButton->setObjectName(QStringLiteral("exportButton"));
    resultTree->setObjectName(QStringLiteral("resultTree"));
    busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    detailLabel->setObjectName(QStringLiteral("detailLabel"));

    connect(compareButton, &QPushButton::clicked, this, &RegistryCompareWidget::onCompare);
    connect(cancelButton, &QPushButton::clicked, this, &RegistryCompareWidget::onCancel);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &RegistryCompareWidget::browse);
    connect(filterCombo, &QComboBox::currentIndexChanged, this, &RegistryCompareWidget::onFilterChanged);
    connect(resultTree, &QTreeWidget::itemClicked, this, &RegistryCompareWidget::onItemClicked);
    // This is what fills a key's rows on first opening in a big result. It also fires when
    // onFilterChanged() expands items from code; a key that is already filled is left as it is.
    connect(resultTree, &QTreeWidget::itemExpanded, this, &RegistryCompareWidget::fillKeyItem);
    connect(exportButton, &QPushButton::clicked, this, &RegistryCompareWidget::onExport);
    connect(fromLeft, &QAction::triggered, this, &RegistryCompareWidget::onSnapshotFromLeft);
    connect(fromRight, &QAction::triggered, this, &RegistryCompareWidget::onSnapshotFromRight);
    connect(custom, &QAction::triggered, this, &RegistryCompareWidget::onSnapshotCustom);
    // Gives the detail label its first style, so it has to follow the creation of that label and
    // of the browse buttons.
    refreshTheme();
}

void RegistryCompareWidget::refreshTheme()
{
    // A style sheet reads the palette when it is set: set again, it takes the new theme's.
    detailLabel->setStyleSheet(QStringLiteral("QLabel { padding: 8px; background: palette(base); border: 1px solid "
                                              "palette(mid); border-radius: 2px; }"));
    frame.refreshIcons();
}

void RegistryCompareWidget::setBusy(bool busy)
{
    // With these disabled, the user can neither type over the paths during a run nor have a filter
    // choice rebuild the tree halfway. The tree itself stays enabled, so the rows it shows can
    // still be clicked.
    for (QWidget* control : std::initializer_list<QWidget*>{compareButton, exportSnapshotButton, exportButton,
                                                            frame.pathEdit(Side::Left), frame.pathEdit(Side::Right),
                                                            frame.browseButton(Side::Left),
                                                            frame.browseButton(Side::Right), filterCombo})
        control->setEnabled(!busy);
    cancelButton->setVisible(busy);
    busyIndicator->setVisible(busy);
    if (busy)
        waitCursor.show();
    else
        waitCursor.hide();
}

PerSide<QString> RegistryCompareWidget::sideTexts() const
{
    // Read afresh from the fields at each call, for the tab title and the text export.
    PerSide<QString> texts;
    for (Side side : kBothSides)
        texts[side] = frame.pathText(side);
    return texts;
}

void RegistryCompareWidget::onCompare()
{
    // During a run a call only asks that run to stop; it starts no second one.
    if (controller.isComparing()) {
        controller.requestCancel();
        return;
    }
    PerSide<QString> sides;
    for (Side side : kBothSides)
        sides[side] = fieldText(frame.pathEdit(side));
    // The returned text is shown whether or not a run began, and isComparing() tells which it was.
    // Going busy without a run would leave the controls locked, since showOutcome() is what
    // releases them.
    frame.statusLabel()->setText(controller.startCompare(sides));
    if (controller.isComparing())
        setBusy(true);
}

void RegistryCompareWidget::onCancel()
{
    if (!controller.isComparing())
        return;
    // This is only a request: the controls stay busy until the controller reports the end through
    // showOutcome().
    controller.requestCancel();
    frame.statusLabel()->setText(trText("Cancelling…"));
}

void RegistryCompareWidget::showOutcome(bool ok, const QString& status, const QString& notice)
{
    setBusy(false);
    if (!ok) {
        // The items hold indices into shownTree, so the two are emptied together and no row is
        // left pointing at a node that is gone.
        shownTree = {};
        resultTree->clear();
        frame.statusLabel()->setText(status);
        return;
    }
    // Called directly because the combo box signals only a change of index, and here the index is
    // the same while the result is new. The filter chosen before the run therefore still applies.
    onFilterChanged(filterCombo->currentIndex());
    frame.statusLabel()->setText(status);
    emit tabTitleChanged(RegistryCompareController::tabTitle(sideTexts()));
    // Told in a message of its own: the status line above is replaced by the next run.
    if (!notice.isEmpty()) {
        // Shown without blocking, so this method returns while the box is still open. The box must
        // therefore live on the heap: it deletes itself when closed, or goes with this widget as
        // its parent.
        auto* box = new QMessageBox(QMessageBox::Warning, trText("Registry compare"), notice, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("damagedStoreNotice"));
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }
}

QString RegistryCompareWidget::chooseFile(const QString& title, const QString& proposed, const QString& filter)
{
    // An empty result means that no file was chosen, and the caller must then write nothing.
    return chooseSaveFile ? chooseSaveFile(title, proposed, filter)
                          : QFileDialog::getSaveFileName(this, title, proposed, filter);
}

void RegistryCompareWidget::browse(Side side)
{
    frame.chooseFile(side, this, trText("Select registry snapshot (.hiv)"),
                     trText("Registry snapshots (*.hiv *.dat);;All files (*.*)"));
}

void RegistryCompareWidget::snapshotFromSide(QLineEdit* edit, const QString& alreadySnapshot, const QString& notValid)
{
    const QString text = edit->text().trimmed();
    // Tested before parsing, so that a snapshot file gets its own message and not the one for an
    // invalid path.
    if (isRegistrySnapshotPath(text)) {
        QMessageBox::information(this, trText("Export snapshot"), alreadySnapshot);
        return;
    }
    RegistryKey root = kNoRegistryKey;
    QString subkey;
    if (!parseRegistryRoot(text, &root, &subkey)) {
        QMessageBox::warning(this, trText("Export snapshot"), notValid);
        return;
    }
    // The key to save is given by root and subkey; the text goes along only for an error message.
    exportRegistrySnapshot(this, text, root, subkey, chooseSaveFile);
}

void RegistryCompareWidget::onSnapshotFromLeft()
{
    snapshotFromSide(frame.pathEdit(Side::Left), trText("Left side is already a snapshot file; no export needed."),
                     trText("Left side is not a valid registry path."));
}

void RegistryCompareWidget::onSnapshotFromRight()
{
    snapshotFromSide(frame.pathEdit(Side::Right), trText("Right side is already a snapshot file; no export needed."),
                     trText("Right side is not a valid registry path."));
}

void RegistryCompareWidget::onSnapshotCustom()
{
    bool accepted = false;
    const QString text = QInputDialog::getText(
        this, trText("Custom export path"),
        trText("Enter the registry path to snapshot, for example:\n  HKCU\\Software\\SomeApp\n"
               "  HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\n\nBy default the subkey is exported "
               "(smallest). Full hives (HKCU/HKLM) are very large."),
        QLineEdit::Normal, QStringLiteral("HKCU\\Software"), &accepted);
    // Cancelling and confirming a blank text both end here without a message.
    if (!accepted || text.trimmed().isEmpty())
        return;
    RegistryKey root = kNoRegistryKey;
    QString subkey;
    if (!parseRegistryRoot(text, &root, &subkey)) {
        QMessageBox::warning(this, trText("Export snapshot"), trText("Invalid registry path format."));
        return;
    }
    exportRegistrySnapshot(this, text, root, subkey, chooseSaveFile);
}

void RegistryCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here brings no drop event, so dropEvent() is reached only by
    // drags that carried files.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void RegistryCompareWidget::dropEvent(QDropEvent* event)
{
    // A drop only fills the fields; it starts no compare.
    dropFilesOnSides(event, this, frame.pathEdit(Side::Left), frame.pathEdit(Side::Right));
}
