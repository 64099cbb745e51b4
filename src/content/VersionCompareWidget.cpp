#include "content/VersionCompareWidget.h"

#include "content/ExistingFilePair.h"
#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

VersionCompareWidget::VersionCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    const QString placeholder = trText("Drop or browse EXE / DLL / SYS…");
    leftPathEdit = addPathRow(trText("Left:"), placeholder);
    rightPathEdit = addPathRow(trText("Right:"), placeholder);
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &VersionCompareWidget::tryCompare);
}

void VersionCompareWidget::tryCompare()
{
    if (isExistingFilePair(leftPathEdit->text(), rightPathEdit->text()))
        onCompare();
}

void VersionCompareWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    leftPathEdit->setText(left);
    rightPathEdit->setText(right);
    tryCompare();
}

void VersionCompareWidget::onCompare()
{
    showNotAvailable();
}
