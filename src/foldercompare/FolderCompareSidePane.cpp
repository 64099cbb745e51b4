#include "foldercompare/FolderCompareSidePane.h"

#include "foldercompare/TreeLineTreeWidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

FolderCompareSidePane::FolderCompareSidePane(FolderCompareWidget* owner_, Side side_,
                                             const QString& placeholder)
    : owner(owner_), side(side_)
{
    setAcceptDrops(false);
    setObjectName(side == Side::Left ? QStringLiteral("folderSideLeft") : QStringLiteral("folderSideRight"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(2, 0, 0, 0);
    pathEdit = new QLineEdit;
    pathEdit->setPlaceholderText(placeholder);
    pathEdit->setAcceptDrops(false);
    browseButton = new QToolButton;
    browseButton->setObjectName(QStringLiteral("pathBrowseBtn"));
    browseButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    browseButton->setAcceptDrops(false);
    pathRow->addWidget(pathEdit, 1);
    pathRow->addWidget(browseButton, 0);
    column->addLayout(pathRow);

    tree = new TreeLineTreeWidget;
    tree->setAcceptDrops(false);
    tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    tree->viewport()->setAcceptDrops(false);
    column->addWidget(tree, 1);
}

FolderCompareSidePane::~FolderCompareSidePane() = default;
