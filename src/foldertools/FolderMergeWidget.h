#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "foldermerge" tab: a base folder and two changed copies merged three ways. Not
// built yet: it shows the three folder fields and says that it is not available.
class FolderMergeWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit FolderMergeWidget(QWidget* parent = nullptr);

    // The main window writes the three folders, then calls onCompare; a session reads them back.
    QLineEdit* basePathEdit = nullptr;
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString basePath, QString leftPath, QString rightPath);
    void openThreeWayMerge(QString basePath, QString leftPath, QString rightPath);

public slots:
    void onCompare();
};
