#include "system/StartupSnapshotWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

StartupSnapshotWidget::StartupSnapshotWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left (.sqstartup):"));
    rightPathEdit = addPathRow(trText("Right(.sqstartup):"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &StartupSnapshotWidget::onCompare);
}

void StartupSnapshotWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    leftPathEdit->setText(left);
    rightPathEdit->setText(right);
    onCompare();
}

void StartupSnapshotWidget::onCompare()
{
    showNotAvailable();
}
