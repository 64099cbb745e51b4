/*
 * Shows the properties of two MP3 files in two trees that face each other row by row, with
 * differing values tinted and a summary line below. Paths arrive from a browse button, a drop or a
 * session and lead to tryCompare, which goes on to onCompare only for a pair of existing files.
 * onCompare hands the paths to the controller and empties the trees. The controller's
 * compareFinished then brings showRows, which fills both trees and announces the result. Each row
 * is added to both trees at once, and the paired scroll bars rely on that.
 */
#include "content/Mp3CompareWidget.h"

#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/SideFileDrops.h"
#include "content/ExistingFilePair.h"
#include "content/PairedScrolling.h"
#include "content/ToolCellColours.h"
#include "core/Translate.h"
#include "kit/Theme.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels in makeTree and the texts given to each new item.
enum Column { PropertyColumn, ValueColumn };

const QColor kDifferentRow(255, 224, 224);
// The summary's count is red; the dark theme gets a lighter red that stays readable on it.
const QLatin1String kCountColour("#d0392e");
// refreshTheme puts this in by replacing text, which works only while the controller's summary
// spells the colour exactly as kCountColour does.
const QLatin1String kDarkCountColour("#ff7070");

void tintRow(QTreeWidgetItem* item)
{
    paintCell(item, PropertyColumn, kDifferentRow);
    paintCell(item, ValueColumn, kDifferentRow);
}

} // namespace

Mp3CompareWidget::Mp3CompareWidget(QWidget* parent)
    : QWidget(parent)
{
    // Has to come before the loop below, which needs the edits and trees made here.
    setupUI();
    connect(&controller, &Mp3CompareController::compareFinished, this, &Mp3CompareWidget::showRows);
    // Every drop lands in dropEvent here, wherever on the tool it is let go.
    setAcceptDrops(true);
    // Qt offers a drag to the innermost widget that accepts drops. A line edit would take it as
    // text, and over a tree the widget under the mouse is its viewport, so that is switched off as
    // well.
    for (const Side side : kBothSides) {
        for (QWidget* refusing : {static_cast<QWidget*>(frame.pathEdit(side)), static_cast<QWidget*>(trees[side]),
                                  trees[side]->viewport()})
            refusing->setAcceptDrops(false);
    }
}

Mp3CompareWidget::~Mp3CompareWidget()
{
    // The child widgets are deleted by the QWidget base, after this class's own members are gone.
    // A signal from one of them in between would reach an object already half destroyed.
    disconnectDescendants(this);
}

void Mp3CompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    // makePathHalf fetches the edits from the frame, so they are registered before it is called.
    frame.setPathEdit(Side::Left, new QLineEdit(this));
    frame.setPathEdit(Side::Right, new QLineEdit(this));
    auto* paths = new QHBoxLayout;
    paths->setSpacing(12);
    paths->addWidget(makePathHalf(trText("Left file"), Side::Left), 1);
    paths->addWidget(makePathHalf(trText("Right file"), Side::Right), 1);
    connect(&frame, &TwoSidedFrame::browseRequested, this, &Mp3CompareWidget::browse);
    layout->addLayout(paths);

    for (const Side side : kBothSides) {
        trees[side] = makeTree();
        trees[side]->setObjectName(side == Side::Left ? QStringLiteral("leftTree") : QStringLiteral("rightTree"));
    }
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(makeTreePane(trText("←Left"), "stop:0 #eef3fb", "#5b8def", trees[Side::Left]));
    splitter->addWidget(makeTreePane(trText("Right→"), "stop:0 #fff3ef", "#ef7a5b", trees[Side::Right]));
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({420, 420});
    layout->addWidget(splitter, 1);
    pairScrollBars(this, &syncingScroll, trees[Side::Left], trees[Side::Right]);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    // The summary colours its count through markup, so the format is fixed here and not guessed
    // from the text.
    summaryLabel->setTextFormat(Qt::RichText);
    layout->addWidget(summaryLabel);
    // Comes last, since it styles the summary label and the headers that makeTreePane collected.
    refreshTheme();
}

