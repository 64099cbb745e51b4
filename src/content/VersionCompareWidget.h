#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "version" tab: the PE headers and version resources of two executables side by
// side. Not built yet: it shows the two file fields and says that it is not available. It records
// no history, so it has no finish signal.
class VersionCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit VersionCompareWidget(QWidget* parent = nullptr);

    // The main window writes both files, then calls tryCompare; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

    // Compares only when both fields name existing files.
    void tryCompare();
    void setPathsAndCompare(const QString& left, const QString& right);

signals:
    void tabTitleChanged(QString title);

private slots:
    void onCompare();
};
