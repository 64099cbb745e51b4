/*
 * Reads two files' version data away from the GUI thread and shows it as grouped rows with a left
 * and a right value. Browsing, swapping, dropping and setPathsAndCompare all change the path
 * fields first and then go through tryCompare, which calls onCompare once both fields name
 * existing files. onCompare empties the tree, hands the reading to compareRun and fills the tree,
 * the two labels and the tab title when the rows come back. The paths live in the frame's line
 * edits, so each compare starts from what the fields hold at that moment.
 */
#include "content/VersionCompareWidget.h"

#include "kit/ClosingWidget.h"
#include "kit/FieldText.h"
#include "kit/SideFileDrops.h"
#include "content/ExistingFilePair.h"
#include "content/ToolCellColours.h"
#include "content/engine/VersionCompareRows.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/Theme.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order matches the header labels and the text lists that addGroupItem and addCompareRow give
// their items.
enum Column { NameColumn, LeftColumn, RightColumn };

const QColor kDifferentCell(255, 220, 220);
const QColor kEmptyCellHatch(180, 186, 196);

} // namespace

VersionCompareWidget::VersionCompareWidget(QWidget* parent)
    : QWidget(parent)
{
    // Comes first because it creates the path fields that the lines below switch off for drops.
    setupUI();
    // Every drop lands in dropEvent here, wherever on the tool it is let go.
    setAcceptDrops(true);
    frame.pathEdit(Side::Left)->setAcceptDrops(false);
    frame.pathEdit(Side::Right)->setAcceptDrops(false);
}

VersionCompareWidget::~VersionCompareWidget()
{
    // The child widgets are deleted by the QWidget destructor, after this class's own members are
    // gone, so a signal from one of them must no longer reach this object by then.
    disconnectDescendants(this);
}

void VersionCompareWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    const QString placeholder = trText("Drop or browse EXE / DLL / SYS…");
    const auto browseButton = [this](Side side) {
        QToolButton* button = frame.makeBrowseButton(side, this);
        button->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
        return button;
    };
    auto* paths = new QHBoxLayout;
    paths->addWidget(new QLabel(trText("Left:"), this));
    // The frame must hold the field before pathEdit can hand it out on the next line.
    frame.setPathEdit(Side::Left, new QLineEdit(this));
    frame.pathEdit(Side::Left)->setPlaceholderText(placeholder);
    paths->addWidget(frame.pathEdit(Side::Left), 1);
    paths->addWidget(browseButton(Side::Left));
    paths->addSpacing(4);
    swapButton = new QPushButton(trText("↔ Swap"), this);
    frame.setSwapButton(swapButton);
    paths->addWidget(swapButton);
    paths->addSpacing(4);
    paths->addWidget(new QLabel(trText("Right:"), this));
    frame.setPathEdit(Side::Right, new QLineEdit(this));
    frame.pathEdit(Side::Right)->setPlaceholderText(placeholder);
    paths->addWidget(frame.pathEdit(Side::Right), 1);
    paths->addWidget(browseButton(Side::Right));
    connect(&frame, &TwoSidedFrame::browseRequested, this, &VersionCompareWidget::browse);
    connect(&frame, &TwoSidedFrame::swapRequested, this, &VersionCompareWidget::onSwap);
    layout->addLayout(paths);

    resultTree = new QTreeWidget(this);
    resultTree->setObjectName(QStringLiteral("resultTree"));
    resultTree->setHeaderLabels({trText("Name"), trText("Left"), trText("Right")});
    resultTree->setRootIsDecorated(true);
    resultTree->setAlternatingRowColors(true);
    // Rows stay in the order onCompare adds them.
    resultTree->setSortingEnabled(false);
    resultTree->setUniformRowHeights(false);
    resultTree->setContextMenuPolicy(Qt::CustomContextMenu);
    resultTree->header()->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
    resultTree->header()->setSectionResizeMode(LeftColumn, QHeaderView::Stretch);
    resultTree->header()->setSectionResizeMode(RightColumn, QHeaderView::Stretch);
    // The viewport is the widget under the mouse, so it has to refuse drops as well as the tree
    // for them to reach this widget.
    resultTree->setAcceptDrops(false);
    resultTree->viewport()->setAcceptDrops(false);
    connect(resultTree, &QTreeWidget::customContextMenuRequested, this, &VersionCompareWidget::showContextMenu);
    layout->addWidget(resultTree, 1);

    auto* bottom = new QHBoxLayout;
    summaryLabel = new QLabel(trText("Important differences: %1").arg(0), this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    bottom->addWidget(summaryLabel);
    bottom->addStretch(1);
    loadTimeLabel = new QLabel(trText("Load time: %1 s").arg(0.0, 0, 'f', 2), this);
    loadTimeLabel->setObjectName(QStringLiteral("loadTimeLabel"));
    bottom->addWidget(loadTimeLabel);
    layout->addLayout(bottom);
    // Needs both labels, so it runs after they are created.
    refreshTheme();
}

// Restyles the two labels only. Cells coloured by paintCell carry their own background and text
// colour and suit either theme.
void VersionCompareWidget::refreshTheme()
{
    // The dark theme gets lighter shades of the same red and grey, which stay readable on it.
    const bool dark = isDarkTheme();
    summaryLabel->setStyleSheet(QStringLiteral("QLabel { font-weight:600; color:%1; padding:2px 6px; }")
                                    .arg(QLatin1String(dark ? "#ff7070" : "#b22222")));
    loadTimeLabel->setStyleSheet(
        QStringLiteral("QLabel { color:%1; padding:2px 6px; }").arg(QLatin1String(dark ? "#bbbbbb" : "#444444")));
}

