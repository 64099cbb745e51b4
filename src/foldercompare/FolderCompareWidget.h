#pragma once

#include "folder/FolderSessionSettings.h"
#include "kit/PendingToolWidget.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

class QLineEdit;

// The tool of a "folder" tab: two folder trees compared side by side. Not built yet: it shows
// the two root fields, holds the session options that a session records, and says that it is not
// available.
class FolderCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit FolderCompareWidget(QWidget* parent = nullptr);

    // The main window writes both roots before applyPathsAndLoad; a session reads them back.
    QLineEdit* leftPathEdit = nullptr;
    QLineEdit* rightPathEdit = nullptr;

    // What a session records besides the roots.
    const FolderSessionSettings& sessionSettings() const { return settings; }
    const QSet<QString>& excludedNameSet() const { return excludedNames; }
    const QSet<QString>& ignoredNameSet() const { return ignoredNames; }

    // The options of a reopened session (its JSON form), names excluded from and ignored in the
    // view included; an empty object changes nothing. Starts nothing.
    void applySessionJson(const QJsonObject& options);

    // Would start loading the two roots; false, since nothing is loaded yet.
    bool applyPathsAndLoad();

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openFolderCompare(QString leftPath, QString rightPath);
    void openFolderSync(QString leftPath, QString rightPath);
    void comparisonStarted(QString leftPath, QString rightPath);
    void comparisonFinished(QString leftPath, QString rightPath);

private:
    FolderSessionSettings settings;
    QSet<QString> excludedNames;
    QSet<QString> ignoredNames;
};
