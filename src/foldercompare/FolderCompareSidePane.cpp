/*
 * Builds one side of the folder compare: a row with the path edit and its browse button, and below
 * it the tree, which takes the rest of the height. The constructor makes the widgets and then has
 * setupTree give the tree its columns, colours and style. No signal is connected here: the owning
 * tab reaches the widgets through the accessors and wires them itself.
 */
#include "foldercompare/FolderCompareSidePane.h"

#include "core/Translate.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>

FolderCompareSidePane::FolderCompareSidePane(Side side, const QString& placeholder)
{
    setAcceptDrops(false);
    setObjectName(side == Side::Left ? QStringLiteral("folderSideLeft") : QStringLiteral("folderSideRight"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(2, 0, 0, 0);
    path = new QLineEdit;
    path->setPlaceholderText(placeholder);
    path->setAcceptDrops(false);
    browse = new QToolButton;
    browse->setObjectName(QStringLiteral("pathBrowseBtn"));
    browse->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    browse->setAcceptDrops(false);
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browse, 0);
    column->addLayout(pathRow);

    items = new TreeLineTreeWidget;
    items->setAcceptDrops(false);
    items->setDragDropMode(QAbstractItemView::NoDragDrop);
    // The viewport is a widget of its own with its own accept flag, and the rows are drawn there.
    items->viewport()->setAcceptDrops(false);
    setupTree();
    column->addWidget(items, 1);
}

FolderCompareSidePane::~FolderCompareSidePane() = default;

void FolderCompareSidePane::setupTree()
{
    TreeLineTreeWidget* tree = items;
    tree->setHeaderLabels({trText("Name"), trText("Size"), trText("Modified")});
    tree->setIconSize(QSize(16, 16));
    tree->setAlternatingRowColors(true);
    QPalette palette = tree->palette();
    if (isDarkTheme()) {
        palette.setColor(QPalette::Base, QColor(0, 0, 0));
        palette.setColor(QPalette::AlternateBase, QColor(10, 10, 10));
        palette.setColor(QPalette::Text, QColor(232, 232, 232));
        palette.setColor(QPalette::Highlight, QColor(9, 71, 113));
    } else {
        // The light theme changes only the alternate rows; base, text and highlight stay as the
        // tree inherited them.
        palette.setColor(QPalette::AlternateBase, QColor(244, 244, 245));
    }
    tree->setPalette(palette);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(true);
    // A double-click belongs to the tab's handler, connected to itemDoubleClicked; a tree that
    // also expanded itself would act twice on it.
    tree->setExpandsOnDoubleClick(false);
    tree->setIndentation(18);
    tree->setSortingEnabled(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setUniformRowHeights(true);
    tree->setAnimated(true);
    // The factory returns null for a style the platform lacks, and WindowsVista exists on Windows
    // alone.
    QStyle* base = QStyleFactory::create(QStringLiteral("WindowsVista"));
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Windows"));
    auto* style = base ? new TreeLineProxyStyle(base) : new TreeLineProxyStyle;
    // setStyle takes no ownership, so the tree is made the parent and deletes the style with
    // itself.
    style->setParent(tree);
    tree->setStyle(style);
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(0, 280);
    header->resizeSection(1, 100);
    header->resizeSection(2, 170);
}
