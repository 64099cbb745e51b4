#include "content/Mp3CompareWidget.h"

#include "content/ExistingFilePair.h"
#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

Mp3CompareWidget::Mp3CompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    const QString placeholder = trText("Drop an MP3 file or click Browse…");
    leftPathEdit = addPathRow(trText("Left:"), placeholder);
    rightPathEdit = addPathRow(trText("Right:"), placeholder);
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &Mp3CompareWidget::tryCompare);
}

void Mp3CompareWidget::tryCompare()
{
    if (isExistingFilePair(leftPathEdit->text(), rightPathEdit->text()))
        onCompare();
}

void Mp3CompareWidget::onCompare()
{
    showNotAvailable();
}
