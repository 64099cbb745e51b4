#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of an "image" tab: two images side by side with a map of the differing pixels. Not
// built yet: it shows the two image fields and says that it is not available.
class ImageCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit ImageCompareWidget(QWidget* parent = nullptr);

    // The main window writes both images, then calls onCompare; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
};
