#pragma once

#include "kit/PendingToolWidget.h"

class DropLineEdit;
class QComboBox;

// The tool of an "archive" tab: two archives compared by their member lists or by a full extract.
// Not built yet: it shows the two archive fields and the mode, and says that it is not available.
class ArchiveCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit ArchiveCompareWidget(QWidget* parent = nullptr);

    // The main window writes both archives, then calls onCompare; a session reads them back.
    DropLineEdit* leftPathEdit = nullptr;
    DropLineEdit* rightPathEdit = nullptr;
    // The compare mode; a session records the current item's data, "manifest" or "full".
    QComboBox* modeCombo = nullptr;

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openFolderCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
};
