#pragma once

#include "core/Side.h"

#include <QWidget>

class QLineEdit;
class QToolButton;
class TreeLineTreeWidget;

// One side of the folder compare: the path field with its browse button above the side's tree,
// which it sets up as the folder compare shows it (columns, palette, connector lines). None of
// its children takes drops; the tab routes every drop itself.
class FolderCompareSidePane : public QWidget
{
    Q_OBJECT
public:
    FolderCompareSidePane(Side side, const QString& placeholder);
    ~FolderCompareSidePane() override;

    QLineEdit* pathEdit() const { return path; }
    QToolButton* browseButton() const { return browse; }
    TreeLineTreeWidget* tree() const { return items; }

private:
    void setupTree();

    QLineEdit* path = nullptr;
    QToolButton* browse = nullptr;
    TreeLineTreeWidget* items = nullptr;
};
