#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "snapshot" tab: folders and ".sqsnapshot" files compared with each other. Not
// built yet: it shows the two side fields and says that it is not available.
class FolderSnapshotWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit FolderSnapshotWidget(QWidget* parent = nullptr);

    // The main window writes both sides, then calls onCompare; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
};
