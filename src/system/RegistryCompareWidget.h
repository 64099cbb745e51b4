#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "registry" tab: registry keys, live or from ".hiv" snapshot files, compared. Not
// built yet: it shows the two side fields and says that it is not available. It records no
// history, so it has no finish signal.
class RegistryCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit RegistryCompareWidget(QWidget* parent = nullptr);

    // The main window writes both sides, then calls onCompare; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

signals:
    void tabTitleChanged(QString title);

public slots:
    void onCompare();
};
