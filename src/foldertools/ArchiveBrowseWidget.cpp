#include "foldertools/ArchiveBrowseWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

ArchiveBrowseWidget::ArchiveBrowseWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    archivePathEdit = addPathRow(trText("Archive:"), trText("zip / 7z / tar …"));
    connect(addButton(trText("Refresh list")), &QPushButton::clicked, this, &ArchiveBrowseWidget::onRefresh);
}

void ArchiveBrowseWidget::setArchive(const QString& path)
{
    archivePathEdit->setText(path);
    onRefresh();
}

void ArchiveBrowseWidget::onRefresh()
{
    showNotAvailable();
}
