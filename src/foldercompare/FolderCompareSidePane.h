#pragma once

#include "core/Side.h"

#include <QWidget>

class FolderCompareWidget;
class QLineEdit;
class QToolButton;
class TreeLineTreeWidget;

// One side of the folder compare: the path field with its browse button above the side's tree.
// None of its children takes drops; the tab routes every drop itself.
class FolderCompareSidePane : public QWidget
{
    Q_OBJECT
public:
    FolderCompareSidePane(FolderCompareWidget* owner, Side side, const QString& placeholder);
    ~FolderCompareSidePane() override;

    FolderCompareWidget* owner = nullptr; // not the Qt parent
    Side side = Side::Left;
    QLineEdit* pathEdit = nullptr;
    QToolButton* browseButton = nullptr;
    TreeLineTreeWidget* tree = nullptr;
};
