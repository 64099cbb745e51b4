#pragma once

#include "kit/PendingToolWidget.h"

class DropLineEdit;

// The tool of a "sync" tab: the steps that make two folders alike, planned and carried out. Not
// built yet: it shows the two folder fields, which take dropped folders, and says that it is not
// available.
class FolderSyncWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit FolderSyncWidget(QWidget* parent = nullptr);

    // The main window writes both folders, then calls onAnalyze; a session reads them back.
    DropLineEdit* leftPathEdit = nullptr;
    DropLineEdit* rightPathEdit = nullptr;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onAnalyze();
};
