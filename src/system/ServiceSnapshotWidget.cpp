#include "system/ServiceSnapshotWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

ServiceSnapshotWidget::ServiceSnapshotWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left (.sqsvc):"), trText("[Current system services]"));
    rightPathEdit = addPathRow(trText("Right(.sqsvc):"), trText("[Current system services]"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &ServiceSnapshotWidget::onCompare);
}

void ServiceSnapshotWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    leftPathEdit->setText(left);
    rightPathEdit->setText(right);
    onCompare();
}

void ServiceSnapshotWidget::onCompare()
{
    showNotAvailable();
}
