#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of an "archivebrowse" tab: the members of one archive listed without extracting it.
// Not built yet: it shows the archive field and says that it is not available.
class ArchiveBrowseWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit ArchiveBrowseWidget(QWidget* parent = nullptr);

    // A session reads the archive back from here.
    QLineEdit* archivePathEdit = nullptr;

    // Writes the path into the archive field, then lists the archive.
    void setArchive(const QString& path);

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openBinaryCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString archivePath, QString unused);

public slots:
    void onRefresh();
};