QWidget* Mp3CompareWidget::makePathHalf(const QString& label, Side side)
{
    QLineEdit* edit = frame.pathEdit(side);
    auto* half = new QWidget(this);
    auto* row = new QHBoxLayout(half);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new QLabel(label, half));
    edit->setParent(half);
    edit->setPlaceholderText(trText("Drop an MP3 file or click Browse…"));
    edit->setClearButtonEnabled(true);
    row->addWidget(edit, 1);
    QToolButton* browseButton = frame.makeBrowseButton(side, half);
    browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    browseButton->setToolTip(trText("Browse…"));
    row->addWidget(browseButton);
    return half;
}

QWidget* Mp3CompareWidget::makeTreePane(const QString& title, const char* accentStops, const char* accentBorder,
                                        QTreeWidget* tree)
{
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QLabel(title, pane);
    // Kept as properties so that refreshTheme can rebuild the style sheet at each theme change;
    // the dark style does not use the stops, and the light one needs them back.
    header->setProperty("accentStops", QLatin1String(accentStops));
    header->setProperty("accentBorder", QLatin1String(accentBorder));
    sideHeaders.append(header);
    column->addWidget(header);
    tree->setParent(pane);
    column->addWidget(tree, 1);
    return pane;
}

QTreeWidget* Mp3CompareWidget::makeTree()
{
    auto* tree = new QTreeWidget(this);
    tree->setHeaderLabels({trText("Property"), trText("Value")});
    tree->setRootIsDecorated(true);
    tree->setAlternatingRowColors(false);
    // Rows must stay in the order they were added: sorting one tree by a header click would break
    // the match with the other.
    tree->setSortingEnabled(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->header()->setSectionResizeMode(PropertyColumn, QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(tree, &QTreeWidget::customContextMenuRequested, this,
            [this, tree](const QPoint& position) { showContextMenu(tree, position); });
    return tree;
}

// Also the place where the summary text is set, after each compare and on a theme change. It
// starts from the controller's text each time, so the swapped count colour never has to be turned
// back.
void Mp3CompareWidget::refreshTheme()
{
    const bool dark = isDarkTheme();
    // The side bars keep their accent edge; in dark their tint runs into the window's grey and
    // their text is light.
    for (QLabel* header : std::as_const(sideHeaders)) {
        // For the left header in the light theme the gradient becomes "stop:0 #eef3fb, stop:1
        // #ffffff" with the edge #5b8def. In dark both sides share one grey, and only the edge
        // colour tells them apart.
        const QString stops = dark ? QStringLiteral("stop:0 #3a3f48") : header->property("accentStops").toString();
        header->setStyleSheet(QStringLiteral("font-weight: 600; padding: 2px 6px; color: %1;"
                                             "background: qlineargradient(x1:0,y1:0,x2:0,y2:1,%2, stop:1 %3); "
                                             "border-left: 3px solid %4;")
                                  .arg(QLatin1String(dark ? "#e8eaee" : "#3b3f48"), stops,
                                       QLatin1String(dark ? "#353535" : "#ffffff"),
                                       header->property("accentBorder").toString()));
    }
    summaryLabel->setStyleSheet(QStringLiteral("padding: 3px 6px; color: %1; border-top: 1px solid #e4e6eb;")
                                    .arg(QLatin1String(dark ? "#bbbbbb" : "#555")));
    if (!controller.hasResult())
        return;
    QString summary = controller.summaryText();
    if (dark)
        summary.replace(kCountColour, kDarkCountColour);
    summaryLabel->setText(summary);
}

// Does nothing, without a message, until both fields name existing files: the first file chosen
// simply waits for the second.
void Mp3CompareWidget::tryCompare()
{
    if (isExistingFilePair(frame.pathEdit(Side::Left)->text(), frame.pathEdit(Side::Right)->text()))
        onCompare();
}

void Mp3CompareWidget::browse(Side side)
{
    if (frame.chooseFile(side, this,
                         side == Side::Left ? trText("Select left MP3 file")
                                                     : trText("Select right MP3 file"),
                         trText("MP3 files (*.mp3);;All files (*)")))
        tryCompare();
}

void Mp3CompareWidget::onCompare()
{
    PerSide<QString> files;
    for (Side side : kBothSides)
        files[side] = fieldText(frame.pathEdit(side));
    // When the controller declines to start, the rows of the previous compare stay on screen.
    if (!controller.startCompare(files))
        return;
    // showRows only appends, so the old rows must go first. This also means that compareFinished
    // has to arrive after this loop, or the new rows would be cleared.
    for (QTreeWidget* tree : trees)
        tree->clear();
}

void Mp3CompareWidget::showRows()
{
    QString section;
    for (const ComparedRow& row : controller.rows()) {
        // A heading is added whenever the group changes, so the rows of a group must follow each
        // other: groups A, A, B give two headings, but A, B, A would give three. Leading rows with
        // an empty group get none.
        if (row.group != section) {
            section = row.group;
            addSectionRows(section, row.groupIcon);
        }
        addPropertyRows(row.name, row.values);
    }
    for (QTreeWidget* tree : trees)
        tree->expandAll();
    refreshTheme();
    emit tabTitleChanged(controller.titleText());
    // The paths come from the controller because the fields may have been edited since the compare
    // began. recordFinishedRuns passes them on to its recorder.
    emit comparisonFinished(controller.file(Side::Left), controller.file(Side::Right));
}

// Both trees get the same heading, so the rows below it stay level.
void Mp3CompareWidget::addSectionRows(const QString& title, const QString& iconPath)
{
    const QIcon icon = iconPath.isEmpty() ? QIcon() : QIcon(iconPath);
    for (QTreeWidget* tree : trees) {
        auto* item = new QTreeWidgetItem(tree, {title, QString()});
        item->setIcon(PropertyColumn, icon);
        item->setFlags(item->flags() | Qt::ItemIsEnabled);
        // Spanning and expanding are kept by the tree, so they work only on an item already in
        // one; the constructor call above has put it there.
        item->setFirstColumnSpanned(true);
        QFont bold = item->font(PropertyColumn);
        bold.setBold(true);
        item->setFont(PropertyColumn, bold);
        paintCell(item, PropertyColumn, kGroupCell);
        item->setExpanded(true);
    }
}

void Mp3CompareWidget::addPropertyRows(const QString& name, const PerSide<QString>& values)
{
    // Every row is a top-level item, so that row i of one tree always faces row i of the other.
    for (const Side side : kBothSides) {
        auto* item = new QTreeWidgetItem(trees[side], {name, values[side]});
        // The texts are compared exactly, and a value present on one side only counts as
        // different. The row is then tinted in both trees.
        if (values[Side::Left] != values[Side::Right])
            tintRow(item);
    }
}

void Mp3CompareWidget::showContextMenu(QTreeWidget* tree, const QPoint& position)
{
    const QTreeWidgetItem* item = tree->itemAt(position);
    if (!item)
        return;
    // Copied out of the item because the menu runs its own event loop, in which a finished or
    // newly started compare may delete the item.
    const QString value = item->text(ValueColumn);
    QMenu menu(this);
    connect(menu.addAction(trText("Copy value")), &QAction::triggered, this,
            [value] { QGuiApplication::clipboard()->setText(value); });
    menu.addSeparator();
    // This and the next action change only the tree that was clicked.
    connect(menu.addAction(trText("Expand all")), &QAction::triggered, tree, &QTreeWidget::expandAll);
    connect(menu.addAction(trText("Collapse to top level")), &QAction::triggered, tree, [tree] {
        tree->collapseAll();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setExpanded(true);
    });
    // Qt gives the position of a scroll area's context menu in viewport coordinates; mapping from
    // the tree itself would be off by its header and frame.
    menu.exec(tree->viewport()->mapToGlobal(position));
}

void Mp3CompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs is left unaccepted, so Qt sends no drop for it.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Mp3CompareWidget::dropEvent(QDropEvent* event)
{
    // A drop that leaves one side without an existing file starts nothing, as tryCompare checks
    // both.
    if (dropFilesOnSides(event, this, frame.pathEdit(Side::Left), frame.pathEdit(Side::Right)))
        tryCompare();
}
