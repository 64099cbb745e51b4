#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of an "mp3" tab: the tags and audio properties of two MP3 files side by side. Not
// built yet: it shows the two file fields and says that it is not available.
class Mp3CompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit Mp3CompareWidget(QWidget* parent = nullptr);

    // The main window writes both files, then calls tryCompare; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

    // Compares only when both fields name existing files.
    void tryCompare();

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

private slots:
    void onCompare();
};
