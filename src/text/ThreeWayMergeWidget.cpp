#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

ThreeWayMergeWidget::ThreeWayMergeWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    basePathEdit = addPathRow(trText("Base:"));
    leftPathEdit = addPathRow(trText("Left:"));
    rightPathEdit = addPathRow(trText("Right:"));
    connect(addButton(trText("Merge")), &QPushButton::clicked, this, &ThreeWayMergeWidget::onMerge);
}

void ThreeWayMergeWidget::onMerge()
{
    showNotAvailable();
}
