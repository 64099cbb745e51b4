#include "system/EnvSnapshotWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

EnvSnapshotWidget::EnvSnapshotWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left (.sqenv or current environment):"),
                              trText("Leave empty for current process environment"));
    rightPathEdit = addPathRow(trText("Right (.sqenv or current environment):"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &EnvSnapshotWidget::onCompare);
}

void EnvSnapshotWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    leftPathEdit->setText(left);
    rightPathEdit->setText(right);
    onCompare();
}

void EnvSnapshotWidget::onCompare()
{
    showNotAvailable();
}
