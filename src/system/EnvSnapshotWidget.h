#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of an "env" tab: environment variables, live or from ".sqenv" snapshots, compared.
// Not built yet: it shows the two side fields and says that it is not available.
class EnvSnapshotWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit EnvSnapshotWidget(QWidget* parent = nullptr);

    // A session reads both sides back from here; an empty side stands for the live system.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

    // Writes both sides as they are given, then compares.
    void setPathsAndCompare(const QString& left, const QString& right);

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
};
