#pragma once

#include "kit/PendingToolWidget.h"

class QComboBox;
class QLineEdit;

// The tool of a "table" tab: two CSV or TSV files compared cell by cell. Not built yet: it shows
// the two file fields and the delimiter, and says that it is not available.
class TableCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit TableCompareWidget(QWidget* parent = nullptr);

    // A session reads both files back from here.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

    // Writes both paths, picks the tab delimiter when either is a ".tsv" file, then compares.
    void setPathsAndCompare(const QString& left, const QString& right);

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();

private:
    QComboBox* delimiterCombo = nullptr;
};
