#include "content/ImageCompareWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

ImageCompareWidget::ImageCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left:"), trText("Left image path..."));
    rightPathEdit = addPathRow(trText("Right:"), trText("Right image path..."));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &ImageCompareWidget::onCompare);
}

void ImageCompareWidget::onCompare()
{
    showNotAvailable();
}
