#include "foldertools/DuplicateFinderWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

DuplicateFinderWidget::DuplicateFinderWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    folderEdit = addPathRow(trText("Folder:"), trText("Folder to scan…"));
    connect(addButton(trText("Scan duplicates")), &QPushButton::clicked, this, &DuplicateFinderWidget::onScan);
}

void DuplicateFinderWidget::onScan()
{
    showNotAvailable();
}
