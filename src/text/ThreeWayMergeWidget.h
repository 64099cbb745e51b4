#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "merge" tab: a base file and two branches merged three ways. Not built yet: it
// shows the three path fields and says that it is not available.
class ThreeWayMergeWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit ThreeWayMergeWidget(QWidget* parent = nullptr);

    // The main window writes the three paths, then calls onMerge; a session reads them back.
    QLineEdit* basePathEdit = nullptr;
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString basePath, QString leftPath, QString rightPath);

public slots:
    void onMerge();
};