// If the check fails nothing is touched: the tree and the labels keep what the last compare left
// there.
void VersionCompareWidget::tryCompare()
{
    if (isExistingFilePair(frame.pathEdit(Side::Left)->text(), frame.pathEdit(Side::Right)->text()))
        onCompare();
}

void VersionCompareWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    frame.setPaths(left, right);
    tryCompare();
}

void VersionCompareWidget::browse(Side side)
{
    if (frame.chooseFile(side, this,
                         side == Side::Left ? trText("Select left file") : trText("Select right file"),
                         trText("PE files (*.exe *.dll *.ocx *.sys *.drv *.cpl *.scr *.msi);;All files (*)")))
        tryCompare();
}

void VersionCompareWidget::onSwap()
{
    frame.swapPaths();
    // The files are read again in their new order; the columns already shown are not exchanged.
    tryCompare();
}

// Asks less than tryCompare: only an empty field stops it here. The paths are copied into the
// callbacks, so the worker touches no widget and the tab title names the pair that was read, even
// if the fields are edited meanwhile.
void VersionCompareWidget::onCompare()
{
    const QString left = fieldText(frame.pathEdit(Side::Left));
    const QString right = fieldText(frame.pathEdit(Side::Right));
    if (left.isEmpty() || right.isEmpty())
        return;
    loadClock.start();
    // The callback below only appends, so the old rows have to be gone before it runs.
    resultTree->clear();
    // Reads are small, but a file on a slow or hung share must not freeze the window.
    compareRun.start(
        this,
        [left, right](const CancelFlag&) { return versionCompareRows(readVersionInfo(left), readVersionInfo(right)); },
        [this, left, right](const QList<ComparedRow>& rows) {
            QTreeWidgetItem* group = nullptr;
            for (const ComparedRow& row : rows) {
                // A heading is added whenever the group name differs from the previous row's, so
                // the rows of one group must be adjacent: groups A, A, B give two headings, but A,
                // B, A would give three.
                if (!group || group->text(NameColumn) != row.group)
                    group = addGroupItem(row.group);
                addCompareRow(group, row.name, row.values[Side::Left], row.values[Side::Right]);
            }
            summaryLabel->setText(trText("Important differences: %1").arg(differingRowCount(rows)));
            // The division by 1000.0 keeps the fraction: 1234 ms is shown as 1.23.
            loadTimeLabel->setText(trText("Load time: %1 s").arg(loadClock.elapsed() / 1000.0, 0, 'f', 2));
            emit tabTitleChanged(filePairName(left, right));
        });
}

QTreeWidgetItem* VersionCompareWidget::addGroupItem(const QString& title)
{
    auto* item = new QTreeWidgetItem(resultTree, {title, QString(), QString()});
    item->setFlags(item->flags() | Qt::ItemIsEnabled);
    QFont bold = item->font(NameColumn);
    bold.setBold(true);
    item->setFont(NameColumn, bold);
    paintCell(item, NameColumn, kGroupCell);
    // Expansion belongs to the view, so this works only because the constructor has already put
    // the item into resultTree. Rows added later then show without another call.
    item->setExpanded(true);
    return item;
}

void VersionCompareWidget::addCompareRow(QTreeWidgetItem* group, const QString& name, const QString& left,
                                         const QString& right)
{
    auto* item = new QTreeWidgetItem(group, {name, left, right});
    item->setFlags(item->flags() | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The empty test comes first, so a missing value is hatched and never red. With "1.0" on the
    // left and nothing on the right, the left cell turns red and the right one is hatched; two
    // equal values stay unpainted.
    for (const int column : {LeftColumn, RightColumn}) {
        if (item->text(column).isEmpty())
            item->setBackground(column, QBrush(kEmptyCellHatch, Qt::BDiagPattern));
        else if (left != right)
            paintCell(item, column, kDifferentCell);
    }
}

void VersionCompareWidget::showContextMenu(const QPoint& position)
{
    const QTreeWidgetItem* item = resultTree->itemAt(position);
    // Only group headings have children, as each gets its first row right after it is made, so
    // this leaves the menu to value rows.
    if (!item || item->childCount() > 0)
        return;
    // The texts are copied because menu.exec runs an event loop, and a compare started during it
    // would clear the tree and delete the item.
    const QString left = item->text(LeftColumn);
    const QString right = item->text(RightColumn);
    QMenu menu(this);
    connect(menu.addAction(trText("Copy left value")), &QAction::triggered, this,
            [left] { QGuiApplication::clipboard()->setText(left); });
    connect(menu.addAction(trText("Copy right value")), &QAction::triggered, this,
            [right] { QGuiApplication::clipboard()->setText(right); });
    // The position is relative to the viewport, not to the tree with its header.
    menu.exec(resultTree->viewport()->mapToGlobal(position));
}

void VersionCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would deliver no drop event.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void VersionCompareWidget::dropEvent(QDropEvent* event)
{
    if (dropFilesOnSides(event, this, frame.pathEdit(Side::Left), frame.pathEdit(Side::Right)))
        tryCompare();
}
