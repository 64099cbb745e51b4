#include "foldertools/ArchiveCompareWidget.h"

#include "core/Translate.h"
#include "foldertools/DropLineEdit.h"

#include <QComboBox>
#include <QPushButton>

ArchiveCompareWidget::ArchiveCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addRow(trText("Left:"), new DropLineEdit(this));
    rightPathEdit = addRow(trText("Right:"), new DropLineEdit(this));
    for (DropLineEdit* edit : {leftPathEdit, rightPathEdit})
        edit->setPlaceholderText(trText("zip/7z/tar…"));
    modeCombo = addRow(trText("Mode:"), new QComboBox(this));
    modeCombo->addItem(trText("Quick list (no extract)"), QStringLiteral("manifest"));
    modeCombo->addItem(trText("Full extract compare"), QStringLiteral("full"));
    connect(addButton(trText("Compare archives")), &QPushButton::clicked, this, &ArchiveCompareWidget::onCompare);
}

void ArchiveCompareWidget::onCompare()
{
    showNotAvailable();
}
