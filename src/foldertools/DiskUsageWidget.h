#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "diskusage" tab: the sizes of a folder's subfolders as a tree. Not built yet: it
// shows the folder field and says that it is not available.
class DiskUsageWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit DiskUsageWidget(QWidget* parent = nullptr);

    // A session reads the folder back from here.
    QLineEdit* folderEdit = nullptr;

    // Writes the path into the folder field, then scans.
    void setPath(const QString& path);

signals:
    void tabTitleChanged(QString title);
    void analysisFinished(QString path);

public slots:
    void onScan();
};
