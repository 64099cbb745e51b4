#pragma once

#include "kit/PendingToolWidget.h"

class QLineEdit;

// The tool of a "textedit" tab: one text file opened, edited and saved. Not built yet: it shows
// the path bar and says that it is not available.
class TextEditWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit TextEditWidget(QWidget* parent = nullptr);

    // Shows the file's absolute path in the path bar; false, since nothing can be opened yet.
    bool loadFile(const QString& path);

signals:
    void tabTitleChanged(QString title);
    void fileSaved(QString path);

private:
    QLineEdit* pathEdit = nullptr;
};
