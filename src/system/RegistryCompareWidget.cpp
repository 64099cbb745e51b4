#include "system/RegistryCompareWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

RegistryCompareWidget::RegistryCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left:"), trText("Registry path HKCU\\Software\\... or snapshot .hiv file"));
    rightPathEdit = addPathRow(trText("Right:"), trText("Registry path HKLM\\SOFTWARE\\... or snapshot .hiv file"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &RegistryCompareWidget::onCompare);
}

void RegistryCompareWidget::onCompare()
{
    showNotAvailable();
}
