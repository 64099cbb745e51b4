#include "text/TextEditWidget.h"

#include "core/Translate.h"

#include <QFileInfo>
#include <QLineEdit>

TextEditWidget::TextEditWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    pathEdit = addPathRow(trText("File:"), trText("Enter filename here"));
    pathEdit->setObjectName(QStringLiteral("pathEdit"));
}

bool TextEditWidget::loadFile(const QString& path)
{
    pathEdit->setText(QFileInfo(path).absoluteFilePath());
    showNotAvailable();
    return false;
}
