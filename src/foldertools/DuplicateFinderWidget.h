#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "duplicate" tab: groups of files with equal content in one folder tree. Not built
// yet: it shows the folder field and says that it is not available.
class DuplicateFinderWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit DuplicateFinderWidget(QWidget* parent = nullptr);

    // The main window writes the folder, then calls onScan; a session reads it back.
    QLineEdit* folderEdit = nullptr;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString directory, QString unused);

public slots:
    void onScan();
};
